/*
 * Lets the user choose a label sheet, the lines printed on each label, the plants, the copies and
 * the first free place, and draws the resulting first sheet beside the choices. Changes in these
 * controls go through OnChange to UpdatePreview, which gathers them with GetOptions and hands the
 * panel either a laid-out sheet or the reason there is none. OnOk runs the same GetOptions, so the
 * dialog accepts just what the preview could lay out. Three pairings hold by position: the tick
 * list with LineChoices(), the radio box with m_choices, and the custom fields with kCustomNames.
 */
#include "LabelsDlg.h"

#include "labelfonts.h"
#include "translate.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>

// The first sheet, scaled to the panel: the grid's places and the first
// labels' lines, from the same layout the PDF is written from.
class LabelPreview : public wxPanel
{
public:
    explicit LabelPreview(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        // wxAutoBufferedPaintDC requires this style; it also stops the system erasing the
        // background before each paint, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        // As wide as a sheet the height of the choices beside it.
        SetMinSize(FromDIP(wxSize(360, 297)));
        Bind(wxEVT_PAINT, &LabelPreview::OnPaint, this);
#if defined(__WXMSW__) && wxUSE_PRIVATE_FONTS
        // The labels' font lies beside the program, unknown to Windows: the
        // preview draws in it as the PDF does.
        static const bool added =
            LabelFont().Embedded() && wxFont::AddPrivateFont(LabelFont().Path());
        wxUnusedVar(added);
#endif
    }
    void ShowSheet(LabelSheetPreview sheet)
    {
        m_sheet = std::move(sheet);
        // An empty m_problem is what marks a sheet as shown, so the two setters each reset what
        // the other one set.
        m_problem.clear();
        wxPanel::Refresh();
    }
    // An empty sheet that says why nothing can be printed.
    void ShowProblem(const wxString& why)
    {
        m_sheet = LabelSheetPreview();
        m_problem = why;
        wxPanel::Refresh();
    }
    const wxString& Problem() const { return m_problem; }

private:
    void OnPaint(wxPaintEvent&)
    {
        // Everything is drawn from m_sheet and m_problem alone, so a repaint or a resize needs no
        // new layout.
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(GetParent()->GetBackgroundColour());
        dc.Clear();
        const wxSize room = GetClientSize();
        // The smaller of the two ratios keeps the sheet's proportions and fits it whole; the 4
        // pixels leave 2 free on each side.
        const double scale = std::min((room.x - 4) / kSheetWidthMm, (room.y - 4) / kSheetHeightMm);
        // Millimetres on the sheet to pixels in the panel, rounded to the nearest and moved by the
        // 2-pixel border: at 1.5 pixels per mm, 10 mm gives 15 + 2 = 17. The result is a position,
        // so a length must have the border taken off, as the rectangle of the sheet does below.
        const auto px = [scale](double mm) { return static_cast<int>(mm * scale + 0.5) + 2; };
        dc.SetPen(*wxGREY_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 2, px(kSheetWidthMm) - 2, px(kSheetHeightMm) - 2);
        dc.SetPen(wxPen(wxColour(190, 190, 190)));
        // Width and height are differences of converted edges, not converted lengths, so labels
        // that touch on paper touch here too. At scale 1.3 a label from 10.3 to 20.6 mm runs from
        // pixel 15 to 29, 14 wide; its length converted alone would give 13 and leave a gap.
        for (const LabelRect& r : m_sheet.places)
            dc.DrawRectangle(px(r.x), px(r.y), px(r.x + r.width) - px(r.x), px(r.y + r.height) - px(r.y));
        dc.SetTextForeground(*wxBLACK);
        for (const PlacedLabel& label : m_sheet.labels)
            for (const LabelLine& line : label.lines)
                for (const LabelRun& run : line.runs)
                {
                    // Points to mm to pixels; at least a pixel tall.
                    const int height = std::max(1, static_cast<int>(line.size * 25.4 / 72 * scale));
                    // A size in pixels rather than points keeps the text in proportion to the
                    // scaled sheet whatever the screen's resolution; width 0 lets the font choose
                    // its own.
                    wxFontInfo info(wxSize(0, height));
                    info.Family(wxFONTFAMILY_SWISS).Italic(run.italic);
                    if (LabelFont().Embedded())
                        info.FaceName("DejaVu Sans");
                    dc.SetFont(wxFont(info));
                    // DrawText wants the top of the text while the layout gives the baseline. A
                    // fifth of the character height is taken to lie below the baseline: with a
                    // height of 10 the text starts 8 pixels above it.
                    dc.DrawText(run.Printed(), px(run.x), px(line.baseline) - dc.GetCharHeight() + dc.GetCharHeight() / 5);
                }
        if (!m_problem.empty())
        {
            dc.SetFont(GetFont());
            const int margin = FromDIP(12);
            // The message is drawn over the blank sheet, in the dialog's own font and centred both
            // ways, so it has to be wrapped to the sheet's width and measured first.
            const wxString text = Wrapped(dc, m_problem, px(kSheetWidthMm) - 2 * margin);
            const wxSize size = dc.GetMultiLineTextExtent(text);
            dc.DrawLabel(text, wxRect(margin, (px(kSheetHeightMm) - size.y) / 2,
                                      px(kSheetWidthMm) - 2 * margin, size.y),
                         wxALIGN_CENTER_HORIZONTAL);
        }
    }

    // Lines of whole words no wider than width, where the words allow.
    static wxString Wrapped(wxDC& dc, const wxString& text, int width)
    {
        wxString out, line;
        // The '\0' turns off wxSplit's escape character, so a backslash in the text stays as it
        // is.
        for (const wxString& word : wxSplit(text, ' ', '\0'))
        {
            const wxString longer = line.empty() ? word : line + " " + word;
            // A word that starts a line is taken whatever its width, so one too long overflows
            // rather than leaving an empty line before it. If "aa bb" fits and "aa bb cc" does
            // not, the result is "aa bb", a line break, then "cc".
            if (!line.empty() && dc.GetTextExtent(longer).x > width)
            {
                out << line << "\n";
                line = word;
            }
            else
                line = longer;
        }
        // The last line is still pending when the words run out; an empty text comes back empty.
        return out + line;
    }

    LabelSheetPreview m_sheet;
    wxString m_problem;
};

const std::vector<LabelLineFields>& LabelsDlg::LineChoices()
{
    using F = LabelField;
    // The constructor fills the tick list in this order and GetOptions reads it back by the same
    // index, so a line added here appears in both. It needs a name in LineLabel too, or it gets
    // the one LabelFieldName gives its first field.
    static const std::vector<LabelLineFields> lines = {
        {F::Nome},       {F::Genere, F::Specie}, {F::Sottospecie}, {F::Varieta},
        {F::Dimensioni}, {F::Condizione},        {F::Acquisto},    {F::Rinvaso},
        {F::Provenienza}, {F::Substrato},  {F::Codice},         {F::Luogo},
        {F::Propagazione}, {F::Sesso},     {F::Incrocio},
    };
    return lines;
}

namespace {

wxString LineLabel(const LabelLineFields& line)
{
    using F = LabelField;
    // Tested before the switch, which looks at the first field only and would name this pair after
    // the genus alone.
    if (line == LabelLineFields{F::Genere, F::Specie})
        return _("Genere e specie");
    switch (line.front())
    {
    case F::Nome: return _("Nome");
    case F::Sottospecie: return _("Sottospecie");
    case F::Varieta: return _U8("Varietà");
    case F::Dimensioni: return _("Dimensioni");
    case F::Condizione: return _("Condizione");
    case F::Acquisto: return _("Data di acquisto");
    case F::Rinvaso: return _("Data di rinvaso");
    case F::Provenienza: return _("Provenienza");
    case F::Substrato: return _("Substrato");
    case F::Codice: return _("Codice");
    case F::Luogo: return _("Luogo");
    case F::Propagazione: return _("Propagazione");
    case F::Sesso: return _("Sesso");
    case F::Incrocio: return _("Incrocio");
    default: return LabelFieldName(line.front());
    }
}

// The reasons are written to follow "--sheet: " in the tool; alone in a box
// or the preview they start a sentence.
wxString Sentence(const wxString& reason)
{
    return reason.Left(1).Upper() + reason.Mid(1);
}

// wxTRANSLATE only marks the texts for the translators; the constructor translates them when the
// dialog is built, with the language already chosen. The order is that of the starting values
// there and of the arguments to MakeCustomSheet.
const char* const kCustomNames[8] = {
    wxTRANSLATE("Colonne"),
    wxTRANSLATE("Righe"),
    wxTRANSLATE("Larghezza (mm)"),
    wxTRANSLATE("Altezza (mm)"),
    wxTRANSLATE("Margine in alto (mm)"),
    wxTRANSLATE("Margine a sinistra (mm)"),
    wxTRANSLATE("Spazio tra colonne (mm)"),
    wxTRANSLATE("Spazio tra righe (mm)"),
};

} // namespace

// m_plants is a reference to the caller's array, which must outlive the dialog, while the two
// lists of rows are copied. m_filtered keeps apart what the copy cannot: no filter at all, and a
// filter that shows nothing.
LabelsDlg::LabelsDlg(wxWindow* parent, const PianteArrayPtr& plants,
                     const std::vector<size_t>& selected, const std::vector<size_t>* shown)
    : wxDialog(parent, wxID_ANY, _("Etichette"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_plants(plants), m_selected(selected), m_shown(shown ? *shown : std::vector<size_t>()),
      m_filtered(shown != nullptr)
{
    // Laid out in width rather than height, so that the dialog fits a
    // 1366x768 screen, and 1920x1080 at 150 %.
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);

    left->Add(new wxStaticText(this, wxID_ANY, _("Foglio A4:")), 0, wxBOTTOM, FromDIP(2));
    m_sheet = new wxChoice(this, wxID_ANY);
    for (const LabelSheet& s : LabelSheetPresets())
        m_sheet->Append(wxString::Format(_U8("%d × %d etichette da %s × %s mm"), s.columns, s.rows,
                                         wxString::FromCDouble(s.labelWidth),
                                         wxString::FromCDouble(s.labelHeight)));
    // Added after the presets, so its index equals their number; ChosenSheet, GetOptions and
    // UpdatePreview recognise the custom sheet by that.
    m_sheet->Append(_("Foglio personalizzato"));
    m_sheet->SetSelection(0);
    left->Add(m_sheet, 0, wxEXPAND | wxBOTTOM, FromDIP(6));

    // The custom sheet's eight measures in two columns of pairs.
    auto* custom = new wxFlexGridSizer(4, FromDIP(4), FromDIP(6));
    const LabelSheet& first = LabelSheetPresets().front();
    // The custom fields start from the first preset, so that the user adjusts a real sheet instead
    // of filling in zeros.
    const double values[8] = {double(first.columns), double(first.rows), first.labelWidth,
                              first.labelHeight, first.top, first.left, first.hgap, first.vgap};
    for (int i = 0; i < 8; ++i)
    {
        custom->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(kCustomNames[i])), 0,
                    wxALIGN_CENTER_VERTICAL | (i % 2 ? wxLEFT : 0), FromDIP(8));
        // The first two fields are counts, 0 to 50 in whole steps; the others are millimetres, 0
        // to 297 in steps of 0.1.
        m_custom[i] = new wxSpinCtrlDouble(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                           wxDefaultSize, wxSP_ARROW_KEYS, 0, i < 2 ? 50 : 297,
                                           values[i], i < 2 ? 1 : 0.1);
        m_custom[i]->SetDigits(i < 2 ? 0 : 1);
        // Bound after SetDigits, so that a text event from it cannot reach UpdatePreview, which
        // uses controls not yet created at this point.
        m_custom[i]->Bind(wxEVT_SPINCTRLDOUBLE, &LabelsDlg::OnChange, this);
        m_custom[i]->Bind(wxEVT_TEXT, &LabelsDlg::OnChange, this);
        custom->Add(m_custom[i]);
    }
    left->Add(custom, 0, wxBOTTOM, FromDIP(8));

    // Below: the lines of a label beside which plants and how many.
    auto* below = new wxBoxSizer(wxHORIZONTAL);
    auto* linesColumn = new wxBoxSizer(wxVERTICAL);
    linesColumn->Add(new wxStaticText(this, wxID_ANY, _("Righe di ogni etichetta:")), 0, wxBOTTOM,
                     FromDIP(2));
    m_lines = new wxCheckListBox(this, wxID_ANY);
    const std::vector<LabelLineFields> defaults = DefaultLabelLines();
    for (const LabelLineFields& line : LineChoices())
    {
        const int n = m_lines->Append(LineLabel(line));
        // A line starts ticked if the defaults hold exactly the same fields in the same order.
        m_lines->Check(n, std::find(defaults.begin(), defaults.end(), line) != defaults.end());
    }
    linesColumn->Add(m_lines, 1, wxEXPAND);
    below->Add(linesColumn, 0, wxEXPAND | wxRIGHT, FromDIP(12));

    auto* plantsColumn = new wxBoxSizer(wxVERTICAL);
    wxArrayString which;
    which.Add(wxString::Format(_("Tutte le piante (%zu)"), plants.GetCount()));
    // m_choices grows in step with the radio box's texts, because the middle entry is there only
    // under a filter: All, Selected without one, and All, Shown, Selected with one.
    m_choices.push_back(All);
    if (m_filtered)
    {
        which.Add(wxString::Format(_("Piante mostrate (%zu)"), m_shown.size()));
        m_choices.push_back(Shown);
    }
    which.Add(wxString::Format(_("Le piante selezionate (%zu)"), selected.size()));
    m_choices.push_back(Selected);
    m_which = new wxRadioBox(this, wxID_ANY, _("Piante"), wxDefaultPosition, wxDefaultSize, which, 1);
    // The selected plants are the last entry in both cases, hence size() - 1.
    m_which->Enable(static_cast<unsigned>(m_choices.size() - 1), !selected.empty());
    // Several plants picked, or a filter on: those are the ones meant.
    m_which->SetSelection(selected.size() > 1 ? static_cast<int>(m_choices.size() - 1)
                                              : static_cast<int>(m_filtered));
    plantsColumn->Add(m_which, 0, wxEXPAND | wxBOTTOM, FromDIP(8));

    auto* numbers = new wxFlexGridSizer(2, FromDIP(4), FromDIP(6));
    numbers->Add(new wxStaticText(this, wxID_ANY, _("Copie di ogni etichetta:")), 0,
                 wxALIGN_CENTER_VERTICAL);
    m_copies = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, 1, 100, 1);
    numbers->Add(m_copies);
    numbers->Add(new wxStaticText(this, wxID_ANY, _("Prima etichetta libera:")), 0,
                 wxALIGN_CENTER_VERTICAL);
    m_start = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, 1, first.Capacity(), 1);
    numbers->Add(m_start);
    plantsColumn->Add(numbers);
    below->Add(plantsColumn, 1, wxEXPAND);
    left->Add(below, 1, wxEXPAND);

    columns->Add(left, 0, wxEXPAND | wxALL, FromDIP(8));
    m_preview = new LabelPreview(this);
    columns->Add(m_preview, 1, wxEXPAND | wxALL, FromDIP(8));

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(columns, 1, wxEXPAND);
    all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(all);

    // These are bound once every control exists, since any of them leads to UpdatePreview, which
    // reads them all.
    m_sheet->Bind(wxEVT_CHOICE, &LabelsDlg::OnChange, this);
    m_lines->Bind(wxEVT_CHECKLISTBOX, &LabelsDlg::OnChange, this);
    m_which->Bind(wxEVT_RADIOBOX, &LabelsDlg::OnChange, this);
    m_copies->Bind(wxEVT_SPINCTRL, &LabelsDlg::OnChange, this);
    m_start->Bind(wxEVT_SPINCTRL, &LabelsDlg::OnChange, this);
    // GTK takes a typed number only at Return or an arrow, but OK reads the
    // text: the preview follows the text as it is typed.
    m_copies->Bind(wxEVT_TEXT, &LabelsDlg::OnChange, this);
    m_start->Bind(wxEVT_TEXT, &LabelsDlg::OnChange, this);
    Bind(wxEVT_BUTTON, &LabelsDlg::OnOk, this, wxID_OK);
    // The first drawing, which also greys the custom fields, as a preset is selected at the start.
    UpdatePreview();
}

// The sheet as it stands, for its capacity only: whether the custom measures are acceptable is
// dropped here and reported by GetOptions.
LabelSheet LabelsDlg::ChosenSheet() const
{
    const int n = m_sheet->GetSelection();
    if (n >= 0 && static_cast<size_t>(n) < LabelSheetPresets().size())
        return LabelSheetPresets()[static_cast<size_t>(n)];
    LabelSheet sheet;
    wxString ignored;
    MakeCustomSheet(static_cast<int>(m_custom[0]->GetValue()), static_cast<int>(m_custom[1]->GetValue()),
                    m_custom[2]->GetValue(), m_custom[3]->GetValue(), m_custom[4]->GetValue(),
                    m_custom[5]->GetValue(), m_custom[6]->GetValue(), m_custom[7]->GetValue(), sheet,
                    ignored);
    return sheet;
}

// Works on a local copy, so options is left untouched on failure. The custom measures are checked
// first, as the sheet is needed before the options can be judged as a whole; on success error ends
// up empty.
bool LabelsDlg::GetOptions(LabelOptions& options, wxString& error) const
{
    LabelOptions chosen;
    const int n = m_sheet->GetSelection();
    if (n >= 0 && static_cast<size_t>(n) < LabelSheetPresets().size())
        chosen.sheet = LabelSheetPresets()[static_cast<size_t>(n)];
    else if (!MakeCustomSheet(static_cast<int>(m_custom[0]->GetValue()),
                              static_cast<int>(m_custom[1]->GetValue()), m_custom[2]->GetValue(),
                              m_custom[3]->GetValue(), m_custom[4]->GetValue(),
                              m_custom[5]->GetValue(), m_custom[6]->GetValue(),
                              m_custom[7]->GetValue(), chosen.sheet, error))
        return false;
    chosen.lines.clear();
    for (unsigned i = 0; i < m_lines->GetCount(); ++i)
        if (m_lines->IsChecked(i))
            chosen.lines.push_back(LineChoices()[i]);
    chosen.copies = m_copies->GetValue();
    chosen.start = m_start->GetValue();
    error = LabelOptionsProblem(chosen);
    if (!error.empty())
        return false;
    options = chosen;
    return true;
}

// Positions in m_plants, whichever entry is chosen. The index goes through m_choices because 1
// means Shown under a filter and Selected without one.
std::vector<size_t> LabelsDlg::GetRows() const
{
    switch (m_choices[static_cast<size_t>(m_which->GetSelection())])
    {
    case Shown: return m_shown;
    case Selected: return m_selected;
    case All: break;
    }
    return AllRows(m_plants.GetCount());
}

void LabelsDlg::OnChange(wxCommandEvent& WXUNUSED(event))
{
    UpdatePreview();
}

void LabelsDlg::UpdatePreview()
{
    const bool custom = m_sheet->GetSelection() == static_cast<int>(LabelSheetPresets().size());
    for (wxSpinCtrlDouble* c : m_custom)
        c->Enable(custom);
    const LabelSheet sheet = ChosenSheet();
    // Done before GetOptions reads the first free place, so its limit is that of the sheet now
    // chosen. A capacity of 0 would make the range run from 1 to 0, so the old one is kept; an
    // unchanged limit is not set again, which also ends any repeat caused by an event from
    // SetRange itself.
    if (sheet.Capacity() > 0 && m_start->GetMax() != sheet.Capacity())
        m_start->SetRange(1, sheet.Capacity());
    LabelOptions options;
    wxString error;
    if (GetOptions(options, error))
        m_preview->ShowSheet(PreviewFirstSheet(m_plants, GetRows(), options));
    else
        m_preview->ShowProblem(Sentence(error));
}

wxString LabelsDlg::PreviewProblem() const
{
    return m_preview->Problem();
}

void LabelsDlg::OnOk(wxCommandEvent& event)
{
    LabelOptions options;
    wxString error;
    if (!GetOptions(options, error))
    {
        // Returning without Skip() keeps the dialog open, with the choices as they were, for the
        // user to correct.
        wxMessageDialog(this, Sentence(error), _("Etichette"), wxOK | wxICON_WARNING).ShowModal();
        return;
    }
    // Passes the click on to wxDialog's own handling of wxID_OK, which closes the dialog.
    event.Skip();
}
