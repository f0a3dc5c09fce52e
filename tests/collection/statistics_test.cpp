/*
 * Checks the statistics from plants to drawing: the tables counted from a collection, their CSV,
 * the shortened labels, the bar chart's layout, its SVG and the charts in the report page. Test
 * plants are written as plain rows, which Plants turns into records; ComputeStatistic makes a
 * table from those records. The CSV and chart tests mostly start from tables written by hand, so a
 * fault in the counting does not reach them. LayoutBarChart turns a table into positions and
 * texts, and ChartSvg writes those out.
 */
#include "barchart.h"
#include "report.h"
#include "statistics.h"
#include "statrows.h"

#include <gtest/gtest.h>

#include <wx/numformatter.h>

#include <memory>

namespace {

// Passed to the code in place of the clock, because the years since repotting depend on the day
// and the expected bands must not shift.
const wxDateTime kToday(2, wxDateTime::Jan, 2027);

wxDateTime Day(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(d, m, y);
}

// One plant as a line of test data. Prices are in cents, and an absent price differs from a price
// of 0. An invalid date means none is recorded. The last two fields have defaults, so a row can
// leave them out.
struct Plant
{
    const char* genus;
    const char* condition;
    const char* place;
    StatoPianta status;
    wxDateTime statusDate;
    wxDateTime bought;
    std::optional<int64_t> price;
    const char* seller;
    wxDateTime repotted;
    int quantity = 1;
    // A repotting noted in the diary, apart from the record's own repotting date.
    wxDateTime diaryRepotting = wxDateTime();
};

// Owns the records; hands them out as the window's list does.
struct Plants
{
    explicit Plants(const std::vector<Plant>& plants)
    {
        for (const Plant& p : plants)
        {
            auto* r = new PiantaRecord;
            r->SetGenere(wxString::FromUTF8(p.genus));
            r->SetCondizione(p.condition);
            r->SetDataAcq(p.bought);
            r->SetDataRinvaso(p.repotted);
            r->SetProvenienza(p.seller);
            PiantaExtra e;
            e.luogo = p.place;
            e.stato = p.status;
            e.dataStato = p.statusDate;
            e.prezzoCentesimi = p.price;
            e.quantita = p.quantity;
            // Only a given date makes an entry; the other plants keep an empty diary.
            if (p.diaryRepotting.IsValid())
                e.diario.push_back({p.diaryRepotting, TipoEvento::Rinvaso, ""});
            r->SetExtra(e);
            all.Add(r);
        }
    }
    // The pointers lead to the records in `all`, so this object must outlive them. That is why the
    // tests keep it in a named variable.
    std::vector<const PiantaRecord*> Shown() const { return AllPlants(all); }
    PianteArrayPtr all;
};

// A default-made wxDateTime is invalid, which stands here for "no date".
const wxDateTime kNone;

// A small collection with a little of everything: a wished plant, one dead,
// one sold without a date, one with nothing recorded at all.
std::vector<Plant> Collection()
{
    return {
        {"Drosera", "Buona", "Serra", StatoPianta::InCollezione, kNone, Day(1, wxDateTime::May, 2024),
         1250, "Vivaio A", Day(1, wxDateTime::Jun, 2026)},
        {"Drosera", "Ottima", "Serra", StatoPianta::Morta, Day(1, wxDateTime::Dec, 2025),
         Day(10, wxDateTime::Mar, 2022), 800, "", Day(1, wxDateTime::Jan, 2020)},
        // What was paid is the entry's price, whatever its quantity.
        {"Nepenthes", "Buona", "", StatoPianta::Venduta, kNone, Day(7, wxDateTime::Jul, 2024), 3000,
         "Vivaio A", kNone, 3},
        {"Nepenthes", "Buona", "Terrario", StatoPianta::Desiderata, kNone,
         Day(1, wxDateTime::Jan, 2026), 5000, "Vivaio B", kNone},
        {"", "", "", StatoPianta::InCollezione, kNone, kNone, std::nullopt, "", kNone},
        {"Sarracenia", "Buona", "", StatoPianta::InCollezione, kNone, Day(2, wxDateTime::Jan, 2023),
         std::nullopt, "", Day(2, wxDateTime::Jan, 2023), 1, Day(31, wxDateTime::Dec, 2026)},
    };
}

} // namespace

TEST(Statistics, EachTableCountsWhatItSays)
{
    const Plants plants(Collection());
    // The sums come from Collection: 2024 spends 1250 + 3000 = 4250, and 2023 stands at 0 because
    // its one purchase has no price. The wished plant's 5000 is in no sum, though the plant does
    // count by genus, condition, place and status. An entry counts once whatever its quantity:
    // Nepenthes is 2 even though one of its entries holds three.
    const struct
    {
        Statistica which;
        bool money;
        // The whole table on one line, in its own order, so a wrong sort fails as a wrong count
        // does.
        const char* rows;
    } cases[] = {
        // Most first; equal counts by label, so the unnamed one before the others.
        {Statistica::PerGenere, false, "Drosera=2;Nepenthes=2;(nessuno)=1;Sarracenia=1"},
        {Statistica::PerCondizione, false, "Buona=4;(nessuna)=1;Ottima=1"},
        {Statistica::PerLuogo, false, "(nessuno)=3;Serra=2;Terrario=1"},
        // Statuses in their own order.
        {Statistica::PerStato, false, "In collezione=3;Morta=1;Venduta=1;Desiderata=1"},
        // Every year between the first and the last; the wished plant bought nothing.
        {Statistica::AcquistiPerAnno, false, "2022=1;2023=1;2024=2;(senza data)=1"},
        {Statistica::PerditePerAnno, false, "2025=1;(senza data)=1"},
        {Statistica::SpesaPerAnno, true, "2022=800;2023=0;2024=4250"},
        {Statistica::SpesaPerGenere, true, "Nepenthes=3000;Drosera=2050"},
        {Statistica::SpesaPerProvenienza, true, "Vivaio A=4250;(nessuna)=800"},
        // Only the plants in the collection; the diary's later repotting counts.
        {Statistica::DalRinvaso, false,
         "meno di 1 anno=2;1-2 anni=0;2-3 anni=0;3-5 anni=0;5 anni e oltre=0;mai=1"},
    };
    // A statistic added to the program without a case here fails at this line.
    ASSERT_EQ(AllStatistics().size(), WXSIZEOF(cases));
    for (const auto& c : cases)
    {
        const StatTable t = ComputeStatistic(c.which, plants.Shown(), kToday);
        SCOPED_TRACE(std::string(t.title.utf8_str()));
        EXPECT_EQ(Rows(t), c.rows);
        EXPECT_EQ(t.money, c.money);
        EXPECT_EQ(t.kind, c.which);
        EXPECT_FALSE(t.labelHeading.empty());
    }
}

TEST(Statistics, NothingShownCountsNothing)
{
    for (Statistica which : AllStatistics())
    {
        // An empty list stands for a view in which no plant is shown.
        const StatTable t = ComputeStatistic(which, {}, kToday);
        EXPECT_FALSE(t.HasValues()) << t.title;
        // The bands stand even when empty; every other table has no rows.
        EXPECT_EQ(t.rows.size(), which == Statistica::DalRinvaso ? 6u : 0u) << t.title;
    }
}

// Whole years as an age is counted: a year to the day is one year.
TEST(Statistics, YearsSinceRepottingAtTheBandsEdges)
{
    // With today at 2 January 2027, a repotting on 3 January 2026 is a day short of a year and
    // falls in the first band; one on 2 January 2026 is a full year and falls in the next. So a
    // band holds its lower edge and not its upper one: exactly 5 years belongs to the last band.
    const struct
    {
        wxDateTime repotted, diary;
        const char* band;
    } cases[] = {
        {Day(3, wxDateTime::Jan, 2026), kNone, "meno di 1 anno"},
        {Day(2, wxDateTime::Jan, 2026), kNone, "1-2 anni"},
        {Day(3, wxDateTime::Jan, 2025), kNone, "1-2 anni"},
        {Day(2, wxDateTime::Jan, 2025), kNone, "2-3 anni"},
        {Day(2, wxDateTime::Jan, 2024), kNone, "3-5 anni"},
        {Day(3, wxDateTime::Jan, 2022), kNone, "3-5 anni"},
        {Day(2, wxDateTime::Jan, 2022), kNone, "5 anni e oltre"},
        {Day(1, wxDateTime::Jan, 1990), kNone, "5 anni e oltre"},
        {Day(1, wxDateTime::Mar, 2027), kNone, "meno di 1 anno"}, // a date to come
        {kNone, kNone, "mai"},
        {kNone, Day(1, wxDateTime::Jan, 2024), "3-5 anni"},
        // An older diary entry does not undo a later date.
        {Day(1, wxDateTime::Jun, 2026), Day(1, wxDateTime::Jan, 2020), "meno di 1 anno"},
    };
    for (const auto& c : cases)
    {
        Plant p{"Drosera", "Buona", "", StatoPianta::InCollezione, kNone, kNone, std::nullopt, "",
                c.repotted, 1, c.diary};
        const Plants plants({p});
        std::string got;
        // There is one plant, so just one band has the value 1, and its label is the answer. If
        // none had it, `got` would stay empty and match no case.
        for (const StatRow& r : ComputeStatistic(Statistica::DalRinvaso, plants.Shown(), kToday).rows)
            if (r.value == 1)
                got = r.label.utf8_str();
        EXPECT_EQ(got, c.band) << c.repotted.FormatISODate() << " " << c.diary.FormatISODate();
    }
}

TEST(Statistics, CsvQuotesLabelsAndWritesMoneyForItsSeparator)
{
    StatTable t;
    t.labelHeading = "Provenienza";
    t.valueHeading = "Spesa";
    t.money = true;
    // Each row tries one rule. A label with a comma or quotes is quoted and its quotes doubled.
    // One that starts with "=", "-" or "'" gets a "'" in front, which keeps a spreadsheet from
    // running it as a formula. Amounts are cents, so 5 becomes 0.05, and a negative amount gets no
    // such mark.
    t.rows = {{"Vivaio, \"Il Sole\"", 123450}, {"=HYPERLINK(1)", 5}, {"-", -250}, {"'+x", 0},
              {wxString::FromUTF8("Ōkami"), 100}};
    EXPECT_EQ(StatTableCsv(t, ','),
              "Provenienza,Spesa\r\n"
              "\"Vivaio, \"\"Il Sole\"\"\",1234.50\r\n"
              "'=HYPERLINK(1),0.05\r\n"
              "'-,-2.50\r\n"
              "''+x,0.00\r\n"
              "\xC5\x8C" "kami,1.00\r\n");
    // With ";" between the fields the decimals take a comma, so the decimal sign never meets the
    // separator and amounts need no quotes.
    EXPECT_EQ(StatTableCsv(t, ';'),
              "Provenienza;Spesa\r\n"
              "\"Vivaio, \"\"Il Sole\"\"\";1234,50\r\n"
              "'=HYPERLINK(1);0,05\r\n"
              "'-;-2,50\r\n"
              "''+x;0,00\r\n"
              "\xC5\x8C" "kami;1,00\r\n");
    // Without money the value is a plain count: 12 stays 12 and is not read as cents. The label is
    // quoted because it holds the separator in use.
    t.money = false;
    t.rows = {{"Drosera; capensis", 12}};
    EXPECT_EQ(StatTableCsv(t, ';'), "Provenienza;Spesa\r\n\"Drosera; capensis\";12\r\n");
}

TEST(Statistics, ShortLabelsNeverSplitACharacter)
{
    // It lies outside the first 65536 characters, so a cut made by wxString units on Windows could
    // leave half of it.
    const wxString astral = wxString::FromUTF8("\xF0\x9F\x8C\xB1"); // one character, two units on Windows
    const struct
    {
        wxString label;
        size_t most;
        wxString shown;
    } cases[] = {
        {"Drosera", 7, "Drosera"},
        {"Drosera", 6, wxString::FromUTF8("Drose\xE2\x80\xA6")},
        {astral + astral + astral, 3, astral + astral + astral},
        {astral + astral + astral, 2, astral + wxString::FromUTF8("\xE2\x80\xA6")},
        {wxString::FromUTF8("Varietà Ōkami"), 8, wxString::FromUTF8("Varietà\xE2\x80\xA6")},
        {"", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortLabel(c.label, c.most), c.shown) << c.label.utf8_str() << " " << c.most;
}

TEST(BarChart, BarsScaleToRoundTicksAndTheDrawingGrowsWithItsRows)
{
    StatTable t;
    t.title = "Piante per genere";
    t.rows = {{"Drosera", 9}, {"Nepenthes", 3}, {"Sarracenia", 0}};
    const ChartDrawing c = LayoutBarChart(t);
    EXPECT_EQ(c.width, kChartWidth);
    // The height is the fixed margins plus one row height for each bar, so it follows the number
    // of rows while the width stays the same.
    EXPECT_EQ(c.height, kChartTop + 3 * kChartRowHeight + kChartBottom);
    ASSERT_EQ(c.bars.size(), 3u);
    // 9 over ticks of 5: the axis ends at 10, the bars keep their ratio.
    std::vector<std::string> ticks;
    // Among the chart's texts the tick labels are told apart by their font size, 11.
    for (const ChartText& text : c.texts)
        if (text.size == 11)
            ticks.push_back(std::string(text.text.utf8_str()));
    EXPECT_EQ(ticks, (std::vector<std::string>{"0", "5", "10"}));
    // 9 against 3 is three to one; the margin of 1 allows for widths rounded to whole units.
    EXPECT_NEAR(c.bars[0].width, c.bars[1].width * 3, 1);
    EXPECT_EQ(c.bars[2].width, 0);
    EXPECT_GT(c.bars[1].y, c.bars[0].y);
    // The longest bar must end inside the drawing too.
    for (const ChartBar& b : c.bars)
        EXPECT_LE(b.x + b.width, c.width);

    // Money: ticks on whole units, values in the locale's form.
    t.money = true;
    t.rows = {{"2024", 123450}};
    const ChartDrawing m = LayoutBarChart(t);
    EXPECT_EQ(m.height, kChartTop + kChartRowHeight + kChartBottom);
    EXPECT_EQ(m.bars[0].value, LocalePrice(123450));
    // A tick such as 0.50 would show the decimal separator; none may, although the bar's own
    // value, 1234.50, does.
    bool wholeTicks = true;
    for (const ChartText& text : m.texts)
        if (text.size == 11)
            wholeTicks = wholeTicks && text.text.find(wxNumberFormatter::GetDecimalSeparator()) ==
                                           wxString::npos;
    EXPECT_TRUE(wholeTicks);

    // Past the most bars, the last one stands for the rest.
    t.money = false;
    t.rows.clear();
    for (int i = 0; i < 40; ++i)
        t.rows.push_back({wxString::Format("L%d", i), 1});
    // Of the 40 rows the first 29 keep their own bars and the thirtieth adds up the other 11, each
    // worth 1. Index 28 is therefore the last row drawn by name.
    const ChartDrawing many = LayoutBarChart(t);
    ASSERT_EQ(many.bars.size(), kChartMostBars);
    EXPECT_EQ(many.height, kChartTop + 30 * kChartRowHeight + kChartBottom);
    EXPECT_EQ(many.bars.back().label, "(11 altre voci)");
    EXPECT_EQ(many.bars.back().value, "11");
    EXPECT_EQ(many.bars[28].label, "L28");

    // Nothing to count still makes a drawing that says so.
    t.rows.clear();
    const ChartDrawing none = LayoutBarChart(t);
    // An empty chart keeps the height of one row, which gives the message its room.
    EXPECT_EQ(none.height, kChartTop + kChartRowHeight + kChartBottom);
    EXPECT_NE(ChartSvg(none, true).find("Nessuna pianta da contare"), std::string::npos);
}

TEST(BarChart, SvgEscapesEveryTextAndHoldsEachBar)
{
    StatTable t;
    t.title = "<Spesa> & co";
    t.money = false;
    t.rows = {{"A <b>\"x\"</b>", 2}, {"Vivaio Bob's", 1}};
    const std::string doc = ChartSvg(LayoutBarChart(t), true);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the declaration.
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_EQ(doc.find("<b>"), std::string::npos);
    EXPECT_NE(doc.find("<title>&lt;Spesa&gt; &amp; co</title>"), std::string::npos);
    // Each bar's group starts with a title of label and value, here "A <b>"x"</b>" and 2, with the
    // markup escaped.
    EXPECT_NE(doc.find("<g><title>A &lt;b&gt;&quot;x&quot;&lt;/b&gt;: 2</title>"), std::string::npos);
    EXPECT_NE(doc.find("font-size=\"13\" text-anchor=\"end\">Vivaio Bob&#39;s</text>"),
              std::string::npos);
    // Each bar has its own group, so two rows must give two.
    size_t groups = 0;
    for (size_t at = doc.find("<g>"); at != std::string::npos; at = doc.find("<g>", at + 1))
        ++groups;
    EXPECT_EQ(groups, 2u);
    // "</svg>" and the line break are seven characters.
    EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
    // Inside a page: no declaration, no background of its own.
    const std::string inline_ = ChartSvg(LayoutBarChart(t), false);
    EXPECT_EQ(inline_.rfind("<svg class=\"chart\"", 0), 0u);
    EXPECT_EQ(inline_.find("fill=\"#ffffff\""), std::string::npos);
}

// The page draws the charts with something to count: by genus and condition
// always, location and status only when recorded, money when there are prices.
TEST(BarChart, PageHasTheChartsWithSomethingToCount)
{
    // Gathers the title of each chart in page order, joined by "|". The text is taken as it stands
    // in the HTML, so an apostrophe still reads "&#39;" in the expected strings.
    const auto titles = [](const std::string& html) {
        std::string out;
        const std::string open = "<svg class=\"chart\"";
        for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1))
        {
            // The first title after a chart's opening tag is the chart's own, ahead of those of
            // its bars. The 7 skips "<title>" itself.
            const size_t from = html.find("<title>", at) + 7;
            out += (out.empty() ? "" : "|") + html.substr(from, html.find('<', from) - from);
        }
        return out;
    };
    const Plants full(Collection());
    ReportPage page;
    page.plants = &full.all;
    page.thumbnails.resize(full.all.GetCount());
    // The page takes its day from here, so the chart of years since repotting does not depend on
    // the clock.
    page.today = kToday;
    EXPECT_EQ(titles(BuildReportPage(page)),
              "Piante per genere|Piante per condizione|Piante per luogo|Piante per stato|"
              "Acquisti per anno|Perdite per anno|Spesa per anno|Spesa per genere|"
              "Spesa per provenienza|Piante per anni dall&#39;ultimo rinvaso");

    // Plants with nothing recorded beyond the sixteen fields.
    PianteArrayPtr plain;
    auto* p = new PiantaRecord;
    p->SetGenere("Drosera");
    p->SetDataAcq(Day(1, wxDateTime::Jan, 2020));
    p->SetDataRinvaso(Day(1, wxDateTime::Jan, 2020));
    plain.Add(p);
    // The same page is used again, so the plants and the thumbnails are replaced together to keep
    // their numbers equal.
    page.plants = &plain;
    page.thumbnails.resize(1);
    // This plant has a genus and two dates but no place, price or loss, so the charts for those
    // and for the status drop out.
    EXPECT_EQ(titles(BuildReportPage(page)),
              "Piante per genere|Piante per condizione|Acquisti per anno|"
              "Piante per anni dall&#39;ultimo rinvaso");
}
