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
    // selected: the list's selected rows, which may be the plants printed.
    LabelsDlg(wxWindow* parent, const PianteArrayPtr& plants, const std::vector<size_t>& selected);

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
    wxChoice* m_sheet = nullptr;
    wxSpinCtrlDouble* m_custom[8] = {};
    wxCheckListBox* m_lines = nullptr;
    wxRadioBox* m_which = nullptr;
    wxSpinCtrl* m_copies = nullptr;
    wxSpinCtrl* m_start = nullptr;
    LabelPreview* m_preview = nullptr;
};

#endif
