// One change of many plants at once: which plants it alters, what each
// gets, and that one undo gives every plant back exactly.
#include "bulkchange.h"
#include "catalogue.h"
#include "cataloguedocument.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

wxDateTime Day(int d, wxDateTime::Month m, int y)
{
    // wxDateTime takes the day as its own small unsigned type, so the int is cast. The arguments
    // run day, month, year, and the time of day is midnight.
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y);
}

wxString DayText(const wxDateTime& d)
{
    // An unset date has nothing to format, so it becomes a dash. Summary then still shows a
    // visible mark in that place, as in "0@-" for a state with no day.
    return d.IsValid() ? d.Format("%Y-%m-%d") : wxString("-");
}

EventoDiario Evento(const wxDateTime& date, TipoEvento type, const char* note)
{
    EventoDiario e;
    e.date = date;
    e.type = type;
    e.note = note;
    return e;
}

// What a bulk change can touch of a plant, in one line: place, state and
// its day, condition, substrate, provenance, repotting day (or the file's
// text that did not read), then the diary's size and last event.
std::string Summary(const PiantaRecord& p)
{
    const PiantaExtra e = p.GetExtra();
    wxString rinvaso = DayText(p.DataRinvaso());
    // Text the file could not read as a date stands in for the date, in quotes, so plant B shows
    // '31/02/09' and not the dash of a plant with no repotting date at all.
    if (!p.UnreadDateText(PiantaRecord::UnreadDate::Rinvaso).empty())
        rinvaso = "'" + p.UnreadDateText(PiantaRecord::UnreadDate::Rinvaso) + "'";
    // Enums are printed as their numbers, which is what the expected strings spell out: a living
    // plant gives 0 and Morta gives 1.
    wxString s = wxString::Format("%s|%d@%s|%s|%s|%s|%s|%zu", e.luogo.Text(), static_cast<int>(e.stato),
                                  DayText(e.dataStato), p.Condizione(), p.Substrato(),
                                  p.Provenienza(), rinvaso, e.diario.size());
    // With an empty diary the line stops after the count, so B ends in "|0". Only the last event
    // is shown, so the count is what reveals an event added or lost before it.
    if (!e.diario.empty())
    {
        const EventoDiario& last = e.diario.back();
        s << "|" << static_cast<int>(last.type) << "@" << DayText(last.date) << " "
          << last.note.Text();
    }
    return s.utf8_string();
}

const wxDateTime kBefore = Day(1, wxDateTime::Jan, 2020);
// The time of day matters here: comparing against 10:30:15 shows that the full instant is stored,
// not just the day.
const wxDateTime kNow = wxDateTime(14, wxDateTime::Jun, 2025, 10, 30, 15);

// Three plants unlike one another: one with a place, a living state and a
// diary; one with no grower's records and a repotting date the file could
// not read; one dead in the same place.
void FillPlants(PianteArrayPtr& plants)
{
    auto* a = new PiantaRecord;
    a->SetNome("A");
    a->SetCondizione("Buona");
    a->SetSubstrato("torba");
    a->SetProvenienza("fiera");
    a->SetDataRinvaso(Day(1, wxDateTime::Mar, 2020));
    PiantaExtra ea;
    ea.luogo = "Serra";
    ea.diario.push_back(Evento(Day(2, wxDateTime::Feb, 2019), TipoEvento::Fioritura, "rosa"));
    a->SetExtra(ea);

    auto* b = new PiantaRecord;
    b->SetNome("B");
    b->SetCondizione("Ottima");
    // B has no valid repotting date, only the text beside it. This is the pair a bulk repotting
    // has to replace and any other change has to leave alone.
    b->SetDataRinvaso(wxInvalidDateTime);
    b->SetUnreadDateText(PiantaRecord::UnreadDate::Rinvaso, "31/02/09");

    auto* c = new PiantaRecord;
    c->SetNome("C");
    c->SetCondizione("Buona");
    c->SetSubstrato("sfagno");
    c->SetDataRinvaso(Day(5, wxDateTime::May, 2024));
    PiantaExtra ec;
    ec.luogo = "Serra";
    ec.stato = StatoPianta::Morta;
    ec.dataStato = Day(10, wxDateTime::Jan, 2024);
    c->SetExtra(ec);

    // All three start from the same update instant, kBefore, so a plant stamped with kNow can be
    // told from one left untouched.
    for (PiantaRecord* p : {a, b, c})
    {
        p->SetGenere("Drosera");
        p->SetDataAgg(kBefore);
        plants.Add(p);
    }
}

std::vector<PiantaRecord*> All(const PianteArrayPtr& plants)
{
    // The vector holds pointers to the document's own records, in the document's order, so index i
    // means the same plant in both.
    std::vector<PiantaRecord*> all;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        all.push_back(plants[i]);
    return all;
}

// Every byte a save would write, and each plant's update instant to the
// second (the file keeps only its day).
std::string Everything(const PianteArrayPtr& plants)
{
    std::string bytes;
    std::vector<size_t> changed;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a string. EncodeCatalogue also fills the list of indices, which is not needed here.
    EXPECT_TRUE(EncodeCatalogue(plants, bytes, changed));
    for (size_t i = 0; i < plants.GetCount(); ++i)
        bytes += "\n" + plants[i]->DataAgg().FormatISOCombined().utf8_string();
    return bytes;
}

struct Concerned : DocumentObserver
{
    std::vector<wxString> names;
    void PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool) override
    {
        // Each notice replaces the one before, so the names are always those of the latest step,
        // in the order they were reported.
        names.clear();
        for (const PiantaRecord* p : concerned)
            names.push_back(p->GetNome());
    }
};

} // namespace

TEST(BulkChange, OnlyTheFieldsGivenChangeAndOnlyInPlantsThatDiffer)
{
    using Make = std::function<void(BulkChange&)>;
    // Read as: place Serra, state 0 with no day, condition, substrate, provenance, repotting day,
    // one diary event, and that event of type 2 (Fioritura) with the note "rosa".
    const std::string a = "Serra|0@-|Buona|torba|fiera|2020-03-01|1|2@2019-02-02 rosa";
    const std::string b = "|0@-|Ottima|||'31/02/09'|0";
    const std::string c = "Serra|1@2024-01-10|Buona|sfagno||2024-05-05|0";
    const struct
    {
        const char* what;
        Make make;
        // A string equal to the plant's starting summary means "not altered". The loop works out
        // the altered plants from this, so no case lists them separately.
        std::vector<std::string> after; // A, B, C; an unaltered plant as it was
    } cases[] = {
        {"a place two of them have", [](BulkChange& ch) { ch.luogo = wxString("Serra"); },
         {a, "Serra|0@-|Ottima|||'31/02/09'|0", c}},
        {"the place emptied", [](BulkChange& ch) { ch.luogo = wxString(); },
         {"|0@-|Buona|torba|fiera|2020-03-01|1|2@2019-02-02 rosa", b,
          "|1@2024-01-10|Buona|sfagno||2024-05-05|0"}},
        {"a state with the day one has",
         [](BulkChange& ch) { ch.stato = BulkChange::Stato{StatoPianta::Morta, Day(10, wxDateTime::Jan, 2024)}; },
         {"Serra|1@2024-01-10|Buona|torba|fiera|2020-03-01|1|2@2019-02-02 rosa",
          "|1@2024-01-10|Ottima|||'31/02/09'|0", c}},
        {"the same state on another day",
         [](BulkChange& ch) { ch.stato = BulkChange::Stato{StatoPianta::Morta, Day(11, wxDateTime::Jan, 2024)}; },
         {"Serra|1@2024-01-11|Buona|torba|fiera|2020-03-01|1|2@2019-02-02 rosa",
          "|1@2024-01-11|Ottima|||'31/02/09'|0", "Serra|1@2024-01-11|Buona|sfagno||2024-05-05|0"}},
        {"the default state with no day, as two have it",
         [](BulkChange& ch) { ch.stato = BulkChange::Stato{}; },
         {a, b, "Serra|0@-|Buona|sfagno||2024-05-05|0"}},
        {"condition, substrate and provenance at once",
         [](BulkChange& ch) {
             // A already has all three values and must stay unaltered. C shares only the
             // condition, which is enough of a difference to alter it.
             ch.condizione = wxString("Buona");
             ch.substrato = wxString("torba");
             ch.provenienza = wxString("fiera");
         },
         {a, "|0@-|Buona|torba|fiera|'31/02/09'|0", "Serra|1@2024-01-10|Buona|torba|fiera|2024-05-05|0"}},
        {"a note in every diary; the unread repotting text stays",
         [](BulkChange& ch) {
             // An event is added whatever the plant already holds, so all three are altered. A's
             // diary goes from 1 to 2 and the last event becomes type 9, Nota.
             ch.evento = Evento(Day(3, wxDateTime::Jun, 2025), TipoEvento::Nota, "concime");
         },
         {"Serra|0@-|Buona|torba|fiera|2020-03-01|2|9@2025-06-03 concime",
          "|0@-|Ottima|||'31/02/09'|1|9@2025-06-03 concime",
          "Serra|1@2024-01-10|Buona|sfagno||2024-05-05|1|9@2025-06-03 concime"}},
        {"a repotting between the plants' repotting dates",
         [](BulkChange& ch) {
             // The repotting day only moves forward: A goes from 2020 to 2023, while C keeps its
             // later 2024-05-05 and gains just the diary entry. B's unread text gives way to the
             // new date. The empty note leaves a trailing space in each summary.
             ch.evento = Evento(Day(1, wxDateTime::Jan, 2023), TipoEvento::Rinvaso, "");
         },
         {"Serra|0@-|Buona|torba|fiera|2023-01-01|2|0@2023-01-01 ",
          "|0@-|Ottima|||2023-01-01|1|0@2023-01-01 ",
          "Serra|1@2024-01-10|Buona|sfagno||2024-05-05|1|0@2023-01-01 "}},
        {"nothing given", [](BulkChange&) {}, {a, b, c}},
    };
    for (const auto& t : cases)
    {
        SCOPED_TRACE(t.what);
        TempDir dir;
        CatalogueDocument doc(dir.File("data"));
        Concerned told;
        doc.SetObserver(&told);
        FillPlants(doc.Plants());
        const std::string start = Everything(doc.Plants());
        BulkChange change;
        t.make(change);

        const std::vector<PiantaRecord*> plants = All(doc.Plants());
        std::vector<wxString> altered;
        // This must run before the edit, while the summaries still show the starting state. In the
        // first case only B lacks the place Serra, so the list is B alone.
        for (size_t i = 0; i < plants.size(); ++i)
            if (Summary(*plants[i]) != t.after[i])
                altered.push_back(plants[i]->GetNome());
        EXPECT_EQ(PlantsAltered(plants, change), altered.size());

        std::unique_ptr<DocumentEdit> edit =
            MakeBulkChange(plants, change, kNow, "Modifica selezionate");
        // A change that alters no plant must yield no edit at all, so nothing enters the history.
        // Such a case ends here.
        ASSERT_EQ(edit == nullptr, altered.empty());
        if (!edit)
            continue;
        doc.Submit(std::move(edit));
        // These summaries are kept so that the redo further down can be compared with the first
        // application.
        std::vector<std::string> changed;
        for (size_t i = 0; i < plants.size(); ++i)
        {
            changed.push_back(Summary(*plants[i]));
            EXPECT_EQ(changed[i], t.after[i]) << plants[i]->GetNome();
            const bool wasAltered =
                std::find(altered.begin(), altered.end(), plants[i]->GetNome()) != altered.end();
            EXPECT_TRUE(plants[i]->DataAgg().IsEqualTo(wasAltered ? kNow : kBefore))
                << plants[i]->GetNome();
            EXPECT_EQ(doc.Plants()[i], plants[i]); // in place, the same records
        }

        // One step of the history, whatever the number of plants.
        ASSERT_TRUE(doc.Undo());
        // This compares the encoded catalogue and the update instants, so it also catches a
        // difference that Summary does not print.
        EXPECT_EQ(Everything(doc.Plants()), start);
        EXPECT_EQ(told.names, altered); // what the window shows selected
        EXPECT_FALSE(doc.Undo());
        ASSERT_TRUE(doc.Redo());
        for (size_t i = 0; i < plants.size(); ++i)
            EXPECT_EQ(Summary(*plants[i]), changed[i]);
        EXPECT_EQ(told.names, altered);
    }
}

TEST(BulkChange, AGrowersRecordsStayWholeBesideTheFieldsGiven)
{
    PianteArrayPtr plants;
    auto* p = new PiantaRecord;
    p->SetNome(wxString::FromUTF8("Ōkami"));
    p->SetOsserv("note");
    PiantaExtra extra;
    extra.id = 42;
    extra.codice = "BE-3044";
    extra.quantita = 3;
    extra.prezzoCentesimi = 1250;
    extra.seedParent.text = "altrove";
    extra.unknownFields = std::string("\x07\x01z", 3);
    p->SetExtra(extra);
    plants.Add(p);

    BulkChange change;
    change.luogo = wxString("Terrario");
    change.condizione = wxString("Ottima");
    // Both given values differ from the plant's, so an edit must come back. The vector from All is
    // gone after this statement, so the edit cannot rely on a reference to it.
    std::unique_ptr<DocumentEdit> edit = MakeBulkChange(All(plants), change, kNow, "x");
    ASSERT_TRUE(edit);
    // A bare target lets the edit run without a document or its history. Its plants pointer has to
    // be set before Do, since Plants dereferences it.
    struct : EditTarget
    {
        PianteArrayPtr* plants = nullptr;
        PianteArrayPtr& Plants() override { return *plants; }
        void PlantsChanged(const std::vector<const PiantaRecord*>&, bool) override {}
    } target;
    target.plants = &plants;
    edit->Do(target, false);

    // Starting from a copy of the original and changing only the place makes the comparison of the
    // whole struct fail if any other grower's record is lost or altered.
    PiantaExtra expected = extra;
    expected.luogo = "Terrario";
    EXPECT_EQ(p->GetExtra(), expected);
    EXPECT_EQ(p->GetNome(), wxString::FromUTF8("Ōkami"));
    EXPECT_EQ(p->GetOsserv(), "note");
    EXPECT_EQ(p->GetCondizione(), "Ottima");
    EXPECT_EQ(p->Identity(), 42u);
}
