/*
 * Counts the plants the owner's list shows and presents the result as a table and a bar chart.
 * Recount is the one path for the data: it asks the owner for its plants, computes m_table, lays
 * out m_drawing from it, then refreshes both views. The views hold references to these two
 * members, so new values must be assigned before Refill and Redraw are called. A choice in the
 * window recounts at once, a change of the main list only after the current events, and an export
 * works on copies.
 */
#include "StatisticheFrm.h"

#include "LunerbaFrm.h"
#include "chartdraw.h"
#include "fileio.h"
#include "uifont.h"
#include "wildcards.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The table read row by row from the statistic as it is drawn: a statistic
// of ten thousand sellers shows at once.
class StatList : public wxListCtrl
{
public:
    StatList(wxWindow* parent, const StatTable& table)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES),
          m_table(table)
    {
        // The headings start empty because they depend on the statistic; Refill writes them.
        InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, FromDIP(220));
        InsertColumn(1, wxString(), wxLIST_FORMAT_RIGHT, FromDIP(110));
    }

    void Refill()
    {
        wxListItem heading;
        // With only the text in the mask, SetColumn leaves each column's width and alignment as
        // they were made.
        heading.SetMask(wxLIST_MASK_TEXT);
        heading.SetText(m_table.labelHeading);
        SetColumn(0, heading);
        heading.SetText(m_table.valueHeading);
        SetColumn(1, heading);
        // Two statistics can have the same number of rows with other values in them, so the
        // repaint is asked for besides the count.
        SetItemCount(static_cast<long>(m_table.rows.size()));
        Refresh();
    }

private:
    wxString OnGetItemText(long item, long column) const override
    {
        // The negative test comes before the cast, which would turn -1 into a huge index. With 3
        // rows, items 0 to 2 have text and others give an empty one.
        if (item < 0 || static_cast<size_t>(item) >= m_table.rows.size())
            return wxString();
        const StatRow& row = m_table.rows[static_cast<size_t>(item)];
        return column == 0 ? row.label : StatValueText(m_table, row.value);
    }

    const StatTable& m_table;
};

// The chart at its own size, scrolled when the window is smaller.
class ChartView : public wxScrolledWindow
{
public:
    ChartView(wxWindow* parent, const ChartDrawing& drawing)
        : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxVSCROLL | wxHSCROLL | wxBORDER_THEME),
          m_drawing(drawing)
    {
        // wxAutoBufferedPaintDC needs this style. The system then erases nothing, so the paint
        // handler clears the whole background itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetScrollRate(FromDIP(10), FromDIP(10));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // Moves the origin by the scroll position, so that DrawChart can use the layout's own
            // coordinates wherever the view is scrolled.
            DoPrepareDC(dc);
            DrawChart(dc, m_drawing);
        });
    }

    void Redraw()
    {
        // The scroll range follows the new drawing, whose size can differ from the last one's.
        SetVirtualSize(m_drawing.width, m_drawing.height);
        Refresh();
    }

private:
    const ChartDrawing& m_drawing;
};

} // namespace

StatisticheFrm::StatisticheFrm(LunerbaFrm* owner)
    : wxFrame(owner, wxID_ANY, _("Statistiche"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      m_owner(owner)
{
    auto* panel = new wxPanel(this);
    panel->SetFont(StandardFont());

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(panel, wxID_ANY, _("&Statistica:")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_choice = new wxChoice(panel, ID_SCELTA);
    // Entries go in the order of AllStatistics(), so a selection's index is also the statistic's
    // index there. Recount and Choose rely on this.
    for (Statistica which : AllStatistics())
        m_choice->Append(StatisticTitle(which));
    m_choice->SetSelection(0);
    top->Add(m_choice, 0, wxALIGN_CENTER_VERTICAL);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* list = new StatList(panel, m_table);
    // The member has the base type because StatList is known only in this source file; Recount
    // casts it back.
    m_list = list;
    m_list->SetMinSize(FromDIP(wxSize(350, 200)));
    middle->Add(m_list, 0, wxEXPAND | wxRIGHT, FromDIP(8));
    m_chart = new ChartView(panel, m_drawing);
    // The chart's whole width and a scroll bar beside it.
    m_chart->SetMinSize(wxSize(kChartWidth + FromDIP(24), FromDIP(200)));
    middle->Add(m_chart, 1, wxEXPAND);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_count = new wxStaticText(panel, wxID_ANY, wxString());
    bottom->Add(m_count, 1, wxALIGN_CENTER_VERTICAL);
    bottom->Add(new wxButton(panel, ID_PNG, _("Esporta &PNG...")), 0, wxLEFT, FromDIP(6));
    bottom->Add(new wxButton(panel, ID_SVG, _("Esporta S&VG...")), 0, wxLEFT, FromDIP(6));
    bottom->Add(new wxButton(panel, ID_CSV, _("Esporta &CSV...")), 0, wxLEFT, FromDIP(6));
    bottom->Add(new wxButton(panel, wxID_CLOSE, _("C&hiudi")), 0, wxLEFT, FromDIP(18));

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxEXPAND | wxALL, FromDIP(8));
    all->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    all->Add(bottom, 0, wxEXPAND | wxALL, FromDIP(8));
    panel->SetSizer(all);

    // Fits 1366x768 with room for a panel of the desktop.
    SetClientSize(FromDIP(wxSize(1060, 600)));
    SetMinClientSize(all->GetMinSize());
    CentreOnParent();

    Bind(wxEVT_CHOICE, &StatisticheFrm::OnChoice, this, ID_SCELTA);
    // One binding covers the range of ids from ID_PNG to ID_CSV, 2002 to 2004: the three must stay
    // consecutive in the enum.
    Bind(wxEVT_BUTTON, &StatisticheFrm::OnExport, this, ID_PNG, ID_CSV);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    // The Escape accelerator arrives as a menu event, not as a button's, so the same id is bound a
    // second time.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    wxAcceleratorEntry keys[] = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE)};
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));

    // Comes after all the controls exist, since Recount uses the choice, both views and the count
    // label.
    Recount();
    m_choice->SetFocus();
}

void StatisticheFrm::ListChanged()
{
    // One recount after the events of the change, however many refills it made.
    if (m_pending)
        return;
    // If one change refills the list three times, the first call queues a recount and the other
    // two return above. The flag is cleared before Recount runs, so a later change can queue
    // another.
    m_pending = true;
    CallAfter([this] {
        m_pending = false;
        Recount();
    });
}

void StatisticheFrm::Choose(Statistica which)
{
    // SetSelection sends no choice event, hence the explicit Recount. A statistic that is not
    // found leaves the selection as it was.
    const auto& all = AllStatistics();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == which)
            m_choice->SetSelection(static_cast<int>(i));
    Recount();
}

wxString StatisticheFrm::CountText() const
{
    // m_shown is passed twice: first to pick singular or plural, then to fill in the number.
    return wxString::Format(wxPLURAL("%zu pianta mostrata nella lista",
                                     "%zu piante mostrate nella lista", m_shown),
                            m_shown);
}

void StatisticheFrm::Recount()
{
    const std::vector<const PiantaRecord*> shown = m_owner->ShownPlants();
    m_shown = shown.size();
    // GetSelection gives -1 when nothing is selected; that becomes 0, the first statistic, instead
    // of an index at() would throw on.
    const int chosen = std::max(0, m_choice->GetSelection());
    m_table = ComputeStatistic(AllStatistics().at(static_cast<size_t>(chosen)), shown,
                               wxDateTime::Today());
    m_drawing = LayoutBarChart(m_table);
    static_cast<StatList*>(m_list)->Refill();
    static_cast<ChartView*>(m_chart)->Redraw();
    m_count->SetLabel(CountText());
}

void StatisticheFrm::OnChoice(wxCommandEvent& WXUNUSED(event))
{
    Recount();
}

void StatisticheFrm::OnExport(wxCommandEvent& event)
{
    // What is shown now is what is written, even if the list changes while
    // the chooser is open.
    const StatTable table = m_table;
    // The lambdas below capture these copies by reference, so WriteFileFor must be done with them
    // before this handler returns.
    const ChartDrawing drawing = m_drawing;
    switch (event.GetId())
    {
        case ID_PNG:
            m_owner->WriteFileFor(this, _("Esporta il grafico"),
                                  FileFilter(_("Immagini PNG (*.png)"), {"png"}), {"png"},
                                  [&](const wxString& path, int, wxString& error) {
                                      // Empty bytes mean the picture could not be made. The error
                                      // text is set here, and returning false leaves the path
                                      // unwritten.
                                      const std::string png = PngBytes(ChartImage(drawing));
                                      if (png.empty())
                                      {
                                          error = _("Impossibile creare l'immagine");
                                          return false;
                                      }
                                      return AtomicSave(path, png, error);
                                  });
            break;
        case ID_SVG:
            m_owner->WriteFileFor(this, _("Esporta il grafico"),
                                  FileFilter(_("Immagini SVG (*.svg)"), {"svg"}), {"svg"},
                                  [&](const wxString& path, int, wxString& error) {
                                      return AtomicSave(path, ChartSvg(drawing, true), error);
                                  });
            break;
        case ID_CSV:
            m_owner->WriteFileFor(this, _("Esporta la tabella"), CsvWildcard(), {"csv", "csv"},
                                  [&](const wxString& path, int filter, wxString& error) {
                                      // The filter picked in the chooser decides the separator:
                                      // index 1 writes semicolons, another index commas.
                                      return AtomicSave(path,
                                                        StatTableCsv(table, filter == 1 ? ';' : ','),
                                                        error);
                                  });
            break;
    }
}
