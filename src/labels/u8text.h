#ifndef TARSENIO_LABELS_U8TEXT_H
#define TARSENIO_LABELS_U8TEXT_H

#include <wx/string.h>
#include <wx/translation.h>

// _() for a text with letters beyond ASCII (the source is UTF-8 whatever the
// user's locale); the catalogue template extracts it like _().
#ifndef _U8
#define _U8(s) wxGetTranslation(wxString::FromUTF8(s))
#endif

#endif
