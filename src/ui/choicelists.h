#ifndef TARSENIO_CHOICELISTS_H
#define TARSENIO_CHOICELISTS_H

#include <wx/arrstr.h>
#include <wx/translation.h>

class wxComboBox;
class wxWindow;

// The choices of the lists that pick one of a plant's fixed values: a list
// shows the translations, the catalogue keeps the Italian text or the code.

// The condition grades as a catalogue stores them, whatever the language,
// and as a list shows them.
wxArrayString StoredGrades();
wxArrayString ShownGrades();

// The names of an enumeration's codes, from the first to `last`, as shown.
template <class Enum>
wxArrayString EnumChoices(const char* (*text)(Enum), Enum last)
{
    wxArrayString choices;
    for (int i = 0; i <= static_cast<int>(last); ++i)
        choices.Add(wxGetTranslation(text(static_cast<Enum>(i))));
    return choices;
}

// A read-only list of those choices, `width` pixels wide at 96 dpi, that
// letters typed pick from and the Tab key stops at once.
wxComboBox* ReadOnlyList(wxWindow* parent, const wxArrayString& choices, int width);

#endif
