#include "bulkchange.h"

#include "edits.h"

#include <utility>

namespace {

// A day as the instants it spans. A change of many plants compares every
// plant's date with the same day: comparing instants spares each plant the
// local-time conversions that cost most of the change.
class DaySpan
{
public:
    explicit DaySpan(const wxDateTime& day)
    {
        if (day.IsValid())
        {
            m_start = day.GetDateOnly();
            m_end = m_start + wxDateSpan::Day();
        }
    }
    // The date falls on that day; with no day, the date is unset too.
    bool Holds(const wxDateTime& date) const
    {
        if (!m_start.IsValid())
            return !date.IsValid();
        return date.IsValid() && date >= m_start && date < m_end;
    }

private:
    wxDateTime m_start, m_end;
};

bool Differs(const std::optional<wxString>& wanted, const wxString& now)
{
    return wanted && *wanted != now;
}

// The change with what every plant is compared with made once.
class Prepared
{
public:
    explicit Prepared(const BulkChange& change)
        : m_change(change), m_statoDay(change.stato ? change.stato->data : wxDateTime())
    {
    }

    bool Alters(const PiantaRecord& plant) const
    {
        const BulkChange& c = m_change;
        if (c.evento)
            return true;
        if (Differs(c.condizione, plant.Condizione()) ||
            Differs(c.substrato, plant.Substrato()) ||
            Differs(c.provenienza, plant.Provenienza()))
            return true;
        static const PiantaExtra none;
        const PiantaExtra& extra = plant.Extra() ? *plant.Extra() : none;
        if (Differs(c.luogo, extra.luogo))
            return true;
        return c.stato && (c.stato->stato != extra.stato || !m_statoDay.Holds(extra.dataStato));
    }

    // The plant's values once changed; `plant` is the edit's own copy.
    void Apply(PiantaRecord& plant, const wxDateTime& updated) const
    {
        const BulkChange& c = m_change;
        if (Differs(c.condizione, plant.Condizione()))
            plant.SetCondizione(*c.condizione);
        if (Differs(c.substrato, plant.Substrato()))
            plant.SetSubstrato(*c.substrato);
        if (Differs(c.provenienza, plant.Provenienza()))
            plant.SetProvenienza(*c.provenienza);

        PiantaExtra extra = plant.TakeExtra();
        if (c.luogo)
            extra.luogo = *c.luogo;
        if (c.stato)
        {
            extra.stato = c.stato->stato;
            extra.dataStato = c.stato->data;
        }
        if (c.evento)
        {
            extra.diario.push_back(*c.evento);
            const wxDateTime& before = plant.DataRinvaso();
            const wxDateTime rinvaso = RinvasoDopoEvento(before, *c.evento);
            // Setting the date would drop a date text of the file that did
            // not read: only a date that moves is set.
            if (rinvaso.IsValid() && !(before.IsValid() && rinvaso == before))
                plant.SetDataRinvaso(rinvaso);
        }
        plant.SetExtra(std::move(extra));
        plant.SetDataAgg(updated);
    }

private:
    const BulkChange& m_change;
    const DaySpan m_statoDay;
};

} // namespace

size_t PlantsAltered(const std::vector<PiantaRecord*>& plants, const BulkChange& change)
{
    const Prepared prepared(change);
    size_t altered = 0;
    for (const PiantaRecord* plant : plants)
        if (prepared.Alters(*plant))
            ++altered;
    return altered;
}

std::unique_ptr<DocumentEdit> MakeBulkChange(const std::vector<PiantaRecord*>& plants,
                                             const BulkChange& change, const wxDateTime& updated,
                                             const wxString& name)
{
    const Prepared prepared(change);
    std::vector<ReplacePlants::Change> changes;
    for (PiantaRecord* plant : plants)
    {
        if (!prepared.Alters(*plant))
            continue;
        auto values = std::make_unique<PiantaRecord>(PiantaRecord::Blank());
        values->CopyFrom(*plant);
        prepared.Apply(*values, updated);
        changes.emplace_back(plant, std::move(values));
    }
    if (changes.empty())
        return nullptr;
    return std::make_unique<ReplacePlants>(std::move(changes), name);
}
