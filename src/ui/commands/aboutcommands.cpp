// The About box and the interface's language.
#include "LunerbaFrm.h"

#include "boxes.h"
#include "buildinfo.h"
#include "interfacelanguage.h"
#include "settings.h"
#include "translate.h"

#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

wxAboutDialogInfo LunerbaFrm::AboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName(_("Tarsenio"));
    info.SetVersion(TARSENIO_VERSION);
    info.SetDescription(_("Semplice programma per la catalogazione delle piante carnivore"));
    info.AddDeveloper(TARSENIO_AUTHOR);
    info.SetLicence(wxGetTranslation(wxString("\n  \n\n \n ") + TARSENIO_CONTACT));
    return info;
}

void LunerbaFrm::Mnulingua1020Click(wxCommandEvent& WXUNUSED(event))
{
    // Language names in their own language: whoever cannot read the
    // interface can still find theirs.
    const wxString codes[] = {"", "it", "en"};
    const wxString names[] = {_("Predefinita di sistema"), "Italiano", "English"};
    wxConfigBase* config = wxConfigBase::Get();
    const wxString current = config->Read(kLanguageSetting, wxString());
    wxSingleChoiceDialog dlg(this, _("Lingua dell'interfaccia:"), _("Cambia la lingua"),
                             WXSIZEOF(names), names);
    dlg.SetSize(dlg.FromDIP(wxSize(340, 280))); // room for every language
    for (size_t i = 0; i < WXSIZEOF(codes); ++i)
        if (codes[i] == current)
            dlg.SetSelection(static_cast<int>(i));
    if (dlg.ShowModal() != wxID_OK)
        return;
    config->Write(kLanguageSetting, codes[dlg.GetSelection()]);
    FlushSettings(config);
    ShowBox(_U8("La lingua scelta sarà usata dal prossimo avvio di Tarsenio."), _("Cambia la lingua"),
            wxOK | wxICON_INFORMATION, wxString(), this);
}

void LunerbaFrm::Mnuabout1012Click1(wxCommandEvent& WXUNUSED(event))
{
    // wxGTK's native about box, and wxGenericAboutBox there, return at once;
    // the box must be modal, so the generic dialog is shown here ourselves.
    wxGenericAboutDialog dlg(AboutInfo());
    dlg.ShowModal();
}

