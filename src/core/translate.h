#ifndef TARSENIO_TRANSLATE_H
#define TARSENIO_TRANSLATE_H

#include <wx/string.h>
#include <wx/translation.h>

// _() for a text with letters beyond ASCII: the source is UTF-8 whatever the
// user's locale. The catalogue template extracts it like _().
#define _U8(s) wxGetTranslation(wxString::FromUTF8(s))

#endif
