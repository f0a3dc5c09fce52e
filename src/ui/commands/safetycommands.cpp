// What keeps work safe: the recovery copy, the copies an ended program
// left, the file changed by another program, the kept versions.
#include "LunerbaFrm.h"

#include "CatalogueListCtrl.h"
#include "backups.h"
#include "boxes.h"
#include "translate.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

// Returns true once at least one copy has been taken in. The copies are settled one by one, and
// the save question is asked again before each Yes: after accepting a first copy, accepting a
// second first offers to save what the first brought in.
bool LunerbaFrm::OfferRecoveryCopies()
{
    bool recovered = false;
    for (const RecoveryCopy& copy : FindRecoveryCopies(DataFolder() + "/recovery"))
    {
        const int answer = AskRecover(copy.info, this);
        wxString error;
        if (answer == wxID_NO)
        {
            DiscardRecoveryCopy(copy, error);
            continue;
        }
        if (answer != wxID_YES || !OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
            continue; // kept for the next start
        // The first try names no lock choice. If another holder has the catalogue, the user
        // decides and the copy is tried again: Yes opens it read-only, No takes the lock over.
        TakeInOutcome taken = document->TakeInRecovery(copy);
        if (taken.status == TakeInOutcome::LockHeld)
        {
            const int use = AskCatalogueInUse(copy.info.cataloguePath, taken.holder, this);
            if (use != wxID_YES && use != wxID_NO)
                continue; // kept for later
            taken = document->TakeInRecovery(copy, use == wxID_YES ? LockChoice::ReadOnly
                                                                   : LockChoice::TakeOver);
        }
        // Tested after the possible second try, so it reports a failed read from either one. Other
        // outcomes short of TakenIn go on to the next copy without a box.
        if (taken.status == TakeInOutcome::Unreadable)
            TellCannotRead(copy.dataPath, ReadFailure(taken.read, taken.version, taken.ioError));
        if (taken.status != TakeInOutcome::TakenIn)
            continue;
        WxListaPiante->RemoveSortIndicator();
        AfterHistoryMove();
        recovered = true;
    }
    return recovered;
}

// Checks the file on disk each time the window comes to the front. The boxes shown here take the
// activation and give it back when they close, which sends this event again; checkingDisk stops
// that second round from asking the same thing inside the first.
void LunerbaFrm::LunerbaFrmActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive() || checkingDisk)
        return;
    const DiskCheck check = document->CheckDisk();
    checkingDisk = true;
    if (check.takenOver)
        TellTakenOver(document->Path(), check.holder, this);
    // Independent of the lost lock above: when both hold, the user sees that notice first and then
    // this question. Declining hands over the state this check found, not one read after the box
    // closed.
    if (check.changed)
    {
        if (AskReload(document->Path(), this) == wxID_YES)
            OpenCatalogue(document->Path());
        else
            document->DeclineDiskChange(check.onDisk);
    }
    checkingDisk = false;
}

void LunerbaFrm::MnuVersioniClick(wxCommandEvent& WXUNUSED(event))
{
    const wxString path = document->Path();
    if (path.empty())
    {
        ShowBox(_("Il catalogo non ha ancora un file: non ci sono versioni precedenti."),
                _("Versioni precedenti"), wxOK | wxICON_INFORMATION);
        return;
    }
    const std::vector<KeptVersion> versions = ListVersions(path, DataFolder());
    if (versions.empty())
    {
        ShowBox(_("Non ci sono versioni precedenti di questo catalogo."), _("Versioni precedenti"),
                wxOK | wxICON_INFORMATION, path);
        return;
    }
    wxArrayString lines;
    // One line per version in the same order, since the selected index is used to pick from
    // versions. A negative count marks a version that could not be read: 1 gives "1 pianta", 12
    // gives "12 piante", -1 gives "illeggibile".
    for (const KeptVersion& v : versions)
        lines.Add(v.when.Format("%d/%m/%Y %H:%M") + "    " +
                  (v.plants < 0 ? _("illeggibile")
                                : wxString::Format(wxPLURAL("%d pianta", "%d piante", v.plants),
                                                   static_cast<int>(v.plants))));
    wxSingleChoiceDialog dlg(this, _("Scegli la versione da aprire come nuovo catalogo:"),
                             _("Versioni precedenti"), lines);
    dlg.SetSize(dlg.FromDIP(wxSize(420, 360)));
    if (dlg.ShowModal() != wxID_OK)
        return;
    const KeptVersion& chosen = versions[static_cast<size_t>(dlg.GetSelection())];
    // Asked only after a version is chosen, so cancelling the list never raises the save question.
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    // A new, unsaved catalogue: where it goes is the user's choice.
    const TakeInOutcome taken = document->TakeInVersion(chosen.path);
    // A line marked unreadable can still be picked, and it ends here with the reason.
    if (taken.status == TakeInOutcome::Unreadable)
    {
        TellCannotRead(chosen.path, ReadFailure(taken.read, taken.version, taken.ioError));
        return;
    }
    if (taken.status != TakeInOutcome::TakenIn)
        return;
    WxListaPiante->RemoveSortIndicator();
    AfterHistoryMove();
}
