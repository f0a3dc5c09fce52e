// New, Modify, Delete, Undo and Redo: the plants' edits, each run through
// the document so that it can be undone.
#include "LunerbaFrm.h"

#include "BulkEditDlg.h"
#include "CatalogueListCtrl.h"
#include "EntryDlg.h"
#include "boxes.h"
#include "edits.h"
#include "plantvalues.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <memory>

namespace {

// The plants picked as parents while they had no identity get the one the
// dialog chose, in the same change as the edit.
std::vector<ReplacePlants::Change> GiveIdentities(const PianteArrayPtr& plants,
                                                  const PlantContext& context,
                                                  const PiantaExtra& chosen)
{
    std::vector<ReplacePlants::Change> changes;
    for (const auto& given : IdentitiesToGive(plants, context, chosen))
    {
        auto values = std::make_unique<PiantaRecord>(PiantaRecord::Blank());
        values->CopyFrom(*given.first);
        PiantaExtra extra = values->GetExtra();
        extra.id = given.second;
        values->SetExtra(extra);
        changes.emplace_back(given.first, std::move(values));
    }
    return changes;
}

} // namespace

void LunerbaFrm::WxBNuovaClick(wxCommandEvent& WXUNUSED(event))
{
    const wxDateTime created = wxDateTime::Now();

    // Holds what the user typed while the genus is still missing, so that the
    // dialog can come back with it instead of starting over empty.
    std::unique_ptr<PiantaRecord> ptrPianta;
    PlantContext context = ContextFor(Collezione, nullptr);
    for (;;)
    {
        EntryDlg dlg(nullptr, 1, wxEmptyString, wxDefaultPosition, wxDefaultSize, ENTRYDLG_STYLE);
        if (ptrPianta)
            PlantToDialog(*ptrPianta, dlg);
        else
            dlg.SetmDataAgg(created);
        dlg.SetContext(context);
        if (dlg.ShowModal() != wxID_OK)
            return;
        context = dlg.GetContext();

        if (!ptrPianta)
            ptrPianta.reset(new PiantaRecord);
        DialogToPlant(dlg, *ptrPianta, created);
        if (!ptrPianta->GetGenere().empty())
            break;

        ShowBox(_("Devi almeno specificare il genere"), _("Errore"), wxOK);
    }

    WxListaPiante->RemoveSortIndicator(); // the new plant comes last, whatever its name
    std::vector<ReplacePlants::Change> identities =
        GiveIdentities(Collezione, context, ptrPianta->GetExtra());
    auto add = std::make_unique<MovePlants>(MovePlants::Add,
                                            std::vector<PiantaRecord*>{ptrPianta.release()},
                                            _("Nuova"));
    if (identities.empty())
    {
        Edit(add.release());
        return;
    }
    std::vector<std::unique_ptr<DocumentEdit>> steps;
    steps.push_back(std::make_unique<ReplacePlants>(std::move(identities), _("Nuova")));
    steps.push_back(std::move(add));
    Edit(new EditSteps(std::move(steps), _("Nuova")));
}

void LunerbaFrm::WxBModClick(wxCommandEvent& WXUNUSED(event))
{
    // nItem is a row of the list, which may show only some plants.
    if (Shown().GetCount() == 0 || !itemSelected)
        return;
    if (nItem < 0 || static_cast<size_t>(nItem) >= Shown().GetCount())
        return;

    PiantaRecord* ptrPianta = Shown().Item(static_cast<size_t>(nItem));
    auto values = std::make_unique<PiantaRecord>(PiantaRecord::Blank());
    std::vector<ReplacePlants::Change> changes;
    {
        // While the dialog is open nothing may replace the plant it edits.
        CatalogueDocument::Hold hold(*document);
        EntryDlg dlg(nullptr, 1, wxEmptyString, wxDefaultPosition, wxDefaultSize, ENTRYDLG_STYLE);
        PlantToDialog(*ptrPianta, dlg);
        dlg.SetContext(ContextFor(Collezione, ptrPianta));
        if (dlg.ShowModal() != wxID_OK)
            return;
        // The edit starts from the plant as it is, so that what the dialog
        // could not show stays.
        values->CopyFrom(*ptrPianta);
        DialogToPlant(dlg, *values, wxDateTime::Now(), true);
        changes = GiveIdentities(Collezione, dlg.GetContext(), values->GetExtra());
    }
    WxListaPiante->RemoveSortIndicator();
    changes.emplace_back(ptrPianta, std::move(values));
    Edit(new ReplacePlants(std::move(changes), _("Modifica")));
    // The plant stays where it was (kept in view if the filter no longer
    // takes it), and the user's eye on it.
    const long row = document->View().RowOf(ptrPianta);
    if (row >= 0)
        FocusRow(row, true);
}

void LunerbaFrm::WxBCancellaClick(wxCommandEvent& WXUNUSED(event))
{
    // Every highlighted row goes, as one change that one undo brings back.
    const std::vector<PiantaRecord*> plants = SelectedPlants();
    if (plants.empty())
        return;
    if (plants.size() > 1 && AskDeletePlants(plants.size(), this) != wxID_YES)
        return;
    Edit(new MovePlants(MovePlants::Remove, plants, _("Cancella")));
}

void LunerbaFrm::FocusFilter(wxCommandEvent& WXUNUSED(event))
{
    WxEditFiltro->SetFocus();
    WxEditFiltro->SelectAll();
}

void LunerbaFrm::MnuModificaSelezionateClick(wxCommandEvent& WXUNUSED(event))
{
    const std::vector<PiantaRecord*> plants = SelectedPlants();
    if (plants.empty())
        return;
    BulkChange change;
    {
        CatalogueDocument::Hold hold(*document);
        BulkEditDlg dlg(this, plants.size(), PlacesInUse(Collezione),
                        [&plants](const BulkChange& c) { return PlantsAltered(plants, c); });
        if (dlg.ShowModal() != wxID_OK)
            return;
        change = dlg.Change();
    }
    std::unique_ptr<DocumentEdit> edit =
        MakeBulkChange(plants, change, wxDateTime::Now(), _("Modifica selezionate"));
    if (!edit)
        return;
    WxListaPiante->RemoveSortIndicator();
    Edit(edit.release());
    // The same plants stay selected, ready for a further change.
    SelectPlants(std::vector<const PiantaRecord*>(plants.begin(), plants.end()));
}

void LunerbaFrm::Edit(DocumentEdit* edit)
{
    KeepingPlace([this, edit] { document->Submit(std::unique_ptr<DocumentEdit>(edit)); });
    AfterHistoryMove();
}


void LunerbaFrm::MnuUndoClick(wxCommandEvent& WXUNUSED(event))
{
    KeepingPlace([this] { document->Undo(); });
    AfterHistoryMove();
}

void LunerbaFrm::MnuRedoClick(wxCommandEvent& WXUNUSED(event))
{
    KeepingPlace([this] { document->Redo(); });
    AfterHistoryMove();
}

void LunerbaFrm::WxListaPianteItemActivated(wxListEvent& event)
{
    WxBModClick(event);
}

void LunerbaFrm::WxListaPianteKeyDown(wxListEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE)
    {
        wxCommandEvent unused;
        WxBCancellaClick(unused);
        return;
    }
    event.Skip();
}
