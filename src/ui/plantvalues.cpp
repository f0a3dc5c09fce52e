/*
 * Carries a plant's values between its record and the detail dialog, and gathers what the dialog
 * shows of the rest of the catalogue. PlantToDialog fills the dialog and DialogToPlant brings the
 * values back into a record. ContextFor notes the possible parents by row, and IdentitiesToGive
 * later goes back to the catalogue through those rows, so plants must not be added, removed or
 * reordered between the two. The functions share no state, and identities are returned to the
 * caller, not set here.
 */
#include "plantvalues.h"

#include "EntryDlg.h"
#include "boxes.h"
#include "piantarecord.h"

#include <set>

// Record to dialog, field by field in the catalogue's order.
void PlantToDialog(const PiantaRecord& p, EntryDlg& dlg)
{
    dlg.SetmGenere(p.GetGenere());
    dlg.SetmVarieta(p.GetVarieta());
    dlg.SetmSpecie(p.GetSpecie());
    dlg.SetmSottospecie(p.GetSottospecie());
    dlg.SetmDimensioni(p.GetDimensioni());
    dlg.SetM_datacquisto(p.GetDataAcq());
    dlg.SetM_dataRinvaso(p.GetDataRinvaso());
    dlg.SetM_osserv(p.GetOsserv());
    dlg.SetM_condizione(p.GetCondizione());
    dlg.SetM_provenienza(p.GetProvenienza());
    dlg.SetmDataAgg(p.GetDataAgg());
    dlg.SetM_nomePianta(p.GetNome());
    dlg.SetM_substrato(p.GetSubstrato());
    dlg.SetmPathFoto1(p.GetPathFoto1());
    dlg.SetmPathFoto2(p.GetPathFoto2());
    dlg.SetmPathFoto3(p.GetPathFoto3());
    dlg.SetExtra(p.GetExtra());
}

// Dialog to record; the update instant is the caller's, never the dialog's.
// An edited plant (keepUnshown) keeps what the dialog could not show and the
// user did not replace: a genus or condition outside the lists, a photo path
// that does not load, an unset date (with the file's text for it).
void DialogToPlant(const EntryDlg& dlg, PiantaRecord& p, const wxDateTime& updated,
                   bool keepUnshown)
{
    const wxString genere = dlg.GetmGenere();
    if (!keepUnshown || !genere.empty())
        p.SetGenere(genere);
    p.SetVarieta(dlg.GetmVarieta());
    p.SetSpecie(dlg.GetmSpecie());
    p.SetSottospecie(dlg.GetmSottospecie());
    p.SetDimensioni(dlg.GetmDimensioni());
    // A record with a date takes the dialog's. One without a date takes it only if the user
    // changed it; otherwise confirming the dialog would store a date nobody chose.
    if (!keepUnshown || p.GetDataAcq().IsValid() || dlg.DataAcquistoChanged())
        p.SetDataAcq(dlg.GetM_datacquisto());
    if (!keepUnshown || p.GetDataRinvaso().IsValid() || dlg.DataRinvasoChanged())
        p.SetDataRinvaso(dlg.GetM_dataRinvaso());
    p.SetOsserv(dlg.GetM_osserv());
    const wxString condizione = dlg.GetM_condizione();
    if (!keepUnshown || !condizione.empty())
        p.SetCondizione(condizione);
    p.SetProvenienza(dlg.GetM_provenienza());
    p.SetNome(dlg.GetM_nomePianta());
    p.SetSubstrato(dlg.GetM_substrato());
    // Asks whether a photo was chosen rather than comparing paths, because the dialog's path may
    // be the placeholder standing in for a file that did not load.
    if (!keepUnshown || dlg.PhotoChosen(1))
        p.SetPathFoto1(dlg.GetmPathFoto1());
    if (!keepUnshown || dlg.PhotoChosen(2))
        p.SetPathFoto2(dlg.GetmPathFoto2());
    if (!keepUnshown || dlg.PhotoChosen(3))
        p.SetPathFoto3(dlg.GetmPathFoto3());
    p.SetExtra(dlg.GetExtra());
    // Set from the argument, though PlantToDialog does show the old instant in the dialog.
    p.SetDataAgg(updated);
}


namespace {

// How a plant is named in a list of plants: its name, then what tells two
// of one name apart.
wxString PlantLabel(const PianteArrayPtr& plants, size_t i)
{
    const PiantaRecord& p = *plants[i];
    wxString label = PlantName(plants, i);
    // Strip removes the space left when genus or species is empty: " elegans" becomes "elegans",
    // and with both empty nothing is added.
    const wxString botanical = wxString(p.GetGenere() + " " + p.GetSpecie()).Strip(wxString::both);
    if (!botanical.empty())
        label += " (" + botanical + ")";
    if (p.Extra() && !p.Extra()->codice.empty())
        label += " [" + p.Extra()->codice + "]";
    return label;
}

} // namespace

PlantContext ContextFor(const PianteArrayPtr& plants, const PiantaRecord* self)
{
    PlantContext context;
    // Zero stands for no identity, as for a new plant. The test on it below keeps such a plant
    // from matching parents that are themselves 0.
    const PlantId selfId = self ? self->Identity() : 0;
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        const PiantaRecord* p = plants[i];
        const PiantaExtra* extra = p->Extra();
        // One condition for both parents, so a plant that has self as seed and pollen parent is
        // listed once.
        if (extra && selfId != 0 &&
            (extra->seedParent.plant == selfId || extra->pollenParent.plant == selfId))
            context.offspring.Add(PlantLabel(plants, i));
        // Compares addresses: self must be the catalogue's own record, as a copy would be offered
        // as its own parent.
        if (p != self)
            context.parents.push_back({i, p->Identity(), PlantLabel(plants, i)});
    }
    context.places = PlacesInUse(plants);
    return context;
}

wxArrayString PlacesInUse(const PianteArrayPtr& plants)
{
    // The set both drops repeats and sorts. The comparison minds case, so "Serra" and "serra" are
    // two places, capitals first.
    std::set<wxString> places;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        if (const PiantaExtra* extra = plants[i]->Extra())
            if (!extra->luogo.empty())
                places.insert(extra->luogo);
    wxArrayString sorted;
    for (const wxString& place : places)
        sorted.Add(place);
    return sorted;
}

std::vector<std::pair<PiantaRecord*, PlantId>> IdentitiesToGive(const PianteArrayPtr& plants,
                                                                const PlantContext& context,
                                                                const PiantaExtra& chosen)
{
    std::vector<std::pair<PiantaRecord*, PlantId>> given;
    for (const PlantChoice& choice : context.parents)
    {
        // Skips plants that still have no identity to receive, and rows beyond the end of the
        // catalogue.
        if (choice.id == 0 || choice.row >= plants.GetCount())
            continue;
        PiantaRecord* plant = plants[choice.row];
        // ContextFor recorded 0 for a plant without identity, so a nonzero id here was put in the
        // choice afterwards. If row 5 has none, its choice now says 77 and the seed parent is 77,
        // the pair is row 5's plant with 77.
        if (plant->Identity() == 0 &&
            (chosen.seedParent.plant == choice.id || chosen.pollenParent.plant == choice.id))
            given.emplace_back(plant, choice.id);
    }
    return given;
}
