#ifndef TARSENIO_TESTS_USEFONT_H
#define TARSENIO_TESTS_USEFONT_H

#include "labelfonts.h"

// Labels in the font file at path ("" for Helvetica) while it lives; then
// in the font the program finds.
struct UseFont
{
    explicit UseFont(const wxString& path) { SetLabelFontFile(path); }
    ~UseFont() { SetLabelFontFile(FindLabelFontFile()); }
    UseFont(const UseFont&) = delete;
    UseFont& operator=(const UseFont&) = delete;
};

#endif
