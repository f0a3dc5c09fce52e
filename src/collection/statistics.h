#ifndef TARSENIO_STATISTICS_H
#define TARSENIO_STATISTICS_H

#include "piantarecord.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// Counts and sums over a list of plants, each as a table of labels and
// values, for the statistics window, the collection page and their files.
// Texts are in the interface's language.

enum class Statistica
{
    PerGenere,
    PerCondizione,
    PerLuogo,
    PerStato,
    AcquistiPerAnno,
    PerditePerAnno,
    SpesaPerAnno,
    SpesaPerGenere,
    SpesaPerProvenienza,
    DalRinvaso,
};

// Every statistic, in the order they are offered.
const std::vector<Statistica>& AllStatistics();

struct StatRow
{
    wxString label;
    int64_t value = 0; // plants, or cents when the table is of money
};

struct StatTable
{
    Statistica kind = Statistica::PerGenere;
    wxString title;        // "Piante per genere"
    wxString labelHeading; // "Genere"
    wxString valueHeading; // "Piante", "Spesa"
    bool money = false;
    std::vector<StatRow> rows;

    // Some row has a value: there is something to draw.
    bool HasValues() const;
};

// The title of a statistic, as the window's choice shows it.
wxString StatisticTitle(Statistica which);

// Which plants each statistic counts, and how:
// - by genus, condition, location, status: every plant, one per entry (as
//   the list counts them), the most frequent first;
// - acquisitions: the year of the purchase date of every plant but the
//   wished ones; losses: the year of the status date of the dead, sold,
//   traded and given ones. Every year from the first to the last has its
//   row, and plants without a date come last;
// - money: the price as recorded (what was paid for the entry, whatever its
//   quantity) of every plant with one but the wished ones, by the year of
//   purchase, by genus or by seller (Provenienza);
// - since repotting: the plants in the collection, by whole years from the
//   last repotting (the repotting date or a later "Rinvaso" of the diary)
//   to today, in fixed bands, "mai" for a plant never repotted.
StatTable ComputeStatistic(Statistica which, const std::vector<const PiantaRecord*>& plants,
                           const wxDateTime& today);

// Every plant of a catalogue, in its order.
std::vector<const PiantaRecord*> AllPlants(const PianteArrayPtr& plants);

// A value as the window and the charts show it: "12", or "1.234,50" for
// money in the interface's locale.
wxString StatValueText(const StatTable& table, int64_t value);

// The table as CSV (UTF-8, CRLF, the exchange tables' quoting): the
// headings, then one row per label. Money has two decimals with a dot, or a
// comma when ";" separates the fields (the spreadsheets that want ";" want
// the comma too). A label a spreadsheet would take for a formula gets a
// quote before it, as the exchange tables do.
std::string StatTableCsv(const StatTable& table, char sep);

#endif
