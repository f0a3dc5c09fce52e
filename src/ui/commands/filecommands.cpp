// Open, Save, Save as, the recent catalogues and closing: the window asks
// what the document asks and shows what it answers.
#include "LunerbaFrm.h"

#include "CatalogueListCtrl.h"
#include "boxes.h"
#include "chosenpath.h"
#include "savetarget.h"
#include "settings.h"
#include "translate.h"
#include "wildcards.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>

// Returns true only when a catalogue was opened. Notices about cut-short, extended or unreadable
// data come after the window is up to date and do not turn the result into a failure.
bool LunerbaFrm::LoadCollezione(wxString path)
{
    OpenOutcome opened = document->Open(path);
    if (opened.status == OpenOutcome::LockHeld)
    {
        const int answer = AskCatalogueInUse(opened.path, opened.holder, this);
        if (answer != wxID_YES && answer != wxID_NO)
            return false;
        // Yes opens read-only and No takes the lock over. The second outcome replaces the first,
        // so everything below judges the last try alone; a lock still held then ends in false
        // without another question.
        opened = document->Open(path, answer == wxID_YES ? LockChoice::ReadOnly : LockChoice::TakeOver);
    }
    const wxString reason =
        ReadFailure(opened.status == OpenOutcome::BadVersion ? CatalogueStatus::BadVersion
                                                             : CatalogueStatus::NotCatalogue,
                    opened.version, opened.ioError);
    switch (opened.status)
    {
    case OpenOutcome::NotCatalogue:
        TellCannotRead(opened.path, reason);
        return false;
    case OpenOutcome::BadVersion:
        // Untranslated, as the file's own words always were.
        ShowBox(" Impossibile aprire il file", "Errore di lettura", wxOK, opened.path + "\n" + reason);
        return false;
    case OpenOutcome::Busy:
    case OpenOutcome::LockHeld:
        return false;
    case OpenOutcome::Opened:
        break;
    }
    // From here the open has succeeded: the sort arrow goes first, because it described the order
    // of the plants shown before.
    WxListaPiante->RemoveSortIndicator();
    AfterHistoryMove();
    if (opened.cutShort)
        TellCutShort(opened.path, Collezione.GetCount());
    TellExtendedData(opened.path, opened.trailer, opened.trailerWhy, opened.trailerKeptPath,
                     opened.trailerKeepError);
    if (!opened.badDates.empty())
        TellUnreadDates(Collezione, opened.badDates);
    return true;
}

bool LunerbaFrm::SaveCollezione(wxString path)
{
    // The plants go to path; which file is the catalogue's is the caller's
    // to say (SetFileDataPath), as Save and Save as do.
    SaveRequest request;
    request.path = path;
    // With adoptPath off, SaveTo also keeps this path out of the recent files.
    request.adoptPath = false;
    return SaveTo(request);
}

// The request is a copy that gathers the user's consents: each one sets a flag and the loop saves
// again with all flags so far. If a save meets first ChangedOnDisk and then LockTakenOver, the
// user answers twice and the third call carries both flags.
bool LunerbaFrm::SaveTo(SaveRequest request)
{
    for (;;)
    {
        const SaveOutcome saved = document->Save(request);
        // Told whatever the status is: a backup that could not be kept does not by itself decide
        // the result of the save.
        if (!saved.backupError.empty())
            TellVersionNotKept(saved.backupError);
        switch (saved.status)
        {
        case SaveOutcome::Saved:
            AfterHistoryMove();
            if (request.adoptPath)
                RememberFile(saved.path);
            if (!saved.write.changedRecords.empty())
                TellChangedPlants(Collezione, saved.write.changedRecords);
            return true;
        // Save as calls SaveTo again with a fresh request, so consents given for this file never
        // carry over to the one chosen there.
        case SaveOutcome::NoPath:
            return SaveAsCommand();
        case SaveOutcome::ReadOnly:
            TellReadOnly(saved.path);
            return false;
        case SaveOutcome::ChangedOnDisk:
        case SaveOutcome::LockTakenOver:
        {
            switch (AskOverwrite(saved.path, saved.status == SaveOutcome::ChangedOnDisk, saved.holder))
            {
            case wxID_YES:
                if (saved.status == SaveOutcome::ChangedOnDisk)
                    request.overwriteDisk = true;
                else
                    request.takeOverLock = true;
                // Inside the switches, continue goes on with the for loop and so saves again; a
                // break would fall to the final return false and drop the consent just given.
                continue;
            case wxID_NO:
                return SaveAsCommand();
            default:
                return false;
            }
        }
        // Unlike the case above, there is no way to Save as from this question: anything but Yes
        // gives up.
        case SaveOutcome::LockHeld:
            if (AskReplaceHeldCatalogue(saved.path, saved.holder) != wxID_YES)
                return false;
            request.takeOverLock = true;
            continue;
        case SaveOutcome::WriteFailed:
        {
            const CatalogueWrite& written = saved.write;
            wxString details = saved.path;
            // One cause at most follows the path, the most specific first. A read-only file adds
            // none, because the box's own message says it already.
            if (written.notRegularFile)
                details << "\n" << _U8("non è un file normale ma una cartella, un dispositivo o una FIFO");
            else if (written.tooLong)
                details << "\n"
                        << wxString::Format(_U8("il testo del campo %s della pianta \"%s\" supera i 4 "
                                                "GiB che un catalogo può contenere"),
                                            // The field's name without its kind: "strOsserv".
                                            written.tooLong->field.Mid(
                                                written.tooLong->field.StartsWith("dt") ? 2 : 3),
                                            PlantName(Collezione, written.tooLong->record));
            else if (!written.readOnly)
                details << "\n" << SystemReason(written.error);
            details << "\n"
                    << _("Le piante restano nella finestra: puoi salvarle altrove con \"Salva con "
                         "nome...\".");
            ShowBox(written.readOnly ? _U8("Il file è di sola lettura") : _("Impossibile salvare il file"),
                    _("Errore di scrittura"), wxOK, details);
            return false;
        }
        }
        // Each case above returns or continues, so only a status without a case gets here.
        return false;
    }
}

// The offer to save comes before the file chooser. A cancelled question or a failed save stops
// here, so the plants in the window are not replaced while their changes are unsaved.
void LunerbaFrm::Mnuload1007Click(wxCommandEvent& WXUNUSED(event))
{
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    wxFileDialog dlg(this, _("Scegli il file da caricare"), wxEmptyString, wxEmptyString,
                     CatalogueWildcard(), wxFD_OPEN);
    if (dlg.ShowModal() != wxID_OK)
        return;
    OpenCatalogue(ChosenPath(dlg));
}

bool LunerbaFrm::OpenCatalogue(const wxString& chosen)
{
    if (!LoadCollezione(chosen))
        return false;
    // The document's own path is remembered, not the chosen text, and only after a successful
    // open.
    RememberFile(document->Path());
    return true;
}

// A path already in the history moves to the top instead of appearing twice, as wxFileHistory
// does.
void LunerbaFrm::RememberFile(const wxString& path)
{
    recentFiles->AddFileToHistory(path);
    StoreRecentFiles();
}

void LunerbaFrm::StoreRecentFiles()
{
    wxConfigBase* config = wxConfigBase::Get();
    // The group is emptied first, so that nothing of the former list outlives this one.
    config->DeleteGroup("/RecentFiles");
    // The history writes its keys relative to the current path, so the path is set for it and put
    // back to the root afterwards; otherwise later relative keys would land in this group.
    config->SetPath("/RecentFiles");
    recentFiles->Save(*config);
    config->SetPath("/");
    FlushSettings(config);
}

void LunerbaFrm::MnuRecentClick(wxCommandEvent& event)
{
    // The menu ids run on from wxID_FILE1, so wxID_FILE3 gives 2. An id below the first would wrap
    // to a huge number and be refused by the check that follows.
    const size_t which = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (which >= recentFiles->GetCount())
        return;
    // Keep this copy of the path: the offer to save below can end in a Save as, which reorders the
    // history, and the index would then name another file.
    const wxString path = recentFiles->GetHistoryFile(which);
    if (!wxFileName::Exists(path))
    {
        // Moved or deleted since: the list forgets it, and says so.
        recentFiles->RemoveFileFromHistory(which);
        StoreRecentFiles();
        ShowBox(wxString::Format(_U8("Il catalogo %s non c'è più ed è stato tolto dall'elenco."), path),
                _("Catalogo non trovato"), wxOK | wxICON_INFORMATION);
        return;
    }
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    OpenCatalogue(path);
}

void LunerbaFrm::Mnusave1008Click(wxCommandEvent& WXUNUSED(event))
{
    SaveCommand();
}

void LunerbaFrm::Mnusaveas1015Click(wxCommandEvent& WXUNUSED(event))
{
    SaveAsCommand();
}

// The empty request names no file; when the document has none either, the NoPath answer leads on
// to Save as.
bool LunerbaFrm::SaveCommand()
{
    return SaveTo(SaveRequest());
}

// Asks until a name is accepted and returns it complete with its ending, or an empty string on
// cancel. extensions follows the order of the wildcard's filters and must not be empty. filter,
// when given, supplies the first choice and is written back only on acceptance.
wxString LunerbaFrm::ChooseFileToWrite(const wxString& message, const wxString& wildcard,
                                       const std::vector<wxString>& extensions, int* filter,
                                       bool job)
{
    wxString folder, name;
    int chosenFilter = filter ? *filter : 0;
    for (;;)
    {
        wxFileDialog dlg(this, message, folder, name, wildcard, wxFD_SAVE);
        dlg.SetFilterIndex(chosenFilter);
        if (dlg.ShowModal() != wxID_OK)
            return wxString();
        chosenFilter = dlg.GetFilterIndex();
        // The ending is added after the chooser closed, so the chooser could
        // not have asked about the file that name now reaches.
        const size_t which = static_cast<size_t>(std::max(0, chosenFilter));
        // A filter beyond the last extension uses the last one: with only "dat" and filter 1
        // chosen, min(1, 0) gives 0. A negative index was already raised to 0.
        const wxString path =
            CompleteFileName(ChosenPath(dlg), extensions.at(std::min(which, extensions.size() - 1)));
        // Only a save of the catalogue itself replaces its file unasked.
        const bool ontoCatalogue = job && document->IsCatalogueFile(path);
        // A job passes an empty path as the exception, and writing onto the catalogue itself is
        // asked about in any case. A plain save passes the document's path, so its own file raises
        // no question.
        if ((!ontoCatalogue && !ReplacesAnotherFile(path, job ? wxString() : document->Path())) ||
            AskReplaceFile(path, ontoCatalogue) == wxID_YES)
        {
            if (filter)
                *filter = chosenFilter;
            return path;
        }
        // After a refusal the chooser reopens on the completed name and its folder, so the user
        // can alter it rather than type it again.
        const wxFileName back(path);
        folder = back.GetPath();
        name = back.GetFullName();
    }
}

bool LunerbaFrm::SaveAsCommand()
{
    const wxString path =
        ChooseFileToWrite(_("Salva il file"), CatalogueWildcard(), {"dat"}, nullptr, false);
    if (path.empty())
        return false;
    SaveRequest request;
    request.path = path;
    return SaveTo(request);
}

// True means the caller may go on: nothing was modified, the save succeeded, or the user gave the
// changes up. False covers both a cancel and a save that failed.
bool LunerbaFrm::OfferToSave(const wxString& message, const wxString& caption)
{
    if (!document->IsModified())
        return true;
    switch (ShowBox(message, caption, wxYES_NO | wxCANCEL))
    {
    case wxID_YES:
        return SaveCommand();
    case wxID_NO:
        return true;
    default: // "Annulla", Escape or the box's close button: nothing is lost
        return false;
    }
}

// Returns false only when the user or a failed save stops a close that is not forced. A forced
// close still asks, but goes ahead whatever the answer.
bool LunerbaFrm::CloseWindow(const wxString& message, bool forced)
{
    const bool settled = OfferToSave(message, _("Salvataggio"));
    if (!settled && !forced)
        return false;
    SaveColumnWidths();
    // Stopped before the document closes, so that no tick comes while the plants are being
    // cleared.
    recoveryTimer.Stop();
    // A forced close whose save failed or was cancelled leaves the copy
    // for the next start: the work is in no file.
    document->Close(!settled);
    Collezione.Clear();
    document->View().Reordered(); // the list must not draw the plants gone
    Destroy();
    return true;
}

void LunerbaFrm::Mnuquit1010Click(wxCommandEvent& WXUNUSED(event))
{
    CloseWindow(_(" Vuoi salvare le modifiche ?"), false);
}

// A close that cannot be vetoed is passed on as forced, for which CloseWindow returns true, so
// Veto is called only where wxWidgets allows it.
void LunerbaFrm::LunerbaFrmClose(wxCloseEvent& event)
{
    if (!CloseWindow(_("Vuoi salvare le modifiche ?"), !event.CanVeto()))
        event.Veto();
}
