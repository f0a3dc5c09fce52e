#ifndef TARSENIO_LUNERBAFRM_H
#define TARSENIO_LUNERBAFRM_H

#include <wx/aboutdlg.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "StatisticheFrm.h"
#include "cataloguedocument.h"
#include "piantarecord.h"
#include "plantfilter.h"

#include <functional>
#include <memory>
#include <vector>

class BorrowedPlants;
class CatalogueListCtrl;
class wxFileHistory;

#define LUNERBAFRM_STYLE \
    (wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX)

// The main window: the open catalogue, its list and the program's commands.
// The open catalogue itself lives below it, in a CatalogueDocument: the
// window turns what the user does into calls to it and shows its answers.
class LunerbaFrm : public wxFrame, private DocumentObserver
{
public:
    enum
    {
        ID_WXPANEL = 1001,
        ID_WXBNUOVA = 1002,
        ID_WXBMOD = 1003,
        ID_WXLISTAPIANTE = 1004,
        ID_WXBCANCELLA = 1005,
        ID_MNU_APRI_1007 = 1007,
        ID_MNU_SALVA_1008 = 1008,
        ID_MNU_CHIUDI_1010 = 1010,
        ID_MNU_ABOUT_1012 = 1012,
        ID_WXSBMAIN = 1014,
        ID_MNU_SALVACONNOME_1015 = 1015,
        ID_WXSTTOTALEPIANTE = 1016,
        ID_WXSTTOTALE = 1017,
        ID_MNU_CAMBIALALINGUA_1020 = 1020,
        ID_MNU_ANNULLA = 1021,
        ID_MNU_RIPETI = 1022,
        ID_MNU_VERSIONI = 1023,
        ID_MNU_IMPORTA = 1024,
        ID_MNU_ESPORTA = 1025,
        ID_MNU_PAGINA = 1026,
        ID_MNU_CERCAFOTO = 1027,
        ID_MNU_ETICHETTE = 1028,
        ID_MNU_STATISTICHE = 1029,
        ID_WXEDITFILTRO = 1040,
        ID_WXSTFILTRO = 1041,
        ID_FILTRO_FOCUS = 1042, // Ctrl+F
        ID_MNU_FILTRA = 1043,
        ID_MNU_NESSUNFILTRO = 1044,
        ID_MNU_RINOMINAFILTRO = 1045,
        ID_MNU_ELIMINAFILTRO = 1046,
        ID_WXCHFILTRI = 1047,
        ID_WXBFILTRA = 1048,
        // The "Filtri" menu's filters: the ready-made ones, then the saved.
        ID_MNU_FILTRO_FIRST = 1100,
        ID_MNU_FILTRO_LAST = 1399,
        ID_MNU_MODIFICASELEZIONATE = 1030,
    };

    LunerbaFrm(wxWindow* parent, wxWindowID id = 1, const wxString& title = "Lunerba",
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = LUNERBAFRM_STYLE);
    ~LunerbaFrm() override;

    void CreateGUIControls();

    void LunerbaFrmClose(wxCloseEvent& event);
    void WxBNuovaClick(wxCommandEvent& event);
    void WxBModClick(wxCommandEvent& event);
    void WxBCancellaClick(wxCommandEvent& event);
    void AggiornaLista();
    void WxListaPianteSelected(wxListEvent& event);
    void WxListaPianteDeselected(wxListEvent& event);
    void WxListaPianteItemActivated(wxListEvent& event);
    bool OrdinaColonne(int column);
    void WxListaPianteColLeftClick(wxListEvent& event);
    void Mnuload1007Click(wxCommandEvent& event);
    void Mnusave1008Click(wxCommandEvent& event);
    void Mnusaveas1015Click(wxCommandEvent& event);
    void Mnuquit1010Click(wxCommandEvent& event);
    void Mnuabout1012Click1(wxCommandEvent& event);
    void Mnulingua1020Click(wxCommandEvent& event);
    void WxListaPianteKeyDown(wxListEvent& event);
    void MnuRecentClick(wxCommandEvent& event);
    void MnuUndoClick(wxCommandEvent& event);
    void MnuVersioniClick(wxCommandEvent& event);
    void MnuEtichetteClick(wxCommandEvent& event);
    void MnuImportaClick(wxCommandEvent& event);
    void MnuEsportaClick(wxCommandEvent& event);
    void MnuPaginaClick(wxCommandEvent& event);
    void MnuCercaFotoClick(wxCommandEvent& event);
    void MnuStatisticheClick(wxCommandEvent& event);
    void LunerbaFrmActivate(wxActivateEvent& event);
    void MnuRedoClick(wxCommandEvent& event);
    void WxEditFiltroUpdated(wxCommandEvent& event);
    void WxEditFiltroKeyDown(wxKeyEvent& event);
    void FocusFilter(wxCommandEvent& event);
    void MnuFiltraClick(wxCommandEvent& event);
    void MnuFiltroClick(wxCommandEvent& event);
    void MnuNessunFiltroClick(wxCommandEvent& event);
    void MnuRinominaFiltroClick(wxCommandEvent& event);
    void MnuEliminaFiltroClick(wxCommandEvent& event);
    void WxChFiltriSelected(wxCommandEvent& event);

    // The filter with rules on the list; none when it has no name and no rule.
    const PlantFilter& CurrentFilter() const { return currentFilter; }
    // Shows the plants that pass filter (with the quick filter's words);
    // a filter with no rule and no name takes the rule filter away.
    void ApplyFilter(const PlantFilter& filter);

    // The plants shown must also pass predicate (empty: no rule), named
    // name; the quick filter's words still apply.
    void SetRuleFilter(std::function<bool(const PiantaRecord&)> predicate, const wxString& name);
    const wxString& RuleFilterName() const { return ruleFilterName; }
    // The plants of the selected rows, and of every row shown, in row order.
    std::vector<PiantaRecord*> SelectedPlants() const;
    std::vector<const PiantaRecord*> ShownPlants() const;
    void MnuModificaSelezionateClick(wxCommandEvent& event);

    // Replace the open catalogue with a file's records, or write it out.
    // Both return false, and change nothing in the window, on failure.
    bool LoadCollezione(wxString path);
    bool SaveCollezione(wxString path);
    // What "Apri..." does with the path chosen: a name without ".dat" finds
    // the catalogue that has it; a catalogue read becomes the current file.
    bool OpenCatalogue(const wxString& path);

    void SetnItem(long n) { nItem = n; }
    long GetnItem() const { return nItem; }
    // The catalogue's file becomes path, as if it had been chosen in a
    // save dialog; nothing is read or written.
    void SetFileDataPath(wxString path) { document->AssignPath(path); }
    wxString GetFileDataPath() const { return document->Path(); }
    bool IsModified() const { return document->IsModified(); }
    CatalogueDocument& Document() { return *document; }

    // Offers, one after the other, the recovery copies that ended programs
    // left; true when one was taken into the window.
    bool OfferRecoveryCopies();
    // Where recovery copies and kept versions go: the user's own data
    // folder, unless tests name another.
    static wxString DataFolder();
    static void SetDataFolder(const wxString& folder);
    // Shows a file the program wrote (a page in the browser, a PDF in its
    // viewer); tests put their own in its place.
    using DocumentOpener = std::function<bool(const wxString& path)>;
    static void SetDocumentOpener(const DocumentOpener& opener);
    // What "Cerca foto mancanti..." does with the folder chosen.
    void FindMissingPhotos(const wxString& folder);

    // A file another window of the program writes (a statistic's chart or
    // table): chosen over that window as a job's output is, then written
    // the same safe way; write gets the path and the chooser's filter.
    // False when cancelled or not written (the user has been told).
    bool WriteFileFor(wxWindow* over, const wxString& message, const wxString& wildcard,
                      const std::vector<wxString>& extensions,
                      const std::function<bool(const wxString& path, int filter, wxString& error)>& write);

    // What the About box shows; kept apart so that it can be checked.
    static wxAboutDialogInfo AboutInfo();
    // The window's title for a catalogue: its file's name, "*" while it has
    // unsaved changes, and whether it is read-only.
    static wxString TitleFor(const wxString& path, bool modified, bool readOnly);

private:
    friend struct LunerbaFrmProbe; // test access to the window's state

    // The Save and Save as commands; false when nothing was written
    // (dialog cancelled, the user chose not to, or the write failed).
    bool SaveCommand();
    bool SaveAsCommand();
    // Runs a save request through the document, asking what it asks.
    bool SaveTo(SaveRequest request);
    // The save chooser for any file the user names, with the question before
    // another file is replaced; the ending of the chosen filter (extensions,
    // one a filter) is added to a name typed without one. "" when cancelled.
    // A job's output (`job`) never replaces the open catalogue without a
    // question of its own.
    // The chooser shows over `over`, or over this window.
    wxString ChooseFileToWrite(const wxString& message, const wxString& wildcard,
                               const std::vector<wxString>& extensions, int* filter = nullptr,
                               bool job = true, wxWindow* over = nullptr);
    // The plants a job works on: the whole catalogue, or while a filter is
    // on, the one the user picks of the plants shown, all of them and the
    // selection (lent through some). Null when the user cancelled.
    const PianteArrayPtr* ChoosePlants(const wxString& job, BorrowedPlants& some);
    // Writes a job's output through the document, telling what failed.
    bool WriteJobOutput(const wxString& path, const std::function<bool(wxString& error)>& write);
    // Offers to save unsaved changes; false when the user wanted them saved
    // and that did not happen, so whatever would discard them must stop.
    bool OfferToSave(const wxString& message, const wxString& caption);
    // Closes the window, after the question; `forced` when it cannot be refused.
    bool CloseWindow(const wxString& message, bool forced);
    // Puts the catalogue at the head of the File menu's recent catalogues.
    void RememberFile(const wxString& path);
    // The recovery copy follows the document: a copy is due a second after
    // a change, readied in small steps while the window is idle.
    void FollowRecovery();
    void RecoveryIdle(wxIdleEvent& event);
    // The rows selected in the list, in order.
    std::vector<size_t> SelectedRows() const;
    // What the list shows: row i is plant i.
    const PianteArrayPtr& Shown() const { return document->View().Shown(); }
    // Where plants are in the catalogue, in the order given.
    std::vector<size_t> CatalogueRows(const std::vector<const PiantaRecord*>& plants) const;
    // The list and the total show the view's rows anew; none is selected.
    void ShowRows();
    // The filter's words or rule changed: the list shows what passes now.
    void FilterChanged();
    // The total: the plants, or "N di M piante" while a filter is on.
    void ShowTotal();
    // Selects the rows that show these plants.
    void SelectPlants(const std::vector<const PiantaRecord*>& plants);
    // The commands on the selected plants follow the selection.
    void UpdateSelectionMenu();
    static bool OpenDocument(const wxString& path);
    void StoreRecentFiles();
    // The list takes any room beyond the default size, the empty band below
    // it first; the buttons and the total follow the bottom edge, and the
    // total stays inside its frame.
    void PlaceControls();
    void WxPanelSize(wxSizeEvent& event);
    void SaveColumnWidths();
    // Runs an edit through the document, which can then undo it.
    void Edit(DocumentEdit* edit);
    // Runs a change of the plants (an edit, an undo, a redo) so that the
    // list stays where the user was: the same first row shown, and the row
    // that took the place of a plant taken out focused.
    void KeepingPlace(const std::function<void()>& change);
    // Focuses a row, selected or not, and scrolls to it if it is out of view.
    void FocusRow(long row, bool select);
    void AfterHistoryMove();
    void UpdateEditMenu();
    void PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool shown) override;
    void StateChanged() override;
    void FiltersChanged() override;
    // The ready-made filters, then the catalogue's saved ones: the "Filtri"
    // menu's items and the drop-down's, in that order.
    std::vector<PlantFilter> ListedFilters() const;
    void ShowFilterLists();
    void RestoreColumnWidths();

    std::unique_ptr<CatalogueDocument> document;
    long nItem = 0;
    wxMenuBar* WxMenuBar = nullptr;
    wxStaticText* WxSTTotale = nullptr;
    wxStaticText* WxSTTotalePiante = nullptr;
    wxButton* WxBCancella = nullptr;
    CatalogueListCtrl* WxListaPiante = nullptr;
    wxButton* WxBMod = nullptr;
    wxButton* WxBNuova = nullptr;
    wxStaticText* WxSTFiltro = nullptr;
    wxTextCtrl* WxEditFiltro = nullptr;
    wxString ruleFilterName;
    PlantFilter currentFilter;
    wxChoice* WxChFiltri = nullptr;
    wxButton* WxBFiltra = nullptr;
    wxMenu* filterMenu = nullptr;
    wxStaticBox* WxSBMain = nullptr;
    wxPanel* WxPanel = nullptr;
    PianteArrayPtr& Collezione; // the document's plants
    bool itemSelected = false;
    // The list as it was before the change KeepingPlace runs.
    struct ListPlace
    {
        long top = 0;
        std::vector<const PiantaRecord*> plants;
    };
    std::unique_ptr<ListPlace> placeBefore;
    std::unique_ptr<wxFileHistory> recentFiles;
    wxWeakRef<StatisticheFrm> statistiche; // while its window is open
    wxMenu* editMenu = nullptr;
    wxTimer recoveryTimer;
    wxTimer lockTimer;
    bool recoveryReady = true; // every plant's bytes are made for the copy
    bool checkingDisk = false;
    wxSize defaultClientSize; // the panel at the window's default size, at 96 dpi
    bool blDataAggCresc = true;
    bool blDataAcqCresc = true;
    bool blCondizioneCresc = true;
    bool blVarietaCresc = true;
    bool blSottospecieCresc = true;
    bool blSpecieCresc = true;
    bool blGenereCresc = true;
    bool blNomeCresc = true;

    wxDECLARE_EVENT_TABLE();
};

#endif
