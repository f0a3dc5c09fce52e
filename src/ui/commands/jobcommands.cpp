// The jobs that read the catalogue and write files of their own, or change
// many plants at once: tables, the collection page, photos found again,
// label sheets.
#include "LunerbaFrm.h"

#include "LabelsDlg.h"
#include "borrowedplants.h"
#include "boxes.h"
#include "chosenpath.h"
#include "collectionpage.h"
#include "edits.h"
#include "exchange.h"
#include "jobprogress.h"
#include "labelpdf.h"
#include "photolinks.h"
#include "statistics.h"
#include "tablefiles.h"
#include "translate.h"
#include "wildcards.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <map>
#include <memory>

namespace {

// The static is built on first call, so SetDocumentOpener may run before any window exists. Until
// then the opener is empty, and OpenDocument leaves the file to the system's own programs.
LunerbaFrm::DocumentOpener& Opener()
{
    static LunerbaFrm::DocumentOpener opener;
    return opener;
}

} // namespace

// The opener is one for the whole process, not one per window: it answers for the documents opened
// by every frame from now on.
void LunerbaFrm::SetDocumentOpener(const DocumentOpener& opener)
{
    Opener() = opener;
}

bool LunerbaFrm::OpenDocument(const wxString& path)
{
    if (Opener())
        return Opener()(path);
    // Lower makes "Page.HTML" count as a page too. The browser needs a URL, so FileNameToURL turns
    // the path into one; a path ending in ".htm" goes to the default application below.
    if (path.Lower().EndsWith(".html"))
        return wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(path)));
    return wxLaunchDefaultApplication(path);
}

void LunerbaFrm::MnuEtichetteClick(wxCommandEvent& WXUNUSED(event))
{
    // Checked before any dialog is built: with no plants there is no row to put on a sheet.
    if (Collezione.GetCount() == 0)
    {
        ShowBox(_("Il catalogo non ha piante di cui fare etichette."), _("Etichette"),
                wxOK | wxICON_INFORMATION);
        return;
    }
    // The dialog works with row numbers, so the selected and the shown plants are both turned from
    // pointers into rows of the catalogue. The shown rows are passed by address, so they are
    // declared before the dialog and outlive it; a null pointer tells it that no filter is on.
    std::vector<PiantaRecord*> selected = SelectedPlants();
    const std::vector<size_t> shown = CatalogueRows(ShownPlants());
    LabelsDlg dlg(this, Collezione,
                  CatalogueRows(std::vector<const PiantaRecord*>(selected.begin(), selected.end())),
                  document->View().IsFiltered() ? &shown : nullptr);
    if (dlg.ShowModal() != wxID_OK)
        return;
    LabelOptions options;
    wxString error;
    if (!dlg.GetOptions(options, error))
        return;
    const wxString path =
        ChooseFileToWrite(_("Salva le etichette"), FileFilter(_("File PDF (*.pdf)"), {"pdf"}), {"pdf"});
    if (path.empty())
        return;
    // The warning lives outside the lambda because the result dies with it, and it is to be shown
    // once the progress box is gone.
    wxString warning;
    const bool written = WriteJobOutput(path, [&](wxString& why) {
        // The progress box lets events through: nothing may replace the
        // plants being drawn.
        CatalogueDocument::Hold hold(*document);
        // Built after the hold, the box is destroyed before it: the plants stay held for as long
        // as the box can let events through.
        JobProgress progress(this, _("Etichette"));
        const LabelResult result = WriteLabelsPdf(
            path, Collezione, dlg.GetRows(), options,
            [&progress](size_t done, size_t total) { return progress.Update(done, total); });
        // A stopped job leaves why empty, which WriteJobOutput takes as nothing to tell; any other
        // failure hands over its reason.
        if (!result.cancelled)
            why = result.error;
        warning = result.warning;
        return result.ok;
    });
    // The warning is made a sentence here: "text too long" is shown as "Text too long."
    if (written && !warning.empty())
        ShowBox(warning.Left(1).Upper() + warning.Mid(1) + ".", _("Etichette"),
                wxOK | wxICON_WARNING);
    if (written)
        OpenDocument(path);
}

namespace {

// The filters of the file dialogs. For the export their order matters, since MnuEsportaClick reads
// the index chosen: CsvWildcard has to give two entries, 0 and 1, so that JSON is 2.
wxString TableWildcard(bool forExport)
{
    if (forExport)
        return CsvWildcard() + "|" + FileFilter(_("File JSON (*.json)"), {"json"});
    // The first entry takes both kinds, so the user need not choose one: the import finds out by
    // itself which it was given.
    return FileFilter(_("Tabelle (*.csv, *.json)"), {"csv", "json"}) + "|" +
           FileFilter(_("File CSV (*.csv)"), {"csv"}) + "|" +
           FileFilter(_("File JSON (*.json)"), {"json"});
}

} // namespace

// The table is read in full into an array of its own, and the catalogue is touched by the one Edit
// near the end. Every return before that, on a failure or a stop, leaves the catalogue as it was.
void LunerbaFrm::MnuImportaClick(wxCommandEvent& WXUNUSED(event))
{
    wxFileDialog dlg(this, _("Scegli la tabella da importare"), wxEmptyString, wxEmptyString,
                     TableWildcard(false), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK)
        return;
    const wxString path = ChosenPath(dlg);
    PianteArrayPtr plants;
    exchange::ImportResult r;
    std::vector<wxString> unstorable;
    // These outlive the block below, whose end closes the progress box and releases the hold
    // before any message is shown or the edit made.
    bool readable = false;
    wxString readError;
    {
        // The progress box lets events through: nothing may replace the
        // plants the table joins. Stopped, the catalogue gets nothing.
        CatalogueDocument::Hold hold(*document);
        JobProgress progress(this, _("Importa tabella"));
        std::string text;
        readable = ReadWholeFile(path, text, readError);
        if (readable)
        {
            // The count in the text is the size of the array being filled, taken again at each
            // call, while done and total go to the bar as the reader gives them.
            const auto reading = [&](size_t done, size_t total) {
                const size_t read = plants.GetCount();
                return progress.Update(
                    done, total,
                    wxString::Format(wxPLURAL("%zu pianta letta", "%zu piante lette", read), read));
            };
            r = exchange::IsJsonTable(std::string(path.utf8_str()), text)
                    ? exchange::FromJson(text, plants, reading)
                    : exchange::FromCsv(text, plants, false, reading);
            // Swapping with an empty string gives the memory back at once, which clear() need not
            // do; the table's text is not used again.
            std::string().swap(text);
            for (size_t i = 0; r.ok && i < plants.GetCount(); ++i)
            {
                // The box is asked at rows 0, 1024, 2048 and so on, to keep its cost off the other
                // rows. Returning here also skips the edit.
                if (i % 1024 == 0 && !progress.Update(i, plants.GetCount()))
                    return;
                // One line per field: a plant with two fields that cannot be stored is listed
                // twice, with a different key in brackets.
                for (const std::string& key : exchange::UnstorableFields(*plants[i]))
                    unstorable.push_back(PlantName(plants, i) + " (" + wxString::FromUTF8(key) + ")");
            }
        }
    }
    // Looked at before r, which no reader has filled when the file could not be read.
    if (!readable)
    {
        TellCannotRead(path, SystemReason(readError));
        return;
    }
    // Tested before r.ok, so that a stop by the user does not end in the box about a failed
    // import.
    if (r.cancelled)
        return;
    if (!r.ok)
    {
        ShowBox(_U8("La tabella non è stata importata: nessuna pianta è stata aggiunta."),
                _("Importa tabella"), wxOK | wxICON_WARNING,
                path + "\n" + wxString::FromUTF8(r.error));
        return;
    }
    // What the user should know, in one box after the import.
    wxString notes;
    for (const std::string& w : r.warnings)
        notes << wxString::FromUTF8(w) << "\n";
    if (!unstorable.empty())
        notes << _("Alcuni caratteri non si possono scrivere in un file di catalogo e saranno "
                   "salvati come \"?\":")
              << PlantLines(unstorable) << "\n";
    // A table exported from this catalogue and imported again brings
    // identities its plants have: the copies get their own.
    exchange::RenewTakenIdentities(plants, document->Plants());
    // Counted now, because the array is emptied before the closing box needs the number.
    const size_t added = plants.GetCount();
    // The pointers are copied out and then dropped from the array, so the plants have a single
    // owner when the edit takes them.
    std::vector<PiantaRecord*> records(plants.Entries().begin(), plants.Entries().end());
    plants.Entries().clear(); // the edit owns them now
    // A table without plants makes no edit, so no empty step is left to undo; the box below still
    // says that 0 were added.
    if (!records.empty())
        Edit(new MovePlants(MovePlants::Add, std::move(records), _("Importa tabella")));
    ShowBox(wxString::Format(wxPLURAL("%zu pianta aggiunta al catalogo.",
                                      "%zu piante aggiunte al catalogo.", added),
                             added),
            _("Importa tabella"), wxOK | (notes.empty() ? wxICON_INFORMATION : wxICON_WARNING),
            notes.Trim());
}

void LunerbaFrm::MnuEsportaClick(wxCommandEvent& WXUNUSED(event))
{
    // Declared before the pointer, which may point into it: some has to live until the table is
    // written.
    BorrowedPlants some;
    const PianteArrayPtr* plants = ChoosePlants(_("Esporta tabella"), some);
    if (!plants)
        return;
    int filter = 0;
    // The extensions match the filters by position: 0 and 1 are the two kinds of CSV, 2 is JSON.
    const wxString path = ChooseFileToWrite(_("Esporta la tabella"), TableWildcard(true),
                                            {"csv", "csv", "json"}, &filter);
    if (path.empty())
        return;
    // What the window holds, saved or not.
    WriteJobOutput(path, [&](wxString& error) {
        CatalogueDocument::Hold hold(*document);
        JobProgress progress(this, _("Esporta tabella"));
        std::string table;
        // Filter 0 separates with a comma, 1 with a semicolon, 2 writes JSON. The whole table is
        // built in memory first, and AtomicSave is reached only if that succeeds, so stopping
        // halfway writes nothing to the path. The error then stays empty and no box appears.
        return exchange::ToTable(
                   *plants, filter == 2, filter == 1 ? ';' : ',', table,
                   [&progress](size_t done, size_t total) { return progress.Update(done, total); }) &&
               AtomicSave(path, table, error);
    });
}

// Returns the catalogue itself, or the plants borrowed in some, or null when the user cancels. The
// result may point into some, so the caller must keep that alive for as long as it uses the
// pointer.
const PianteArrayPtr* LunerbaFrm::ChoosePlants(const wxString& job, BorrowedPlants& some)
{
    // Without a filter the job takes the whole catalogue, as it always did.
    if (!document->View().IsFiltered())
        return &Collezione;
    const std::vector<PiantaRecord*> selected = SelectedPlants();
    wxArrayString choices;
    choices.Add(wxString::Format(_("Piante mostrate (%zu)"), Shown().GetCount()));
    choices.Add(wxString::Format(_("Tutte le piante (%zu)"), Collezione.GetCount()));
    if (!selected.empty())
        choices.Add(wxString::Format(_("Le piante selezionate (%zu)"), selected.size()));
    wxSingleChoiceDialog dlg(this, _("Di quali piante?"), job, choices);
    // Two or more selected plants look like a deliberate choice, so entry 2 is proposed; it
    // exists, as the selection is not empty. With one plant or none selected, the shown plants are
    // proposed.
    dlg.SetSelection(selected.size() > 1 ? 2 : 0);
    if (dlg.ShowModal() != wxID_OK)
        return nullptr;
    // The numbers are the positions of the choices added above. Entry 1, all the plants, has no
    // case and falls through to the catalogue.
    switch (dlg.GetSelection())
    {
    case 0: some.Assign(Shown().Entries()); return &some.Plants();
    case 2: some.Assign(selected); return &some.Plants();
    }
    return &Collezione;
}

// Runs write through the document and tells the user what went wrong. The contract for write: true
// when the file is written, false with a reason in error for a failure, false with error empty
// when the user stopped it.
bool LunerbaFrm::WriteJobOutput(const wxString& path,
                                const std::function<bool(wxString& error)>& write)
{
    const CatalogueDocument::JobOutput out = document->WriteJobOutput(path, write);
    // Told apart from the job's own result: the output may have been written even though the
    // earlier version could not be kept.
    if (!out.backupError.empty())
        TellVersionNotKept(out.backupError);
    // The catalogue's file may now hold the job's output: its plants are unsaved.
    AfterHistoryMove();
    if (!out.ok && !out.error.empty()) // nothing to say when the user stopped it
        TellCannotWrite(path, SystemReason(out.error));
    return out.ok;
}

void LunerbaFrm::MnuPaginaClick(wxCommandEvent& WXUNUSED(event))
{
    // Holds the borrowed plants that the pointer below may refer to, until the page is written.
    BorrowedPlants some;
    const PianteArrayPtr* plants = ChoosePlants(_("Pagina della collezione"), some);
    if (!plants)
        return;
    const wxString path = ChooseFileToWrite(_("Salva la pagina della collezione"),
                                            FileFilter(_("Pagine web (*.html)"), {"html", "htm"}),
                                            {"html"});
    if (path.empty())
        return;
    // A catalogue not yet saved has no path to take a title from, so it gets the general one.
    const wxString title = document->Path().empty() ? wxString(_("Collezione"))
                                                    : DefaultPageTitle(document->Path());
    const bool written = WriteJobOutput(path, [&](wxString& why) {
        CatalogueDocument::Hold hold(*document);
        JobProgress progress(this, _("Pagina della collezione"));
        const SavedPage saved = SaveCollectionPage(
            *plants, title, path,
            [&progress](size_t done, size_t total) { return progress.Update(done, total); });
        // As with the labels, a stop gives no reason and so no box.
        if (!saved.cancelled)
            why = saved.error;
        return saved.saved;
    });
    if (written)
        OpenDocument(path);
}

void LunerbaFrm::MnuCercaFotoClick(wxCommandEvent& WXUNUSED(event))
{
    // With no folder to start in, GTK's chooser opens on its recent files,
    // where a typed folder is not taken. The catalogue's own folder is the
    // likely place of its photos anyway.
    const wxString start =
        document->Path().empty() ? wxGetHomeDir() : wxFileName(document->Path()).GetPath();
    wxDirDialog dlg(this, _("Scegli la cartella in cui cercare le foto mancanti"), start,
                    wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dlg.ShowModal() == wxID_OK)
        FindMissingPhotos(dlg.GetPath());
}

// Works in four steps: index the folder, plan which photos can be linked again, apply the plan as
// one edit, report. A stop in either of the first two returns before anything has changed.
void LunerbaFrm::FindMissingPhotos(const wxString& folder)
{
    // The progress box lets events through: the plants searched stay.
    std::unique_ptr<CatalogueDocument::Hold> hold(new CatalogueDocument::Hold(*document));
    JobProgress progress(this, _("Cerca foto mancanti"));
    const auto tick = [&progress](size_t done, size_t total) { return progress.Update(done, total); };
    FileIndex index;
    std::string error;
    // Build also returns false when the user stops it; the error is empty then, and the box is
    // skipped.
    if (!index.Build(std::string(folder.utf8_str()), error, tick))
    {
        if (!error.empty())
            ShowBox(_("Impossibile leggere la cartella"), _("Cerca foto mancanti"), wxOK,
                    folder + "\n" + wxString::FromUTF8(error));
        return;
    }
    RelinkOptions options;
    options.search = &index;
    const RelinkPlan plan = PlanRelink(Collezione, options, tick);
    if (plan.cancelled)
        return;

    // One edit for every plant whose photos were found, so one undo.
    std::map<size_t, std::unique_ptr<PiantaRecord>> changed;
    // The plan has one entry per photo, the map one per plant. If photos 1 and 3 of row 4 were
    // found, the first entry copies the plant and sets slot 1, the second finds that copy and sets
    // slot 3: one change for the row. Copying again would lose slot 1.
    for (const RelinkPlan::Change& c : plan.changes)
    {
        std::unique_ptr<PiantaRecord>& values = changed[c.link.record];
        if (!values)
        {
            values.reset(new PiantaRecord(PiantaRecord::Blank()));
            values->CopyFrom(*Collezione[c.link.record]);
        }
        SetSlotPath(*values, c.link.slot, c.to);
    }
    if (!changed.empty())
    {
        std::vector<ReplacePlants::Change> changes;
        for (auto& [record, values] : changed)
            changes.emplace_back(Collezione[record], std::move(values));
        // The search is over, and the hold is let go before the edit replaces the values it was
        // guarding.
        hold.reset();
        Edit(new ReplacePlants(std::move(changes), _("Cerca foto mancanti")));
    }

    // Describes a photo by its plant, slot and the file name in the link, not by the path it was
    // found at.
    const auto line = [this](const PhotoLink& link) {
        return wxString::Format(_("%s, foto %d: %s"), PlantName(Collezione, link.record), link.slot,
                                FileNameOf(link.path));
    };
    std::vector<wxString> relinked, ambiguous, missing;
    for (const RelinkPlan::Change& c : plan.changes)
        relinked.push_back(line(c.link));
    // Two or more candidates make a photo ambiguous, since nothing tells which is right; with one
    // or none it is listed as missing.
    for (const RelinkPlan::Unresolved& u : plan.unresolved)
        (u.candidates > 1 ? ambiguous : missing).push_back(line(u.link));
    // A link the plan refused was not changed, so for the user its photo is still missing.
    for (const RelinkPlan::Change& c : plan.refused)
        missing.push_back(line(c.link));
    // The totals count photos, not plants: a plant with two photos found adds 2.
    wxString text = wxString::Format(_("Foto ricollegate: %zu"), relinked.size()) + PlantLines(relinked);
    text << "\n\n" << wxString::Format(_U8("Ambigue (più file con lo stesso nome): %zu"), ambiguous.size())
         << PlantLines(ambiguous);
    text << "\n\n" << wxString::Format(_("Ancora mancanti: %zu"), missing.size()) << PlantLines(missing);
    ShowBox(relinked.empty() ? _("Nessuna foto mancante trovata in questa cartella.")
                             : _("Foto mancanti cercate in questa cartella."),
            _("Cerca foto mancanti"), wxOK | wxICON_INFORMATION, folder + "\n\n" + text);
}

void LunerbaFrm::MnuStatisticheClick(wxCommandEvent& WXUNUSED(event))
{
    // One window, which follows the list: asked again, it comes forward.
    if (!statistiche)
        statistiche = new StatisticheFrm(this);
    // Show serves a new or hidden window, Raise one that is already open behind others.
    statistiche->Show();
    statistiche->Raise();
}

// For windows that write a file of their own: asks for the path over the given window, then goes
// through WriteJobOutput, so failures are told in the same way. False means cancelled, stopped or
// failed alike.
bool LunerbaFrm::WriteFileFor(wxWindow* over, const wxString& message, const wxString& wildcard,
                              const std::vector<wxString>& extensions,
                              const std::function<bool(const wxString&, int, wxString&)>& write)
{
    int filter = 0;
    const wxString path = ChooseFileToWrite(message, wildcard, extensions, &filter, true, over);
    if (path.empty())
        return false;
    // The chosen filter is bound in here, because WriteJobOutput passes on nothing but the error.
    return WriteJobOutput(path, [&](wxString& error) { return write(path, filter, error); });
}
