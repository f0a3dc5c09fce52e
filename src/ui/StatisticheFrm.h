#ifndef TARSENIO_STATISTICHEFRM_H
#define TARSENIO_STATISTICHEFRM_H

#include "barchart.h"
#include "statistics.h"

#include <wx/frame.h>

class LunerbaFrm;
class wxChoice;
class wxListCtrl;
class wxScrolledWindow;
class wxStaticText;

// "Statistiche...": a statistic of the plants the main list shows, as a
// table and as a chart, saved as PNG, SVG or CSV. A window of its own
// beside the list rather than a dialog in front of it: the grower keeps it
// open while narrowing or changing the list, and it follows.
class StatisticheFrm : public wxFrame
{
public:
    explicit StatisticheFrm(LunerbaFrm* owner);

    // The main list was refilled: the counts follow once the change is done.
    void ListChanged();
    void Choose(Statistica which);

    const StatTable& Table() const { return m_table; }
    const ChartDrawing& Drawing() const { return m_drawing; }
    // What the line below the table says.
    wxString CountText() const;

    enum
    {
        ID_SCELTA = 2001,
        ID_PNG,
        ID_SVG,
        ID_CSV,
    };

private:
    void Recount();
    void OnChoice(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);

    LunerbaFrm* m_owner;
    wxChoice* m_choice = nullptr;
    wxListCtrl* m_list = nullptr;
    wxScrolledWindow* m_chart = nullptr;
    wxStaticText* m_count = nullptr;
    StatTable m_table;
    ChartDrawing m_drawing;
    size_t m_shown = 0;
    bool m_pending = false;
};

#endif
