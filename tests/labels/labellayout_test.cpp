/*
 * Checks the way from option texts to placed lines of type. Row lists and option texts are parsed
 * first, then a plant's fields become styled runs, the runs are fitted to a width, and whole
 * labels are placed on a sheet and in its preview. Small helpers build the runs and plants, so
 * that expected texts can be compared character by character. Widths and heights depend on the
 * label font in force, so a test that needs a certain face sets it before it measures anything.
 */
#include "labelfonts.h"
#include "labellayout.h"
#include "usefont.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::u32string U(const std::string& utf8)
{
    // Compared as code points, an accented letter or a curly quote counts as one character, so
    // cutting and comparing cannot split it as UTF-8 bytes could.
    return CodePoints(wxString::FromUTF8(utf8));
}

std::vector<LabelRun> Runs(const std::string& text, bool italic = false)
{
    LabelRun run;
    run.text = U(text);
    run.italic = italic;
    return {run};
}

// The caller gets a bare pointer and must give it an owner: a unique_ptr for a plant on its own,
// or the catalogue it is added to. Genus and species are not read as UTF-8 here, so pass plain
// ASCII for them.
PiantaRecord* Plant(const char* nome, const char* genere, const char* specie, const char* varieta)
{
    auto* p = new PiantaRecord;
    p->SetNome(wxString::FromUTF8(nome));
    p->SetGenere(genere);
    p->SetSpecie(specie);
    p->SetVarieta(wxString::FromUTF8(varieta));
    // An invalid date means no acquisition date, so the plant gets no date line until a test sets
    // one.
    p->SetDataAcq(wxDateTime());
    return p;
}

} // namespace

TEST(RowList, GivesCatalogueIndicesOnceInOrder)
{
    // Rows are typed from 1 and returned from 0: "1,3,5-9" gives 0, 2 and 4 to 8. The typed order
    // is lost and repeats fall together, so " 10 , 2 " gives 1, 9 and "3,3,1-3" gives 0, 1, 2.
    const struct
    {
        const char* text;
        std::vector<size_t> rows;
    } cases[] = {
        {"1,3,5-9", {0, 2, 4, 5, 6, 7, 8}},
        {" 10 , 2 ", {1, 9}},
        {"3,3,1-3", {0, 1, 2}},
        {"4-4", {3}},
    };
    for (const auto& c : cases)
    {
        // The 99 must be gone afterwards: a parsed list replaces what the vector held and is not
        // added to it.
        std::vector<size_t> rows{99};
        wxString error;
        EXPECT_TRUE(ParseRowList(c.text, 10, rows, error)) << c.text << ": " << error;
        EXPECT_EQ(rows, c.rows) << c.text;
    }
}

TEST(RowList, RefusesWhatIsNoRowOfTheCatalogue)
{
    // The catalogue has 10 rows, so 0 and 11 lie just outside its two ends; the rest are backward
    // or open ranges, empty items, signs and text that is no whole number.
    for (const char* text : {"", " ", "0", "11", "9-5", "a", "1,,2", "-3", "3-", "+2", "1-2-3", "2.5"})
    {
        std::vector<size_t> rows{99};
        wxString error;
        EXPECT_FALSE(ParseRowList(text, 10, rows, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // A refused list leaves the caller's vector as it was, with the 99 still in it.
        EXPECT_EQ(rows, std::vector<size_t>{99}) << text;
    }
}

TEST(LabelOptions, ParsesTheToolsValues)
{
    LabelOptions o;
    wxString error;
    // The four texts are sheet, fields, copies and start, in that order. Field names are taken in
    // either case and with blanks around them; a comma begins a new line and a plus joins fields
    // on one line. Place 65 is the last of a 5x13 sheet and so the highest start it allows.
    ASSERT_TRUE(ParseLabelOptions({"5x13-38.1x21.2", "GENERE + specie , osserv", "3", "65"}, o, error))
        << error;
    EXPECT_EQ(o.sheet.Capacity(), 65);
    const std::vector<LabelLineFields> lines = {{LabelField::Genere, LabelField::Specie},
                                                {LabelField::Osserv}};
    EXPECT_EQ(o.lines, lines);
    EXPECT_EQ(o.copies, 3);
    EXPECT_EQ(o.start, 65);

    LabelOptions defaults;
    // Empty texts are no error: they stand for the defaults, a 3x7 sheet and the default lines.
    ASSERT_TRUE(ParseLabelOptions({}, defaults, error));
    EXPECT_EQ(defaults.sheet.name, "3x7-63.5x38.1");
    EXPECT_EQ(defaults.lines, DefaultLabelLines());
    std::vector<LabelLineFields> parsed;
    ASSERT_TRUE(ParseLabelFields("nome,genere+specie,varieta,acquisto", parsed, error));
    EXPECT_EQ(parsed, DefaultLabelLines());
}

TEST(LabelOptions, RefusesBadValuesNamingTheOption)
{
    const struct
    {
        LabelOptionTexts texts;
        const char* errorPart;
    } cases[] = {
        {{"3x9", "", "", ""}, "--sheet"},
        {{"", "nome,,specie", "", ""}, "--fields"},
        {{"", "nome+", "", ""}, "--fields"},
        {{"", "nome,colore", "", ""}, "colore"},
        {{"", "", "0", ""}, "--copies"},
        {{"", "", "1001", ""}, "--copies"},
        {{"", "", "2x", ""}, "--copies"},
        {{"", "", "", "22"}, "--start"}, // the default sheet holds 21
        {{"5x13-38.1x21.2", "", "", "66"}, "--start"},
    };
    for (const auto& c : cases)
    {
        LabelOptions o;
        // A value that no case asks for: finding it still there shows that refused texts do not
        // write their copies into the options.
        o.copies = 7;
        wxString error;
        EXPECT_FALSE(ParseLabelOptions(c.texts, o, error)) << c.errorPart;
        EXPECT_NE(error.find(c.errorPart), wxString::npos) << error;
        EXPECT_EQ(o.copies, 7);
    }
}

TEST(LabelFitting, ShrinksTheTypeThenCutsWithAnEllipsisAtTheFloor)
{
    const double room = 40; // mm
    const double natural = LabelTextWidth(U"Drosera capensis", false, 10);

    // Text that has room keeps the size asked for; type is never enlarged to fill the line.
    const LabelLine fits = FitLabelLine(Runs("Drosera capensis"), 10, room);
    EXPECT_EQ(fits.size, 10);
    EXPECT_FALSE(fits.cut);
    EXPECT_DOUBLE_EQ(fits.width, natural);

    // Twice as wide as the room: half the size.
    const std::string twice = "Drosera capensis Drosera capensis";
    const LabelLine shrunk = FitLabelLine(Runs(twice.c_str()), 10, room);
    EXPECT_FALSE(shrunk.cut);
    EXPECT_EQ(shrunk.runs[0].text, U(twice));
    EXPECT_LT(shrunk.size, 10);
    EXPECT_GE(shrunk.size, kLabelMinPt);
    EXPECT_LE(shrunk.width, room);
    // The size must not be smaller than needed either: the shrunk line fills between 99 and 100
    // percent of the room.
    EXPECT_GT(shrunk.width, room * 0.99);

    // Four times wider than room at 10 pt: below the floor, so 5 pt and cut.
    const std::string text = twice + " " + twice + " " + twice + " " + twice;
    const LabelLine cut = FitLabelLine(Runs(text.c_str(), true), 10, room);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.size, kLabelMinPt);
    EXPECT_LE(cut.width, room);
    ASSERT_EQ(cut.runs.size(), 1u);
    EXPECT_TRUE(cut.runs[0].italic);
    const std::u32string& kept = cut.runs[0].text;
    ASSERT_EQ(kept.back(), U'\u2026');
    // Without its ellipsis the cut text must be an exact start of the original, with no blank left
    // hanging before the ellipsis.
    const std::u32string prefix = kept.substr(0, kept.size() - 1);
    EXPECT_EQ(U(text).compare(0, prefix.size(), prefix), 0);
    EXPECT_NE(prefix.back(), U' ');
    // The longest start that fits: one more letter would not.
    const std::u32string longer = U(text).substr(0, prefix.size() + 1) + U"\u2026";
    EXPECT_GT(LabelTextWidth(longer, true, kLabelMinPt), room);
}

TEST(LabelFitting, JoinsFieldsWithTheirStylesAndCleansBlanks)
{
    std::unique_ptr<PiantaRecord> p(Plant("x", "Drosera", "capensis", "alba"));
    // The empty field stands between genus and species, where it must not leave a second blank.
    p->SetSottospecie("");
    p->SetOsserv("prima riga\r\n\tseconda  riga\x01 ");

    const std::vector<LabelRun> runs = LabelLineRuns(
        *p, {LabelField::Genere, LabelField::Sottospecie, LabelField::Specie, LabelField::Varieta});
    // Genus and species are both italic and join into one run. The blank before the variety
    // belongs to that italic run, so the upright one starts at its first letter.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, U"Drosera capensis ");
    EXPECT_TRUE(runs[0].italic);
    EXPECT_EQ(runs[1].text, U"alba");
    EXPECT_FALSE(runs[1].italic);

    const std::vector<LabelRun> notes = LabelLineRuns(*p, {LabelField::Osserv});
    ASSERT_EQ(notes.size(), 1u);
    // The line break, the tab, the control character and the double blank each end up as a single
    // blank or, at the end of the text, as nothing.
    EXPECT_EQ(notes[0].text, U"prima riga seconda riga");

    p->SetNome(wxString::FromUTF8("“€” àç"));
    const std::vector<LabelRun> name = LabelLineRuns(*p, {LabelField::Nome});
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].text, U"\u201C\u20AC\u201D \u00E0\u00E7");
    EXPECT_EQ(name[0].Text(), wxString::FromUTF8("“€” àç"));
}

TEST(LabelLayout, KeepsEveryLineInsideThePaddingAndDropsWhatCannotFit)
{
    PianteArrayPtr catalogue;
    catalogue.Add(Plant("Un nome davvero lunghissimo per una etichetta di questa misura",
                        "Nepenthes", "rajah", "‘Rossa’"));
    catalogue.Add(Plant("corto", "", "", ""));
    // With a date the first plant fills all four default lines: name, genus with species, variety
    // and acquisition.
    catalogue[0]->SetDataAcq(wxDateTime(5, wxDateTime::Mar, 2009));

    // In either face: the embedded font, and Helvetica when there is none.
    for (const wxString& font : {FindLabelFontFile(), wxString()})
    for (const char* sheet : {"5x13-38.1x21.2", "custom:1,1,10,6,0,0,0,0", "custom:1,1,60,9,0,0,0,0"})
    {
        SCOPED_TRACE(std::string(sheet) + " " + font.ToStdString());
        // Set before the extent is asked for, so that the layout and the checks below measure the
        // same face.
        const UseFont use(font);
        const LabelFontExtent extent = LabelFont().Extent();
        LabelOptions o;
        wxString error;
        ASSERT_TRUE(ParseLabelSheet(sheet, o.sheet, error)) << error;
        // The last argument counts labels within the job, from 0; it is neither a catalogue row
        // nor a place on the sheet.
        const PlacedLabel label = LayOutLabel(catalogue, AllRows(2), o, 0);
        ASSERT_FALSE(label.lines.empty());
        // 6 mm leave 3 mm, one line of 5 pt type; 9 mm two lines.
        if (o.sheet.labelHeight == 6)
            EXPECT_EQ(label.lines.size(), 1u);
        else if (o.sheet.labelHeight == 9)
            EXPECT_EQ(label.lines.size(), 2u);
        else
            EXPECT_EQ(label.lines.size(), 4u);
        const LabelRect& r = label.rect;
        for (const LabelLine& line : label.lines)
        {
            EXPECT_GE(line.size, kLabelMinPt);
            EXPECT_GE(line.x, r.x + kLabelPaddingMm);
            EXPECT_LE(line.x + line.width, r.x + r.width - kLabelPaddingMm + 1e-9);
            EXPECT_NEAR(line.x + line.width / 2, r.x + r.width / 2, 1e-9);
            // The font's ascender and descender stay inside the padding
            // (DejaVu's reach over its accented capitals); Helvetica's whole
            // glyph box (an accented capital) inside the label.
            const double em = line.size * 25.4 / 72;
            // A point is 1/72 inch, so the em of 5 pt type is 5 * 25.4 / 72 = 1.76 mm. The extent
            // is in thousandths of an em, and y grows downwards, so the ascent is taken from the
            // baseline and the descent added. The 1e-9 only absorbs rounding.
            EXPECT_GE(line.baseline - extent.ascent / 1000 * em, r.y + kLabelPaddingMm - 1e-9);
            EXPECT_LE(line.baseline + extent.descent / 1000 * em,
                      r.y + r.height - kLabelPaddingMm + 1e-9);
            if (!LabelFont().Embedded())
            {
                EXPECT_GE(line.baseline - 0.931 * em, r.y);
                EXPECT_LE(line.baseline + 0.225 * em, r.y + r.height);
            }
        }
        // When lines are dropped the name is the one that stays, and even on a label 10 mm wide it
        // keeps at least two letters.
        EXPECT_EQ(label.lines[0].runs[0].text.substr(0, 2), U"Un");
    }

    // A plant with only its name gets one line, not three blank ones.
    LabelOptions o;
    const PlacedLabel label = LayOutLabel(catalogue, AllRows(2), o, 1);
    ASSERT_EQ(label.lines.size(), 1u);
    EXPECT_EQ(label.lines[0].Text(), "corto");
}

TEST(LabelLayout, PreviewShowsTheFirstSheetFromTheStartPlace)
{
    PianteArrayPtr catalogue;
    for (const char* name : {"a", "b", "c"})
        catalogue.Add(Plant(name, "Drosera", "binata", ""));
    LabelOptions o; // 3 x 7
    o.copies = 2;
    o.start = 20;
    // The job follows the order of the rows given, so it is c, c, a, a. Starting at place 20 of
    // 21, the two labels of c take the last places, 19 and 20 counted from 0, and those of a go on
    // a second page that the preview counts but does not lay out.
    const LabelSheetPreview preview = PreviewFirstSheet(catalogue, {2, 0}, o);
    EXPECT_EQ(preview.places.size(), 21u);
    EXPECT_EQ(preview.totalLabels, 4u);
    EXPECT_EQ(preview.pages, 2);
    ASSERT_EQ(preview.labels.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(preview.labels[i].plant, 2u);
        EXPECT_EQ(preview.labels[i].place, 19 + static_cast<int>(i));
        EXPECT_EQ(preview.labels[i].page, 0);
        ASSERT_EQ(preview.labels[i].lines.size(), 2u);
        EXPECT_EQ(preview.labels[i].lines[0].Text(), "c");
        EXPECT_TRUE(preview.labels[i].lines[1].runs[0].italic);
    }
    // Label 2 of the job falls on slot 20 - 1 + 2 = 21: with 21 places a page that is page 1,
    // place 0. With two copies each it belongs to the second row listed, catalogue row 0.
    const PlacedLabel third = LayOutLabel(catalogue, {2, 0}, o, 2);
    EXPECT_EQ(third.page, 1);
    EXPECT_EQ(third.place, 0);
    EXPECT_EQ(third.plant, 0u);
}

// The grower's own data on a label: a parent of the catalogue by its name,
// one from elsewhere as written, an unknown side as "?"; the defaults of a
// new plant (unknown propagation, no sex) print nothing.
TEST(LabelFields, PrintTheRecordedDataOfThePlant)
{
    PianteArrayPtr catalogue;
    PiantaRecord* mother = Plant("Madre", "Nepenthes", "rajah", "");
    PiantaExtra m;
    // The number by which the child names its seed parent below; the parent's name is looked up
    // through it.
    m.id = 42;
    mother->SetExtra(m);
    catalogue.Add(mother);
    PiantaRecord* child = Plant("Figlia", "Nepenthes", "", "");
    PiantaExtra e;
    e.codice = wxString::FromUTF8("BE-3\xC4\x86");
    e.luogo = "Serra\tnord";
    e.propagazione = Propagazione::Talea;
    e.sesso = Sesso::Maschio;
    e.seedParent.plant = 42;
    e.pollenParent.text = "N. lowii";
    child->SetExtra(e);
    catalogue.Add(child);

    std::vector<LabelLineFields> lines;
    wxString error;
    ASSERT_TRUE(ParseLabelFields("codice+luogo,propagazione+sesso,incrocio", lines, error))
        << error;
    // Joins the runs of one parsed line into plain text. The catalogue goes in as a pointer
    // because it may be missing, and then parents cannot be looked up.
    auto text = [&](const PiantaRecord& p, size_t line, const PianteArrayPtr* from) {
        wxString all;
        for (const LabelRun& r : LabelLineRuns(p, lines[line], from))
            all += r.Text();
        return all;
    };
    EXPECT_EQ(text(*child, 0, &catalogue), wxString::FromUTF8("BE-3\xC4\x86 Serra nord"));
    EXPECT_EQ(text(*child, 1, &catalogue), "Talea Maschio");
    EXPECT_EQ(text(*child, 2, &catalogue), wxString::FromUTF8("Madre \xC3\x97 N. lowii"));
    // Without the catalogue the parent of it is not known.
    EXPECT_EQ(text(*child, 2, nullptr), wxString::FromUTF8("? \xC3\x97 N. lowii"));
    for (size_t line = 0; line < lines.size(); ++line)
        EXPECT_TRUE(LabelLineRuns(*mother, lines[line], &catalogue).empty()) << line;

    // Laid out on a sheet, the parent is found there.
    LabelOptions options;
    options.lines = {lines[2]};
    // Row 1 is the child, and the cross is the only line asked for.
    const PlacedLabel label = LayOutLabel(catalogue, {1}, options, 0);
    ASSERT_EQ(label.lines.size(), 1u);
    EXPECT_EQ(label.lines[0].Text(), wxString::FromUTF8("Madre \xC3\x97 N. lowii"));
}

// What the preview shows is what the PDF prints: whole in the embedded font,
// "?" for what Helvetica lacks.
TEST(LabelFitting, PrintedTextIsWhatTheFontHolds)
{
    const std::vector<LabelRun> runs = Runs("Drosera '\xC4\x86wiek' \xE2\x82\xAC");
    EXPECT_EQ(runs[0].Printed(), wxString::FromUTF8("Drosera '\xC4\x86wiek' \xE2\x82\xAC"));
    const UseFont helvetica("");
    // The euro sign is in Windows-1252 and survives, while the accented capital is not and turns
    // into "?". Only the printed form changes; the run keeps its text.
    EXPECT_EQ(runs[0].Printed(), wxString::FromUTF8("Drosera '?wiek' \xE2\x82\xAC"));
    EXPECT_EQ(runs[0].Text(), wxString::FromUTF8("Drosera '\xC4\x86wiek' \xE2\x82\xAC"));
}
