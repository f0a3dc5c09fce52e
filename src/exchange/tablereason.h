#ifndef TARSENIO_TABLEREASON_H
#define TARSENIO_TABLEREASON_H

// Not "reason.h": Windows has a header of that name, which windows.h includes.

#include <wx/string.h>
#include <wx/translation.h>

#include <string>

// Why a table was refused, in the user's language (as the program that
// shows it has set up), as UTF-8. Names from the table go in as wxString
// made from their UTF-8, never through the C library's locale.
namespace exchange {

template <typename... Args>
std::string Reason(const wxString& format, const Args&... args)
{
    return std::string(wxString::Format(format, args...).utf8_str());
}

inline wxString FromUtf8(const std::string& s)
{
    return wxString::FromUTF8(s);
}

} // namespace exchange

#endif
