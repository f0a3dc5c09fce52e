#ifndef TARSENIO_UIFONT_H
#define TARSENIO_UIFONT_H

#include <wx/font.h>

// The one font every control of the program uses.
wxFont StandardFont(int points = 10);

#endif
