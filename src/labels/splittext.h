#ifndef TARSENIO_LABELS_SPLITTEXT_H
#define TARSENIO_LABELS_SPLITTEXT_H

#include <wx/string.h>

#include <vector>

// Pieces between separators, empty ones kept: wxSplit drops a last empty
// one, and "1,2," must be refused rather than read as "1,2".
inline std::vector<wxString> SplitAll(const wxString& text, wxUniChar separator)
{
    std::vector<wxString> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != wxString::npos; at = text.find(separator, from))
    {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

#endif
