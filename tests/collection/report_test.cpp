/*
 * Checks the HTML report from its smallest pieces up to the whole page: escaping and base64, the
 * size and making of thumbnails, prices and the order of a diary. The thumbnail tests write real
 * files to a temporary folder, have them shrunk, then decode the result and probe a pixel in each
 * coloured half. The page tests fill an array of records, give the page a thumbnail slot for each
 * plant, and search the HTML text that BuildReportPage returns. Expected prices are put together
 * from the running locale, so they hold under any decimal separator.
 */
#include "report.h"
#include "thumbnails.h"

#include "../exifsegment.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/numformatter.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// The tested function writes into a string it is given; starting from an empty one leaves just its
// own output to compare.
std::string Escaped(const wxString& s)
{
    std::string out;
    AppendHtmlEscaped(out, s);
    return out;
}

std::string Base64(const std::string& s)
{
    std::string out;
    AppendBase64(out, s);
    return out;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Left half red, right half blue.
wxImage Halves(int w, int h)
{
    // The colours are far apart, 220 against 20, so the halves can still be told apart after the
    // losses of JPEG.
    wxImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetRGB(x, y, x < w / 2 ? 220 : 20, 20, x < w / 2 ? 20 : 220);
    return img;
}

wxImage Decode(const std::string& jpeg)
{
    // The stream reads the string's own bytes without copying them. Data that is no JPEG gives an
    // image whose IsOk() is false.
    wxMemoryInputStream in(jpeg.data(), jpeg.size());
    return wxImage(in, wxBITMAP_TYPE_JPEG);
}

} // namespace

TEST(Report, EscapesEveryText)
{
    EXPECT_EQ(Escaped("<script>alert(\"x\")</script>"),
              "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;");
    EXPECT_EQ(Escaped("Tom & Jerry's"), "Tom &amp; Jerry&#39;s");
    // Text that already looks escaped is escaped again, because the input is taken as plain text:
    // a plant named "&amp;" must show as those five characters.
    EXPECT_EQ(Escaped("&amp;"), "&amp;amp;");
    // Letters outside ASCII and the tab pass through as they are.
    EXPECT_EQ(Escaped(wxString::FromUTF8("Variet\xC3\xA0\tok")), "Variet\xC3\xA0\tok");
    // A control character comes out as U+FFFD, EF BF BD in UTF-8. The literals are split because
    // "b" is a hex digit and would be read as part of the escape before it.
    EXPECT_EQ(Escaped(wxString("a\x01" "b")), "a\xEF\xBF\xBD" "b");
}

TEST(Report, Base64)
{
    // Three bytes make four characters. One byte left over ends in "==", two end in "=", and no
    // input gives no output.
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
    // The length is given because a literal taken as a C string would end at its zero byte. Bytes
    // above 0x7F also show that no sign bit leaks into the result.
    EXPECT_EQ(Base64(std::string("\xFF\xFE\x00", 3)), "//4A");
}

TEST(Report, ThumbnailSizeKeepsProportions)
{
    // Each case is width and height, then the expected pair for a limit of 160. The longer side is
    // brought down to the limit: 1000x333 gives 333 * 160 / 1000 = 53. Small pictures are not
    // enlarged, and a side never falls to 0: 8000x10 would give 0.2 and is held at 1.
    const int cases[][4] = {{4000, 3000, 160, 120}, {3000, 4000, 120, 160}, {100, 80, 100, 80},
                            {160, 90, 160, 90},     {8000, 10, 160, 1},      {161, 161, 160, 160},
                            {1000, 333, 160, 53}};
    for (const auto& c : cases)
    {
        int w, h;
        ThumbnailSize(c[0], c[1], 160, w, h);
        EXPECT_EQ(w, c[2]) << c[0] << "x" << c[1];
        EXPECT_EQ(h, c[3]) << c[0] << "x" << c[1];
    }
}

TEST(Report, ThumbnailsOfPhotosAndNonPhotos)
{
    // By default wxImage knows only BMP; saving and decoding JPEG and PNG below need their
    // handlers.
    wxInitAllImageHandlers();
    TempDir dir;
    const wxString big = dir.File("big.jpg"), portrait = dir.File("portrait.png");
    ASSERT_TRUE(Halves(1600, 1200).SaveFile(big, wxBITMAP_TYPE_JPEG));
    ASSERT_TRUE(Halves(300, 600).SaveFile(portrait, wxBITMAP_TYPE_PNG));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is read.
    std::ofstream(dir.path / "text.jpg") << "not a picture";
    // Sparse: up to a terabyte that costs no disk, and must cost no memory
    // either. Wine refuses a file that large, and Windows would fill the
    // disk: there, one byte more than a photo may have.
#ifdef _WIN32
    const uintmax_t hugeSize = kLargestPhotoBytes + 1;
#else
    const uintmax_t hugeSize = uintmax_t(1) << 40;
#endif
    // FF D8 is how a JPEG begins, so this file starts like a photo before it is grown.
    std::ofstream(dir.path / "huge.jpg") << "\xFF\xD8";
    // Stops the test if the file could not be grown, since a two-byte file would come out empty
    // for another reason.
    ASSERT_NE(GrowSparse(dir.path / "huge.jpg", hugeSize, kLargestPhotoBytes + 1), 0u);
    const std::vector<std::string> paths = {big.ToStdString(), portrait.ToStdString(),
                                            (dir.path / "text.jpg").string(),
                                            (dir.path / "gone.jpg").string(),
                                            (dir.path / "huge.jpg").string()};

    size_t lastDone = 0, lastTotal = 0;
    // The callback returns true each time, meaning go on, so the result must not be marked as
    // cancelled.
    const Thumbnails made = MakeThumbnails(paths, 160, 2, [&](size_t done, size_t total) {
        lastDone = done;
        lastTotal = total;
        return true;
    });
    EXPECT_FALSE(made.cancelled);
    const std::vector<Thumbnail>& t = made.made;
    // One result for each path, in the order of the paths. A file that gives no picture keeps its
    // place with an empty jpeg, and the progress counts it as done too.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(lastDone, 5u);
    EXPECT_EQ(lastTotal, 5u);

    ASSERT_FALSE(t[0].jpeg.empty());
    // 1600x1200 is divided by 10; the portrait below, 300x600, becomes 80x160.
    EXPECT_EQ(t[0].width, 160);
    EXPECT_EQ(t[0].height, 120);
    const wxImage img = Decode(t[0].jpeg);
    ASSERT_TRUE(img.IsOk());
    EXPECT_EQ(img.GetSize(), wxSize(160, 120));
    // The halves meet at x = 80, so both points lie well away from the blurred edge. The bound of
    // 150 leaves room for what JPEG changes in 220.
    EXPECT_GT(img.GetRed(20, 60), 150);
    EXPECT_GT(img.GetBlue(140, 60), 150);

    ASSERT_FALSE(t[1].jpeg.empty());
    EXPECT_EQ(Decode(t[1].jpeg).GetSize(), wxSize(80, 160));
    EXPECT_TRUE(t[2].jpeg.empty());
    EXPECT_TRUE(t[3].jpeg.empty());
    EXPECT_TRUE(t[4].jpeg.empty());
}

TEST(Report, AThrowingProgressReachesTheCallerAfterTheWorkers)
{
    // Thrown on the calling thread while workers run: they must be joined
    // first, or the program ends at once.
    const std::vector<std::string> paths(50, "/no/such/photo.jpg");
    // The first report passes and the second throws, with most of the 50 paths still to be
    // reported. A plain counter is enough because the callback runs on the calling thread.
    size_t calls = 0;
    EXPECT_THROW(MakeThumbnails(paths, 160, 2,
                                [&](size_t, size_t) -> bool {
                                    if (++calls > 1)
                                        throw std::runtime_error("dialog gone");
                                    return true;
                                }),
                 std::runtime_error);
}

TEST(Report, ThumbnailOfAPhonePortraitStandsUpright)
{
    wxInitAllImageHandlers();
    TempDir dir;
    // Stored 1600x1200 with red on the left, shown turned clockwise: red on top.
    wxMemoryOutputStream out;
    // Saved to memory rather than to disk, because the bytes are changed before the file is
    // written.
    ASSERT_TRUE(Halves(1600, 1200).SaveFile(out, wxBITMAP_TYPE_JPEG));
    // CopyTo writes into room that is already there, so the string gets its full length first.
    std::string jpeg(static_cast<size_t>(out.GetLength()), '\0');
    out.CopyTo(&jpeg[0], jpeg.size());
    const std::string path = (dir.path / "portrait.jpg").string();
    // Binary mode matters on Windows, where text mode would add a byte before each 0x0A of the
    // JPEG.
    std::ofstream(path, std::ios::binary) << WithOrientation(jpeg, 6);

    const Thumbnail t = MakeThumbnail(path, 160);
    // Once turned, the picture is 1200x1600, which fits in 160 as 120x160. Without the turn the
    // two numbers would be swapped.
    EXPECT_EQ(t.width, 120);
    EXPECT_EQ(t.height, 160);
    const wxImage img = Decode(t.jpeg);
    ASSERT_EQ(img.GetSize(), wxSize(120, 160));
    // The colours now meet at y = 80: the first point is above that line, the second below it.
    EXPECT_GT(img.GetRed(60, 20), 150);
    EXPECT_GT(img.GetBlue(60, 140), 150);
}

TEST(Report, PageHoldsEveryPlantEscaped)
{
    PianteArrayPtr plants;
    const char* names[] = {"<script>alert(1)</script>", "\"quoted\" & 'single'", "D1"};
    for (const char* n : names)
    {
        auto* p = new PiantaRecord;
        p->SetNome(n);
        // The first letter picks the genus: "D1" is the one Drosera, the other two names are
        // Nepenthes.
        p->SetGenere(n[0] == 'D' ? "Drosera" : "Nepenthes");
        p->SetDataAcq(wxDateTime(15, wxDateTime::Apr, 2009));
        plants.Add(p);
    }
    ReportPage page;
    page.title = "<b>Collezione</b>";
    page.plants = &plants;
    // Thumbnails go with plants by index, so there must be a slot for each plant. Only the third
    // holds a picture.
    page.thumbnails.resize(3);
    page.thumbnails[2] = Thumbnail{"\xFF\xD8\xFF", 4, 3};
    page.missingPhotos = 1;
    const std::string html = BuildReportPage(page);

    EXPECT_EQ(Count(html, "<script"), 1u); // the page's own
    // The title is the one text here with a "<b>", so any hit would mean it was written raw.
    EXPECT_EQ(Count(html, "<b>"), 0u);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("&quot;quoted&quot; &amp; &#39;single&#39;"), std::string::npos);
    EXPECT_NE(html.find("<title>&lt;b&gt;Collezione&lt;/b&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("3 piante"), std::string::npos);
    EXPECT_NE(html.find("Foto mancanti: 1"), std::string::npos);
    // The list's order (no locale here: the format's own), sorted by the date.
    EXPECT_EQ(Count(html, "<time datetime=\"2009-04-15\">15/04/09</time>"), 3u);
    EXPECT_EQ(Count(html, "<tr>"), 4u); // the headings and three plants
    // The three bytes FF D8 FF encode to exactly "/9j/". The closing quote in the pattern shows
    // that nothing follows them, and the count that the plants with an empty thumbnail get no
    // image.
    EXPECT_EQ(Count(html, "src=\"data:image/jpeg;base64,/9j/\""), 1u);
    // Bars: Nepenthes 2, Drosera 1, and Buona 3 for the condition.
    EXPECT_NE(html.find(">2</text>"), std::string::npos);
    EXPECT_NE(html.find(">3</text>"), std::string::npos);
}

// A bar for the plants with no value, named in the gender of its grouping:
// "(nessuno)" genus, "(nessuna)" condition.
TEST(Report, BarsOfPlantsWithNoValueAgreeWithTheirGrouping)
{
    struct Case
    {
        const char* genus;
        const char* condition;
        std::vector<std::string> bars; // the charts' labels, genus first
    };
    const Case cases[] = {
        {"", "", {"(nessuno)", "(nessuna)"}},
        {"Drosera", "", {"Drosera", "(nessuna)"}},
        {"", "Buona", {"(nessuno)", "Buona"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.genus) + "/" + c.condition);
        PianteArrayPtr plants;
        auto* p = new PiantaRecord;
        p->SetNome("X");
        p->SetGenere(c.genus);
        p->SetCondizione(c.condition);
        plants.Add(p);
        ReportPage page;
        page.plants = &plants;
        page.thumbnails.resize(1);
        const std::string html = BuildReportPage(page);
        std::vector<std::string> labels;
        // These characters end the opening tag of a bar's label, so the text from here to the next
        // "<" is the label itself.
        const std::string open = "text-anchor=\"end\">";
        for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1))
        {
            const size_t from = at + open.size();
            labels.push_back(html.substr(from, html.find('<', from) - from));
        }
        // One bar each in the first two charts; the charts of years follow.
        ASSERT_GE(labels.size(), 2u);
        // With one plant the first two labels are the genus and the condition. Those of the later
        // charts are dropped, so that only these are compared.
        labels.resize(2);
        EXPECT_EQ(labels, c.bars);
    }
}

// The recorded data of a plant shows in its row, escaped and whole; the
// parents of the catalogue by their names; the diary newest first. A plant
// with only an identity shows nothing more, and a catalogue without any such
// data keeps the page it had.
TEST(Report, PageShowsThePlantsRecordedData)
{
    PianteArrayPtr plants;
    // Hands back the record after adding it. The array holds the pointer, so data set on the
    // record later still reaches the page.
    auto add = [&plants](const char* name) {
        auto* p = new PiantaRecord;
        p->SetNome(wxString::FromUTF8(name));
        plants.Add(p);
        return p;
    };
    PiantaRecord* mother = add("Madre <1>");
    PiantaExtra m;
    // The child names this number as its seed parent, and the page must turn it into the mother's
    // name.
    m.id = 77;
    mother->SetExtra(m);
    PiantaRecord* child = add("Sarracenia \xE2\x80\x98\xC5\x8C" "kami\xE2\x80\x99");
    PiantaExtra e;
    e.codice = wxString::FromUTF8("BE-3\xC4\x86");
    e.luogo = "Serra & nord";
    e.stato = StatoPianta::Venduta;
    e.dataStato = wxDateTime(2, wxDateTime::Mar, 2024);
    e.quantita = 3;
    // Prices are whole cents: 123450 is 1234.50.
    e.prezzoCentesimi = 123450;
    e.propagazione = Propagazione::DaSeme;
    e.sesso = Sesso::Femmina;
    e.seedParent.plant = 77;
    // This parent is free text instead of a catalogue number, and is shown as written, only
    // escaped.
    e.pollenParent.text = wxString::FromUTF8("Drosera '\xC4\x86wiek' <x>");
    // Entered as 2020, 2023 and undated; the page must show 2023, 2020 and then the undated one.
    e.diario.push_back({wxDateTime(1, wxDateTime::Jan, 2020), TipoEvento::Rinvaso, "vecchio"});
    e.diario.push_back({wxDateTime(5, wxDateTime::Jun, 2023), TipoEvento::Fioritura, "a<b"});
    e.diario.push_back({wxDateTime(), TipoEvento::Nota, "senza data"});
    child->SetExtra(e);
    // A parent since removed from the catalogue says so.
    PiantaRecord* orphan = add("Orfana");
    PiantaExtra o;
    // No record here has this number, so the lookup finds nothing and the page shows its note
    // instead of a name.
    o.seedParent.plant = 999;
    orphan->SetExtra(o);
    add("Senza dati");

    ReportPage page;
    page.plants = &plants;
    page.thumbnails.resize(plants.GetCount());
    const std::string html = BuildReportPage(page);
    const wxString sep = wxNumberFormatter::GetDecimalSeparator();
    const std::string price =
        std::string(wxNumberFormatter::ToString(static_cast<wxLongLong_t>(1234),
                                                wxNumberFormatter::Style_WithThousandsSep)
                        .utf8_str()) +
        std::string(sep.utf8_str()) + "50";
    const std::string expected[] = {
        "<th scope=\"col\">Codice</th>",
        "<td>BE-3\xC4\x86</td>",
        "<dt>Luogo</dt><dd>Serra &amp; nord</dd>",
        "<dt>Stato</dt><dd>Venduta <time datetime=\"2024-03-02\">02/03/24</time></dd>",
        "<dt>Quantit\xC3\xA0</dt><dd>3</dd>",
        "<dt>Prezzo</dt><dd>" + price + "</dd>",
        "<dt>Propagazione</dt><dd>Da seme</dd>",
        "<dt>Sesso</dt><dd>Femmina</dd>",
        "<dd>Madre &lt;1&gt;</dd>",
        "<dd>Drosera &#39;\xC4\x86wiek&#39; &lt;x&gt;</dd>",
        "Sarracenia \xE2\x80\x98\xC5\x8C" "kami\xE2\x80\x99",
        "<dt>Genitore da seme</dt><dd>(pianta non pi\xC3\xB9 nel catalogo)</dd>",
    };
    for (const std::string& text : expected)
        EXPECT_NE(html.find(text), std::string::npos) << text;
    const size_t newest = html.find("Fioritura</span>: a&lt;b");
    const size_t older = html.find("Rinvaso</span>: vecchio");
    const size_t undated = html.find("Nota</span>: senza data");
    ASSERT_NE(newest, std::string::npos);
    EXPECT_LT(newest, older);
    EXPECT_LT(older, undated);
    // The mother has only her identity and the last plant nothing.
    EXPECT_EQ(Count(html, "<dl class=\"extra\">"), 2u);
    // The column exists because other plants need it, so a plant with nothing to show still gets
    // an empty cell that keeps the table aligned.
    EXPECT_EQ(Count(html, "<td class=\"extra\"></td>"), 2u);

    // Without the child, nothing of the new columns is left.
    PianteArrayPtr plain;
    auto* copy = new PiantaRecord;
    copy->CopyFrom(*mother);
    plain.Add(copy);
    ReportPage plainPage;
    plainPage.plants = &plain;
    plainPage.thumbnails.resize(1);
    const std::string before = BuildReportPage(plainPage);
    EXPECT_EQ(before.find("Codice"), std::string::npos);
    EXPECT_EQ(before.find("class=\"extra\""), std::string::npos);
}

TEST(Report, PriceFollowsTheLocaleAndDiaryRunsNewestFirst)
{
    const wxString sep = wxNumberFormatter::GetDecimalSeparator();
    // Cents are padded to two digits: 5 gives 0.05, not 0.5. A negative amount carries its sign
    // once, in front.
    EXPECT_EQ(LocalePrice(5), "0" + sep + "05");
    EXPECT_EQ(LocalePrice(-250), "-2" + sep + "50");
    EXPECT_EQ(LocalePrice(100), "1" + sep + "00");

    std::vector<EventoDiario> diary = {
        {wxDateTime(), TipoEvento::Nota, "a"},
        {wxDateTime(1, wxDateTime::Jan, 2021), TipoEvento::Nota, "b"},
        {wxDateTime(1, wxDateTime::Jan, 2022), TipoEvento::Nota, "c"},
        {wxDateTime(1, wxDateTime::Jan, 2021), TipoEvento::Nota, "d"},
    };
    wxString order;
    for (const EventoDiario* e : DiaryNewestFirst(diary))
        order += e->note;
    // 2022 comes first. The two entries of the same day in 2021 keep the order they were entered
    // in, b before d, and the undated one goes last although it was entered first.
    EXPECT_EQ(order, "cbda");
}
