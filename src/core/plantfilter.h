#ifndef TARSENIO_PLANTFILTER_H
#define TARSENIO_PLANTFILTER_H

#include "piantarecord.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a rule looks at. The order is the one the dialog lists; the file
// knows each by its name (FilterFieldName), never by its place.
enum class FilterField : uint8_t
{
    // Texts
    Nome, Genere, Specie, Sottospecie, Varieta, Dimensioni, Condizione, Provenienza,
    Substrato, Osserv, Foto1, Foto2, Foto3, Codice, Luogo, GenitoreSeme, GenitorePolline,
    NoteDiario,
    // Dates
    DataAcq, DataAgg, DataRinvaso, DataStato, Evento,
    // Numbers
    Quantita, Prezzo,
    // Codes
    Stato, Propagazione, Sesso,
    Count
};

enum class FilterCondition : uint8_t
{
    Contains, NotContains, Is, IsNot, IsEmpty, Before, After, InLast, NotInLast, MoreThan,
    LessThan,
    Count
};

enum class FieldKind { Text, Date, Number, Code };
FieldKind KindOf(FilterField field);
// The conditions a field of this kind takes, in the order the dialog lists.
const std::vector<FilterCondition>& ConditionsFor(FieldKind kind);
bool Applies(FilterCondition condition, FieldKind kind);

// The names the file keeps ("genere", "inlast"); null past the end.
const char* FilterFieldName(FilterField field);
const char* FilterConditionName(FilterCondition condition);
// The texts the dialog shows, as msgids for wxGetTranslation.
const char* FilterFieldLabel(FilterField field);
const char* FilterConditionLabel(FilterCondition condition);

enum class TimeUnit : uint8_t { Days = 0, Months = 1, Years = 2 };

// Diary events of any type, for a rule on Evento.
constexpr uint8_t kAnyEvent = 0xFF;

struct FilterRule
{
    FilterField field = FilterField::Nome;
    FilterCondition condition = FilterCondition::Contains;
    // A text as typed; a date as "YYYY-MM-DD"; a number as the grower
    // types it ("12,50"); a code (Stato, Propagazione, Sesso) as its digits;
    // the N of "in the last N".
    wxString value;
    TimeUnit unit = TimeUnit::Days;   // InLast, NotInLast
    uint8_t eventType = kAnyEvent;    // Evento: a TipoEvento code
    // False for a rule a later version wrote that this one cannot read (a
    // field, a condition or a detail it does not know); its bytes are kept
    // in unread as they were.
    bool known = true;
    std::string unread;

    bool Readable() const { return known; }
    bool operator==(const FilterRule& o) const;
};

// A filter: rules that must all match, or any of them. No rules: every
// plant matches.
struct PlantFilter
{
    wxString name;
    bool matchAny = false;
    std::vector<FilterRule> rules;
    // Parts of the filter a later version wrote that this one does not know,
    // kept byte for byte.
    std::string unknownFields;

    // A filter with anything this program cannot read matches no plant:
    // applying it half would show plants it was meant to leave out, and a
    // job on "the plants shown" would act on them.
    bool Readable() const;
    bool Matches(const PiantaRecord& plant, const wxDateTime& today) const;
    bool operator==(const PlantFilter& o) const;
};

// A filter made ready for one day: values parsed and folded once, so that
// a hundred thousand plants cost only their comparisons.
class FilterMatcher
{
public:
    FilterMatcher(const PlantFilter& filter, const wxDateTime& today);
    ~FilterMatcher();
    FilterMatcher(FilterMatcher&&) noexcept;
    bool operator()(const PiantaRecord& plant) const;

    struct Rule;

private:
    std::vector<Rule> m_rules;
    bool m_any = false;
    bool m_none = false; // the filter cannot be read
};

// Whether a rule's value means something for its condition (a date that
// is a day, a number that is one); the dialog refuses the others.
bool RuleValueValid(const FilterRule& rule);

// The saved filters' list: a filter saved under a name already there takes
// its place, otherwise it goes at the end. Renaming onto another filter's
// name, or a name not there, is refused (false); so is removing one not there.
void PutFilter(std::vector<PlantFilter>& filters, const PlantFilter& filter);
bool RenameFilter(std::vector<PlantFilter>& filters, const wxString& from, const wxString& to);
bool RemoveFilter(std::vector<PlantFilter>& filters, const wxString& name);

// A rule's day as the grower types and reads it ("15/03/24", as the
// catalogue file writes dates), and back; false for a text that is no day.
wxString RuleDateText(const wxString& value);
bool RuleDateFromText(const wxString& typed, wxString& value);

// The ready-made filters, named in the message catalogue's Italian:
// "In collezione", "Da rinvasare" (plants kept whose last repotting is
// older than `years`), "Desiderate", "Perse" (dead, sold, traded, given).
std::vector<PlantFilter> ReadyMadeFilters(int years = 2);

#endif
