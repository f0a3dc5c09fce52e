/*
 * Builds the catalogue page of a collection as one HTML string with its styles, script, charts and
 * thumbnails inside it. BuildReportPage writes the head and the charts, then goes through the
 * plants twice: once to learn which optional columns are needed and to index the plants by id, and
 * once to write the rows. The catalogue's texts pass through AppendHtmlEscaped on their way to the
 * page. The price, diary and escaping helpers outside the anonymous namespace also serve other
 * code, such as the charts' SVG.
 */
#include "report.h"

#include "barchart.h"
#include "datetext.h"
#include "photolinks.h"
#include "statistics.h"
#include "translate.h"

#include <wx/intl.h>
#include <wx/numformatter.h>
#include <wx/translation.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The class names here are the ones written by the functions below, and .chart is the default
// class of ChartSvg, so they must change together. In print the heading row gives up its sticky
// position and repeats on each sheet instead. The rule that hides the sort arrows there needs
// !important because the aria-sort rules are more specific.
const char* const kStyle = R"(
*{box-sizing:border-box}
body{font:15px/1.45 system-ui,"DejaVu Sans",Arial,sans-serif;margin:24px;color:#1d2a1f;background:#fbfcf8}
h1{margin:0 0 4px;font-size:28px;overflow-wrap:anywhere}
.count{margin:0 0 20px;color:#4a5a4c}
.charts{display:flex;flex-wrap:wrap;align-items:flex-start;gap:20px;margin-bottom:24px}
figure{margin:0;padding:12px 16px;background:#fff;border:1px solid #d9e0d4;border-radius:6px}
.chart{display:block;max-width:100%;height:auto}
table{border-collapse:collapse;background:#fff;border:1px solid #d9e0d4}
th,td{padding:6px 10px;border-bottom:1px solid #e4e9e0;text-align:left;vertical-align:middle;overflow-wrap:break-word}
thead th{background:#e8efe3;position:sticky;top:0;white-space:nowrap}
th button{font:inherit;font-weight:700;color:inherit;background:none;border:0;padding:0;cursor:pointer;width:100%;text-align:left}
th:not([data-nosort]){cursor:pointer}
th[aria-sort=ascending] button::after{content:" \25B2"}
th[aria-sort=descending] button::after{content:" \25BC"}
tbody tr:nth-child(even){background:#f6f8f3}
td.date{white-space:nowrap}
td.photo{width:176px}
td.photo img{display:block;border-radius:3px}
.missing{margin-top:16px;color:#4a5a4c}
td.extra{min-width:18em;font-size:14px}
dl.extra{margin:0;display:grid;grid-template-columns:max-content minmax(8em,1fr);gap:0 8px}
dl.extra dt{color:#4a5a4c}
dl.extra dd{margin:0;overflow-wrap:break-word}
ol.diary{margin:4px 0 0;padding:0;list-style:none}
ol.diary li{overflow-wrap:break-word}
ol.diary time{white-space:nowrap;margin-right:6px}
ol.diary .type{font-weight:600}
@media print{
@page{size:A4;margin:12mm}
body{margin:0;font-size:9pt;background:#fff;color:#000}
h1{font-size:16pt}
.charts{break-inside:avoid;gap:8mm}
figure{border:0;padding:0}
table{width:100%;border:0}
thead{display:table-header-group}
thead th{position:static;background:none;border-bottom:1.5pt solid #000}
th,td{padding:2pt 4pt}
tr,td,img{break-inside:avoid;page-break-inside:avoid}
tbody tr:nth-child(even){background:none}
td.photo{width:auto}
td.photo img{width:28mm;height:auto}
th button::after{content:none!important}
}
)";

// Sorts the rows by the clicked heading's column; a second click reverses.
// A click anywhere on the heading counts; the button inside it serves the
// keyboard. The headings become buttons only here, so without scripts the
// page is a plain table.
const char* const kScript = R"(
(function(){
var table=document.getElementById("plants");
if(!table||!table.tHead||!table.tBodies.length)return;
var body=table.tBodies[0],heads=table.tHead.rows[0].cells;
var collator=new Intl.Collator(document.documentElement.lang||undefined,{numeric:true,sensitivity:"base"});
var current=-1,ascending=true;
function key(cell){var t=cell.querySelector("time");return t?t.getAttribute("datetime"):cell.textContent;}
function sortBy(col){
ascending=col===current?!ascending:true;current=col;
var rows=Array.prototype.slice.call(body.rows);
rows.sort(function(a,b){var r=collator.compare(key(a.cells[col]),key(b.cells[col]));return ascending?r:-r;});
var all=document.createDocumentFragment();
rows.forEach(function(r){all.appendChild(r);});
body.appendChild(all);
for(var i=0;i<heads.length;i++)heads[i].removeAttribute("aria-sort");
heads[col].setAttribute("aria-sort",ascending?"ascending":"descending");
}
Array.prototype.forEach.call(heads,function(th,i){
if(th.hasAttribute("data-nosort"))return;
var b=document.createElement("button");b.type="button";
while(th.firstChild)b.appendChild(th.firstChild);
th.appendChild(b);
th.addEventListener("click",function(){sortBy(i);});
});
})();
)";

void Append(std::string& out, const wxString& s)
{
    AppendHtmlEscaped(out, s);
}

std::string Num(size_t n)
{
    return std::to_string(n);
}

// The charts of the plants: by genus and by condition always, the others
// when they have something to count.
void AppendCharts(std::string& out, const PianteArrayPtr& plants, const wxDateTime& today)
{
    // Place and status are looked at beforehand, since their charts are left out when no plant has
    // a place or when every plant is still in the collection. The remaining optional charts are
    // judged by their computed table.
    const std::vector<const PiantaRecord*> all = AllPlants(plants);
    bool anyPlace = false, anyStatus = false;
    for (const PiantaRecord* p : all)
        if (const PiantaExtra* e = p->Extra())
        {
            anyPlace = anyPlace || !e->luogo.empty();
            anyStatus = anyStatus || e->stato != StatoPianta::InCollezione;
        }
    for (Statistica which : AllStatistics())
    {
        const bool always = which == Statistica::PerGenere || which == Statistica::PerCondizione;
        if ((which == Statistica::PerLuogo && !anyPlace) ||
            (which == Statistica::PerStato && !anyStatus))
            continue;
        const StatTable table = ComputeStatistic(which, all, today);
        if (!always && !table.HasValues())
            continue;
        out += "<figure>";
        out += ChartSvg(LayoutBarChart(table), false);
        out += "</figure>\n";
    }
}

void AppendCell(std::string& out, const wxString& text)
{
    out += "<td>";
    Append(out, text);
    out += "</td>";
}

// Shown as the list shows it, sorted by the date itself.
void AppendTime(std::string& out, const wxDateTime& date, const wxString& format)
{
    // A date that gives no ISO text leaves no element at all. The sort script reads the datetime
    // attribute, so rows follow the calendar whatever the format on screen; a cell left empty
    // sorts by its empty text, before the dates when ascending.
    std::string iso;
    AppendIsoDate(date, iso);
    if (iso.empty())
        return;
    out += "<time datetime=\"" + iso + "\">";
    Append(out, date.Format(format, wxDateTime::Local));
    out += "</time>";
}

void AppendDateCell(std::string& out, const wxDateTime& date, const wxString& format)
{
    out += "<td class=\"date\">";
    AppendTime(out, date, format);
    out += "</td>";
}

// A null text gives an empty string. The callers that want the number of an unknown value instead
// test for null themselves.
wxString Translated(const char* text)
{
    return text ? wxGetTranslation(wxString::FromUTF8(text)) : wxString();
}

// The recorded data beyond the code; the defaults of a new plant count as
// nothing recorded.
bool HasDetails(const PiantaExtra& e)
{
    // The code is not asked about, as it has a column of its own. A price counts as soon as it is
    // recorded, even a price of 0. A field added to AppendDetails belongs here too, or a plant
    // that has nothing else recorded would show an empty cell.
    return !e.luogo.empty() || e.stato != StatoPianta::InCollezione || e.dataStato.IsValid() ||
           e.quantita != 1 || e.prezzoCentesimi || e.propagazione != Propagazione::Sconosciuta ||
           e.sesso != Sesso::Nessuno || !e.seedParent.IsEmpty() || !e.pollenParent.IsEmpty() ||
           !e.diario.empty();
}

// Both parts are escaped, so a value that needs an element inside it, such as the date of the
// status, cannot go through here.
void AppendTerm(std::string& out, const wxString& term, const wxString& value)
{
    out += "<dt>";
    Append(out, term);
    out += "</dt><dd>";
    Append(out, value);
    out += "</dd>";
}

// A parent of the catalogue by its name (its genus and species if it has no
// name); one no longer in the catalogue says so.
wxString ParentText(const Genitore& parent, const std::map<PlantId, const PiantaRecord*>& byId)
{
    // An id of 0 means that the parent is not a plant of the catalogue but a text typed for it.
    if (parent.plant == 0)
        return parent.text;
    const auto found = byId.find(parent.plant);
    if (found == byId.end())
        return _U8("(pianta non più nel catalogo)");
    const PiantaRecord& p = *found->second;
    if (!p.Nome().empty())
        return p.Nome();
    // Trimmed at both ends, so a missing genus or species leaves no stray space.
    return wxString(p.Genere() + " " + p.Specie()).Trim().Trim(false);
}

void AppendDetails(std::string& out, const PiantaExtra& e,
                   const std::map<PlantId, const PiantaRecord*>& byId, const wxString& dateFormat)
{
    out += "<dl class=\"extra\">";
    if (!e.luogo.empty())
        AppendTerm(out, _("Luogo"), e.luogo);
    // A plant still in the collection shows its status only when that status has a date.
    if (e.stato != StatoPianta::InCollezione || e.dataStato.IsValid())
    {
        const char* name = StatoText(e.stato);
        out += "<dt>";
        Append(out, _("Stato"));
        out += "</dt><dd>";
        // A value without a name is shown as its number rather than dropped, and the same goes for
        // propagation, sex and the type of a diary event.
        Append(out, name ? Translated(name) : wxString::Format("%d", static_cast<int>(e.stato)));
        if (e.dataStato.IsValid())
        {
            out += ' ';
            AppendTime(out, e.dataStato, dateFormat);
        }
        out += "</dd>";
    }
    // One plant is the default and is not worth a line; 0 is shown.
    if (e.quantita != 1)
        AppendTerm(out, _U8("Quantità"), wxString::Format("%d", static_cast<int>(e.quantita)));
    if (e.prezzoCentesimi)
        AppendTerm(out, _("Prezzo"), LocalePrice(*e.prezzoCentesimi));
    if (e.propagazione != Propagazione::Sconosciuta)
    {
        const char* name = PropagazioneText(e.propagazione);
        AppendTerm(out, _("Propagazione"),
                   name ? Translated(name)
                        : wxString::Format("%d", static_cast<int>(e.propagazione)));
    }
    if (e.sesso != Sesso::Nessuno)
    {
        const char* name = SessoText(e.sesso);
        AppendTerm(out, _("Sesso"),
                   name ? Translated(name) : wxString::Format("%d", static_cast<int>(e.sesso)));
    }
    if (!e.seedParent.IsEmpty())
        AppendTerm(out, _("Genitore da seme"), ParentText(e.seedParent, byId));
    if (!e.pollenParent.IsEmpty())
        AppendTerm(out, _("Genitore da polline"), ParentText(e.pollenParent, byId));
    out += "</dl>";
    // The diary is a list of its own after the terms, and a plant without events gets no empty
    // list.
    if (e.diario.empty())
        return;
    out += "<ol class=\"diary\" aria-label=\"";
    Append(out, _("Diario"));
    out += "\">";
    for (const EventoDiario* ev : DiaryNewestFirst(e.diario))
    {
        out += "<li>";
        AppendTime(out, ev->date, dateFormat);
        out += "<span class=\"type\">";
        const char* type = TipoEventoText(ev->type);
        Append(out, type ? Translated(type) : wxString::Format("%d", static_cast<int>(ev->type)));
        out += "</span>";
        if (!ev->note.empty())
        {
            out += ": ";
            Append(out, ev->note);
        }
        out += "</li>";
    }
    out += "</ol>";
}

} // namespace

wxString LocalePrice(int64_t cents)
{
    // The sign is taken off first and put back at the end, because dividing would lose it for
    // small amounts: -5 cents has 0 whole units, yet must read as minus 0.05. Negating as unsigned
    // also holds for the lowest int64_t, which has no positive counterpart.
    const bool negative = cents < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    wxString text = wxNumberFormatter::ToString(static_cast<wxLongLong_t>(magnitude / 100),
                                                wxNumberFormatter::Style_WithThousandsSep);
    // Two digits always, so 1205 cents ends in 05 and not in 5.
    text << wxNumberFormatter::GetDecimalSeparator()
         << wxString::Format("%02d", static_cast<int>(magnitude % 100));
    return negative ? "-" + text : text;
}

// The result points into diary, which must outlive it and must not grow or shrink meanwhile.
std::vector<const EventoDiario*> DiaryNewestFirst(const std::vector<EventoDiario>& diary)
{
    std::vector<const EventoDiario*> sorted;
    for (const EventoDiario& e : diary)
        sorted.push_back(&e);
    // Undated events last; equal dates keep the order they were written in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EventoDiario* a, const EventoDiario* b) {
                         // Validity is settled before the dates are compared. Two undated events
                         // compare as equal, which the sort needs for a consistent order.
                         if (!a->date.IsValid() || !b->date.IsValid())
                             return a->date.IsValid() && !b->date.IsValid();
                         // The time of day is left out, so two events of the same day count as
                         // equal.
                         return a->date.GetDateOnly() > b->date.GetDateOnly();
                     });
    return sorted;
}

// Both kinds of quote are escaped, so the result fits inside an attribute as well as between tags.
// It works on the UTF-8 bytes, and those of a character beyond ASCII are all 0x80 or more, so they
// pass through unchanged. The text ends at its first null character.
void AppendHtmlEscaped(std::string& out, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    for (const char* p = utf8.data(); *p; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                // Other control characters are not allowed in a page.
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += "\xEF\xBF\xBD";
                else
                    out += static_cast<char>(c);
        }
    }
}

void AppendBase64(std::string& out, const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Read as unsigned: a byte of 0x80 or more taken as a negative char would spoil the bits of
    // its neighbours when they are joined.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // Each group of three bytes, whole or not, becomes four digits: 4 bytes need (4 + 2) / 3 * 4 =
    // 8.
    out.reserve(out.size() + (n + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= n; i += 3)
    {
        // Three bytes make 24 bits, cut into four digits of 6 bits. The bytes 77, 97, 110 give 19,
        // 22, 5, 46, which are the digits TWFu.
        const unsigned v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < n)
    {
        // One or two bytes are left. The missing ones count as zero bits, and padding takes the
        // place of digits that would hold nothing: 77 alone gives TQ==, and 77, 97 give TWE=.
        const unsigned v = (b[i] << 16) | (i + 1 < n ? b[i + 1] << 8 : 0);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += i + 1 < n ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

wxString FirstPhotoPath(const PiantaRecord& plant)
{
    // The lowest slot wins when several hold a photo; the result is empty when none does.
    for (int slot = 1; slot <= 3; ++slot)
    {
        const wxString path = SlotPath(plant, slot);
        if (HoldsPhoto(path))
            return path;
    }
    return wxString();
}

std::string BuildReportPage(const ReportPage& page)
{
    // page.plants must point to an array; it is not checked for null.
    const PianteArrayPtr& plants = *page.plants;
    const size_t n = plants.GetCount();
    std::string out;
    // A first guess at the size of the text. Thumbnails are not counted in it, so the string may
    // still grow.
    out.reserve(4096 + n * 600);

    out += "<!DOCTYPE html>\n<html lang=\"";
    // Translators put their own language code here; without a translation it stays "it", like the
    // Italian texts of the source. The sort script also reads it to choose the order of letters.
    Append(out, wxGETTEXT_IN_CONTEXT("language code of the catalogue page", "it"));
    // The policy has to allow inline styles and scripts and data: pictures, as that is how the
    // page carries its own. A file or address added to the page later would be blocked by it.
    out += "\">\n<head>\n<meta charset=\"utf-8\">\n"
           // Nothing may leave the page: no scripts, styles or pictures from
           // outside, whatever a text in it says.
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    Append(out, page.title);
    out += "</title>\n<style>";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<header><h1>";
    Append(out, page.title);
    out += "</h1>\n<p class=\"count\">";
    Append(out, wxString::Format(wxPLURAL("%d pianta", "%d piante", n), static_cast<int>(n)));
    out += "</p></header>\n<section class=\"charts\">\n";
    // The caller may fix the day the statistics are computed for; without a valid one it is the
    // current day.
    AppendCharts(out, plants, page.today.IsValid() ? page.today : wxDateTime::Today());
    out += "</section>\n<table id=\"plants\">\n<thead><tr>";
    // The columns of the recorded data only when some plant has it: a
    // catalogue without any keeps its page as it was.
    bool anyCode = false, anyDetails = false;
    // Filled before the first row is written, since a parent may stand later in the catalogue than
    // its offspring. Plants with id 0 are left out, as 0 in a parent means no plant, and if an id
    // occurs twice the first plant keeps it.
    std::map<PlantId, const PiantaRecord*> byId;
    for (size_t i = 0; i < n; ++i)
        if (const PiantaExtra* e = plants[i]->Extra())
        {
            anyCode = anyCode || !e->codice.empty();
            anyDetails = anyDetails || HasDetails(*e);
            if (e->id != 0)
                byId.emplace(e->id, plants[i]);
        }
    // The order must match the cells written for each row below. The script sorts by the position
    // of the clicked heading, so a row with a cell more or less would be sorted by the wrong
    // column.
    std::vector<wxString> headings = {_("Nome"),        _("Genere"),         _("Specie"),
                                      _("Sottospecie"), _U8("Varietà"),      _("Condizione"),
                                      _("Data acquisto"), _("Ultimo aggiornamento")};
    // Second place, right after the name, as in the rows.
    if (anyCode)
        headings.insert(headings.begin() + 1, _("Codice"));
    for (const wxString& h : headings)
    {
        out += "<th scope=\"col\">";
        Append(out, h);
        out += "</th>";
    }
    if (anyDetails)
    {
        // data-nosort keeps the script from making a button of this heading; the photo column has
        // it too.
        out += "<th scope=\"col\" data-nosort>";
        Append(out, _("Dettagli"));
        out += "</th>";
    }
    out += "<th scope=\"col\" data-nosort>";
    Append(out, _("Foto"));
    out += "</th></tr></thead>\n<tbody>\n";
    const wxString dateFormat = ScreenDateFormat();
    for (size_t i = 0; i < n; ++i)
    {
        const PiantaRecord& p = *plants[i];
        const PiantaExtra* extra = p.Extra();
        out += "<tr>";
        AppendCell(out, p.Nome());
        // A plant without a code still gets its cell, so the columns after it stay in line.
        if (anyCode)
            AppendCell(out, extra ? extra->codice.Text() : wxString());
        AppendCell(out, p.Genere());
        AppendCell(out, p.Specie());
        AppendCell(out, p.Sottospecie());
        AppendCell(out, p.Varieta());
        AppendCell(out, p.Condizione());
        AppendDateCell(out, p.DataAcq(), dateFormat);
        AppendDateCell(out, p.DataAgg(), dateFormat);
        if (anyDetails)
        {
            // The cell is written even when the plant has nothing recorded, for the same reason.
            out += "<td class=\"extra\">";
            if (extra && HasDetails(*extra))
                AppendDetails(out, *extra, byId, dateFormat);
            out += "</td>";
        }
        out += "<td class=\"photo\">";
        // Thumbnails are matched to plants by index. The list may be shorter than the catalogue,
        // and an entry without JPEG bytes stands for no picture; both leave the cell empty.
        if (i < page.thumbnails.size() && !page.thumbnails[i].jpeg.empty())
        {
            const Thumbnail& t = page.thumbnails[i];
            out += "<img width=\"" + Num(t.width) + "\" height=\"" + Num(t.height) + "\" alt=\"";
            Append(out, p.Nome());
            out += "\" src=\"data:image/jpeg;base64,";
            AppendBase64(out, t.jpeg);
            out += "\">";
        }
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n<p class=\"missing\">";
    // The number comes from the caller: nothing here looks for the photos on disk.
    Append(out, wxString::Format(_("Foto mancanti: %d"), static_cast<int>(page.missingPhotos)));
    out += "</p>\n<script>";
    // The script looks for the table as soon as it runs, so it has to come after it in the page.
    out += kScript;
    out += "</script>\n</body>\n</html>\n";
    return out;
}
