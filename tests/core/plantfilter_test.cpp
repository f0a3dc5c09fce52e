/*
 * Checks the filters that pick plants from the catalogue, from one rule up to the bytes in which a
 * list of filters is saved. A rule joins a field, a condition and a value kept as text; a filter
 * combines its rules by all or any and is asked about one plant and a given "today". The rule
 * table runs against a fully described plant and a blank one on a fixed date, so its results do
 * not depend on the clock. The byte tests decode and encode again: what the reader does not know
 * must come back unchanged, and must keep its filter from matching.
 */
#include "filterbytes.h"
#include "plantfilter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using C = FilterCondition;
using F = FilterField;

// The cast is there because wxDateTime takes the day as a narrower unsigned type than int. The
// time of day stays at midnight.
wxDateTime Day(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y);
}

// Passed to Matches in place of the real date. It lies just after a year's end, so counting back
// two days already crosses into 2026.
const wxDateTime kToday = Day(2, wxDateTime::Jan, 2027);

// The plant every case looks at: a kept Heliamphora in the greenhouse,
// repotted in March 2024, bought for 12,50, with a flowering and a
// repotting in its diary.
std::unique_ptr<PiantaRecord> Plant()
{
    auto p = std::make_unique<PiantaRecord>();
    p->SetNome(wxString::FromUTF8("Heliamphora 'Varietà Ōkami'"));
    p->SetGenere("Heliamphora");
    p->SetSpecie("minor");
    p->SetDataAcq(Day(10, wxDateTime::May, 2021));
    p->SetDataRinvaso(Day(15, wxDateTime::Mar, 2024));
    p->SetDataAgg(Day(31, wxDateTime::Dec, 2026));
    PiantaExtra e;
    e.codice = "BE-3044";
    e.luogo = "Serra";
    e.quantita = 3;
    e.prezzoCentesimi = 1250;
    e.propagazione = Propagazione::Divisione;
    e.seedParent.text = "H. heterodoxa";
    // The repotting has the same day as DataRinvaso above, so rules on the field and rules on the
    // diary event can be compared at the same limits.
    e.diario = {{Day(1, wxDateTime::Jun, 2026), TipoEvento::Fioritura, "fiori rosa"},
                {Day(15, wxDateTime::Mar, 2024), TipoEvento::Rinvaso, wxString::FromUTF8("torba è perlite")}};
    p->SetExtra(e);
    return p;
}

// The value is text whatever the field: an ISO day, a count, a price or the number of a code. Some
// rows name a unit only to reach the event argument that follows it.
FilterRule Rule(F field, C condition, const char* value, TimeUnit unit = TimeUnit::Days,
                uint8_t event = kAnyEvent)
{
    FilterRule r;
    r.field = field;
    r.condition = condition;
    r.value = wxString::FromUTF8(value);
    r.unit = unit;
    r.eventType = event;
    return r;
}

// Each rule is tried on both plants, so a row settles what a missing value does as well as a
// present one.
struct Case
{
    FilterRule rule;
    bool plant;       // the plant above
    bool bare;        // a plant with no name and nothing recorded
};

// Negative conditions hold where nothing is recorded: the bare plant passes IsNot, NotContains and
// NotInLast. Before, After and InLast need a date, and LessThan needs a number: without a price
// the bare plant is not below 100, though its quantity of one is below 2.
TEST(PlantFilter, RulesAsATable)
{
    const auto Y = TimeUnit::Years;
    const auto M = TimeUnit::Months;
    // A rule holds the event type as a plain byte, hence the casts. Rows on Evento that give no
    // type accept an event of any kind.
    const uint8_t rinvaso = static_cast<uint8_t>(TipoEvento::Rinvaso);
    const uint8_t semina = static_cast<uint8_t>(TipoEvento::Semina);
    // Periods count back from 2 January 2027, and the first day is included. Two years reach 2
    // January 2025, after the repotting of 15 March 2024; three reach 2 January 2024 and take it
    // in. For the purchase on 10 May 2021, 68 months reach 2 May 2021 and 67 only 2 June. Two days
    // reach 31 December 2026, the very day of DataAgg.
    const Case cases[] = {
        // Texts: case and accents ignored, on old and new fields alike.
        {Rule(F::Nome, C::Contains, "varieta okami"), true, false},
        {Rule(F::Nome, C::Contains, "VARIETÀ"), true, false},
        {Rule(F::Nome, C::Contains, ""), true, true},
        {Rule(F::Nome, C::NotContains, "okami"), false, true},
        {Rule(F::Genere, C::Is, "heliamphora"), true, false},
        {Rule(F::Genere, C::Is, "Helia"), false, false},
        {Rule(F::Genere, C::IsNot, "Nepenthes"), true, true},
        {Rule(F::Specie, C::IsEmpty, ""), false, true},
        {Rule(F::Varieta, C::IsEmpty, ""), true, true},
        {Rule(F::Codice, C::Contains, "be-30"), true, false},
        {Rule(F::Codice, C::IsEmpty, ""), false, true},
        {Rule(F::Luogo, C::Is, "serra"), true, false},
        {Rule(F::GenitoreSeme, C::Contains, "heterodoxa"), true, false},
        {Rule(F::GenitorePolline, C::IsEmpty, ""), true, true},
        {Rule(F::NoteDiario, C::Contains, "torba e"), true, false},
        {Rule(F::NoteDiario, C::NotContains, "rosa"), false, true},
        {Rule(F::NoteDiario, C::IsEmpty, ""), false, true},
        // Dates: by calendar day.
        {Rule(F::DataRinvaso, C::Before, "2024-03-15"), false, false},
        {Rule(F::DataRinvaso, C::Before, "2024-03-16"), true, false},
        {Rule(F::DataRinvaso, C::After, "2024-03-14"), true, false},
        {Rule(F::DataRinvaso, C::After, "2024-03-15"), false, false},
        {Rule(F::DataRinvaso, C::Is, "2024-03-15"), true, false},
        {Rule(F::DataRinvaso, C::IsEmpty, ""), false, true},
        {Rule(F::DataRinvaso, C::InLast, "2", Y), false, false},
        {Rule(F::DataRinvaso, C::InLast, "3", Y), true, false},
        {Rule(F::DataRinvaso, C::NotInLast, "2", Y), true, true},
        {Rule(F::DataAgg, C::InLast, "2", TimeUnit::Days), true, false},
        {Rule(F::DataAgg, C::InLast, "1", TimeUnit::Days), false, false},
        {Rule(F::DataAcq, C::InLast, "68", M), true, false},
        {Rule(F::DataAcq, C::InLast, "67", M), false, false},
        {Rule(F::DataStato, C::IsEmpty, ""), true, true},
        // Diary events by type: "no Rinvaso in the last 3 years".
        {Rule(F::Evento, C::NotInLast, "3", Y, rinvaso), false, true},
        {Rule(F::Evento, C::NotInLast, "2", Y, rinvaso), true, true},
        {Rule(F::Evento, C::InLast, "1", Y), true, false},
        {Rule(F::Evento, C::After, "2026-01-01", TimeUnit::Days, rinvaso), false, false},
        {Rule(F::Evento, C::Is, "2026-06-01"), true, false},
        {Rule(F::Evento, C::IsEmpty, "", Y, semina), true, true},
        {Rule(F::Evento, C::IsEmpty, "", Y, rinvaso), false, true},
        // Numbers: a plant with nothing recorded has one of quantity and no price.
        {Rule(F::Quantita, C::MoreThan, "2"), true, false},
        {Rule(F::Quantita, C::LessThan, "2"), false, true},
        {Rule(F::Quantita, C::Is, "1"), false, true},
        {Rule(F::Prezzo, C::MoreThan, "12"), true, false},
        {Rule(F::Prezzo, C::MoreThan, "12,50"), false, false},
        {Rule(F::Prezzo, C::LessThan, "12.51"), true, false},
        {Rule(F::Prezzo, C::LessThan, "100"), true, false},
        {Rule(F::Prezzo, C::IsEmpty, ""), false, true},
        {Rule(F::Prezzo, C::IsNot, "12,50"), false, true},
        // Codes.
        {Rule(F::Stato, C::Is, "0"), true, true},
        {Rule(F::Propagazione, C::Is, "4"), true, false},
        {Rule(F::Propagazione, C::IsNot, "4"), false, true},
        {Rule(F::Sesso, C::Is, "0"), true, true},
    };
    const auto plant = Plant();
    // Blank leaves the dates unset. A default record gets the present moment in all three, and the
    // IsEmpty row on DataRinvaso would fail for it.
    const PiantaRecord bare{PiantaRecord::Blank()};
    for (const Case& c : cases)
    {
        // With a single rule, all and any give the same answer, so matchAny can stay at its
        // default.
        PlantFilter f;
        f.rules = {c.rule};
        SCOPED_TRACE(std::string(FilterFieldName(c.rule.field)) + " " +
                     FilterConditionName(c.rule.condition) + " " + std::string(c.rule.value.utf8_str()));
        // An unreadable filter matches nothing, so without this check a row that expects false
        // could pass for the wrong reason.
        ASSERT_TRUE(f.Readable());
        EXPECT_EQ(c.plant, f.Matches(*plant, kToday));
        EXPECT_EQ(c.bare, f.Matches(bare, kToday));
    }
}

TEST(PlantFilter, AllOrAny)
{
    const auto plant = Plant();
    PlantFilter f;
    EXPECT_TRUE(f.Matches(*plant, kToday)) << "no rules: every plant";
    // An empty rule list matches even under any, where a plain "at least one rule holds" would
    // give false.
    f.matchAny = true;
    EXPECT_TRUE(f.Matches(*plant, kToday));
    // The first rule holds and the second does not, as the plant stands in "Serra"; only matchAny
    // decides the result.
    f.rules = {Rule(F::Genere, C::Is, "Heliamphora"), Rule(F::Luogo, C::Is, "Terrario")};
    EXPECT_TRUE(f.Matches(*plant, kToday));
    f.matchAny = false;
    EXPECT_FALSE(f.Matches(*plant, kToday));
    f.rules[1].value = "Serra";
    EXPECT_TRUE(f.Matches(*plant, kToday));
}

// A value has to be readable for its field and the condition has to suit the field. Days are kept
// in ISO form, so "15/03/2024" is refused like the impossible 30 February; a price takes two
// decimals at most, so "12,505" fails.
TEST(PlantFilter, ValuesThatMeanNothingMatchNothing)
{
    const auto plant = Plant();
    const FilterRule bad[] = {
        Rule(F::DataRinvaso, C::Before, "15/03/2024"), Rule(F::DataRinvaso, C::Before, "2024-02-30"),
        Rule(F::DataRinvaso, C::InLast, "tre"),        Rule(F::Prezzo, C::MoreThan, "12,505"),
        Rule(F::Quantita, C::MoreThan, ""),            Rule(F::Genere, C::Before, "2024-01-01"),
        Rule(F::Stato, C::Contains, "0"),              Rule(F::Evento, C::Is, "2026-06-01", TimeUnit::Days, 42),
    };
    for (const FilterRule& r : bad)
    {
        PlantFilter f;
        // The second rule holds for every plant and any is set, so a false result shows that one
        // bad rule disables the whole filter instead of being skipped.
        f.matchAny = true;
        f.rules = {r, Rule(F::Nome, C::Contains, "")};
        EXPECT_FALSE(RuleValueValid(r)) << r.value;
        EXPECT_FALSE(f.Readable());
        EXPECT_FALSE(f.Matches(*plant, kToday)) << r.value;
    }
}

TEST(PlantFilter, ReadyMade)
{
    const auto plant = Plant();
    PiantaRecord dead;
    PiantaExtra e;
    e.stato = StatoPianta::Venduta;
    dead.SetExtra(e);
    PiantaRecord wished;
    // The record above has its own copy of the data, so e can be changed and used again for the
    // next plant.
    e.stato = StatoPianta::Desiderata;
    wished.SetExtra(e);

    const auto ready = ReadyMadeFilters();
    ASSERT_EQ(4u, ready.size());
    const char* names[] = {"In collezione", "Da rinvasare", "Desiderate", "Perse"};
    // Kept, repotted 2 years 9 months ago / sold / wished for.
    const bool expected[4][3] = {{true, false, false}, {true, false, false},
                                 {false, false, true}, {false, true, false}};
    // The order is checked along with the names, because the assertions after the loop pick "Da
    // rinvasare" by its index, 1.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(names[i], ready[i].name);
        EXPECT_EQ(expected[i][0], ready[i].Matches(*plant, kToday)) << names[i];
        EXPECT_EQ(expected[i][1], ready[i].Matches(dead, kToday)) << names[i];
        EXPECT_EQ(expected[i][2], ready[i].Matches(wished, kToday)) << names[i];
    }
    // Three years reach back to 2 January 2024, so the repotting of 15 March 2024 counts as recent
    // and the plant is no longer due.
    EXPECT_FALSE(ReadyMadeFilters(3)[1].Matches(*plant, kToday)) << "the years are the user's";

    // The repotting date is old, but the diary has a newer repotting.
    PiantaRecord repotted;
    repotted.SetDataRinvaso(plant->DataRinvaso());
    EventoDiario ev;
    // Six months before the fixed day is 2 July 2026, well after the date in DataRinvaso.
    ev.date = kToday - wxDateSpan::Months(6);
    ev.type = TipoEvento::Rinvaso;
    // e still holds the wished-for state from above. Starting afresh leaves the repotting date and
    // the diary to decide.
    e = PiantaExtra();
    e.diario = {ev};
    repotted.SetExtra(e);
    EXPECT_FALSE(ready[1].Matches(repotted, kToday));
    // Same day, other type: a flowering does not count as a repotting, so the plant is due again.
    // The diary holds a copy of ev and has to be assigned once more.
    ev.type = TipoEvento::Fioritura;
    e.diario = {ev};
    repotted.SetExtra(e);
    EXPECT_TRUE(ready[1].Matches(repotted, kToday));
}

// Days are typed as day/month/year and kept as year-month-day. "15/03/24" becomes "2024-03-15";
// "29/02/23" is refused because 2023 has no 29 February, and the kept form is not accepted as
// typed text.
TEST(PlantFilter, DaysAsTypedAndKept)
{
    const struct
    {
        const char* typed;
        const char* value; // "" for no day
    } rows[] = {{"15/03/24", "2024-03-15"}, {" 5/3/2031 ", "2031-03-05"}, {"29/02/23", ""},
                {"2024-03-15", ""},          {"", ""}};
    for (const auto& row : rows)
    {
        wxString value;
        EXPECT_EQ(*row.value != 0, RuleDateFromText(row.typed, value)) << row.typed;
        if (*row.value)
        {
            EXPECT_EQ(row.value, value);
            wxString again;
            // The text shown for a kept day must itself be accepted as typed and lead back to the
            // same day, so showing a rule and reading it again does not alter it.
            ASSERT_TRUE(RuleDateFromText(RuleDateText(value), again));
            EXPECT_EQ(value, again);
        }
    }
    EXPECT_EQ("15/03/24", RuleDateText("2024-03-15"));
}

// Covers a name outside ASCII, a rule with a unit and an event type, a price, and a filter with no
// rules but with matchAny set. Each call builds a new list, so a test may change its own.
std::vector<PlantFilter> SomeFilters()
{
    std::vector<PlantFilter> filters(2);
    filters[0].name = wxString::FromUTF8("Heliamphora in serra ✓");
    filters[0].rules = {Rule(F::Genere, C::Is, "Heliamphora"),
                        Rule(F::Evento, C::NotInLast, "3", TimeUnit::Years, 0),
                        Rule(F::Prezzo, C::MoreThan, "12,5")};
    filters[1].name = "Vuoto";
    filters[1].matchAny = true;
    return filters;
}

TEST(PlantFilter, SavedListByName)
{
    std::vector<PlantFilter> list = SomeFilters();
    PlantFilter again = list[1];
    again.matchAny = false;
    // The name is the key of the list: a known name is replaced at its position, a new one goes to
    // the end.
    PutFilter(list, again);
    ASSERT_EQ(2u, list.size());
    EXPECT_FALSE(list[1].matchAny) << "the same name takes the old one's place";
    again.name = "Nuovo";
    PutFilter(list, again);
    ASSERT_EQ(3u, list.size());
    EXPECT_FALSE(RenameFilter(list, "Nuovo", "Vuoto")) << "onto another";
    EXPECT_FALSE(RenameFilter(list, "Nessuno", "Altro"));
    // Renaming is refused for a name already taken, a filter that is not there and an empty new
    // name, so names stay unique and filled in.
    EXPECT_FALSE(RenameFilter(list, "Nuovo", ""));
    EXPECT_TRUE(RenameFilter(list, "Nuovo", "Altro"));
    EXPECT_EQ("Altro", list[2].name);
    EXPECT_TRUE(RemoveFilter(list, "Vuoto"));
    EXPECT_FALSE(RemoveFilter(list, "Vuoto"));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("Altro", list[1].name);
}

TEST(FilterBytes, RoundTrip)
{
    const auto filters = SomeFilters();
    const std::string bytes = EncodeFilters(filters);
    std::vector<PlantFilter> back;
    ASSERT_TRUE(DecodeFilters(bytes.data(), bytes.size(), back));
    EXPECT_EQ(filters, back);
    // Encoding what was read gives the same bytes, so loading and saving alone does not alter
    // them.
    EXPECT_EQ(bytes, EncodeFilters(back));
    // back still holds the two filters read above. No bytes at all is valid input for an empty
    // list, and the old contents must go.
    ASSERT_TRUE(DecodeFilters("", 0, back));
    EXPECT_TRUE(back.empty());
}

// A rule: u8 key, u32 length, value.
std::string Field(uint8_t key, const std::string& value)
{
    std::string s(1, static_cast<char>(key));
    // The length goes out lowest byte first: 300 would be 44, 1, 0, 0. The shift binds tighter
    // than the &, so each step masks a single byte.
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(value.size() >> (8 * i) & 0xFF));
    return s + value;
}

// A filter is the length of all its fields in four bytes, lowest first, and then the fields.
// Filters follow one another with no count in front, so a list can end after any of them.
std::string Filter(const std::string& fields)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(fields.size() >> (8 * i) & 0xFF));
    return s + fields;
}

TEST(FilterBytes, LaterVersionsAreKeptAndNeverApplied)
{
    // Inside a rule, key 1 is the field, 2 the condition and 3 the value. In the filter around it,
    // key 1 is the name, 2 the any flag, and 3 a whole rule, repeated for each one.
    const std::string known = Field(1, "genere") + Field(2, "is") + Field(3, "Drosera");
    const std::string laterRules[] = {
        Field(1, "temperatura") + Field(2, "is") + Field(3, "5"), // a field unknown here
        Field(1, "genere") + Field(2, "matches") + Field(3, "D.*"), // a condition unknown here
        known + Field(9, "x"),                                     // a detail unknown here
        Field(1, "genere") + Field(2, "before") + Field(3, "2024-01-01"), // a pair that means nothing here
        "",
    };
    PiantaRecord drosera;
    drosera.SetGenere("Drosera");
    for (const std::string& later : laterRules)
    {
        // Any: the readable rule alone would match.
        const std::string bytes =
            Filter(Field(1, "Dopo") + Field(2, std::string(1, '\1')) + Field(3, known) + Field(3, later));
        std::vector<PlantFilter> read;
        ASSERT_TRUE(DecodeFilters(bytes.data(), bytes.size(), read));
        ASSERT_EQ(1u, read.size());
        EXPECT_EQ("Dopo", read[0].name);
        ASSERT_EQ(2u, read[0].rules.size());
        EXPECT_TRUE(read[0].rules[0].Readable());
        EXPECT_FALSE(read[0].rules[1].Readable());
        // The known rule fits this plant and the filter is set to any, so only the unread rule can
        // hold the match back.
        EXPECT_FALSE(read[0].Matches(drosera, kToday));
        EXPECT_EQ(bytes, EncodeFilters(read)) << "written back as it was";
        // With a new name the filter can't be saved by handing back its old bytes as a whole; the
        // unread rule has to be carried over by itself.
        read[0].name = "Rinominato";
        const std::string renamed = EncodeFilters(read);
        ASSERT_TRUE(DecodeFilters(renamed.data(), renamed.size(), read));
        EXPECT_EQ(later, read[0].rules[1].unread);
    }
    // A detail of the filter itself (a later "match none", say).
    const std::string bytes = Filter(Field(1, "Altro") + Field(2, std::string(1, '\0')) + Field(3, known) + Field(77, "?"));
    std::vector<PlantFilter> read;
    ASSERT_TRUE(DecodeFilters(bytes.data(), bytes.size(), read));
    // All is set here and the one rule fits the plant, so the false comes from the unknown key 77
    // alone.
    EXPECT_FALSE(read[0].Matches(drosera, kToday));
    EXPECT_EQ(bytes, EncodeFilters(read));
}

TEST(FilterBytes, DamagedInputKeepsWhatCameBefore)
{
    const std::string good = EncodeFilters(SomeFilters());
    // The encoding of the first filter by itself gives the place in the full bytes where the
    // second begins.
    const std::string first = EncodeFilters({SomeFilters()[0]});
    std::vector<PlantFilter> read;
    // Each shorter length is tried. Only a cut exactly between the two filters reads as whole; any
    // other fails, with no filter before that point and the first one kept after it. Zero is left
    // out, being a valid empty list.
    for (size_t cut = 1; cut < good.size(); ++cut)
    {
        const bool whole = DecodeFilters(good.data(), cut, read);
        EXPECT_EQ(cut == first.size(), whole) << cut;
        EXPECT_EQ(cut >= first.size() ? 1u : 0u, read.size()) << cut;
    }
    // A count far beyond the bytes, inside a filter and for the filter.
    std::string huge = Filter(Field(1, "x"));
    // Bytes 0 to 3 hold the filter's length and 4 the key, so 5 and 6 are the low bytes of the
    // name's length. It now claims 65535 bytes where one is left.
    huge[5] = '\xFF';
    huge[6] = '\xFF';
    EXPECT_FALSE(DecodeFilters(huge.data(), huge.size(), read));
    std::string big = good;
    // Byte 3 is the highest of the first filter's length, which now claims more than two thousand
    // million bytes.
    big[3] = '\x7F';
    EXPECT_FALSE(DecodeFilters(big.data(), big.size(), read));
}

TEST(FilterBytes, KeptWithTheCatalogue)
{
    PianteArrayPtr plants;
    EXPECT_EQ(nullptr, plants.Kept());
    const std::string bytes = EncodeFilters(SomeFilters());
    SetSavedFiltersBytes(plants, bytes);
    ASSERT_NE(nullptr, plants.Kept());
    EXPECT_EQ(bytes, SavedFiltersBytes(plants));
    // Starts as true so that the check below proves the call itself wrote false.
    bool damaged = true;
    EXPECT_EQ(SomeFilters(), SavedFilters(plants, &damaged));
    EXPECT_FALSE(damaged);
    // Empty bytes remove the kept data altogether, so the list is back to the null it began with.
    SetSavedFiltersBytes(plants, "");
    EXPECT_EQ(nullptr, plants.Kept()) << "nothing left to keep";
}

} // namespace
