/*
 * Turns a list of plants into small tables of labels and values, either counts or sums of cents,
 * and writes such a table as display text or CSV. ComputeStatistic is the centre: it sets the
 * headings, gathers totals into an ordered map, or into fixed bands for repotting, and lets Ranked
 * or ByYear turn most of those maps into rows. Amounts stay whole cents until StatValueText or
 * StatTableCsv formats them, so the table's money flag must be right before either is called. No
 * state is kept between calls, and the plants are only read through borrowed pointers.
 */
#include "statistics.h"

#include "csv.h"
#include "report.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The losses chart dates these four by the day their status changed. InCollezione must stay out of
// the list, because the code that reads the status date relies on it.
bool Gone(StatoPianta s)
{
    return s == StatoPianta::Morta || s == StatoPianta::Venduta || s == StatoPianta::Scambiata ||
           s == StatoPianta::Regalata;
}

// A plant without extra data counts as in the collection. Any other result therefore proves that
// Extra() is not null.
StatoPianta StatoOf(const PiantaRecord& p)
{
    return p.Extra() ? p.Extra()->stato : StatoPianta::InCollezione;
}

// A status that StatoText has no name for is shown as its number, so its plants still get a row.
wxString StatoLabel(StatoPianta s)
{
    const char* name = StatoText(s);
    return name ? wxGetTranslation(wxString::FromUTF8(name))
                : wxString::Format("%d", static_cast<int>(s));
}

// Labels by their totals, the largest first; equal ones by label. An empty
// label is shown as `none`.
std::vector<StatRow> Ranked(const std::map<wxString, int64_t>& totals, const wxString& none)
{
    std::vector<StatRow> rows;
    // An empty label keeps its empty key while the map is walked, so among equal totals its row
    // comes first, whatever text stands in for it.
    for (const auto& [label, value] : totals)
        rows.push_back({label.empty() ? none : label, value});
    // The map hands over the labels already in order, and a stable sort keeps that order among
    // equal totals: Aloe 2, Cactus 5, Echeveria 2 becomes Cactus, Aloe, Echeveria.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StatRow& a, const StatRow& b) { return a.value > b.value; });
    return rows;
}

// One row per year from the first to the last, so that a chart shows the
// empty years too; the undated ones last.
std::vector<StatRow> ByYear(const std::map<int, int64_t>& years, int64_t undated)
{
    std::vector<StatRow> rows;
    // An empty map has no first or last year to read. With entries for 2019 and 2022 the loop
    // makes four rows, those for 2020 and 2021 with 0.
    if (!years.empty())
        for (int y = years.begin()->first; y <= years.rbegin()->first; ++y)
        {
            const auto found = years.find(y);
            rows.push_back({wxString::Format("%d", y), found == years.end() ? 0 : found->second});
        }
    if (undated > 0)
        rows.push_back({_("(senza data)"), undated});
    return rows;
}

// Whole years from a day to today, as an age is counted; 0 for a day to come.
int WholeYears(const wxDateTime& from, const wxDateTime& today)
{
    // Both dates must be valid. From 29 February 2020 to 28 February 2021 the difference of 1
    // drops to 0, because the day is not reached; on 1 March it stays 1.
    int years = today.GetYear() - from.GetYear();
    if (today.GetMonth() < from.GetMonth() ||
        (today.GetMonth() == from.GetMonth() && today.GetDay() < from.GetDay()))
        --years;
    return std::max(0, years);
}

// The last repotting: the plant's date, or a later "Rinvaso" of its diary.
wxDateTime LastRepotting(const PiantaRecord& p)
{
    // May be invalid, and stays so when the diary has no dated repotting either; the caller takes
    // that as never repotted. Validity is tested before each comparison, since an invalid date
    // cannot be compared.
    wxDateTime last = p.DataRinvaso();
    if (const PiantaExtra* e = p.Extra())
        for (const EventoDiario& ev : e->diario)
            if (ev.type == TipoEvento::Rinvaso && ev.date.IsValid() &&
                (!last.IsValid() || ev.date.IsLaterThan(last)))
                last = ev.date;
    return last;
}

std::vector<StatRow> SinceRepotting(const std::vector<const PiantaRecord*>& plants,
                                    const wxDateTime& today)
{
    // Upper bounds in whole years of each band but the last two.
    static const int bounds[] = {1, 2, 3, 5};
    // The order is tied to bounds: row i ends below bounds[i], the next one takes everything from
    // the last bound up, and the final row is for plants with no date. A new band needs a change
    // in both lists. Every row exists from the start, so empty bands show as 0.
    std::vector<StatRow> rows = {{_("meno di 1 anno"), 0}, {_("1-2 anni"), 0}, {_("2-3 anni"), 0},
                                 {_("3-5 anni"), 0},       {_("5 anni e oltre"), 0},
                                 {_("mai"), 0}};
    for (const PiantaRecord* p : plants)
    {
        if (StatoOf(*p) != StatoPianta::InCollezione)
            continue;
        const wxDateTime last = LastRepotting(*p);
        if (!last.IsValid())
        {
            ++rows.back().value;
            continue;
        }
        const int years = WholeYears(last, today);
        // Stops at the first bound above the age: 4 years passes 1, 2 and 3 and lands in "3-5
        // anni", while exactly 5 passes all four and lands in "5 anni e oltre".
        size_t band = 0;
        while (band < WXSIZEOF(bounds) && years >= bounds[band])
            ++band;
        ++rows[band].value;
    }
    return rows;
}

int64_t Spent(const PiantaRecord& p)
{
    const PiantaExtra* e = p.Extra();
    return e && e->prezzoCentesimi && e->stato != StatoPianta::Desiderata ? *e->prezzoCentesimi : 0;
}

// Tells a recorded price of zero from no price at all, which Spent returns as the same 0.
bool HasPrice(const PiantaRecord& p)
{
    const PiantaExtra* e = p.Extra();
    return e && e->prezzoCentesimi && e->stato != StatoPianta::Desiderata;
}

// Plants without a price are skipped before the map is touched, since indexing it would create a
// row of 0 for their label. A recorded price of zero does create one.
std::map<wxString, int64_t> SpentBy(const std::vector<const PiantaRecord*>& plants,
                                    const wxString& (PiantaRecord::*field)() const)
{
    std::map<wxString, int64_t> totals;
    for (const PiantaRecord* p : plants)
        if (HasPrice(*p))
            totals[(p->*field)()] += Spent(*p);
    return totals;
}

std::map<wxString, int64_t> CountBy(const std::vector<const PiantaRecord*>& plants,
                                    wxString (*label)(const PiantaRecord&))
{
    std::map<wxString, int64_t> counts;
    for (const PiantaRecord* p : plants)
        ++counts[label(*p)];
    return counts;
}

// Two decimals after `decimal`, for a file: not the locale's form.
wxString Money(int64_t cents, char decimal)
{
    wxString text = PrezzoText(cents); // "12,50"
    if (decimal != ',')
        text.Replace(",", wxString(decimal));
    return text;
}

// Copies the bytes by length while the buffer is still alive, so the result does not depend on it.
std::string Utf8(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

} // namespace

// Built at the first call and shared afterwards. A new Statistica value must be added here by
// hand, as well as to the switches of StatisticTitle and ComputeStatistic.
const std::vector<Statistica>& AllStatistics()
{
    static const std::vector<Statistica> all = {
        Statistica::PerGenere,       Statistica::PerCondizione,  Statistica::PerLuogo,
        Statistica::PerStato,        Statistica::AcquistiPerAnno, Statistica::PerditePerAnno,
        Statistica::SpesaPerAnno,    Statistica::SpesaPerGenere, Statistica::SpesaPerProvenienza,
        Statistica::DalRinvaso};
    return all;
}

// Having rows is not enough: the repotting table has six even for an empty list.
bool StatTable::HasValues() const
{
    return std::any_of(rows.begin(), rows.end(), [](const StatRow& r) { return r.value != 0; });
}

wxString StatisticTitle(Statistica which)
{
    switch (which)
    {
        case Statistica::PerGenere: return _("Piante per genere");
        case Statistica::PerCondizione: return _("Piante per condizione");
        case Statistica::PerLuogo: return _("Piante per luogo");
        case Statistica::PerStato: return _("Piante per stato");
        case Statistica::AcquistiPerAnno: return _("Acquisti per anno");
        case Statistica::PerditePerAnno: return _("Perdite per anno");
        case Statistica::SpesaPerAnno: return _("Spesa per anno");
        case Statistica::SpesaPerGenere: return _("Spesa per genere");
        case Statistica::SpesaPerProvenienza: return _("Spesa per provenienza");
        case Statistica::DalRinvaso: return _("Piante per anni dall'ultimo rinvaso");
    }
    return wxString();
}

// The result owns no record, so the catalogue's plants must outlive it.
std::vector<const PiantaRecord*> AllPlants(const PianteArrayPtr& plants)
{
    std::vector<const PiantaRecord*> all;
    all.reserve(plants.GetCount());
    for (size_t i = 0; i < plants.GetCount(); ++i)
        all.push_back(plants[i]);
    return all;
}

// The pointers must not be null. Only the repotting statistic reads today, which must then be a
// valid date.
StatTable ComputeStatistic(Statistica which, const std::vector<const PiantaRecord*>& plants,
                           const wxDateTime& today)
{
    StatTable t;
    t.kind = which;
    t.title = StatisticTitle(which);
    t.valueHeading = _("Piante");
    switch (which)
    {
        case Statistica::PerGenere:
            t.labelHeading = _("Genere");
            t.rows = Ranked(CountBy(plants, [](const PiantaRecord& p) { return p.Genere(); }),
                            _("(nessuno)"));
            break;
        case Statistica::PerCondizione:
            t.labelHeading = _("Condizione");
            t.rows = Ranked(CountBy(plants, [](const PiantaRecord& p) { return p.Condizione(); }),
                            _("(nessuna)"));
            break;
        case Statistica::PerLuogo:
            t.labelHeading = _("Luogo");
            t.rows = Ranked(CountBy(plants,
                                    [](const PiantaRecord& p) {
                                        return p.Extra() ? p.Extra()->luogo.Text() : wxString();
                                    }),
                            _("(nessuno)"));
            break;
        case Statistica::PerStato:
        {
            t.labelHeading = _("Stato");
            // Keyed by the status code, so walking the map gives the enum's order. Only statuses
            // that some plant has get a row.
            std::map<int, int64_t> counts;
            for (const PiantaRecord* p : plants)
                ++counts[static_cast<int>(StatoOf(*p))];
            // The statuses in their own order, not by size: a glance finds each.
            for (const auto& [code, n] : counts)
                t.rows.push_back({StatoLabel(static_cast<StatoPianta>(code)), n});
            break;
        }
        case Statistica::AcquistiPerAnno:
        case Statistica::PerditePerAnno:
        {
            const bool losses = which == Statistica::PerditePerAnno;
            t.labelHeading = _("Anno");
            std::map<int, int64_t> years;
            int64_t undated = 0;
            for (const PiantaRecord* p : plants)
            {
                const StatoPianta s = StatoOf(*p);
                if (losses ? !Gone(s) : s == StatoPianta::Desiderata)
                    continue;
                // Extra() is not null for losses: only a status passed by Gone gets here, and
                // StatoOf never returns one without extra data.
                const wxDateTime& date = losses ? p->Extra()->dataStato : p->DataAcq();
                if (date.IsValid())
                    ++years[date.GetYear()];
                else
                    ++undated;
            }
            t.rows = ByYear(years, undated);
            break;
        }
        case Statistica::SpesaPerAnno:
        {
            t.labelHeading = _("Anno");
            t.valueHeading = _("Spesa");
            t.money = true;
            std::map<int, int64_t> years;
            int64_t undated = 0;
            // The sum alone cannot tell whether an undated plant was seen, as its price may be
            // zero.
            bool anyUndated = false;
            for (const PiantaRecord* p : plants)
            {
                if (!HasPrice(*p))
                    continue;
                if (p->DataAcq().IsValid())
                    years[p->DataAcq().GetYear()] += Spent(*p);
                else
                {
                    undated += Spent(*p);
                    anyUndated = true;
                }
            }
            // ByYear drops an undated total of 0, so it is given none and the row is added below
            // whenever a priced plant had no date.
            t.rows = ByYear(years, 0);
            if (anyUndated)
                t.rows.push_back({_("(senza data)"), undated});
            break;
        }
        case Statistica::SpesaPerGenere:
            t.labelHeading = _("Genere");
            t.valueHeading = _("Spesa");
            t.money = true;
            t.rows = Ranked(SpentBy(plants, &PiantaRecord::Genere), _("(nessuno)"));
            break;
        case Statistica::SpesaPerProvenienza:
            t.labelHeading = _("Provenienza");
            t.valueHeading = _("Spesa");
            t.money = true;
            t.rows = Ranked(SpentBy(plants, &PiantaRecord::Provenienza), _("(nessuna)"));
            break;
        case Statistica::DalRinvaso:
            t.labelHeading = _("Dall'ultimo rinvaso");
            t.rows = SinceRepotting(plants, today);
            break;
    }
    return t;
}

wxString StatValueText(const StatTable& table, int64_t value)
{
    return table.money ? LocalePrice(value)
                       : wxString::Format("%lld", static_cast<long long>(value));
}

std::string StatTableCsv(const StatTable& table, char sep)
{
    std::string out;
    csv::AppendRow(out, {Utf8(table.labelHeading), Utf8(table.valueHeading)}, sep);
    for (const StatRow& r : table.rows)
    {
        std::string label = Utf8(r.label);
        // The quote goes in before AppendRow, so it becomes part of the field's content and the
        // CSV quoting is applied around it.
        if (csv::FormulaQuotes(label.data(), label.size()) != std::string::npos)
            label.insert(0, 1, '\'');
        // The decimal sign never matches a comma or semicolon separator: 1250 cents is "12,50"
        // between semicolons and "12.50" between commas.
        const wxString value = table.money ? Money(r.value, sep == ';' ? ',' : '.')
                                           : wxString::Format("%lld", static_cast<long long>(r.value));
        csv::AppendRow(out, {label, Utf8(value)}, sep);
    }
    return out;
}
