#ifndef TARSENIO_FIELDRULES_H
#define TARSENIO_FIELDRULES_H

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

// How a value goes into, and comes back out of, the detail dialog's
// controls. Kept free of any window so that the rules can be checked alone.

// Index of the first choice that equals the value regardless of case, or
// wxNOT_FOUND (the empty value included: no choice is empty). When `stored`
// is given (the untranslated texts of the same choices, in the same order),
// a value equal to a choice's stored text matches that choice too.
int FindChoice(const wxArrayString& choices, const wxString& value,
               const wxArrayString& stored = wxArrayString());

// The value a choice list gives back: the text of its selected choice, or
// the empty text when nothing is selected.
wxString ChoiceValue(const wxArrayString& choices, int selection);

// The day a date picker keeps for a date: the same day at local midnight.
// An unset date stays unset (the picker then keeps what it shows).
wxDateTime PickerDay(const wxDateTime& date);

// A multi-line text as the catalogue keeps it: every line break (CR LF, or
// a lone CR) becomes one line feed. Nothing else changes, blanks included.
wxString WithLineFeeds(const wxString& text);

#endif
