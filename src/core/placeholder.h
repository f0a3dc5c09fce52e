#ifndef TARSENIO_PLACEHOLDER_H
#define TARSENIO_PLACEHOLDER_H

#include <wx/string.h>

// The image that stands in a photo slot with no photo of its own.
extern const char kPlaceholderName[]; // "pi.jpg"

// A slot holding the placeholder holds no photo: the record's own bare
// "pi.jpg" (which names no file of the user's) or a program's
// ".../pi.jpg", written with either kind of slash.
bool IsPlaceholderPath(const wxString& path);

#endif
