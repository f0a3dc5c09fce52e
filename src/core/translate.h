#ifndef TARSENIO_TRANSLATE_H
#define TARSENIO_TRANSLATE_H

#include <wx/string.h>
#include <wx/translation.h>

// _() for a text with letters beyond ASCII: the source is UTF-8 whatever the
// user's locale. The catalogue template extracts it like _().
#define _U8(s) wxGetTranslation(wxString::FromUTF8(s))
// wxPLURAL for such a text: the form for the count n.
#define _U8N(s, p, n) wxGetTranslation(wxString::FromUTF8(s), wxString::FromUTF8(p), n)

#endif
