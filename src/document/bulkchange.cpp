#include "bulkchange.h"

#include "edits.h"

#include <utility>

namespace {

bool Differs(const std::optional<wxString>& wanted, const wxString& now)
{
    return wanted && *wanted != now;
}

void Set(const std::optional<wxString>& wanted, const wxString& now, PiantaRecord& plant,
         void (PiantaRecord::*set)(const wxString&))
{
    if (Differs(wanted, now))
        (plant.*set)(*wanted);
}

// The plant's values once changed; `plant` is the edit's own copy.
void Apply(PiantaRecord& plant, const BulkChange& change, const wxDateTime& updated)
{
    Set(change.condizione, plant.Condizione(), plant, &PiantaRecord::SetCondizione);
    Set(change.substrato, plant.Substrato(), plant, &PiantaRecord::SetSubstrato);
    Set(change.provenienza, plant.Provenienza(), plant, &PiantaRecord::SetProvenienza);

    PiantaExtra extra = plant.GetExtra();
    if (change.luogo)
        extra.luogo = *change.luogo;
    if (change.stato)
    {
        extra.stato = change.stato->stato;
        extra.dataStato = change.stato->data;
    }
    if (change.evento)
    {
        extra.diario.push_back(*change.evento);
        const wxDateTime rinvaso = RinvasoDopoEvento(plant.DataRinvaso(), *change.evento);
        // Setting the date would drop a date text of the file that did not read.
        if (!SameDayOrUnset(rinvaso, plant.DataRinvaso()))
            plant.SetDataRinvaso(rinvaso);
    }
    plant.SetExtra(std::move(extra));
    plant.SetDataAgg(updated);
}

} // namespace

bool BulkChangeAlters(const PiantaRecord& plant, const BulkChange& change)
{
    if (change.evento)
        return true;
    if (Differs(change.condizione, plant.Condizione()) ||
        Differs(change.substrato, plant.Substrato()) ||
        Differs(change.provenienza, plant.Provenienza()))
        return true;
    static const PiantaExtra none;
    const PiantaExtra& extra = plant.Extra() ? *plant.Extra() : none;
    if (Differs(change.luogo, extra.luogo))
        return true;
    return change.stato && (change.stato->stato != extra.stato ||
                            !SameDayOrUnset(change.stato->data, extra.dataStato));
}

size_t PlantsAltered(const std::vector<PiantaRecord*>& plants, const BulkChange& change)
{
    size_t altered = 0;
    for (const PiantaRecord* plant : plants)
        if (BulkChangeAlters(*plant, change))
            ++altered;
    return altered;
}

std::unique_ptr<DocumentEdit> MakeBulkChange(const std::vector<PiantaRecord*>& plants,
                                             const BulkChange& change, const wxDateTime& updated,
                                             const wxString& name)
{
    std::vector<ReplacePlants::Change> changes;
    for (PiantaRecord* plant : plants)
    {
        if (!BulkChangeAlters(*plant, change))
            continue;
        auto values = std::make_unique<PiantaRecord>(PiantaRecord::Blank());
        values->CopyFrom(*plant);
        Apply(*values, change, updated);
        changes.emplace_back(plant, std::move(values));
    }
    if (changes.empty())
        return nullptr;
    return std::make_unique<ReplacePlants>(std::move(changes), name);
}
