/*
 * Decides which plant records a saved filter lets through. Two tables give the fields and
 * conditions their file names, dialog labels and kinds, and the kind settles which conditions a
 * field takes and how a rule's value is parsed. RuleValueValid checks a rule, and
 * PlantFilter::Readable asks it about the filter's rules. FilterMatcher then parses the values
 * once for a given day and tests records against the prepared rules, relying on that check to have
 * come first. The rest edits a list of filters by name, converts rule dates to and from typed
 * text, and builds the ready-made filters.
 */
#include "plantfilter.h"

#include "datetext.h"
#include "namesearch.h"

#include <wx/translation.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// One row of the field table. The kind matters most: it picks the allowed conditions, the parser
// for the rule's value and the branch taken in Rule::Matches.
struct FieldInfo
{
    const char* name;  // in the file
    const char* label; // in the dialog
    FieldKind kind;
};

// Indexed directly by FilterField's number, so the rows must stand in the enum's order.
// wxTRANSLATE only marks a label for the message catalogue; the string stays Italian until a
// caller translates it.
const FieldInfo kFields[] = {
    {"nome", wxTRANSLATE("Nome"), FieldKind::Text},
    {"genere", wxTRANSLATE("Genere"), FieldKind::Text},
    {"specie", wxTRANSLATE("Specie"), FieldKind::Text},
    {"sottospecie", wxTRANSLATE("Sottospecie"), FieldKind::Text},
    {"varieta", wxTRANSLATE("Varietà"), FieldKind::Text},
    {"dimensioni", wxTRANSLATE("Dimensioni"), FieldKind::Text},
    {"condizione", wxTRANSLATE("Condizione"), FieldKind::Text},
    {"provenienza", wxTRANSLATE("Provenienza"), FieldKind::Text},
    {"substrato", wxTRANSLATE("Substrato"), FieldKind::Text},
    {"osservazioni", wxTRANSLATE("Osservazioni"), FieldKind::Text},
    {"foto1", wxTRANSLATE("Foto 1"), FieldKind::Text},
    {"foto2", wxTRANSLATE("Foto 2"), FieldKind::Text},
    {"foto3", wxTRANSLATE("Foto 3"), FieldKind::Text},
    {"codice", wxTRANSLATE("Codice"), FieldKind::Text},
    {"luogo", wxTRANSLATE("Luogo"), FieldKind::Text},
    {"genitoreseme", wxTRANSLATE("Genitore da seme"), FieldKind::Text},
    {"genitorepolline", wxTRANSLATE("Genitore da polline"), FieldKind::Text},
    {"notediario", wxTRANSLATE("Note del diario"), FieldKind::Text},
    {"dataacquisto", wxTRANSLATE("Data acquisto"), FieldKind::Date},
    {"dataaggiornamento", wxTRANSLATE("Data aggiornamento"), FieldKind::Date},
    {"datarinvaso", wxTRANSLATE("Data rinvaso"), FieldKind::Date},
    {"datastato", wxTRANSLATE("Data dello stato"), FieldKind::Date},
    {"evento", wxTRANSLATE("Evento del diario"), FieldKind::Date},
    {"quantita", wxTRANSLATE("Quantità"), FieldKind::Number},
    {"prezzo", wxTRANSLATE("Prezzo"), FieldKind::Number},
    {"stato", wxTRANSLATE("Stato"), FieldKind::Code},
    {"propagazione", wxTRANSLATE("Propagazione"), FieldKind::Code},
    {"sesso", wxTRANSLATE("Sesso"), FieldKind::Code},
};
// Catches a row added or forgotten, but not two rows swapped: that would still compile and give
// fields each other's names and kinds.
static_assert(sizeof kFields / sizeof kFields[0] == size_t(FilterField::Count));

struct ConditionInfo
{
    const char* name;
    const char* label;
};

// Indexed by FilterCondition's number, under the same rule of order as kFields. The names go to
// the file, so changing one would leave filters already saved with a name the table no longer has.
const ConditionInfo kConditions[] = {
    {"contains", wxTRANSLATE("contiene")},
    {"notcontains", wxTRANSLATE("non contiene")},
    {"is", wxTRANSLATE("è")},
    {"isnot", wxTRANSLATE("non è")},
    {"empty", wxTRANSLATE("è vuoto")},
    {"before", wxTRANSLATE("prima del")},
    {"after", wxTRANSLATE("dopo il")},
    {"inlast", wxTRANSLATE("negli ultimi")},
    {"notinlast", wxTRANSLATE("non negli ultimi")},
    {"more", wxTRANSLATE("più di")},
    {"less", wxTRANSLATE("meno di")},
};
static_assert(sizeof kConditions / sizeof kConditions[0] == size_t(FilterCondition::Count));

using C = FilterCondition;

const wxString& NoText()
{
    // TextOf returns a reference, so the empty text has to outlive the call; a local string would
    // leave the caller with a dangling one.
    static const wxString none;
    return none;
}

// A text kept as UTF-8, widened into a buffer of the thread's own: good
// until the next call, which is all TextOf's callers need.
const wxString& Wide(const Utf8Text& text)
{
    thread_local wxString buffer;
    buffer = text.Text();
    return buffer;
}

// A record's text for a text field; the diary's notes are looked at apart.
const wxString& TextOf(const PiantaRecord& p, FilterField f)
{
    const PiantaExtra* e = p.Extra();
    switch (f)
    {
    case FilterField::Nome: return p.Nome();
    case FilterField::Genere: return p.Genere();
    case FilterField::Specie: return p.Specie();
    case FilterField::Sottospecie: return p.Sottospecie();
    case FilterField::Varieta: return p.Varieta();
    case FilterField::Dimensioni: return p.Dimensioni();
    case FilterField::Condizione: return p.Condizione();
    case FilterField::Provenienza: return p.Provenienza();
    case FilterField::Substrato: return p.Substrato();
    case FilterField::Osserv: return p.Osserv();
    case FilterField::Foto1: return p.PathFoto1();
    case FilterField::Foto2: return p.PathFoto2();
    case FilterField::Foto3: return p.PathFoto3();
    // A record without its extra part gives an empty text for these four fields, so "is empty"
    // matches it just as it matches a blank entry.
    case FilterField::Codice: return e ? Wide(e->codice) : NoText();
    case FilterField::Luogo: return e ? Wide(e->luogo) : NoText();
    case FilterField::GenitoreSeme: return e ? Wide(e->seedParent.text) : NoText();
    case FilterField::GenitorePolline: return e ? Wide(e->pollenParent.text) : NoText();
    default: return NoText();
    }
}

// A missing extra part or a field that is no single date gives a default wxDateTime, which is
// invalid; Rule::Matches takes an invalid date as "no date". Evento is not served here, since one
// plant can have many events.
wxDateTime DateOf(const PiantaRecord& p, FilterField f)
{
    switch (f)
    {
    case FilterField::DataAcq: return p.DataAcq();
    case FilterField::DataAgg: return p.DataAgg();
    case FilterField::DataRinvaso: return p.DataRinvaso();
    case FilterField::DataStato: return p.Extra() ? p.Extra()->dataStato : wxDateTime();
    default: return wxDateTime();
    }
}

int CodeOf(const PiantaRecord& p, FilterField f)
{
    // A record with no extra part is read as if it had a default one, so its codes compare like
    // those of a plant whose state, propagation and sex were never changed.
    const PiantaExtra none;
    const PiantaExtra& e = p.Extra() ? *p.Extra() : none;
    switch (f)
    {
    case FilterField::Stato: return static_cast<int>(e.stato);
    case FilterField::Propagazione: return static_cast<int>(e.propagazione);
    case FilterField::Sesso: return static_cast<int>(e.sesso);
    default: return -1;
    }
}

// "YYYY-MM-DD" as local midnight of that day.
bool ParseRuleDate(const wxString& text, wxDateTime& date)
{
    int y, m, d;
    char tail;
    // The trailing %c is there to fail: a character left after the day makes sscanf return 4
    // instead of 3. The checks run in order, so y, m and d are looked at only once they have been
    // filled, and GetNumberOfDays gets a month already known to be in range. "2023-02-29" is
    // refused because that February has 28 days. The month is lowered by one because wxDateTime
    // counts from January as 0.
    if (text.length() != 10 || sscanf(text.utf8_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 ||
        y < 1 || m < 1 || m > 12 || d < 1 ||
        d > wxDateTime::GetNumberOfDays(wxDateTime::Month(m - 1), y))
        return false;
    date = LocalMidnight(d, wxDateTime::Month(m - 1), y);
    return date.IsValid();
}

// Takes a whole number with blanks around it, minus sign included; "12 kg" or an empty text fails.
// Limits on the range are left to the caller.
bool ParseWhole(const wxString& text, long long& n)
{
    wxString t = text;
    t.Trim().Trim(false);
    return !t.empty() && t.ToLongLong(&n);
}

// A rule's number: cents for a price, the count itself otherwise.
bool ParseRuleNumber(FilterField f, const wxString& text, long long& n)
{
    if (f != FilterField::Prezzo)
        return ParseWhole(text, n);
    int64_t cents;
    wxString t = text;
    t.Trim().Trim(false);
    // The sign is taken off before ParsePrezzo and put back afterwards: "-12,50" is parsed as
    // "12,50", 1250 cents, and ends as -1250. When there is no minus, StartsWith leaves t as it
    // was.
    bool negative = t.StartsWith("-", &t);
    if (!ParsePrezzo(t, cents))
        return false;
    n = negative ? -cents : cents;
    return true;
}

// Milliseconds since the epoch, a plain integer, so that testing a date against a rule's span
// comes down to two comparisons.
long long Ms(const wxDateTime& d) { return d.GetValue().GetValue(); }

} // namespace

// A field past the end counts as text instead of reading beyond the table. Code that must tell
// such a field apart has to check the range itself, as RuleValueValid does.
FieldKind KindOf(FilterField field)
{
    return field < FilterField::Count ? kFields[size_t(field)].kind : FieldKind::Text;
}

// The lists are built once and live as long as the program, so the returned reference can be kept.
// They also define what is valid: Applies searches them, so a condition added here becomes
// acceptable to RuleValueValid and needs handling in FilterMatcher too. Codes have no "is empty",
// because CodeOf gives a value even for a record without an extra part.
const std::vector<FilterCondition>& ConditionsFor(FieldKind kind)
{
    static const std::vector<C> text = {C::Contains, C::NotContains, C::Is, C::IsNot, C::IsEmpty};
    static const std::vector<C> date = {C::Before,    C::After, C::InLast, C::NotInLast,
                                        C::Is,        C::IsEmpty};
    static const std::vector<C> number = {C::MoreThan, C::LessThan, C::Is, C::IsNot, C::IsEmpty};
    static const std::vector<C> code = {C::Is, C::IsNot};
    switch (kind)
    {
    case FieldKind::Date: return date;
    case FieldKind::Number: return number;
    case FieldKind::Code: return code;
    default: return text;
    }
}

bool Applies(FilterCondition condition, FieldKind kind)
{
    for (C c : ConditionsFor(kind))
        if (c == condition)
            return true;
    return false;
}

const char* FilterFieldName(FilterField field)
{
    return field < FilterField::Count ? kFields[size_t(field)].name : nullptr;
}

const char* FilterConditionName(FilterCondition condition)
{
    return condition < C::Count ? kConditions[size_t(condition)].name : nullptr;
}

const char* FilterFieldLabel(FilterField field)
{
    return field < FilterField::Count ? kFields[size_t(field)].label : nullptr;
}

const char* FilterConditionLabel(FilterCondition condition)
{
    return condition < C::Count ? kConditions[size_t(condition)].label : nullptr;
}

// Compares the kept bytes of an unreadable rule as well, so two rules this program cannot read are
// equal only if their bytes are.
bool FilterRule::operator==(const FilterRule& o) const
{
    return field == o.field && condition == o.condition && value == o.value && unit == o.unit &&
           eventType == o.eventType && known == o.known && unread == o.unread;
}

// Goes beyond the known flags: a rule whose value does not parse, such as a date of "2024-02-30",
// makes the whole filter unreadable. A filter with no rules and no unknown parts is readable.
bool PlantFilter::Readable() const
{
    if (!unknownFields.empty())
        return false;
    for (const FilterRule& r : rules)
        if (!r.Readable() || !RuleValueValid(r))
            return false;
    return true;
}

bool PlantFilter::operator==(const PlantFilter& o) const
{
    return name == o.name && matchAny == o.matchAny && rules == o.rules &&
           unknownFields == o.unknownFields;
}

// Prepares the whole filter again at each call, which suits a single plant; for a run over many,
// build one FilterMatcher and call that.
bool PlantFilter::Matches(const PiantaRecord& plant, const wxDateTime& today) const
{
    return FilterMatcher(*this, today)(plant);
}

bool RuleValueValid(const FilterRule& rule)
{
    // The range checks must come before KindOf, which would pass an out-of-range field off as
    // text.
    if (!rule.Readable() || rule.field >= FilterField::Count || rule.condition >= C::Count)
        return false;
    const FieldKind kind = KindOf(rule.field);
    if (!Applies(rule.condition, kind))
        return false;
    // An event type counts as known when TipoEventoText has a name for it; a code without one
    // would give a rule that no dialog text could describe.
    if (rule.field == FilterField::Evento && rule.eventType != kAnyEvent &&
        !TipoEventoText(static_cast<TipoEvento>(rule.eventType)))
        return false;
    // "Is empty" uses no value, so whatever is left in the rule's value is ignored.
    if (rule.condition == C::IsEmpty)
        return true;
    long long n;
    wxDateTime d;
    switch (kind)
    {
    case FieldKind::Text: return true;
    case FieldKind::Date:
        // The upper limit keeps N well within an int, to which FilterMatcher casts it. Zero is
        // allowed and means today alone.
        if (rule.condition == C::InLast || rule.condition == C::NotInLast)
            return ParseWhole(rule.value, n) && n >= 0 && n <= 100000 &&
                   rule.unit <= TimeUnit::Years;
        return ParseRuleDate(rule.value, d);
    case FieldKind::Number: return ParseRuleNumber(rule.field, rule.value, n);
    // Any code from 0 to 255 passes, even one without a name; such a rule is still compared as a
    // number.
    case FieldKind::Code: return ParseWhole(rule.value, n) && n >= 0 && n < 256;
    }
    return false;
}

// A rule with its value already converted. Which members count depends on the kind: folded for
// texts, number for numbers and codes, from and to for dates. The tests below answer the positive
// question, and Matches turns the answer round where negate is set.
struct FilterMatcher::Rule
{
    FilterField field;
    FilterCondition condition;
    FieldKind kind;
    wxString folded;   // texts
    long long number = 0; // numbers, codes
    // Dates: the half-open span [from, to) of instants that match, in ms;
    // a rule on one day or "in the last N" is such a span, and "before",
    // "after" an open one.
    long long from = 0, to = 0;
    bool negate = false; // IsNot, NotContains, NotInLast: the opposite of the span
    uint8_t eventType = kAnyEvent;

    bool TextMatches(const wxString& text) const
    {
        // NotContains shares the case of Contains, and IsNot falls to the default with Is: the
        // caller applies negate, so doing it here as well would cancel it out.
        switch (condition)
        {
        case C::IsEmpty: return text.empty();
        case C::Contains:
        case C::NotContains: return FoldedContains(text, folded);
        default: return FoldedEquals(text, folded);
        }
    }

    bool DateMatches(const wxDateTime& d) const
    {
        // No date is in no span. With NotInLast the caller reverses this, so a plant with no
        // repotting date matches "not in the last 2 years".
        if (!d.IsValid())
            return false;
        const long long ms = Ms(d);
        return ms >= from && ms < to;
    }

    bool Matches(const PiantaRecord& p) const
    {
        switch (kind)
        {
        case FieldKind::Text:
            if (field == FilterField::NoteDiario)
            {
                // A note that matches is enough; "is empty": no note at all.
                const PiantaExtra* e = p.Extra();
                bool any = false;
                if (e)
                    for (const EventoDiario& ev : e->diario)
                        if (condition == C::IsEmpty ? !ev.note.empty() : TextMatches(ev.note))
                        {
                            any = true;
                            break;
                        }
                // Negation applies to the diary as a whole: "does not contain" needs every note to
                // lack the text, and so holds for a plant with no notes. Reversing the test inside
                // the loop would let one unrelated note satisfy it.
                return condition == C::IsEmpty ? !any : any != negate;
            }
            return TextMatches(TextOf(p, field)) != negate;
        case FieldKind::Date:
            if (field == FilterField::Evento)
            {
                // An event in the span is enough; "is empty": no such event.
                const PiantaExtra* e = p.Extra();
                bool any = false;
                if (e)
                    for (const EventoDiario& ev : e->diario)
                        if ((eventType == kAnyEvent || static_cast<uint8_t>(ev.type) == eventType) &&
                            (condition == C::IsEmpty || DateMatches(ev.date)))
                        {
                            any = true;
                            break;
                        }
                return condition == C::IsEmpty ? !any : any != negate;
            }
            else
            {
                const wxDateTime d = DateOf(p, field);
                if (condition == C::IsEmpty)
                    return !d.IsValid();
                return DateMatches(d) != negate;
            }
        case FieldKind::Number:
        {
            long long v;
            // A quantity always has a value, the default one when there is no extra part, so "is
            // empty" never matches it. A price can be missing, and a price of 0 is not a missing
            // one.
            if (field == FilterField::Quantita)
                v = p.Extra() ? p.Extra()->quantita : PiantaExtra().quantita;
            else if (p.Extra() && p.Extra()->prezzoCentesimi)
                v = *p.Extra()->prezzoCentesimi;
            else
                return condition == C::IsEmpty || condition == C::IsNot;
            switch (condition)
            {
            case C::MoreThan: return v > number;
            case C::LessThan: return v < number;
            case C::Is: return v == number;
            case C::IsNot: return v != number;
            default: return false; // IsEmpty: it has one
            }
        }
        case FieldKind::Code: return (CodeOf(p, field) == number) != negate;
        }
        return false;
    }
};

// Prepares the rules for the day of `today`, whose time of day is dropped. Nothing is prepared for
// an unreadable filter, so past that return every value is known to parse, and the results of the
// parsers below can be ignored.
FilterMatcher::FilterMatcher(const PlantFilter& filter, const wxDateTime& today)
    : m_any(filter.matchAny), m_none(!filter.Readable())
{
    if (m_none)
        return;
    const wxDateTime midnight =
        LocalMidnight(today.GetDay(), today.GetMonth(), today.GetYear());
    const long long beyond = std::numeric_limits<long long>::max();
    const long long before = std::numeric_limits<long long>::min();
    for (const FilterRule& r : filter.rules)
    {
        Rule m;
        m.field = r.field;
        m.condition = r.condition;
        m.kind = KindOf(r.field);
        m.eventType = r.eventType;
        m.negate = r.condition == C::IsNot || r.condition == C::NotContains ||
                   r.condition == C::NotInLast;
        if (m.kind == FieldKind::Text)
            m.folded = FoldText(r.value);
        else if (m.kind == FieldKind::Number || m.kind == FieldKind::Code)
        {
            if (m.kind == FieldKind::Number)
                ParseRuleNumber(r.field, r.value, m.number);
            else
                ParseWhole(r.value, m.number);
            // Rule::Matches has its own case for IsNot on numbers; leaving negate set would
            // suggest a second reversal, while codes do depend on it.
            if (m.kind == FieldKind::Number)
                m.negate = false; // compared directly
        }
        else if (r.condition == C::InLast || r.condition == C::NotInLast)
        {
            long long n = 0;
            ParseWhole(r.value, n);
            wxDateTime start = midnight;
            const int k = static_cast<int>(n);
            // Calendar steps, not fixed lengths of time: one month back from 31 March lands on the
            // last day of February. With today 15 March 2024 and N of 2 years, the span runs from
            // midnight on 15 March 2022 up to, but not including, midnight on 16 March 2024.
            start -= r.unit == TimeUnit::Years    ? wxDateSpan::Years(k)
                     : r.unit == TimeUnit::Months ? wxDateSpan::Months(k)
                                                  : wxDateSpan::Days(k);
            // "In the last N" reaches back to the same day N units ago and
            // takes in today; a date in the future is not "in the last".
            m.from = Ms(LocalMidnight(start.GetDay(), start.GetMonth(), start.GetYear()));
            wxDateTime tomorrow = midnight + wxDateSpan::Day();
            m.to = Ms(LocalMidnight(tomorrow.GetDay(), tomorrow.GetMonth(), tomorrow.GetYear()));
        }
        else if (r.condition != C::IsEmpty)
        {
            wxDateTime day;
            ParseRuleDate(r.value, day);
            const wxDateTime next = day + wxDateSpan::Day();
            const long long dayStart = Ms(day);
            const long long nextStart =
                Ms(LocalMidnight(next.GetDay(), next.GetMonth(), next.GetYear()));
            // For 2024-03-15, "is" spans that midnight to the next, "before" ends where the day
            // starts and "after" starts where it ends, so the day itself belongs to neither of the
            // last two. "Is empty" skips this branch, and its span is never read.
            m.from = r.condition == C::Before ? before : r.condition == C::After ? nextStart : dayStart;
            m.to = r.condition == C::Before ? dayStart : r.condition == C::After ? beyond : nextStart;
        }
        m_rules.push_back(std::move(m));
    }
}

// Defaulted here and not in the header because destroying or moving the vector needs the full
// definition of Rule, which only this file has. Declaring the move constructor also leaves the
// matcher without a copy constructor.
FilterMatcher::~FilterMatcher() = default;
FilterMatcher::FilterMatcher(FilterMatcher&&) noexcept = default;

bool FilterMatcher::operator()(const PiantaRecord& plant) const
{
    if (m_none)
        return false;
    // One loop serves both modes by stopping at the first rule that settles the matter: a match
    // when any is enough, a failure when all must hold.
    for (const Rule& r : m_rules)
        if (r.Matches(plant) == m_any)
            return m_any;
    // Reaching the end means no rule settled it: success for "all", failure for "any". An empty
    // list is let through in both modes, so a filter without rules shows every plant.
    return !m_any || m_rules.empty();
}

namespace {

// Finds the first filter with exactly this name, upper and lower case being distinct, or end()
// when there is none; callers must test for end() before using the result.
std::vector<PlantFilter>::iterator Named(std::vector<PlantFilter>& filters, const wxString& name)
{
    return std::find_if(filters.begin(), filters.end(),
                        [&](const PlantFilter& f) { return f.name == name; });
}

} // namespace

void PutFilter(std::vector<PlantFilter>& filters, const PlantFilter& filter)
{
    const auto at = Named(filters, filter.name);
    if (at != filters.end())
        *at = filter;
    else
        filters.push_back(filter);
}

bool RenameFilter(std::vector<PlantFilter>& filters, const wxString& from, const wxString& to)
{
    const auto at = Named(filters, from);
    // All refusals come before the change, so a failed rename leaves the list untouched. Renaming
    // a filter to its present name is allowed, which is why the clash is only looked for when the
    // names differ.
    if (at == filters.end() || to.empty() || (to != from && Named(filters, to) != filters.end()))
        return false;
    at->name = to;
    return true;
}

bool RemoveFilter(std::vector<PlantFilter>& filters, const wxString& name)
{
    const auto at = Named(filters, name);
    if (at == filters.end())
        return false;
    filters.erase(at);
    return true;
}

// A value that is no day comes back unchanged, so the caller still has the original text to show.
wxString RuleDateText(const wxString& value)
{
    wxDateTime d;
    return ParseRuleDate(value, d) ? FileDateText(d) : value;
}

bool RuleDateFromText(const wxString& typed, wxString& value)
{
    wxDateTime d;
    wxString t = typed;
    if (!ParseFileDate(t.Trim().Trim(false), d))
        return false;
    // Written in the form ParseRuleDate reads back. The output is assigned only once the typed
    // text has parsed, so on false the caller's value is as it was.
    value = d.Format("%Y-%m-%d");
    return true;
}

// Builds the filters anew at each call, with names in the language in use at that moment. The
// number of years goes into a rule's value, so a negative one would make "Da rinvasare" unreadable
// and match no plant.
std::vector<PlantFilter> ReadyMadeFilters(int years)
{
    const auto stato = [](StatoPianta s) {
        FilterRule r;
        r.field = FilterField::Stato;
        r.condition = C::Is;
        r.value = wxString::Format("%d", static_cast<int>(s));
        return r;
    };
    std::vector<PlantFilter> out(4);
    out[0].name = _("In collezione");
    out[0].rules = {stato(StatoPianta::InCollezione)};

    out[1].name = _("Da rinvasare");
    FilterRule old;
    old.field = FilterField::DataRinvaso;
    old.condition = C::NotInLast;
    old.value = wxString::Format("%d", years);
    old.unit = TimeUnit::Years;
    // A "Rinvaso" in the diary counts as a repotting too (an imported diary
    // can be newer than the repotting date).
    FilterRule oldEvent = old;
    oldEvent.field = FilterField::Evento;
    oldEvent.eventType = static_cast<uint8_t>(TipoEvento::Rinvaso);
    // All three rules must hold: the plant is in the collection, its repotting date is not in the
    // last `years` years, and neither is any repotting in its diary. With 2 years, an old date but
    // a diary repotting last month keeps the plant out; one with no repotting recorded anywhere is
    // included.
    out[1].rules = {stato(StatoPianta::InCollezione), old, oldEvent};

    out[2].name = _("Desiderate");
    out[2].rules = {stato(StatoPianta::Desiderata)};

    out[3].name = _("Perse");
    // A plant has one state at a time, so requiring all four rules would match nothing.
    out[3].matchAny = true;
    out[3].rules = {stato(StatoPianta::Morta), stato(StatoPianta::Venduta),
                    stato(StatoPianta::Scambiata), stato(StatoPianta::Regalata)};
    return out;
}
