/*
 * Writes label PDFs into a temporary folder, reads them back and compares what is printed, and
 * where, with lines and places worked out here. CheckSheet does so for a job of three plants: it
 * works out which plant belongs in which place, sorts the words it reads into places and lines,
 * then compares their text and centring. The other tests cover what surrounds the printing:
 * progress, cancelling, refused jobs that must leave the old file alone, and the fallback to
 * Helvetica. Reading back is skipped on Windows.
 */
#include "labelpdf.h"
#include "pdfwords.h"
#include "usefont.h"
#include "tempdir.h"

#include "fileio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

const double kPtPerMm = 72.0 / 25.4;
const char kLongName[] = "Dionea gigante di Giovanni, comprata alla mostra di primavera "
                         "dopo lunga trattativa con il vivaista";

// Three plants with what labels must print right: accents, the euro, curly
// quotes, the multiplication sign of a hybrid, and a name too long for most.
void FillCatalogue(PianteArrayPtr& catalogue)
{
    const struct
    {
        const char* nome;
        const char* genere;
        const char* specie;
        const char* varieta;
        int day; // of March 2009; 0: no date
    } plants[] = {
        {"Dionea “regina” da 5 €", "Dionaea", "muscipula", "", 5},
        {kLongName, "Sarracenia", "× moorei", "‘Rossa’", 17},
        {"Nepenthes àèìòù ç Ø", "Nepenthes", "alata", "rubra", 0},
    };
    for (const auto& p : plants)
    {
        auto* r = new PiantaRecord;
        r->SetNome(wxString::FromUTF8(p.nome));
        r->SetGenere(wxString::FromUTF8(p.genere));
        r->SetSpecie(wxString::FromUTF8(p.specie));
        r->SetVarieta(wxString::FromUTF8(p.varieta));
        // An invalid date gives the third plant no date line, so it has three lines where the
        // second has four.
        r->SetDataAcq(p.day ? wxDateTime(p.day, wxDateTime::Mar, 2009) : wxDateTime());
        catalogue.Add(r);
    }
}

// The lines each plant's label must read, written out here by hand.
const std::vector<std::vector<std::string>> kExpected = {
    {"Dionea “regina” da 5 €", "Dionaea muscipula", "05/03/09"},
    {kLongName, "Sarracenia × moorei", "‘Rossa’", "17/03/09"},
    {"Nepenthes àèìòù ç Ø", "Nepenthes alata", "rubra"},
};

// A line read back equals the expected one, or is its start cut with "…".
bool ReadsAs(const std::string& got, const std::string& expected)
{
    const std::string ellipsis = "…";
    if (got == expected)
        return true;
    // The length is compared first because the subtraction below is unsigned and would wrap round
    // on a text shorter than the ellipsis.
    if (got.size() <= ellipsis.size() ||
        got.compare(got.size() - ellipsis.size(), ellipsis.size(), ellipsis) != 0)
        return false;
    const std::string start = got.substr(0, got.size() - ellipsis.size());
    // At least 10 bytes must be left before the ellipsis, so a label cut down to nearly nothing
    // does not pass: "Dionea gigante…" keeps 14 and does.
    return start.size() >= 10 && expected.compare(0, start.size(), start) == 0;
}

struct ReadLine
{
    // The limits start inside out, so the first word sets all four and later words can only widen
    // them. They are in points.
    double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
    std::string text;
};

// Checks every label of a job of the three plants against the PDF read back.
void CheckSheet(const LabelOptions& options)
{
    // A failed ASSERT leaves this function only, not the test that called it, so the caller still
    // goes on to its next sheet.
    TempDir dir;
    const wxString path = dir.File("labels.pdf");
    PianteArrayPtr catalogue;
    FillCatalogue(catalogue);
    const std::vector<size_t> rows = {0, 1, 2};
    const LabelResult result = WriteLabelsPdf(path, catalogue, rows, options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.labels, 3u * options.copies);
#ifdef _WIN32
    GTEST_SKIP() << "no pdftotext on Windows to read the PDF back";
#endif

    std::vector<PdfPage> pages;
    std::string error;
    ASSERT_TRUE(ReadPdfWords(path.ToStdString(), pages, error)) << error;
    const int capacity = options.sheet.Capacity();
    // Slots count from 0 through all the pages. Starting at place 19 of 21 with two copies, the
    // last slot is 18 + 6 - 1 = 23, and 23 / 21 + 1 gives two pages.
    const int lastSlot = options.start - 1 + 3 * options.copies - 1;
    ASSERT_EQ(static_cast<int>(pages.size()), lastSlot / capacity + 1);
    EXPECT_EQ(result.pages, static_cast<int>(pages.size()));

    // Which plant each place of each page should hold: counted here from
    // the start place and the copies, not taken from the library.
    std::map<std::pair<int, int>, size_t> expectedPlant;
    for (int n = 0; n < 3 * options.copies; ++n)
    {
        // In the same job label 3 has slot 21, so page 1, place 0, and it belongs to plant 3 / 2 =
        // 1.
        const int slot = options.start - 1 + n;
        expectedPlant[{slot / capacity, slot % capacity}] = static_cast<size_t>(n / options.copies);
    }

    std::map<std::pair<int, int>, std::map<long, ReadLine>> read; // lines by their top
    for (size_t page = 0; page < pages.size(); ++page)
    {
        EXPECT_NEAR(pages[page].width, 210 * kPtPerMm, 0.01);
        EXPECT_NEAR(pages[page].height, 297 * kPtPerMm, 0.01);
        for (const PdfWord& w : pages[page].words)
        {
            // The middle of a word decides which label it belongs to; its edges are checked
            // afterwards, so a word that spills over is reported against its own label.
            const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
            int place = -1;
            for (int p = 0; p < capacity; ++p)
            {
                const LabelRect r = LabelRectAt(options.sheet, p);
                if (cx > r.x * kPtPerMm && cx < (r.x + r.width) * kPtPerMm &&
                    cy > r.y * kPtPerMm && cy < (r.y + r.height) * kPtPerMm)
                    place = p;
            }
            ASSERT_GE(place, 0) << "a word outside every label: " << w.text;
            const std::pair<int, int> key(static_cast<int>(page), place);
            // This also catches anything printed on the places before the start, which may already
            // have been used.
            ASSERT_TRUE(expectedPlant.count(key))
                << "a word on a place that should be empty: page " << page << " place " << place;
            const LabelRect r = LabelRectAt(options.sheet, place);
            EXPECT_GE(w.xMin, r.x * kPtPerMm) << w.text;
            EXPECT_LE(w.xMax, (r.x + r.width) * kPtPerMm) << w.text;
            EXPECT_GE(w.yMin, r.y * kPtPerMm) << w.text;
            EXPECT_LE(w.yMax, (r.y + r.height) * kPtPerMm) << w.text;
            // Rounding the top to a tenth of a point gathers the words of one line under one key.
            // The map keeps its keys sorted, and y grows downwards, so the lines come out from top
            // to bottom.
            ReadLine& line = read[key][std::lround(w.yMin * 10)];
            line.top = std::min(line.top, w.yMin);
            line.bottom = std::max(line.bottom, w.yMax);
            line.left = std::min(line.left, w.xMin);
            line.right = std::max(line.right, w.xMax);
            line.text += (line.text.empty() ? "" : " ") + w.text;
        }
    }

    for (const auto& [key, plant] : expectedPlant)
    {
        SCOPED_TRACE("page " + std::to_string(key.first) + " place " + std::to_string(key.second));
        // Asked before read[key], which would create an empty entry. The loop goes over the
        // expected places, so a label that was never printed is noticed too.
        ASSERT_TRUE(read.count(key)) << "an empty label";
        const std::map<long, ReadLine>& lines = read[key];
        const std::vector<std::string>& expected = kExpected[plant];
        // This has to stop the check, since the loop below uses the line number as an index into
        // the expected lines.
        ASSERT_LE(lines.size(), expected.size());
        // The smallest labels hold fewer lines; those they hold come first.
        EXPECT_GE(lines.size(), std::min<size_t>(expected.size(), 2));
        size_t i = 0;
        const LabelRect r = LabelRectAt(options.sheet, key.second);
        for (const auto& [y, line] : lines)
        {
            EXPECT_TRUE(ReadsAs(line.text, expected[i])) << line.text << " | " << expected[i];
            // Centred across the label, as the table places it.
            EXPECT_NEAR((line.left + line.right) / 2 / kPtPerMm, r.x + r.width / 2, 0.2)
                << line.text;
            ++i;
        }
        // Centred down the label: halfway between the middles of the first
        // and the last line (a shrunk line is centred on its own middle).
        const ReadLine& first = lines.begin()->second;
        const ReadLine& last = lines.rbegin()->second;
        // The mean of the two middles, (top + bottom) / 2 each, hence the 4. With a single line,
        // first and last are the same and this is its own middle.
        const double middle = (first.top + first.bottom + last.top + last.bottom) / 4;
        EXPECT_NEAR(middle / kPtPerMm, r.y + r.height / 2, 0.2);
    }
}

} // namespace

TEST(LabelPdf, EverySheetPrintsEachLabelInItsPlaceAndReadsBack)
{
    std::vector<LabelSheet> sheets = LabelSheetPresets();
    LabelSheet custom;
    wxString error;
    // Two by three labels of 90 by 60 mm, with margins and gaps, so that a sheet outside the
    // presets is checked as well.
    ASSERT_TRUE(ParseLabelSheet("custom:2,3,90,60,20,10,10,5", custom, error)) << error;
    sheets.push_back(custom);
    for (const LabelSheet& sheet : sheets)
    {
        SCOPED_TRACE(sheet.name.ToStdString());
        LabelOptions options;
        options.sheet = sheet;
        options.copies = 2;
        // Three places left on the first sheet: the rest go on a second one.
        options.start = sheet.Capacity() - 2;
        // Three plants twice make six labels: on a sheet of 21 the start is 19, three fill places
        // 18 to 20 counted from 0, and three open the next page.
        CheckSheet(options);
        // From the top left, one copy each.
        options.copies = 1;
        options.start = 1;
        CheckSheet(options);
    }
}

TEST(LabelPdf, CancelOrFailureLeavesTheOldFile)
{
    TempDir dir;
    const wxString path = dir.File("labels.pdf");
    wxString error;
    ASSERT_TRUE(AtomicSave(path, std::string("old"), error)) << error;
    PianteArrayPtr catalogue;
    FillCatalogue(catalogue);
    LabelOptions options;
    // Three plants ten times make the 30 labels that the progress call is told of.
    options.copies = 10;

    std::vector<size_t> seen;
    const LabelResult cancelled =
        WriteLabelsPdf(path, catalogue, AllRows(3), options, [&](size_t done, size_t total) {
            EXPECT_EQ(total, 30u);
            seen.push_back(done);
            // The call comes first with 0 done and then after each label, so 0 to 12 makes 13
            // calls. The answer to the last is false, and no more follow.
            return done < 12;
        });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(seen.size(), 13u);
    EXPECT_EQ(seen.back(), 12u);

    // Row 0 exists but row 3 does not, and one bad row refuses the whole job. The message counts
    // rows from 1 as the user does, so it speaks of 4.
    const LabelResult badRow = WriteLabelsPdf(path, catalogue, {0, 3}, options);
    EXPECT_FALSE(badRow.ok);
    EXPECT_FALSE(badRow.cancelled);
    EXPECT_NE(badRow.error.find("4"), wxString::npos) << badRow.error;

    // The default sheet has 21 places, so this start is one too far.
    options.start = 22;
    const LabelResult badStart = WriteLabelsPdf(path, catalogue, AllRows(3), options);
    EXPECT_FALSE(badStart.ok);
    EXPECT_FALSE(badStart.error.empty());

    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes, error));
    EXPECT_EQ(bytes, "old");
    // The old file is alone in the folder: no half-written file stays beside it.
    EXPECT_EQ(dir.Entries(), 1u);

    // The start is made valid again, so that the missing folder is the only thing left to fail.
    options.start = 1;
    const LabelResult noFolder =
        WriteLabelsPdf(dir.File("missing/labels.pdf"), catalogue, AllRows(3), options);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.empty());
}

TEST(LabelPdf, ProgressReachesTheTotalAndTheSavedFileIsTheRenderedOne)
{
    TempDir dir;
    const wxString path = dir.File("labels.pdf");
    PianteArrayPtr catalogue;
    FillCatalogue(catalogue);
    LabelOptions options;
    size_t last = 0, calls = 0;
    const LabelResult written = WriteLabelsPdf(path, catalogue, AllRows(3), options,
                                               [&](size_t done, size_t total) {
                                                   EXPECT_GE(done, last);
                                                   last = done;
                                                   ++calls;
                                                   // A wrong total answers false and cancels the job,
                                                   // so it shows up as a failed result below.
                                                   return total == 3;
                                               });
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(last, 3u);
    // One call before the first label and one after each of the three.
    EXPECT_EQ(calls, 4u);
    std::string saved, rendered;
    wxString error;
    ASSERT_TRUE(ReadWholeFile(path, saved, error));
    ASSERT_TRUE(RenderLabelsPdf(catalogue, AllRows(3), options, rendered).ok);
    EXPECT_EQ(saved.compare(0, 5, "%PDF-"), 0);
    // The match is byte for byte, so it depends on the PDF holding nothing that differs between
    // two renderings of the same job.
    EXPECT_EQ(saved, rendered);
}

// Names beyond Windows-1252 print whole in the embedded font; without it
// the labels still print, in Helvetica with "?", and say why. Either way the
// layout measures with the font the PDF uses.
TEST(LabelPdf, NamesBeyondWindows1252PrintWholeOrTheResultSaysWhy)
{
    PianteArrayPtr catalogue;
    const std::string names[] = {"Sarracenia 'Ōkami'", "Drosera 'Ćwiek'"};
    for (const std::string& name : names)
    {
        auto* r = new PiantaRecord;
        r->SetNome(wxString::FromUTF8(name));
        catalogue.Add(r);
    }
    LabelOptions options;
    // With the name as the only line, all the words on the page can be compared as one text.
    options.lines = {{LabelField::Nome}};
    TempDir dir;
    const wxString path = dir.File("labels.pdf");
    struct Case
    {
        wxString font;
        std::vector<std::string> read;
        bool warned;
    };
    // An empty path and a path to a font that is not there must end alike: Helvetica, with a
    // warning that names the font file.
    const Case cases[] = {
        {FindLabelFontFile(), {names[0], names[1]}, false},
        {"", {"Sarracenia '?kami'", "Drosera '?wiek'"}, true},
        {dir.File("missing/DejaVuSans.ttf"), {"Sarracenia '?kami'", "Drosera '?wiek'"}, true},
    };
    // Without the installed font the first case would fall back to Helvetica too, and fail further
    // on with a less telling message.
    ASSERT_FALSE(cases[0].font.empty()) << "the labels' font is not installed";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.font.ToStdString());
        const UseFont use(c.font);
        const LabelResult result = WriteLabelsPdf(path, catalogue, AllRows(2), options);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(!result.warning.empty(), c.warned) << result.warning;
        if (c.warned)
            EXPECT_NE(result.warning.find(kLabelFontFile), wxString::npos) << result.warning;
#ifdef _WIN32
        GTEST_SKIP() << "no pdftotext on Windows to read the PDF back";
#endif
        std::vector<PdfPage> pages;
        std::string error;
        ASSERT_TRUE(ReadPdfWords(path.ToStdString(), pages, error)) << error;
        ASSERT_EQ(pages.size(), 1u);
        std::string text;
        for (const PdfWord& w : pages[0].words)
            text += (text.empty() ? "" : " ") + w.text;
        // The two labels stand side by side in the top row, and their words are read from left to
        // right.
        EXPECT_EQ(text, c.read[0] + " " + c.read[1]);
    }
    // Helvetica's labels are laid out with its own widths: placed and
    // centred as the embedded font's are.
    const UseFont helvetica("");
    // The default options give one copy each from the first place. The three plants use only
    // characters of Windows-1252, so the expected lines hold in Helvetica too, without any "?".
    CheckSheet(LabelOptions());
}
