/*
 * Turns a table of statistics into a bar chart in two stages: LayoutBarChart places the texts,
 * lines and bars in whole pixels, and ChartSvg writes that drawing out without working out a
 * position again. The two are tied by the order of the texts: the title, the ticks, a notice when
 * the table is empty, then two texts for each bar in the order of the bars. A text added to the
 * layout must therefore go in before the bars' own.
 */
#include "barchart.h"

#include "report.h"

#include <wx/intl.h>
#include <wx/translation.h>
#include <wx/numformatter.h>

#include <algorithm>

namespace {

// Labels end 8 pixels left of the axis. The plot runs from 180 to 560 - 92 = 468, so the longest
// possible bar is 288 pixels wide.
const int kLabelRight = 172;
const int kPlotLeft = 180;
const int kPlotRight = kChartWidth - 92; // room for the value after the longest bar
const size_t kLabelChars = 22;

// The three kinds of spending share a colour. A kind without a case gets the green a ChartDrawing
// starts with.
uint32_t ColourOf(Statistica kind)
{
    switch (kind)
    {
        case Statistica::PerGenere: return 0x3f7d4e;
        case Statistica::PerCondizione: return 0xb86b2a;
        case Statistica::PerLuogo: return 0x2f6f8f;
        case Statistica::PerStato: return 0x7a5c99;
        case Statistica::AcquistiPerAnno: return 0x3f7d4e;
        case Statistica::PerditePerAnno: return 0xa23b3b;
        case Statistica::SpesaPerAnno:
        case Statistica::SpesaPerGenere:
        case Statistica::SpesaPerProvenienza: return 0xb8862a;
        case Statistica::DalRinvaso: return 0x5a7d2f;
    }
    return 0x3f7d4e;
}

// The smallest of 1, 2, 5, 10, 20, 50... (times `unit`) that is at least
// `wanted`: grid lines at round values.
int64_t NiceStep(int64_t wanted, int64_t unit)
{
    // Asked for 11 with unit 1, it tries 1, 2, 5, 10 and returns 20. With unit 100 the steps are
    // whole units of money: 30863 cents gives 50000.
    for (int64_t magnitude = unit;; magnitude *= 10)
        for (int64_t f : {1, 2, 5})
            if (f * magnitude >= wanted)
                return f * magnitude;
}

wxString TickText(const StatTable& table, int64_t value)
{
    // Money's ticks fall on whole units: no cents to show.
    const wxLongLong_t v = table.money ? value / 100 : value;
    return wxNumberFormatter::ToString(v, wxNumberFormatter::Style_WithThousandsSep);
}

std::string Num(int n)
{
    return std::to_string(n);
}

void Append(std::string& out, const wxString& s)
{
    AppendHtmlEscaped(out, s);
}

void AppendColour(std::string& out, uint32_t rgb)
{
    // Taken from the top four bits down, so leading zeros stay and there are always six digits, as
    // CSS needs: 0x3f7d4e gives 3, f, 7, d, 4, e.
    static const char digits[] = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(rgb >> shift) & 15];
}

void AppendText(std::string& out, const ChartText& t, const char* cssClass)
{
    // Indexed by ChartText::Anchor, so both must keep the same order.
    static const char* const anchors[] = {"start", "middle", "end"};
    out += "<text";
    if (cssClass)
        out += std::string(" class=\"") + cssClass + "\"";
    out += " x=\"" + Num(t.x) + "\" y=\"" + Num(t.y) + "\"";
    out += " font-size=\"" + Num(t.size) + "\"";
    if (t.bold)
        out += " font-weight=\"bold\"";
    // SVG takes "start" when the attribute is absent.
    if (t.anchor != ChartText::Start)
        out += std::string(" text-anchor=\"") + anchors[t.anchor] + "\"";
    out += ">";
    Append(out, t.text);
    out += "</text>";
}

} // namespace

wxString ShortLabel(const wxString& label, size_t most)
{
    // Counted in UTF-8, by the bytes that start a character: on Windows a
    // wxString holds UTF-16, where a character beyond the first plane is two
    // units, and a cut between them would leave half a character.
    const wxScopedCharBuffer utf8 = label.utf8_str();
    const char* p = utf8.data();
    const size_t size = utf8.length();
    size_t chars = 0, cut = size;
    for (size_t i = 0; i < size; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80 && ++chars == most)
            cut = i;
    // cut is the byte where character number `most` starts, so most - 1 characters stay and the
    // ellipsis takes the last place: 25 characters cut to 22 keep 21. A label of exactly `most`
    // characters comes back whole, and so does every label when `most` is 0.
    if (most == 0 || chars <= most)
        return label;
    return wxString::FromUTF8(p, cut) + wxString::FromUTF8("\xE2\x80\xA6");
}

ChartDrawing LayoutBarChart(const StatTable& table)
{
    ChartDrawing c;
    c.title = table.title;
    c.colour = ColourOf(table.kind);
    // A chart of a thousand sellers reads as none: the rest share one bar.
    std::vector<StatRow> shown(table.rows.begin(),
                               table.rows.begin() + std::min(table.rows.size(), kChartMostBars));
    if (table.rows.size() > kChartMostBars)
    {
        // With 35 rows, the first 29 keep their bars and the last bar sums the 6 others, so there
        // are still 30.
        const size_t rest = table.rows.size() - (kChartMostBars - 1);
        StatRow others{wxString::Format(wxPLURAL("(%zu altra voce)", "(%zu altre voci)", rest), rest),
                       0};
        for (size_t i = kChartMostBars - 1; i < table.rows.size(); ++i)
            others.value += table.rows[i].value;
        shown.back() = others;
    }
    // An empty table still gets the height of one row, where its notice goes.
    const int rows = static_cast<int>(std::max<size_t>(1, shown.size()));
    c.width = kChartWidth;
    c.height = kChartTop + rows * kChartRowHeight + kChartBottom;
    // Must stay the first text: ChartSvg tells the title from the ticks by its index.
    c.texts.push_back({table.title, 12, 24, ChartText::Start, 15, true});

    int64_t most = 0;
    for (const StatRow& r : shown)
        most = std::max(most, r.value);
    // The step is at least a quarter of the largest value, rounded up, so there are at most five
    // ticks. For 37 plants it is 10 and the scale ends at 40.
    const int64_t unit = table.money ? 100 : 1;
    const int64_t step = NiceStep(std::max<int64_t>(unit, (most + 3) / 4), unit);
    // Never below one step, even when all the values are 0, because the positions below are
    // divided by top.
    const int64_t top = std::max<int64_t>(step, (most + step - 1) / step * step);
    const int plotWidth = kPlotRight - kPlotLeft;
    const int axisY = kChartTop + rows * kChartRowHeight + 4;

    for (int64_t tick = 0; tick <= top; tick += step)
    {
        const int x = kPlotLeft + static_cast<int>(tick * plotWidth / top);
        // The axis already stands at 0. Its lines are added after the grid, so they are painted
        // over it.
        if (tick > 0)
            c.lines.push_back({x, kChartTop - 4, x, axisY, false});
        c.texts.push_back({TickText(table, tick), x, axisY + 17, ChartText::Middle, 11, false});
    }
    c.lines.push_back({kPlotLeft, kChartTop - 4, kPlotLeft, axisY, true});
    c.lines.push_back({kPlotLeft, axisY, kPlotRight, axisY, true});

    if (shown.empty())
        c.texts.push_back({_("Nessuna pianta da contare"), (kPlotLeft + kPlotRight) / 2,
                           kChartTop + 16, ChartText::Middle, 13, false});
    int y = kChartTop;
    for (const StatRow& r : shown)
    {
        ChartBar bar;
        bar.label = r.label;
        bar.value = StatValueText(table, r.value);
        bar.x = kPlotLeft;
        bar.y = y + 3;
        bar.height = kChartRowHeight - 6;
        // Something counted shows at least 2 pixels, however small beside the rest. On a scale to
        // 40, a value of 37 gives 37 * 288 / 40 = 266.
        bar.width = r.value <= 0 ? 0
                                 : std::max(2, static_cast<int>(r.value * plotWidth / top));
        // Label first, then value: ChartSvg finds a bar's two texts by this order.
        c.texts.push_back({ShortLabel(r.label, kLabelChars), kLabelRight, y + 16, ChartText::End, 13,
                           false});
        c.texts.push_back({bar.value, bar.x + bar.width + 6, y + 16, ChartText::Start, 13, true});
        c.bars.push_back(bar);
        y += kChartRowHeight;
    }
    return c;
}

std::string ChartSvg(const ChartDrawing& chart, bool document, const char* cssClass)
{
    std::string out;
    if (document)
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string w = Num(chart.width), h = Num(chart.height);
    out += std::string("<svg class=\"") + cssClass +
           "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + w + "\" height=\"" +
           h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"DejaVu Sans, Arial, sans-serif\" fill=\"#1d2a1f\"><title>";
    Append(out, chart.title);
    out += "</title>";
    // An SVG inside a page shows the page's own background.
    if (document)
        out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>";
    for (const ChartLine& l : chart.lines)
        out += "<line x1=\"" + Num(l.x1) + "\" y1=\"" + Num(l.y1) + "\" x2=\"" + Num(l.x2) +
               "\" y2=\"" + Num(l.y2) + "\" stroke=\"" + (l.axis ? "#4a5a4c" : "#dfe5da") + "\"/>";
    // The title and the ticks; each bar's own texts go with it below.
    const size_t own = chart.texts.size() - 2 * chart.bars.size();
    for (size_t i = 0; i < own; ++i)
        AppendText(out, chart.texts[i], i == 0 ? "title" : "tick");
    for (size_t b = 0; b < chart.bars.size(); ++b)
    {
        // The group's title holds the whole label, which the drawn text may have shortened.
        const ChartBar& bar = chart.bars[b];
        out += "<g><title>";
        Append(out, bar.label);
        out += ": ";
        Append(out, bar.value);
        out += "</title>";
        AppendText(out, chart.texts[own + 2 * b], nullptr);
        out += "<rect x=\"" + Num(bar.x) + "\" y=\"" + Num(bar.y) + "\" width=\"" +
               Num(bar.width) + "\" height=\"" + Num(bar.height) + "\" rx=\"2\" fill=\"";
        AppendColour(out, chart.colour);
        out += "\"/>";
        AppendText(out, chart.texts[own + 2 * b + 1], "n");
        out += "</g>";
    }
    out += "</svg>\n";
    return out;
}
