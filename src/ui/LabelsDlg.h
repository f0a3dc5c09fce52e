#ifndef TARSENIO_LABELSDLG_H
#define TARSENIO_LABELSDLG_H

#include "labellayout.h"

#include <wx/dialog.h>

#include <vector>

class wxCheckListBox;
class wxChoice;
class wxRadioBox;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class LabelPreview;

// "Etichette...": the sheet, the lines of each label, which plants, how
// many copies and the first free place, with the first sheet drawn as it
// will print.
class LabelsDlg : public wxDialog
{
public:
    // selected and shown: the plants of the list's selected rows and of all
    // its rows while a filter is on (positions in plants), which may be the
    // plants printed. With no filter, shown is null and not offered; a
    // filter that shows nothing offers none.
    LabelsDlg(wxWindow* parent, const PianteArrayPtr& plants, const std::vector<size_t>& selected,
              const std::vector<size_t>* shown = nullptr);

    // The choices made; false with a reason when they cannot be printed.
    bool GetOptions(LabelOptions& options, wxString& error) const;
    std::vector<size_t> GetRows() const;
    // Why the preview shows no labels, or "" while it shows them.
    wxString PreviewProblem() const;

    // The lines a label can have, in the order they print.
    static const std::vector<LabelLineFields>& LineChoices();

private:
    void OnChange(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void UpdatePreview();
    LabelSheet ChosenSheet() const;

    const PianteArrayPtr& m_plants;
    const std::vector<size_t> m_selected;
    const std::vector<size_t> m_shown;
    const bool m_filtered;
    // What each choice of m_which prints.
    enum Which { All, Shown, Selected };
    std::vector<Which> m_choices;
    wxChoice* m_sheet = nullptr;
    wxSpinCtrlDouble* m_custom[8] = {};
    wxCheckListBox* m_lines = nullptr;
    wxRadioBox* m_which = nullptr;
    wxSpinCtrl* m_copies = nullptr;
    wxSpinCtrl* m_start = nullptr;
    LabelPreview* m_preview = nullptr;
};

#endif
