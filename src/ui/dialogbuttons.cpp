/*
 * Builds a dialog's row of confirm and cancel buttons; Realize comes last, as it arranges the
 * buttons already added.
 */
#include "dialogbuttons.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxStdDialogButtonSizer* OkCancelButtons(wxWindow* dialog)
{
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(dialog, wxID_OK, _("OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(dialog, wxID_CANCEL, _("Annulla")));
    buttons->Realize();
    return buttons;
}
