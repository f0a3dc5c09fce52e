#ifndef TARSENIO_TESTS_PICK_H
#define TARSENIO_TESTS_PICK_H

#include <wx/combobox.h>

// A choice picked from a list as a click would: selected, then told.
inline void Pick(wxComboBox* list, int choice)
{
    list->SetSelection(choice);
    wxCommandEvent picked(wxEVT_COMBOBOX, list->GetId());
    picked.SetEventObject(list);
    picked.SetInt(choice);
    list->GetEventHandler()->ProcessEvent(picked);
}

#endif
