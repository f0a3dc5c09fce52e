// Filters with rules: "Filtra...", the "Filtri" menu and the drop-down by
// the filter field, and the saved filters kept with the catalogue.
#include "LunerbaFrm.h"

#include "FiltraDlg.h"
#include "boxes.h"

#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <memory>

namespace {

// A filter with a name but no rules still counts as on; only one without either is "no filter".
bool IsOff(const PlantFilter& f)
{
    return f.rules.empty() && f.name.empty();
}

wxArrayString Names(const std::vector<PlantFilter>& filters)
{
    wxArrayString names;
    for (const PlantFilter& f : filters)
        names.Add(f.name);
    return names;
}

} // namespace

// Ready-made filters come first, in their own order, then the saved ones that replace none of
// them. With 3 ready-made and 2 saved, one sharing a ready-made name, the result has 4 entries.
// The menu ids and the drop-down rows both count along this order.
std::vector<PlantFilter> LunerbaFrm::ListedFilters() const
{
    // A ready-made filter changed (another number of years) and saved
    // under its own name replaces it: one entry, the grower's.
    std::vector<PlantFilter> all = ReadyMadeFilters();
    const size_t readyMade = all.size();
    for (PlantFilter& f : document->SavedFilters())
    {
        // The search stops at the ready-made part, so a saved filter is never matched against
        // another saved one already added behind it.
        const auto same = std::find_if(all.begin(), all.begin() + readyMade,
                                       [&f](const PlantFilter& r) { return r.name == f.name; });
        if (same != all.begin() + readyMade)
            *same = std::move(f);
        else
            all.push_back(std::move(f));
    }
    return all;
}

// Rebuilds the menu and the drop-down together from one list. Entry i has the id
// ID_MNU_FILTRO_FIRST + i in the menu and row i + 1 in the drop-down, after "Nessun filtro"; the
// handlers below turn these back into i, so the numbering must change in both places.
void LunerbaFrm::ShowFilterLists()
{
    const std::vector<PlantFilter> listed = ListedFilters();
    const size_t readyMade = ReadyMadeFilters().size();

    while (filterMenu->GetMenuItemCount())
        filterMenu->Destroy(filterMenu->FindItemByPosition(0));
    filterMenu->Append(ID_MNU_FILTRA, _("Filtra...") + "\tCtrl+Shift+F");
    filterMenu->Append(ID_MNU_NESSUNFILTRO, _("Nessun filtro"));
    filterMenu->Enable(ID_MNU_NESSUNFILTRO, !IsOff(currentFilter));
    filterMenu->AppendSeparator();
    // Both ends of the id range count, hence the + 1. Filters beyond it are left out of the menu
    // but still appear in the drop-down.
    const size_t room = ID_MNU_FILTRO_LAST - ID_MNU_FILTRO_FIRST + 1;
    for (size_t i = 0; i < listed.size() && i < room; ++i)
    {
        // Replacing a ready-made filter keeps its place, so this index still marks where the
        // remaining saved filters begin.
        if (i == readyMade)
            filterMenu->AppendSeparator();
        // A saved name is the grower's: an "&" in it is a letter, not a mnemonic.
        wxString label = listed[i].name;
        label.Replace("&", "&&");
        filterMenu->Append(ID_MNU_FILTRO_FIRST + static_cast<int>(i), label);
    }
    filterMenu->AppendSeparator();
    const bool anySaved = !document->SavedFilters().empty();
    filterMenu->Append(ID_MNU_RINOMINAFILTRO, _("Rinomina un filtro salvato..."));
    filterMenu->Append(ID_MNU_ELIMINAFILTRO, _("Elimina un filtro salvato..."));
    filterMenu->Enable(ID_MNU_RINOMINAFILTRO, anySaved);
    filterMenu->Enable(ID_MNU_ELIMINAFILTRO, anySaved);

    WxChFiltri->Clear();
    WxChFiltri->Append(_("Nessun filtro"));
    int selected = IsOff(currentFilter) ? 0 : wxNOT_FOUND;
    for (size_t i = 0; i < listed.size(); ++i)
    {
        WxChFiltri->Append(listed[i].name);
        // The whole filter is compared, not just its name: one changed after it was picked is no
        // longer this entry, and gets a row of its own below.
        if (listed[i] == currentFilter)
            selected = static_cast<int>(i) + 1;
    }
    // A filter on the list that is none of those (applied unsaved, or its
    // save undone) still shows, last.
    if (selected == wxNOT_FOUND)
        selected = WxChFiltri->Append(currentFilter.name.empty() ? _("Filtro attuale")
                                                                 : currentFilter.name);
    WxChFiltri->SetSelection(selected);
}

void LunerbaFrm::FiltersChanged()
{
    ShowFilterLists();
}

void LunerbaFrm::ApplyFilter(const PlantFilter& filter)
{
    // The argument may be currentFilter itself, as after a rename, so nothing here may clear the
    // member before reading the argument.
    currentFilter = filter;
    if (IsOff(filter))
        SetRuleFilter(nullptr, wxString());
    else
    {
        // Copies of the lambda share this one matcher, which lives as long as any of them. It is
        // given the date once, when the filter is applied.
        auto matches = std::make_shared<FilterMatcher>(filter, wxDateTime::Today());
        SetRuleFilter([matches](const PiantaRecord& p) { return (*matches)(p); }, filter.name);
    }
    ShowFilterLists();
}

void LunerbaFrm::MnuFiltraClick(wxCommandEvent& WXUNUSED(event))
{
    FiltraDlg dlg(this, currentFilter);
    if (dlg.ShowModal() != wxID_OK)
        return;
    PlantFilter filter = dlg.Filter();
    if (dlg.SaveAsked())
    {
        // The saved filters are changed in a copy and handed back whole, under a name for the
        // edit. If the document refuses them, the filter is still applied below.
        std::vector<PlantFilter> saved = document->SavedFilters();
        PutFilter(saved, filter);
        if (document->SetSavedFilters(saved, _("Salva filtro")))
            AfterHistoryMove();
        else
            ShowBox(_("Questo catalogo contiene dati aggiuntivi di una versione più recente del "
                      "programma, che restano come sono: il filtro non può esservi salvato. "
                      "Viene applicato lo stesso."),
                    _("Filtra"), wxOK | wxICON_WARNING, wxString(), this);
    }
    ApplyFilter(filter);
}

void LunerbaFrm::MnuFiltroClick(wxCommandEvent& event)
{
    const std::vector<PlantFilter> listed = ListedFilters();
    // The list is built anew, so this index is right only while the menu reflects the same
    // filters; an index past the end does nothing.
    const size_t i = static_cast<size_t>(event.GetId() - ID_MNU_FILTRO_FIRST);
    if (i < listed.size())
        ApplyFilter(listed[i]);
}

void LunerbaFrm::MnuNessunFiltroClick(wxCommandEvent& WXUNUSED(event))
{
    ApplyFilter(PlantFilter());
}

void LunerbaFrm::WxChFiltriSelected(wxCommandEvent& WXUNUSED(event))
{
    const int at = WxChFiltri->GetSelection();
    const std::vector<PlantFilter> listed = ListedFilters();
    // Row 0 is "Nessun filtro", and no selection counts the same. Row 3 is listed[2]; with 5
    // filters listed, a row 6 can only be the extra entry for the current filter.
    if (at <= 0)
        ApplyFilter(PlantFilter());
    else if (static_cast<size_t>(at) <= listed.size())
        ApplyFilter(listed[static_cast<size_t>(at) - 1]);
    // else the filter on the list, picked again: nothing changes
}

void LunerbaFrm::MnuRinominaFiltroClick(wxCommandEvent& WXUNUSED(event))
{
    // Only saved filters are offered, not the ready-made ones. The names keep the order of this
    // copy, so the chosen index points straight into it.
    std::vector<PlantFilter> saved = document->SavedFilters();
    if (saved.empty())
        return;
    const int which = wxGetSingleChoiceIndex(_("Il filtro da rinominare:"), _("Rinomina filtro"),
                                             Names(saved), 0, this);
    if (which < 0)
        return;
    // Copied, because the rename changes the entry while the old name is needed again below.
    const wxString from = saved[static_cast<size_t>(which)].name;
    wxTextEntryDialog ask(this, _("Il nuovo nome:"), _("Rinomina filtro"), from);
    if (ask.ShowModal() != wxID_OK)
        return;
    const wxString to = ask.GetValue().Strip(wxString::both);
    if (to == from)
        return;
    // The leading :: picks the free function, which works on the copy; on refusal the document has
    // not been touched.
    if (!::RenameFilter(saved, from, to))
    {
        ShowBox(to.empty() ? _("Un filtro salvato deve avere un nome.")
                           : wxString::Format(_("Un filtro salvato si chiama già \"%s\"."), to),
                _("Rinomina filtro"), wxOK | wxICON_WARNING, wxString(), this);
        return;
    }
    document->SetSavedFilters(saved, _("Rinomina filtro"));
    AfterHistoryMove();
    // The filter in use is tied to the saved one by name alone. Applying it again passes the new
    // name on to the list and redraws both filter lists.
    if (currentFilter.name == from)
    {
        currentFilter.name = to;
        ApplyFilter(currentFilter);
    }
}

void LunerbaFrm::MnuEliminaFiltroClick(wxCommandEvent& WXUNUSED(event))
{
    std::vector<PlantFilter> saved = document->SavedFilters();
    if (saved.empty())
        return;
    const int which = wxGetSingleChoiceIndex(_("Il filtro da eliminare:"), _("Elimina filtro"),
                                             Names(saved), 0, this);
    if (which < 0)
        return;
    ::RemoveFilter(saved, saved[static_cast<size_t>(which)].name);
    // The filter in use is left alone: if it was the one deleted, it stays on the plants, and the
    // drop-down can show it as an unlisted last row.
    document->SetSavedFilters(saved, _("Elimina filtro"));
    AfterHistoryMove();
}
