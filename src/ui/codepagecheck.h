#ifndef TARSENIO_CODEPAGECHECK_H
#define TARSENIO_CODEPAGECHECK_H

#include <wx/string.h>

#include <vector>

class wxWindow;

// A text the user typed or chose, and the name of its field as the user
// sees it.
struct FieldText
{
    wxString name;
    wxString text;
};

// One line for each field holding characters that the plain part of a
// catalogue (Windows-1252) cannot hold: the field's name and those
// characters, "Nome: Ł ź". Empty when every character fits.
wxString UnstorableCharsList(const std::vector<FieldText>& fields);

// When a field holds such characters, a note names them: the catalogue
// keeps them whole, but older versions of the program show "?" there.
// Nothing is shown for a text noted already in this session.
void NoteCharsOlderReadersLose(wxWindow* parent, const std::vector<FieldText>& fields);

// A label as a field's name: "Nome:" gives "Nome".
wxString FieldName(const wxString& label);

#endif
