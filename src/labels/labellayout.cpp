/*
 * Turns plants into label text with positions: lengths are in millimetres, type sizes in points.
 * ParseLabelOptions and ParseRowList turn typed text into settings and plant indices, changing the
 * caller's values only when the whole input is sound. LayOutLabel maps a label number to a plant
 * and a place, gathers styled runs through LabelLineRuns, and picks one type size for the label
 * before FitLabelLine shrinks or cuts the lines that are too wide. Measuring goes through the
 * shared face of LabelFont(), so that face must stay the same during a layout. LayOutLabel divides
 * by the copies and the sheet's capacity, so options have to pass LabelOptionsProblem first, as
 * PreviewFirstSheet makes sure.
 */
#include "labellayout.h"
#include "labelfonts.h"
#include "splittext.h"
#include "translate.h"

#include "datetext.h"

#include <wx/translation.h>

#include <algorithm>
#include <cmath>

namespace {

// Multiplies a type size into millimetres: 10 pt is about 3.53 mm.
const double kMmPerPt = 25.4 / 72.0;
// Line pitch in type sizes.
const double kPitch = 1.2;
const char32_t kEllipsis = 0x2026;
// Bounds both the typed number and the check in LabelOptionsProblem, so the two cannot disagree.
const int kMaxCopies = 1000;

struct FieldInfo
{
    LabelField field;
    const char* name;
};
// Read in both directions, name to field and field to name. Its order is that of AllLabelFields
// and of the list in the error for an unknown field. Names must be in lower case, since
// ParseLabelFields lowers the typed name before comparing.
const FieldInfo kFields[] = {
    {LabelField::Nome, "nome"},
    {LabelField::Genere, "genere"},
    {LabelField::Specie, "specie"},
    {LabelField::Sottospecie, "sottospecie"},
    {LabelField::Varieta, "varieta"},
    {LabelField::Dimensioni, "dimensioni"},
    {LabelField::Condizione, "condizione"},
    {LabelField::Acquisto, "acquisto"},
    {LabelField::Rinvaso, "rinvaso"},
    {LabelField::Aggiornamento, "aggiornamento"},
    {LabelField::Provenienza, "provenienza"},
    {LabelField::Substrato, "substrato"},
    {LabelField::Osserv, "osserv"},
    {LabelField::Codice, "codice"},
    {LabelField::Luogo, "luogo"},
    {LabelField::Propagazione, "propagazione"},
    {LabelField::Sesso, "sesso"},
    {LabelField::Incrocio, "incrocio"},
};

// A date the file could not read shows as the file wrote it.
wxString DateText(const wxDateTime& date, const PiantaRecord& plant,
                  PiantaRecord::UnreadDate which)
{
    return date.IsValid() ? ScreenDateText(date) : plant.UnreadDateText(which);
}

// Null or empty text gives an empty name without a lookup, so the field counts as empty and leaves
// no gap in its line.
wxString NameOf(const char* text)
{
    return text && *text ? wxGetTranslation(wxString::FromUTF8(text)) : wxString();
}

// The name of a linked plant is looked up at the time of printing, so a renamed parent prints
// under its present name. The parent's own text serves when there is no link, no catalogue, or no
// plant with that identity. The search is linear, run for each parent printed.
wxString ParentName(const Genitore& parent, const PianteArrayPtr* catalogue)
{
    if (parent.plant == 0 || !catalogue)
        return parent.text;
    for (size_t i = 0; i < catalogue->GetCount(); ++i)
    {
        const PiantaRecord& p = *(*catalogue)[i];
        // A plant with neither name, genus nor species gives a single space here, which CrossText
        // trims away and shows as "?".
        if (p.Identity() == parent.plant)
            return p.Nome().empty() ? p.Genere() + " " + p.Specie() : p.Nome();
    }
    return parent.text;
}

// "seed × pollen"; an unknown side is "?", nothing when both are.
wxString CrossText(const PiantaExtra& e, const PianteArrayPtr* catalogue)
{
    if (e.seedParent.IsEmpty() && e.pollenParent.IsEmpty())
        return wxString();
    wxString seed = wxString(ParentName(e.seedParent, catalogue)).Trim().Trim(false);
    wxString pollen = wxString(ParentName(e.pollenParent, catalogue)).Trim().Trim(false);
    return (seed.empty() ? "?" : seed) + wxString::FromUTF8(" \xC3\x97 ") +
           (pollen.empty() ? "?" : pollen);
}

// An empty result means there is nothing to print: LabelLineRuns then skips the field along with
// its joining space. Fields kept in the extra record are empty for a plant that has none.
wxString FieldText(const PiantaRecord& p, LabelField field, const PianteArrayPtr* catalogue)
{
    const PiantaExtra* e = p.Extra();
    switch (field)
    {
    case LabelField::Nome: return p.Nome();
    case LabelField::Genere: return p.Genere();
    case LabelField::Specie: return p.Specie();
    case LabelField::Sottospecie: return p.Sottospecie();
    case LabelField::Varieta: return p.Varieta();
    case LabelField::Dimensioni: return p.Dimensioni();
    case LabelField::Condizione: return p.Condizione();
    case LabelField::Acquisto: return DateText(p.DataAcq(), p, PiantaRecord::UnreadDate::Acq);
    case LabelField::Rinvaso:
        return DateText(p.DataRinvaso(), p, PiantaRecord::UnreadDate::Rinvaso);
    case LabelField::Aggiornamento:
        return DateText(p.DataAgg(), p, PiantaRecord::UnreadDate::Agg);
    case LabelField::Provenienza: return p.Provenienza();
    case LabelField::Substrato: return p.Substrato();
    case LabelField::Osserv: return p.Osserv();
    case LabelField::Codice: return e ? e->codice.Text() : wxString();
    case LabelField::Luogo: return e ? e->luogo.Text() : wxString();
    case LabelField::Propagazione:
        // An unknown propagation prints nothing rather than a word for "unknown".
        return e && e->propagazione != Propagazione::Sconosciuta
                   ? NameOf(PropagazioneText(e->propagazione))
                   : wxString();
    case LabelField::Sesso: return e ? NameOf(SessoText(e->sesso)) : wxString();
    case LabelField::Incrocio: return e ? CrossText(*e, catalogue) : wxString();
    }
    return wxString();
}

// A character that prints nothing visible: the control characters, and the
// line and paragraph separators.
bool IsBlank(char32_t c)
{
    // The ordinary space counts as blank too, which is how LineText collapses runs of them. The
    // no-break space (0xA0) does not, and stays in the text.
    return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The text as one line: blanks of any kind become single spaces, none at
// either end.
std::u32string LineText(const wxString& text)
{
    std::u32string out;
    for (char32_t c : CodePoints(text))
    {
        // Leading blanks vanish because a space is added only after some text: a tab, "A", two
        // spaces, a line break, "B" and a space come out as "A B".
        if (!IsBlank(c))
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Goes back over several runs when needed: a run left empty is dropped and the one before it
// trimmed, until some text remains or no run is left. LabelLineRuns puts joining spaces at the end
// of a run, so a cut can easily expose one.
void TrimTrailingSpaces(std::vector<LabelRun>& runs)
{
    while (!runs.empty())
    {
        std::u32string& b = runs.back().text;
        while (!b.empty() && b.back() == ' ')
            b.pop_back();
        if (!b.empty())
            return;
        runs.pop_back();
    }
}

// Also sets each run's x and width, with x counted from the start of the line; LayOutLabel later
// shifts x to the label's place. Call it again after any change of text or size, or the stored
// positions are stale.
double RunsWidth(std::vector<LabelRun>& runs, double size)
{
    double x = 0;
    for (LabelRun& r : runs)
    {
        r.x = x;
        r.width = LabelTextWidth(r.text, r.italic, size);
        x += r.width;
    }
    return x;
}

// The longest start of runs that fits room at size with "…" after it.
void CutWithEllipsis(std::vector<LabelRun>& runs, double size, double room)
{
    const LabelFontFace& font = LabelFont();
    const double ellipsis = LabelTextWidth(std::u32string(1, kEllipsis), false, size);
    double used = 0;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const std::u32string& t = runs[i].text;
        for (size_t k = 0; k < t.size(); ++k)
        {
            const double w = font.Width(t[k], runs[i].italic) * size / 1000.0 * kMmPerPt;
            // Each character is kept only if the ellipsis still fits after it, so the cut never
            // has to step back to make room.
            if (used + w + ellipsis > room)
            {
                // k may be 0, which leaves this run empty; the trimming then removes it, and with
                // it the spaces at the end of the run before, so "Ficus " becomes "Ficus…".
                runs[i].text.resize(k);
                runs.resize(i + 1);
                TrimTrailingSpaces(runs);
                // Not even one character fitted: a fresh upright run carries the ellipsis alone.
                if (runs.empty())
                    runs.push_back(LabelRun());
                runs.back().text += kEllipsis;
                // The ellipsis in another style may be a hair wider.
                while (RunsWidth(runs, size) > room && runs.back().text.size() > 1)
                    runs.back().text.erase(runs.back().text.size() - 2, 1);
                return;
            }
            used += w;
        }
    }
}

// Takes plain digits only, so "+5", "-1" and "1 2" are refused, and a number too large for long
// fails in ToLong. value may be written even when the result is false, so use it only after true.
bool ParseCount(const wxString& text, long low, long high, long& value)
{
    const wxString t = wxString(text).Trim().Trim(false);
    return !t.empty() && t.find_first_not_of("0123456789") == wxString::npos && t.ToLong(&value) &&
           value >= low && value <= high;
}

// From the top of a line's pitch to its baseline: the font's ascender-to-
// descender box centred in the pitch, a shrunk line's too, so the block of
// text looks centred. Accents on capitals rise a little into the padding,
// which is there for that.
double BaselineDrop(double pitch, double size)
{
    // The ascent is added to half the space left over. With a 10 pt line in a pitch of 4.23 mm, an
    // ascent of 900 and a descent of 200, the box is 3.88 mm high, the space above it 0.18 mm, and
    // the baseline lies 3.35 mm down.
    const LabelFontExtent extent = LabelFont().Extent();
    const double em = size * kMmPerPt / 1000.0;
    return (pitch - (extent.ascent + extent.descent) * em) / 2 + extent.ascent * em;
}

} // namespace

wxString LabelRun::Text() const
{
    return wxString::FromUTF8(CodePointsUtf8(text));
}

// Differs from Text() where the face draws a substitute for a character.
wxString LabelRun::Printed() const
{
    return wxString::FromUTF8(CodePointsUtf8(LabelFont().Printed(text)));
}

wxString LabelLine::Text() const
{
    wxString text;
    for (const LabelRun& r : runs)
        text += r.Text();
    return text;
}

// Built once, on the first call, so the reference stays good for the life of the program.
const std::vector<LabelField>& AllLabelFields()
{
    static const std::vector<LabelField> all = [] {
        std::vector<LabelField> v;
        for (const FieldInfo& f : kFields)
            v.push_back(f.field);
        return v;
    }();
    return all;
}

wxString LabelFieldName(LabelField field)
{
    for (const FieldInfo& f : kFields)
        if (f.field == field)
            return f.name;
    return wxString();
}

// LabelLineRuns sets these in italics; the variety stays upright.
bool IsScientificField(LabelField field)
{
    return field == LabelField::Genere || field == LabelField::Specie ||
           field == LabelField::Sottospecie;
}

std::vector<LabelLineFields> DefaultLabelLines()
{
    return {{LabelField::Nome},
            {LabelField::Genere, LabelField::Specie},
            {LabelField::Varieta},
            {LabelField::Acquisto}};
}

// Commas part the lines of the label and "+" the fields on one line: "nome,genere+specie" gives
// {Nome} and {Genere, Specie}. Case and outer spaces do not matter. lines changes only on success.
bool ParseLabelFields(const wxString& text, std::vector<LabelLineFields>& lines, wxString& error)
{
    std::vector<LabelLineFields> parsed;
    for (const wxString& line : SplitAll(text, ','))
    {
        LabelLineFields fields;
        for (const wxString& item : SplitAll(line, '+'))
        {
            const wxString name = wxString(item).Trim().Trim(false).Lower();
            const FieldInfo* found = nullptr;
            for (const FieldInfo& f : kFields)
                if (name == f.name)
                    found = &f;
            if (!found)
            {
                wxString names;
                for (const FieldInfo& f : kFields)
                    names += (names.empty() ? "" : ", ") + wxString(f.name);
                // A blank name, as between two commas, is reported with the whole text, as it has
                // nothing of its own to quote.
                error = name.empty()
                            ? wxString::Format(_("--fields: campo mancante in \"%s\""), text)
                            : wxString::Format(_("--fields: campo sconosciuto \"%s\" (campi: %s)"),
                                               name, names);
                return false;
            }
            fields.push_back(found->field);
        }
        parsed.push_back(fields);
    }
    lines.swap(parsed);
    return true;
}

// Returns an empty string when the options can be used. The sheet is checked first because the
// range of start depends on its capacity.
wxString LabelOptionsProblem(const LabelOptions& o)
{
    const wxString sheet = SheetProblem(o.sheet);
    if (!sheet.empty())
        return sheet;
    if (o.lines.empty())
        return _("nessun campo da stampare");
    if (o.copies < 1 || o.copies > kMaxCopies)
        return wxString::Format(_("le copie vanno da 1 a %d"), kMaxCopies);
    if (o.start < 1 || o.start > o.sheet.Capacity())
        return wxString::Format(_("la prima etichetta va da 1 a %d su questo foglio"),
                                o.sheet.Capacity());
    return wxString();
}

// An empty text keeps the value already in options. The work is done on a copy, so a failure
// leaves options as they were.
bool ParseLabelOptions(const LabelOptionTexts& texts, LabelOptions& options, wxString& error)
{
    LabelOptions o = options;
    wxString why;
    // The sheet must be read before start, whose upper limit is the capacity of the new sheet.
    if (!texts.sheet.empty() && !ParseLabelSheet(texts.sheet, o.sheet, why))
    {
        error = "--sheet: " + why;
        return false;
    }
    if (!texts.fields.empty() && !ParseLabelFields(texts.fields, o.lines, error))
        return false;
    long value = 0;
    if (!texts.copies.empty())
    {
        if (!ParseCount(texts.copies, 1, kMaxCopies, value))
        {
            error = wxString::Format(_("--copies: \"%s\" non va da 1 a %d"), texts.copies,
                                     kMaxCopies);
            return false;
        }
        o.copies = static_cast<int>(value);
    }
    if (!texts.start.empty())
    {
        if (!ParseCount(texts.start, 1, o.sheet.Capacity(), value))
        {
            error = wxString::Format(_("--start: \"%s\" non va da 1 a %d (etichette del foglio %s)"),
                                     texts.start, o.sheet.Capacity(), o.sheet.name);
            return false;
        }
        o.start = static_cast<int>(value);
    }
    // Catches what the single texts cannot show: a start of 30 kept from before is refused here
    // when the new sheet holds only 24.
    why = LabelOptionsProblem(o);
    if (!why.empty())
    {
        error = why;
        return false;
    }
    options = o;
    return true;
}

// Rows are typed from 1 and returned from 0, ascending and each once whatever the order typed:
// "3,1-2,2" gives 0, 1, 2. indices is left alone on failure.
bool ParseRowList(const wxString& text, size_t rowCount, std::vector<size_t>& indices,
                  wxString& error)
{
    std::vector<bool> chosen(rowCount, false);
    const std::vector<wxString> items = SplitAll(text, ',');
    if (wxString(text).Trim().empty())
    {
        error = _("nessuna riga indicata");
        return false;
    }
    for (const wxString& raw : items)
    {
        const wxString item = wxString(raw).Trim().Trim(false);
        wxString first = item, last = item;
        // Splits at the first dash only; "-3" leaves an empty start and "1-2-3" an end of "2-3",
        // and ParseCount refuses both.
        const size_t dash = item.find('-');
        if (dash != wxString::npos)
        {
            first = item.substr(0, dash);
            last = item.substr(dash + 1);
        }
        long from = 0, to = 0;
        // The cap keeps the count within a 32-bit long and within the int of the message. With no
        // rows the limit is 0, so every number fails and the message speaks of the empty
        // catalogue.
        const long count = static_cast<long>(std::min<size_t>(rowCount, 1000000000));
        if (!ParseCount(first, 1, count, from) || !ParseCount(last, 1, count, to))
        {
            error = rowCount == 0
                        ? wxString(_("il catalogo non ha piante"))
                        : wxString::Format(_("\"%s\" non indica righe da 1 a %d"), item,
                                           static_cast<int>(count));
            return false;
        }
        if (to < from)
        {
            error = wxString::Format(_("l'intervallo \"%s\" va all'indietro"), item);
            return false;
        }
        for (long r = from; r <= to; ++r)
            chosen[static_cast<size_t>(r - 1)] = true;
    }
    indices.clear();
    for (size_t i = 0; i < rowCount; ++i)
        if (chosen[i])
            indices.push_back(i);
    return true;
}

std::vector<size_t> AllRows(size_t count)
{
    std::vector<size_t> rows(count);
    for (size_t i = 0; i < count; ++i)
        rows[i] = i;
    return rows;
}

// Width grows in proportion to size, which FitLabelLine relies on to shrink in one step.
// Characters adding up to 5000 units take 50 pt at 10 pt, about 17.6 mm.
double LabelTextWidth(const std::u32string& text, bool italic, double size)
{
    const LabelFontFace& font = LabelFont();
    double units = 0;
    for (char32_t c : text)
        units += font.Width(c, italic);
    return units * size / 1000.0 * kMmPerPt;
}

// Neighbouring fields of one style share a run. "Ficus", "carica" and a variety "Nera" give an
// italic "Ficus carica " and an upright "Nera".
std::vector<LabelRun> LabelLineRuns(const PiantaRecord& plant, const LabelLineFields& fields,
                                    const PianteArrayPtr* catalogue)
{
    std::vector<LabelRun> runs;
    for (LabelField field : fields)
    {
        std::u32string text = LineText(FieldText(plant, field, catalogue));
        if (text.empty())
            continue;
        const bool italic = IsScientificField(field);
        // The joining space goes to the run before, even when the style changes, so each new run
        // starts with its own text.
        if (!runs.empty())
            runs.back().text += ' ';
        if (!runs.empty() && runs.back().italic == italic)
            runs.back().text += text;
        else
        {
            runs.emplace_back();
            runs.back().text.swap(text);
            runs.back().italic = italic;
        }
    }
    return runs;
}

// Shrinks first and cuts only when the smallest type is still too wide. A line of 70 mm at 10 pt
// in a room of 50 mm asks for 7.142… pt and gets 7.14, if kLabelMinPt allows it.
LabelLine FitLabelLine(std::vector<LabelRun> runs, double size, double room)
{
    LabelLine line;
    line.size = size;
    const double natural = RunsWidth(runs, size);
    if (natural > room)
    {
        // Two decimals, as the PDF carries them, rounded down so that it fits.
        const double shrunk = std::floor(size * room / natural * 100.0) / 100.0;
        if (shrunk >= kLabelMinPt)
            line.size = shrunk;
        else
        {
            // The smaller of the two, so that a line already below the minimum is not enlarged.
            line.size = std::min(size, kLabelMinPt);
            CutWithEllipsis(runs, line.size, room);
            line.cut = true;
        }
    }
    // Measured again because the size or the text may have changed; this also sets the final x of
    // the runs.
    line.width = RunsWidth(runs, line.size);
    line.runs.swap(runs);
    return line;
}

// Negative copies count as none, as the cast would otherwise turn them into a huge number.
size_t LabelCount(size_t plants, const LabelOptions& options)
{
    return plants * static_cast<size_t>(std::max(options.copies, 0));
}

int LabelPages(size_t plants, const LabelOptions& options)
{
    const size_t total = LabelCount(plants, options);
    const size_t capacity = static_cast<size_t>(std::max(options.sheet.Capacity(), 1));
    // The last label's slot decides. With 24 places, start 23 and 5 labels, the last slot is 26,
    // so 26 / 24 + 1 = 2 pages. No labels is handled apart, since total - 1 would wrap around.
    return total == 0 ? 0 : static_cast<int>((options.start - 1 + total - 1) / capacity + 1);
}

// n counts labels from 0 and must be below LabelCount for these rows. Copies of a plant follow one
// another: with 24 places, start 5 and 3 copies, n = 22 is plant rows[7] in slot 26, which is page
// 1, place 2, both from 0. A label with nothing to print still comes back with its plant, page and
// rectangle.
PlacedLabel LayOutLabel(const PianteArrayPtr& catalogue, const std::vector<size_t>& rows,
                        const LabelOptions& options, size_t n)
{
    const size_t capacity = static_cast<size_t>(options.sheet.Capacity());
    const size_t slot = static_cast<size_t>(options.start - 1) + n;
    PlacedLabel label;
    label.plant = rows[n / static_cast<size_t>(options.copies)];
    label.page = static_cast<int>(slot / capacity);
    label.place = static_cast<int>(slot % capacity);
    label.rect = LabelRectAt(options.sheet, label.place);

    const PiantaRecord& plant = *catalogue[label.plant];
    std::vector<std::vector<LabelRun>> lines;
    for (const LabelLineFields& fields : options.lines)
    {
        std::vector<LabelRun> runs = LabelLineRuns(plant, fields, &catalogue);
        if (!runs.empty())
            lines.push_back(std::move(runs));
    }
    if (lines.empty())
        return label;

    // One size for every line, as large as the height allows; lines that do
    // not fit even in the smallest type are left off.
    const double roomHeight = label.rect.height - 2 * kLabelPaddingMm;
    const double roomWidth = label.rect.width - 2 * kLabelPaddingMm;
    const double minPitch = kPitch * kLabelMinPt * kMmPerPt;
    // Held at 0 because a label lower than its padding gives a negative number, which has no
    // defined conversion to size_t. Surplus lines are dropped from the end, so the first ones
    // asked for survive.
    const size_t fitting = static_cast<size_t>(std::max(0.0, std::floor(roomHeight / minPitch)));
    if (lines.size() > fitting)
        lines.resize(fitting);
    // Also keeps the division by the number of lines below from meeting zero.
    if (lines.empty())
        return label;
    // Four lines in a height of 30 mm allow 30 / (4 × 1.2 × 0.3528), about 17.7 pt, unless
    // kLabelMaxPt is lower.
    const double size = std::min(kLabelMaxPt, roomHeight / (lines.size() * kPitch * kMmPerPt));

    // Comes from the common size, not from the size a line is shrunk to, so baselines keep to
    // equal steps and a shrunk line sits centred in its step.
    const double pitch = kPitch * size * kMmPerPt;
    const double blockTop = label.rect.y + (label.rect.height - lines.size() * pitch) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        LabelLine line = FitLabelLine(std::move(lines[i]), size, roomWidth);
        line.x = label.rect.x + (label.rect.width - line.width) / 2;
        line.baseline = blockTop + i * pitch + BaselineDrop(pitch, line.size);
        // From here x counts from the same origin as the label's rectangle, no longer from the
        // start of the line.
        for (LabelRun& r : line.runs)
            r.x += line.x;
        label.lines.push_back(std::move(line));
    }
    return label;
}

// Lays out only the labels of the first sheet, while totalLabels and pages count the whole job.
// Options with a problem give an empty preview, which also keeps LayOutLabel from dividing by
// zero.
LabelSheetPreview PreviewFirstSheet(const PianteArrayPtr& catalogue,
                                    const std::vector<size_t>& rows, const LabelOptions& options)
{
    LabelSheetPreview preview;
    if (!LabelOptionsProblem(options).empty())
        return preview;
    // Lists every place of the sheet, including those before start that get no label.
    for (int place = 0; place < options.sheet.Capacity(); ++place)
        preview.places.push_back(LabelRectAt(options.sheet, place));
    preview.totalLabels = LabelCount(rows.size(), options);
    preview.pages = LabelPages(rows.size(), options);
    // Places left from start on: 24 places with start 5 leave 20.
    const size_t onFirst = static_cast<size_t>(options.sheet.Capacity() - (options.start - 1));
    for (size_t n = 0; n < std::min(onFirst, preview.totalLabels); ++n)
        preview.labels.push_back(LayOutLabel(catalogue, rows, options, n));
    return preview;
}
