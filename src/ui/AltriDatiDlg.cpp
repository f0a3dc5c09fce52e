/*
 * Shows a plant's records beyond its main fields and lets the user edit them: collection data, the
 * two parents and a diary. TransferDataToWindow fills the controls from m_extra and copies its
 * diary into m_diario; the diary's buttons change only that copy, and TransferDataFromWindow
 * writes everything back once Validate has accepted the price. The list shows rows in the order
 * held by m_order, which maps a row to an index in m_diario and must be rebuilt after every change
 * to the diary. The plant lists depend on position: entry 0 is no plant, entry i + 1 is
 * m_context.parents[i], and an entry past those stands for a parent that is gone from the
 * catalogue.
 */
#include "AltriDatiDlg.h"

#include "EventoDlg.h"
#include "boxes.h"
#include "choicelists.h"
#include "choicetypeahead.h"
#include "codepagecheck.h"
#include "datetext.h"
#include "labelmnemonics.h"
#include "fieldrules.h"
#include "onetabstop.h"
#include "screenreader.h"
#include "translate.h"
#include "uifont.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/numformatter.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace {

// A code this program does not know shows nothing selected.
template <class Enum>
void ShowCode(wxComboBox* list, Enum value)
{
    // The cast to unsigned turns a negative code into a very large one, so the single comparison
    // rejects codes on both sides of the list's range.
    const unsigned code = static_cast<unsigned>(value);
    if (code < list->GetCount())
        list->SetSelection(static_cast<int>(code));
}

// ...and is kept unless the user picks another.
template <class Enum>
void ReadCode(const wxComboBox* list, Enum& value)
{
    // The position in the list is the code itself, so the choices must stand in the order of the
    // enum's values, starting at 0.
    if (list->GetSelection() != wxNOT_FOUND)
        value = static_cast<Enum>(list->GetSelection());
}

// Returns text only marked for translation; wxTRANSLATE does not translate it here.
const char* SessoName(Sesso s)
{
    // The list's first choice says there is none.
    return s == Sesso::Nessuno ? wxTRANSLATE("Non indicato") : SessoText(s);
}

// A note may span several lines but a list cell shows one: "Rinvasata\nin serra" becomes
// "Rinvasata in serra". Only the returned copy changes, never the stored note.
wxString OneLine(const wxString& text)
{
    wxString line = text;
    line.Replace("\n", " ");
    return line;
}

} // namespace

// The text comes with a decimal comma, which is swapped for the user's own separator: 1250 cents
// read "12,50", or "12.50" where the separator is a point.
wxString PrezzoShown(int64_t cents)
{
    wxString text = PrezzoText(cents);
    text.Replace(",", wxString(wxNumberFormatter::GetDecimalSeparator()));
    return text;
}

// Both `extra` and `context` are held by reference and written to when the page is read back, so
// they must outlive the dialog. The controls are only built here; their values come with
// TransferDataToWindow.
AltriDatiDlg::AltriDatiDlg(wxWindow* parent, PiantaExtra& extra, PlantContext& context,
                           std::function<void(const EventoDiario&)> diaryEvent)
    : wxDialog(parent, wxID_ANY, _("Altri dati della pianta"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_extra(extra), m_context(context), m_diaryEvent(std::move(diaryEvent))
{
    CreateControls();
    Bind(wxEVT_CLOSE_WINDOW, &AltriDatiDlg::OnClose, this);
}

void AltriDatiDlg::CreateControls()
{
    SetFont(StandardFont());
    const int gap = FromDIP(8);
    const int field = 190;

    // Labels come just before their fields: the Tab key's order and the
    // place where screen readers look for a field's name.
    struct Named
    {
        wxWindow* control;
        wxStaticText* label;
    };
    // Collects every control with its label while the page is built, so that one loop at the end
    // can give them all their screen reader names and mnemonics.
    std::vector<Named> named;
    // Adds one label and field to a grid. `make` is called only after the label exists, which is
    // what puts the label first in creation order. The control comes back as a plain wxWindow,
    // hence the casts at each call.
    auto row = [&](wxWindow* box, wxFlexGridSizer* grid, const wxString& text, auto make) {
        auto* label = new wxStaticText(box, wxID_ANY, text);
        wxWindow* control = make(box);
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
        named.push_back({control, label});
        return control;
    };

    // The collection: what the plant is called there, where it is, its state.
    auto* collezioneBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Collezione"));
    wxWindow* c = collezioneBox->GetStaticBox();
    auto* collezione = new wxFlexGridSizer(2, gap, gap);
    collezione->AddGrowableCol(1);
    codice = static_cast<wxTextCtrl*>(row(c, collezione, _("&Codice:"), [&](wxWindow* p) {
        return new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition,
                              FromDIP(wxSize(field, -1)));
    }));
    luogo = static_cast<wxComboBox*>(row(c, collezione, _("&Luogo:"), [&](wxWindow* p) {
        auto* list = new wxComboBox(p, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    FromDIP(wxSize(field, -1)), m_context.places);
        // The known places are suggestions only: the list is editable, and whatever is typed is
        // what gets stored.
        list->AutoComplete(m_context.places);
        return list;
    }));
    stato = static_cast<wxComboBox*>(row(c, collezione, _("S&tato:"), [&](wxWindow* p) {
        return ReadOnlyList(p, EnumChoices(StatoText, StatoPianta::Desiderata), field);
    }));
    dataStato = static_cast<wxDatePickerCtrl*>(row(c, collezione, _("&Data dello stato:"),
                                                   [&](wxWindow* p) {
        // wxDP_ALLOWNONE lets the date be left out, which a plant without a state date needs.
        return new wxDatePickerCtrl(p, wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                    FromDIP(wxSize(field, -1)), wxDP_DROPDOWN | wxDP_ALLOWNONE);
    }));
    quantita = static_cast<wxSpinCtrl*>(row(c, collezione, _U8("&Quantità:"), [&](wxWindow* p) {
        return new wxSpinCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition,
                              FromDIP(wxSize(field, -1)), wxSP_ARROW_KEYS, 0, 999999, 1);
    }));
    prezzo = static_cast<wxTextCtrl*>(row(c, collezione, _("Pre&zzo:"), [&](wxWindow* p) {
        return new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition,
                              FromDIP(wxSize(field, -1)), wxTE_RIGHT);
    }));
    propagazione = static_cast<wxComboBox*>(row(c, collezione, _("Pr&opagazione:"),
                                                [&](wxWindow* p) {
        return ReadOnlyList(p, EnumChoices(PropagazioneText, Propagazione::Divisione), field);
    }));
    sesso = static_cast<wxComboBox*>(row(c, collezione, _("S&esso:"), [&](wxWindow* p) {
        return ReadOnlyList(p, EnumChoices(SessoName, Sesso::Femmina), field);
    }));
    collezioneBox->Add(collezione, 1, wxEXPAND | wxALL, gap);

    // Lineage: each parent a plant of the catalogue or a plant elsewhere.
    auto* genealogiaBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Genealogia"));
    wxWindow* g = genealogiaBox->GetStaticBox();
    auto* genealogia = new wxFlexGridSizer(2, gap, gap);
    genealogia->AddGrowableCol(1);
    // Rows count from 0: the four parent fields take 0 to 3, so row 4 is the list of descendants,
    // the one that gains from extra height.
    genealogia->AddGrowableRow(4);
    // Both parent lists share these entries. "(nessuna)" must stay first and the plants must
    // follow in the order of m_context.parents, because ShowParent and ReadParent convert between
    // the two with an offset of one.
    wxArrayString plants;
    plants.Add(_("(nessuna)"));
    for (const PlantChoice& choice : m_context.parents)
        plants.Add(choice.label);
    auto plantList = [&](wxWindow* p) { return ReadOnlyList(p, plants, 260); };
    auto freeText = [&](wxWindow* p) {
        return new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition,
                              FromDIP(wxSize(260, -1)));
    };
    seedPlant = static_cast<wxComboBox*>(row(g, genealogia, _("Pianta &madre (seme):"), plantList));
    seedText = static_cast<wxTextCtrl*>(row(g, genealogia, _("Madre fuori catalo&go:"), freeText));
    pollenPlant =
        static_cast<wxComboBox*>(row(g, genealogia, _("Pianta &padre (polline):"), plantList));
    pollenText = static_cast<wxTextCtrl*>(row(g, genealogia, _("Padre f&uori catalogo:"), freeText));
    auto* offspringLabel = new wxStaticText(g, wxID_ANY, _("D&iscendenti:"));
    offspring = new wxListBox(g, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(260, 60)),
                              m_context.offspring);
    genealogia->Add(offspringLabel, 0, wxALIGN_TOP);
    genealogia->Add(offspring, 1, wxEXPAND);
    named.push_back({offspring, offspringLabel});
    genealogiaBox->Add(genealogia, 1, wxEXPAND | wxALL, gap);

    // Picking a plant of the catalogue and naming one elsewhere exclude each
    // other: the last one done counts.
    for (auto pair : {std::make_pair(seedPlant, seedText), std::make_pair(pollenPlant, pollenText)})
    {
        wxComboBox* list = pair.first;
        wxTextCtrl* text = pair.second;
        // The pointers are captured by value because `list` and `text` end with each turn of the
        // loop. ChangeValue sends no text event, so emptying the field does not set off the other
        // handler.
        list->Bind(wxEVT_COMBOBOX, [text, list](wxCommandEvent& e) {
            if (list->GetSelection() > 0)
                text->ChangeValue(wxString());
            e.Skip();
        });
        // Only text that is not empty resets the list. Clearing the field leaves a picked plant
        // alone.
        text->Bind(wxEVT_TEXT, [text, list](wxCommandEvent& e) {
            if (!text->GetValue().empty())
                list->SetSelection(0);
            e.Skip();
        });
    }

    // The diary, newest first, with its buttons beside it.
    auto* diarioBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Diario"));
    wxWindow* d = diarioBox->GetStaticBox();
    auto* diaryLabel = new wxStaticText(d, wxID_ANY, _U8("E&venti, dal più recente:"));
    diary = new wxListCtrl(d, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(560, 150)),
                           wxLC_REPORT | wxLC_SINGLE_SEL);
    diary->AppendColumn(_("Data"), wxLIST_FORMAT_LEFT, FromDIP(90));
    diary->AppendColumn(_("Evento"), wxLIST_FORMAT_LEFT, FromDIP(130));
    diary->AppendColumn(_("Nota"), wxLIST_FORMAT_LEFT, FromDIP(320));
    // The note takes what the list's width leaves.
    diary->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // With a client width of 560 and columns of 90 and 130, the note gets 340. When 80 or less
        // would be left, the column keeps its width and the list scrolls instead.
        const int rest = diary->GetClientSize().x - diary->GetColumnWidth(0) -
                         diary->GetColumnWidth(1);
        if (rest > FromDIP(80))
            diary->SetColumnWidth(2, rest);
        e.Skip();
    });
    named.push_back({diary, diaryLabel});
    FollowFocusedRowForScreenReaders(diary);
    auto* diaryButtons = new wxBoxSizer(wxVERTICAL);
    addEvent = new wxButton(d, wxID_ANY, _("&Aggiungi..."));
    editEvent = new wxButton(d, wxID_ANY, _("Modi&fica..."));
    removeEvent = new wxButton(d, wxID_ANY, _("&Rimuovi"));
    for (wxButton* b : {addEvent, editEvent, removeEvent})
        diaryButtons->Add(b, 0, wxEXPAND | wxBOTTOM, gap / 2);
    auto* diaryRow = new wxBoxSizer(wxHORIZONTAL);
    diaryRow->Add(diary, 1, wxEXPAND | wxRIGHT, gap);
    diaryRow->Add(diaryButtons, 0);
    diarioBox->Add(diaryLabel, 0, wxLEFT | wxRIGHT | wxTOP, gap);
    diarioBox->Add(diaryRow, 1, wxEXPAND | wxALL, gap);

    addEvent->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddEvent(); });
    // GetNextItem gives -1 when no row is selected, and EditEvent and RemoveEvent both ignore a
    // negative row.
    editEvent->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        EditEvent(diary->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    });
    removeEvent->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        RemoveEvent(diary->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    });
    diary->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { EditEvent(e.GetIndex()); });
    diary->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE || e.GetKeyCode() == WXK_NUMPAD_DELETE)
            RemoveEvent(diary->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
        else
            e.Skip();
    });
    // Deselection counts too: without it the buttons would stay enabled after the last selected
    // row lost its selection.
    for (auto type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED})
        diary->Bind(type, [this](wxListEvent& e) {
            UpdateButtons();
            e.Skip();
        });

    std::vector<std::pair<wxStaticText*, wxWindow*>> mnemonics;
    // GetLabelText leaves out the "&" of the mnemonic, so it does not end up in the name that is
    // read aloud.
    for (const Named& n : named)
    {
        SetScreenReaderName(n.control, FieldName(n.label->GetLabelText()), n.label);
        mnemonics.emplace_back(n.label, n.control);
    }
    FollowLabelMnemonics(this, mnemonics);

    // With wxID_OK as its identity the button goes through the dialog's standard handling:
    // Validate, then TransferDataFromWindow, then the end of the modal loop. There is no Cancel
    // button, so Escape leads to the affirmative button as well.
    auto* close = new wxButton(this, wxID_OK, _("Chiudi"));
    close->SetDefault();
    SetAffirmativeId(wxID_OK);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(collezioneBox, 0, wxEXPAND | wxRIGHT, gap);
    columns->Add(genealogiaBox, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    top->Add(diarioBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    top->Add(close, 0, wxALIGN_RIGHT | wxALL, FromDIP(12));
    SetSizerAndFit(top);
    CentreOnParent();
    codice->SetFocus();
}

// Shows one parent as a picked plant, as free text or as neither. `lost` is set only when the
// plant's identity is not among m_context.parents; ReadParent needs it later to give the same
// identity back.
void AltriDatiDlg::ShowParent(wxComboBox* list, wxTextCtrl* text, const Genitore& g,
                              PlantId& lost)
{
    // ChangeValue keeps the text handler quiet, and the list starts from "(nessuna)", which stands
    // if the parent is no plant of the catalogue.
    text->ChangeValue(g.text);
    list->SetSelection(0);
    if (g.plant == 0)
        return;
    for (size_t i = 0; i < m_context.parents.size(); ++i)
        if (m_context.parents[i].id == g.plant)
        {
            // One further on than in m_context.parents, since "(nessuna)" takes entry 0.
            list->SetSelection(static_cast<int>(i + 1));
            return;
        }
    // A parent no longer in the catalogue: its identity stays until the
    // user picks another.
    lost = g.plant;
    // The extra entry lands after all the plants. With 3 plants they hold entries 1 to 3 and this
    // one is 4, which is how ReadParent tells it apart.
    list->SetSelection(static_cast<int>(list->Append(_("(pianta non più nel catalogo)"))));
}

// The reverse of ShowParent, decided by the list's position. With 3 plants, selection 2 is
// parents[1], selection 4 is the `lost` plant, and 0 or no selection takes the free text, where an
// empty one means no parent. Text is never returned together with a plant.
Genitore AltriDatiDlg::ReadParent(const wxComboBox* list, const wxTextCtrl* text, PlantId lost)
{
    Genitore g;
    const int sel = list->GetSelection();
    if (sel > 0 && static_cast<size_t>(sel) <= m_context.parents.size())
    {
        // Taken by reference so that a new identity is stored in the context. If the same plant is
        // picked as both parents, the second call finds the identity made by the first, and the
        // caller can find it there too.
        PlantChoice& choice = m_context.parents[static_cast<size_t>(sel - 1)];
        if (choice.id == 0)
            choice.id = NewPlantId();
        g.plant = choice.id;
    }
    else if (sel > 0)
        g.plant = lost;
    else
        g.text = text->GetValue();
    return g;
}

// Fills every control from m_extra. The diary is copied, so adding, editing or removing events
// leaves m_extra.diario as it was until TransferDataFromWindow.
bool AltriDatiDlg::TransferDataToWindow()
{
    codice->ChangeValue(m_extra.codice);
    luogo->ChangeValue(m_extra.luogo);
    ShowCode(stato, m_extra.stato);
    dataStato->SetValue(PickerDay(m_extra.dataStato));
    quantita->SetValue(m_extra.quantita);
    // A plant without a price gets an empty field, which is kept distinct from a price of 0.
    prezzo->ChangeValue(m_extra.prezzoCentesimi ? PrezzoShown(*m_extra.prezzoCentesimi)
                                                : wxString());
    ShowCode(propagazione, m_extra.propagazione);
    ShowCode(sesso, m_extra.sesso);
    ShowParent(seedPlant, seedText, m_extra.seedParent, m_lostSeed);
    ShowParent(pollenPlant, pollenText, m_extra.pollenParent, m_lostPollen);
    m_diario = m_extra.diario;
    ShowDiary(-1);
    return true;
}

// Checks the price alone. A blank field passes, as it means that there is no price; anything else
// must be accepted by ParsePrezzo. The example in the message goes through PrezzoShown, so it uses
// the separator the user is expected to type.
bool AltriDatiDlg::Validate()
{
    const wxString text = prezzo->GetValue();
    int64_t cents = 0;
    if (text.Strip(wxString::both).empty() || ParsePrezzo(text, cents))
        return true;
    ShowBox(wxString::Format(_U8("\"%s\" non è un prezzo: scrivi un importo con al più due "
                                 "decimali, per esempio %s."),
                             text, PrezzoShown(1250)),
            _("Altri dati della pianta"), wxOK | wxICON_WARNING, wxString(), this);
    prezzo->SetFocus();
    prezzo->SelectAll();
    return false;
}

// The one place where the page's values reach m_extra. It reports no failure itself and relies on
// Validate having run first.
bool AltriDatiDlg::TransferDataFromWindow()
{
    m_extra.codice = codice->GetValue();
    m_extra.luogo = luogo->GetValue();
    ReadCode(stato, m_extra.stato);
    m_extra.dataStato = PickerDay(dataStato->GetValue());
    m_extra.quantita = quantita->GetValue();
    int64_t cents = 0;
    // After Validate, parsing can fail only for a blank field, so a failure here clears the price.
    // Called without Validate, it would also drop a price that was mistyped.
    if (ParsePrezzo(prezzo->GetValue(), cents))
        m_extra.prezzoCentesimi = cents;
    else
        m_extra.prezzoCentesimi.reset();
    ReadCode(propagazione, m_extra.propagazione);
    ReadCode(sesso, m_extra.sesso);
    m_extra.seedParent = ReadParent(seedPlant, seedText, m_lostSeed);
    m_extra.pollenParent = ReadParent(pollenPlant, pollenText, m_lostPollen);
    m_extra.diario = m_diario;
    return true;
}

// Handles the window's own close box. The order in the condition matters: nothing is transferred
// unless Validate accepts the price, and a refusal keeps the dialog open. A close that cannot be
// vetoed skips both steps. When not modal, the window is only hidden and nothing is read back.
void AltriDatiDlg::OnClose(wxCloseEvent& event)
{
    // A page of the detail dialog: closing it keeps what it holds.
    if (IsModal() && event.CanVeto() && !(Validate() && TransferDataFromWindow()))
    {
        event.Veto();
        return;
    }
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

// `row` is a row of the list, not an index in m_diario. A row out of range, negative ones
// included, makes at() throw. The reference holds only until the diary next changes.
const EventoDiario& AltriDatiDlg::DiaryRow(long row) const
{
    return m_diario[m_order.at(static_cast<size_t>(row))];
}

long AltriDatiDlg::DiaryRows() const
{
    return static_cast<long>(m_order.size());
}

// Rebuilds m_order from scratch and leaves m_diario as it is. Needed after each change, since the
// old indexes may no longer fit.
void AltriDatiDlg::OrderDiary()
{
    // The diary keeps its own order (a plant only looked at is not changed);
    // the page shows it newest first, and of one day the event entered last.
    m_order.resize(m_diario.size());
    std::iota(m_order.begin(), m_order.end(), size_t(0));
    // PrimaNelDiario is asked both ways, and when neither event goes first the higher index wins:
    // of two such events at 1 and 4, the one at 4 is shown above. No two indexes ever tie, so the
    // result does not depend on std::sort, which does not keep the order of equals.
    std::sort(m_order.begin(), m_order.end(), [this](size_t a, size_t b) {
        if (PrimaNelDiario(m_diario[a], m_diario[b]))
            return true;
        if (PrimaNelDiario(m_diario[b], m_diario[a]))
            return false;
        return a > b;
    });
}

// Refills the whole list and selects row `select`; -1 or a row past the end selects nothing.
void AltriDatiDlg::ShowDiary(long select)
{
    OrderDiary();
    diary->DeleteAllItems();
    for (size_t row = 0; row < m_order.size(); ++row)
    {
        const EventoDiario& e = m_diario[m_order[row]];
        const char* type = TipoEventoText(e.type);
        const long item = diary->InsertItem(static_cast<long>(row), ScreenDateText(e.date));
        // An event type without a name still gets a row, marked "?", so that rows and m_order stay
        // in step.
        diary->SetItem(item, 1, type ? wxGetTranslation(type) : wxString("?"));
        diary->SetItem(item, 2, OneLine(e.note));
    }
    if (select >= 0 && select < diary->GetItemCount())
    {
        // The row gets the focus as well as the selection, so the arrow keys go on from it.
        diary->SetItemState(select, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        diary->EnsureVisible(select);
    }
    // Needed even when nothing is selected: the rows, and any selection with them, have just been
    // replaced.
    UpdateButtons();
}

void AltriDatiDlg::UpdateButtons()
{
    const bool selected = diary->GetSelectedItemCount() > 0;
    editEvent->Enable(selected);
    removeEvent->Enable(selected);
}

namespace {

// The reverse of m_order: from an index in m_diario to its row. With the order {2, 0, 1}, index 0
// is at row 1. An index not found gives -1, which ShowDiary takes as no selection.
long RowOf(const std::vector<size_t>& order, size_t index)
{
    for (size_t row = 0; row < order.size(); ++row)
        if (order[row] == index)
            return static_cast<long>(row);
    return -1;
}

} // namespace

// Offers a new note dated today; unless the user confirms it, nothing changes. The event goes to
// the end of m_diario, whatever its date, and only its row depends on the date.
void AltriDatiDlg::AddEvent()
{
    EventoDiario evento;
    evento.date = wxDateTime::Today();
    evento.type = TipoEvento::Nota;
    EventoDlg dlg(this, evento, true);
    if (dlg.ShowModal() != wxID_OK)
        return;
    m_diario.push_back(dlg.Evento());
    // ShowDiary orders the diary too, but RowOf runs before it and needs an m_order that already
    // includes the new event.
    OrderDiary();
    ShowDiary(RowOf(m_order, m_diario.size() - 1));
    // The callback may be empty, and calling an empty std::function throws.
    if (m_diaryEvent)
        m_diaryEvent(dlg.Evento());
    diary->SetFocus();
}

// Does nothing for a row out of range, which includes the -1 of an empty selection.
void AltriDatiDlg::EditEvent(long row)
{
    if (row < 0 || row >= DiaryRows())
        return;
    // The index is kept rather than the row: a changed date can move the event to another row,
    // while its place in m_diario stays the same. RowOf then finds the new row to select.
    const size_t index = m_order[static_cast<size_t>(row)];
    EventoDlg dlg(this, m_diario[index], false);
    if (dlg.ShowModal() != wxID_OK)
        return;
    m_diario[index] = dlg.Evento();
    OrderDiary();
    ShowDiary(RowOf(m_order, index));
    if (m_diaryEvent)
        m_diaryEvent(dlg.Evento());
    diary->SetFocus();
}

// Removes at once, without asking, and does not call m_diaryEvent, which hears only of events
// added or edited.
void AltriDatiDlg::RemoveEvent(long row)
{
    if (row < 0 || row >= DiaryRows())
        return;
    // Erasing shifts every later event down by one, so m_order is out of date until ShowDiary
    // rebuilds it.
    m_diario.erase(m_diario.begin() + static_cast<std::ptrdiff_t>(m_order[static_cast<size_t>(row)]));
    // The selection moves to the row that takes the removed one's place. Removing row 2 of 3 gives
    // min(2, 1) = 1, the new last row; removing the only one gives min(0, -1) = -1, no selection.
    ShowDiary(std::min(row, static_cast<long>(m_diario.size()) - 1));
    diary->SetFocus();
}
