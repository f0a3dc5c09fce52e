/*
 * Edits a plant filter as a scrolling list of rule rows, with a choice between matching all rules
 * or at least one. Each rule of the starting filter becomes a Row, whose Follow shows the controls
 * that suit the chosen field and condition. Both accepting buttons go through Accept and Gather,
 * which reads the rows back with Row::Rule and replaces m_filter only if all of them pass. Both
 * also close with wxID_OK, so m_save is what tells saving from merely applying.
 */
#include "FiltraDlg.h"

#include "boxes.h"
#include "labelmnemonics.h"
#include "translate.h"
#include "uifont.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// List positions are cast straight to FilterField and back, so the enumerators must run from 0 to
// Count without gaps.
constexpr int kFields = static_cast<int>(FilterField::Count);
constexpr int kEventTypes = static_cast<int>(TipoEvento::Nota) + 1;
// A rule row's controls, at 96 dpi; the value and the code list share a place.
constexpr int kFieldWidth = 180, kEventWidth = 140, kConditionWidth = 150, kValueWidth = 160,
              kUnitWidth = 80;

// A message id of the core's tables, which are UTF-8.
wxString Shown(const char* msgid)
{
    return wxGetTranslation(wxString::FromUTF8(msgid));
}

// The codes a code field takes, by their names.
std::vector<wxString> CodeNames(FilterField field)
{
    std::vector<wxString> names;
    // Codes are tried from 0 until the text function returns null, so a name's position in the
    // list is its code. Rule and AddRow both depend on that.
    for (uint8_t c = 0;; ++c)
    {
        const char* text = field == FilterField::Stato ? StatoText(StatoPianta(c))
                           : field == FilterField::Propagazione ? PropagazioneText(Propagazione(c))
                                                                 : SessoText(Sesso(c));
        if (!text)
            break;
        // An empty text is still a valid code and gets an entry; skipping it would shift the codes
        // after it.
        names.push_back(*text ? Shown(text) : _("Nessuno"));
    }
    return names;
}

// True for the conditions that take a number and a time unit, even on a date field, where the
// others take a date.
bool IsSpan(FilterCondition c)
{
    return c == FilterCondition::InLast || c == FilterCondition::NotInLast;
}

} // namespace

FilterField FiltraDlg::Row::Field() const
{
    // With nothing selected GetSelection gives -1, which is read as the first field.
    return static_cast<FilterField>(std::max(0, field->GetSelection()));
}

FilterCondition FiltraDlg::Row::Condition() const
{
    // The list was filled by Follow from this same table in the same order, so the position
    // indexes it directly. A missing or out-of-range selection falls back to the first condition.
    const auto& conditions = ConditionsFor(KindOf(Field()));
    const int c = condition->GetSelection();
    return c >= 0 && c < static_cast<int>(conditions.size()) ? conditions[static_cast<size_t>(c)]
                                                             : conditions.front();
}

// Brings the row in line with its field and condition. Pass false after the field changes: the
// condition and code lists are refilled and go back to their first entries. Pass true when just
// the condition changed, so that the selections survive and only visibility and the hint are
// updated.
void FiltraDlg::Row::Follow(bool keepCondition)
{
    const FilterField f = Field();
    const FieldKind kind = KindOf(f);
    if (!keepCondition)
    {
        condition->Clear();
        for (FilterCondition c : ConditionsFor(kind))
            condition->Append(Shown(FilterConditionLabel(c)));
        condition->SetSelection(0);
        if (kind == FieldKind::Code)
        {
            code->Clear();
            for (const wxString& n : CodeNames(f))
                code->Append(n);
            code->SetSelection(0);
        }
    }
    // Read after the refill above, since visibility depends on the condition now selected. For a
    // date field with InLast, the value box shows without the date hint and the unit list appears;
    // with an ordinary date condition the hint returns and the unit list goes.
    const FilterCondition c = Condition();
    const bool empty = c == FilterCondition::IsEmpty;
    value->Show(kind != FieldKind::Code && !empty);
    value->SetHint(kind == FieldKind::Date && !IsSpan(c) ? _("gg/mm/aa") : wxString());
    code->Show(kind == FieldKind::Code);
    unit->Show(IsSpan(c));
    event->Show(f == FilterField::Evento);
}

// Reads the row into rule. On failure it returns false with a message for the user in why, and
// rule may be partly filled, so callers must not use it then.
bool FiltraDlg::Row::Rule(FilterRule& rule, wxString& why) const
{
    // A rule that could not be read has no controls to query; it is handed back exactly as it
    // came, so that editing the rest of the filter does not alter it.
    if (later)
    {
        rule = kept;
        return true;
    }
    rule = FilterRule();
    rule.field = Field();
    rule.condition = Condition();
    const FieldKind kind = KindOf(rule.field);
    if (rule.condition != FilterCondition::IsEmpty)
    {
        // A code is stored as its list position in decimal: the third entry gives "2".
        if (kind == FieldKind::Code)
            rule.value = wxString::Format("%d", std::max(0, code->GetSelection()));
        else if (kind == FieldKind::Date && !IsSpan(rule.condition))
        {
            // The typed date is converted to the form rules store; AddRow turns it back with
            // RuleDateText.
            if (!RuleDateFromText(value->GetValue(), rule.value))
            {
                why = wxString::Format(_("\"%s\" non è una data: scrivi giorno, mese e anno, come 15/03/24."),
                                       value->GetValue());
                return false;
            }
        }
        else
            rule.value = value->GetValue().Strip(wxString::both);
    }
    if (IsSpan(rule.condition))
        rule.unit = static_cast<TimeUnit>(std::max(0, unit->GetSelection()));
    // Position 0 means any type, so the types sit one place further on: position 3 gives type 2.
    if (rule.field == FilterField::Evento)
        rule.eventType = event->GetSelection() <= 0 ? kAnyEvent
                                                    : static_cast<uint8_t>(event->GetSelection() - 1);
    // Runs last because the check needs the field, condition, value and unit together.
    if (!RuleValueValid(rule))
    {
        why = kind == FieldKind::Number || IsSpan(rule.condition)
                  ? wxString::Format(_("\"%s\" non è un numero."), rule.value)
                  : _("La regola non è completa.");
        return false;
    }
    return true;
}

FiltraDlg::FiltraDlg(wxWindow* parent, const PlantFilter& start)
    : wxDialog(parent, wxID_ANY, _("Filtra"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_filter(start)
{
    SetFont(StandardFont());
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* matchRow = new wxBoxSizer(wxHORIZONTAL);
    matchRow->Add(new wxStaticText(this, wxID_ANY, _("Mostra le piante che soddisfano")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    matchAny = new wxChoice(this, wxID_ANY);
    matchAny->Append(_("tutte le regole"));
    matchAny->Append(_("almeno una regola"));
    // Position 1 is "at least one rule"; Gather compares against the same position.
    matchAny->SetSelection(start.matchAny ? 1 : 0);
    matchRow->Add(matchAny, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(matchRow, 0, wxALL, FromDIP(12));

    m_panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(760, 240)),
                                   wxVSCROLL | wxBORDER_THEME);
    m_panel->SetScrollRate(0, FromDIP(10));
    m_rowsSizer = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(m_rowsSizer);
    top->Add(m_panel, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));

    auto* add = new wxButton(this, ID_AGGIUNGI, _("&Aggiungi regola"));
    top->Add(add, 0, wxALL, FromDIP(12));

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    auto* nameLabel = new wxStaticText(this, wxID_ANY, _("&Nome del filtro:"));
    nameRow->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    name = new wxTextCtrl(this, wxID_ANY, start.name, wxDefaultPosition, FromDIP(wxSize(300, -1)));
    nameRow->Add(name, 1, wxALIGN_CENTER_VERTICAL);
    FollowLabelMnemonics(this, {{nameLabel, name}});
    top->Add(nameRow, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_SALVA, _("&Salva e applica")), 0, wxRIGHT, FromDIP(6));
    auto* ok = new wxButton(this, wxID_OK, _("A&pplica"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Annulla")));
    top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(12));

    // An empty filter still gets one blank row, so the m_rows.front() calls below have a row to
    // work on.
    for (const FilterRule& r : start.rules)
        AddRow(r);
    if (start.rules.empty())
        AddRow(FilterRule());

    // The rows scroll up and down only: the panel is as wide as the widest
    // row (a diary event's type and "in the last N"), whatever rows it starts with.
    const int gap = FromDIP(4);
    // At 96 dpi the five widths add up to 710 and the borders on both sides of six controls to 48,
    // making 758 before the button, the scroll bar and the spare 24. Code is the sixth control but
    // adds no width of its own, as it shares the place of the value.
    const int widest =
        FromDIP(kFieldWidth + kEventWidth + kConditionWidth + kValueWidth + kUnitWidth) +
        6 * 2 * gap + m_rows.front()->remove->GetBestSize().x +
        wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_panel) + FromDIP(24);
    m_panel->SetMinSize(wxSize(std::max(FromDIP(760), widest), FromDIP(240)));

    // These handlers run before the dialog's own and do not skip the event, so the dialog stays
    // open unless Accept succeeds.
    Bind(wxEVT_BUTTON, &FiltraDlg::OnAdd, this, ID_AGGIUNGI);
    Bind(wxEVT_BUTTON, &FiltraDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &FiltraDlg::OnSave, this, ID_SALVA);
    SetSizerAndFit(top);
    CentreOnParent();
    // The first row may hold a kept rule, which has no field list to focus.
    if (m_rows.front()->field)
        m_rows.front()->field->SetFocus();
}

FiltraDlg::~FiltraDlg()
{
    // Row is a plain struct outside the window tree, so it is deleted here; its controls are
    // children of m_panel and wx destroys them.
    for (Row* r : m_rows)
        delete r;
}

void FiltraDlg::AddRow(const FilterRule& rule)
{
    auto* row = new Row;
    row->sizer = new wxBoxSizer(wxHORIZONTAL);
    const int gap = FromDIP(4);
    // An unreadable rule gets a line of text and the remove button but no editing controls, so
    // code that uses row->field has to test it first.
    if (!rule.Readable())
    {
        row->kept = rule;
        row->later = new wxStaticText(m_panel, wxID_ANY,
                                      _("Una regola di una versione più recente: resta com'è e il "
                                        "filtro non mostra piante."));
        row->sizer->Add(row->later, 1, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    }
    else
    {
        row->field = new wxChoice(m_panel, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(kFieldWidth, -1)));
        for (int f = 0; f < kFields; ++f)
            row->field->Append(Shown(FilterFieldLabel(static_cast<FilterField>(f))));
        row->field->SetSelection(static_cast<int>(rule.field));
        row->condition = new wxChoice(m_panel, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(kConditionWidth, -1)));
        row->event = new wxChoice(m_panel, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(kEventWidth, -1)));
        row->event->Append(_("di ogni tipo"));
        for (int t = 0; t < kEventTypes; ++t)
            row->event->Append(Shown(TipoEventoText(static_cast<TipoEvento>(t))));
        // The reverse of the shift in Rule: type 2 is selected at position 3, and kAnyEvent at 0.
        row->event->SetSelection(rule.eventType == kAnyEvent || rule.eventType >= kEventTypes
                                     ? 0
                                     : rule.eventType + 1);
        row->value = new wxTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    FromDIP(wxSize(kValueWidth, -1)));
        row->code = new wxChoice(m_panel, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(kValueWidth, -1)));
        row->unit = new wxChoice(m_panel, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(kUnitWidth, -1)));
        row->unit->Append(_("giorni"));
        row->unit->Append(_("mesi"));
        row->unit->Append(_("anni"));
        row->unit->SetSelection(static_cast<int>(rule.unit));
        // The order matters here: Follow(false) fills the lists for the field and resets them,
        // then the rule's own condition and value are put in, and Follow(true) finally shows what
        // that condition needs. Selecting before the lists are filled would have no entry to land
        // on.
        row->Follow(false);
        const auto& conditions = ConditionsFor(KindOf(rule.field));
        const auto at = std::find(conditions.begin(), conditions.end(), rule.condition);
        row->condition->SetSelection(at == conditions.end() ? 0 : int(at - conditions.begin()));
        const FieldKind kind = KindOf(rule.field);
        if (kind == FieldKind::Code)
        {
            long code = 0;
            // A value that is not a number, or is beyond the list, leaves the first code that
            // Follow selected.
            if (rule.value.ToLong(&code) && code >= 0 && code < int(row->code->GetCount()))
                row->code->SetSelection(static_cast<int>(code));
        }
        else if (kind == FieldKind::Date && !IsSpan(rule.condition))
            row->value->SetValue(rule.value.empty() ? wxString() : RuleDateText(rule.value));
        else
            row->value->SetValue(rule.value);
        row->Follow(true);
        // This is the order from left to right. The sizer gives hidden controls no room, which is
        // how value and code can share a place.
        for (wxWindow* w : std::initializer_list<wxWindow*>{row->field, row->event, row->condition,
                                                            row->value, row->code, row->unit})
            row->sizer->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        // The handlers keep the bare row pointer, so a row must outlive its controls; RemoveRow
        // deletes it last.
        row->field->Bind(wxEVT_CHOICE, [this, row](wxCommandEvent&) {
            row->Follow(false);
            Relayout();
        });
        row->condition->Bind(wxEVT_CHOICE, [this, row](wxCommandEvent&) {
            row->Follow(true);
            Relayout();
        });
    }
    // A button of the usual size: GTK draws an exact fit wider than wx
    // measures it, and clips the text.
    row->remove = new wxButton(m_panel, wxID_ANY, _("Togli"));
    row->remove->Bind(wxEVT_BUTTON, [this, row](wxCommandEvent&) { RemoveRow(row); });
    row->sizer->AddStretchSpacer();
    row->sizer->Add(row->remove, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    m_rowsSizer->Add(row->sizer, 0, wxEXPAND);
    m_rows.push_back(row);
    Relayout();
    // Rows made by the constructor are added before the dialog is shown and leave the focus alone;
    // a row added by the user takes it.
    if (row->field && IsShown())
        row->field->SetFocus();
}

void FiltraDlg::RemoveRow(Row* row)
{
    // The row leaves the list at once, so neither Gather nor the destructor sees it while its
    // controls wait to be destroyed.
    m_rows.erase(std::find(m_rows.begin(), m_rows.end(), row));
    // The button being clicked goes once its event is over.
    CallAfter([this, row] {
        // Detach takes the sizer out without deleting it, and Clear(true) destroys the controls it
        // holds. The sizer and the row can then be deleted by hand.
        m_rowsSizer->Detach(row->sizer);
        row->sizer->Clear(true);
        delete row->sizer;
        delete row;
        Relayout();
    });
}

void FiltraDlg::Relayout()
{
    // FitInside recomputes the scrollable height from the rows without resizing the panel itself;
    // Layout then places them.
    m_panel->FitInside();
    m_panel->Layout();
}

// Collects the controls into a new filter and stores it in m_filter only at the end, so a refused
// attempt leaves the earlier filter whole. It stops at the first rule that fails. If all rows were
// removed, the result is a filter without rules.
bool FiltraDlg::Gather(bool needName)
{
    PlantFilter f;
    f.name = name->GetValue().Strip(wxString::both);
    f.matchAny = matchAny->GetSelection() == 1;
    // Carried over from the filter being edited, as no control shows them and they would otherwise
    // be lost.
    f.unknownFields = m_filter.unknownFields;
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        FilterRule rule;
        wxString why;
        if (!m_rows[i]->Rule(rule, why))
        {
            // Rows are numbered from 1 for the user, so index 1 is reported as "Regola 2".
            ShowBox(wxString::Format(_("Regola %zu: %s"), i + 1, why), _("Filtra"),
                    wxOK | wxICON_WARNING, wxString(), this);
            return false;
        }
        f.rules.push_back(rule);
    }
    // A name is required just for saving. It was stripped above, so one made of spaces counts as
    // empty.
    if (needName && f.name.empty())
    {
        ShowBox(_("Scrivi un nome per il filtro da salvare."), _("Filtra"), wxOK | wxICON_WARNING,
                wxString(), this);
        name->SetFocus();
        return false;
    }
    m_filter = f;
    return true;
}

void FiltraDlg::OnAdd(wxCommandEvent& WXUNUSED(event))
{
    AddRow(FilterRule());
}

bool FiltraDlg::Accept(bool save)
{
    if (!Gather(save))
        return false;
    // Set only once Gather has succeeded, so a refused save leaves the flag as it was.
    m_save = save;
    return true;
}

void FiltraDlg::OnOk(wxCommandEvent& WXUNUSED(event))
{
    if (Accept(false))
        EndModal(wxID_OK);
}

void FiltraDlg::OnSave(wxCommandEvent& WXUNUSED(event))
{
    if (Accept(true))
        EndModal(wxID_OK);
}
