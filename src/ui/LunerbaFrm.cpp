#include "LunerbaFrm.h"

#include "CatalogueListCtrl.h"
#include "EntryDlg.h"
#include "LabelsDlg.h"
#include "jobprogress.h"
#include "buildinfo.h"
#include "chosenpath.h"
#include "sortorder.h"
#include "translate.h"
#include "uifont.h"
#include "wildcards.h"

#include "backups.h"
#include "catalogue.h"
#include "cataloguelock.h"
#include "interfacelanguage.h"
#include "collectionpage.h"
#include "exchange.h"
#include "labelpdf.h"
#include "photolinks.h"
#include "recovery.h"
#include "savetarget.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <unordered_set>

#include "../../resources/Self_LunerbaFrm.xpm"

wxBEGIN_EVENT_TABLE(LunerbaFrm, wxFrame)
    EVT_CLOSE(LunerbaFrm::LunerbaFrmClose)
    EVT_MENU(ID_MNU_APRI_1007, LunerbaFrm::Mnuload1007Click)
    EVT_MENU(ID_MNU_SALVA_1008, LunerbaFrm::Mnusave1008Click)
    EVT_MENU(ID_MNU_SALVACONNOME_1015, LunerbaFrm::Mnusaveas1015Click)
    EVT_MENU(ID_MNU_CHIUDI_1010, LunerbaFrm::Mnuquit1010Click)
    EVT_MENU(ID_MNU_ABOUT_1012, LunerbaFrm::Mnuabout1012Click1)
    EVT_MENU(ID_MNU_CAMBIALALINGUA_1020, LunerbaFrm::Mnulingua1020Click)
    EVT_MENU(ID_WXBNUOVA, LunerbaFrm::WxBNuovaClick)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, LunerbaFrm::MnuRecentClick)
    EVT_MENU(ID_MNU_ANNULLA, LunerbaFrm::MnuUndoClick)
    EVT_MENU(ID_MNU_VERSIONI, LunerbaFrm::MnuVersioniClick)
    EVT_MENU(ID_MNU_ETICHETTE, LunerbaFrm::MnuEtichetteClick)
    EVT_MENU(ID_MNU_IMPORTA, LunerbaFrm::MnuImportaClick)
    EVT_MENU(ID_MNU_ESPORTA, LunerbaFrm::MnuEsportaClick)
    EVT_MENU(ID_MNU_PAGINA, LunerbaFrm::MnuPaginaClick)
    EVT_MENU(ID_MNU_CERCAFOTO, LunerbaFrm::MnuCercaFotoClick)
    EVT_ACTIVATE(LunerbaFrm::LunerbaFrmActivate)
    EVT_MENU(ID_MNU_RIPETI, LunerbaFrm::MnuRedoClick)
    EVT_LIST_KEY_DOWN(ID_WXLISTAPIANTE, LunerbaFrm::WxListaPianteKeyDown)
    EVT_BUTTON(ID_WXBCANCELLA, LunerbaFrm::WxBCancellaClick)
    EVT_LIST_ITEM_SELECTED(ID_WXLISTAPIANTE, LunerbaFrm::WxListaPianteSelected)
    EVT_LIST_ITEM_DESELECTED(ID_WXLISTAPIANTE, LunerbaFrm::WxListaPianteDeselected)
    EVT_LIST_ITEM_ACTIVATED(ID_WXLISTAPIANTE, LunerbaFrm::WxListaPianteItemActivated)
    EVT_LIST_COL_CLICK(ID_WXLISTAPIANTE, LunerbaFrm::WxListaPianteColLeftClick)
    EVT_BUTTON(ID_WXBMOD, LunerbaFrm::WxBModClick)
    EVT_BUTTON(ID_WXBNUOVA, LunerbaFrm::WxBNuovaClick)
wxEND_EVENT_TABLE()

LunerbaFrm::LunerbaFrm(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style), recoveryTimer(this)
{
    CreateGUIControls();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WriteRecoveryCopy(); }, recoveryTimer.GetId());
}

LunerbaFrm::~LunerbaFrm()
{
    HoldFile(wxString(), true);
    // The list reads Collezione, which goes before the frame's children do.
    WxListaPiante->Destroy();
}

void LunerbaFrm::CreateGUIControls()
{
    const wxFont font = StandardFont();

    WxPanel = new wxPanel(this, ID_WXPANEL, FromDIP(wxPoint(0, 0)), FromDIP(wxSize(881, 476)),
                          wxTAB_TRAVERSAL | wxNO_BORDER);
    WxPanel->SetFont(font);

    WxSBMain = new wxStaticBox(WxPanel, ID_WXSBMAIN, _("Lista piante"), FromDIP(wxPoint(6, 23)),
                               FromDIP(wxSize(836, 370)));
    WxSBMain->SetFont(font);

    WxBNuova = new wxButton(WxPanel, ID_WXBNUOVA, _("Nuova..."), FromDIP(wxPoint(13, 351)),
                            FromDIP(wxSize(80, 25)), 0, wxDefaultValidator, _("WxBNuova"));
    WxBNuova->SetFont(font);

    WxBMod = new wxButton(WxPanel, ID_WXBMOD, _("Modifica..."), FromDIP(wxPoint(107, 351)),
                          FromDIP(wxSize(80, 25)), 0, wxDefaultValidator, _("WxBMod"));
    WxBMod->SetFont(font);

    WxListaPiante =
        new CatalogueListCtrl(WxPanel, ID_WXLISTAPIANTE, Collezione, FromDIP(wxPoint(13, 44)),
                              FromDIP(wxSize(824, 294)), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    WxListaPiante->SetTextColour(wxColour(0, 128, 128));
    WxListaPiante->SetFont(font);

    WxBCancella = new wxButton(WxPanel, ID_WXBCANCELLA, _("Cancella"), FromDIP(wxPoint(202, 351)),
                               FromDIP(wxSize(75, 25)), 0, wxDefaultValidator, _("WxBCancella"));
    WxBCancella->SetFont(font);

    WxSTTotalePiante =
        new wxStaticText(WxPanel, ID_WXSTTOTALEPIANTE, _("Totale piante:"),
                         FromDIP(wxPoint(717, 355)), wxDefaultSize, 0, _("WxSTTotalePiante"));
    WxSTTotalePiante->SetFont(font);

    WxSTTotale = new wxStaticText(WxPanel, ID_WXSTTOTALE, _("0"), FromDIP(wxPoint(808, 355)),
                                  wxDefaultSize, 0, _("WxSTTotale"));
    WxSTTotale->SetFont(font);

    WxMenuBar = new wxMenuBar();
    wxMenu* fileMenu = new wxMenu();
    // The shortcut follows the translated text, so the catalogues keep one
    // entry for each text.
    fileMenu->Append(ID_MNU_APRI_1007, _("Apri...") + "\tCtrl+O", wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MNU_SALVA_1008, _("Salva") + "\tCtrl+S", wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MNU_SALVACONNOME_1015, _("Salva con nome...") + "\tCtrl+Shift+S",
                     wxEmptyString, wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_MNU_CHIUDI_1010, _("Chiudi") + "\tCtrl+W", wxEmptyString, wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_MNU_VERSIONI, _("Versioni precedenti..."), wxEmptyString, wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_MNU_IMPORTA, _("Importa tabella..."), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MNU_ESPORTA, _("Esporta tabella..."), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MNU_PAGINA, _("Pagina della collezione..."), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MNU_CERCAFOTO, _("Cerca foto mancanti..."), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MNU_ETICHETTE, _("Etichette..."), wxEmptyString, wxITEM_NORMAL);
    WxMenuBar->Append(fileMenu, _("File"));

    wxMenu* editMenu = new wxMenu();
    editMenu->Append(ID_MNU_ANNULLA, _("Annulla") + "\tCtrl+Z");
    editMenu->Append(ID_MNU_RIPETI, _("Ripeti") + "\tCtrl+Y");
    WxMenuBar->Append(editMenu, _("Modifica"));
    history.SetEditMenu(editMenu);

    wxMenu* languageMenu = new wxMenu();
    languageMenu->Append(ID_MNU_CAMBIALALINGUA_1020, _("Cambia la lingua..."), wxEmptyString,
                         wxITEM_NORMAL);
    WxMenuBar->Append(languageMenu, _("Lingua"));

    wxMenu* helpMenu = new wxMenu();
    helpMenu->Append(ID_MNU_ABOUT_1012, _("About...") + "\tF1", wxEmptyString, wxITEM_NORMAL);
    WxMenuBar->Append(helpMenu, _("Help"));
    SetMenuBar(WxMenuBar);

    // Shortcuts with no menu item of their own.
    wxAcceleratorEntry keys[] = {
        wxAcceleratorEntry(wxACCEL_CTRL, 'N', ID_WXBNUOVA),
        wxAcceleratorEntry(wxACCEL_CTRL, 'Q', ID_MNU_CHIUDI_1010),
        wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', ID_MNU_RIPETI),
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));

    // The last catalogues opened or saved, after the File menu's own items.
    recentFiles.reset(new wxFileHistory(5));
    recentFiles->UseMenu(fileMenu);
    recentFiles->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    {
        wxConfigBase* config = wxConfigBase::Get();
        config->SetPath("/RecentFiles");
        recentFiles->Load(*config);
        config->SetPath("/");
    }

    SetTitle(_("Lunerba"));
    SetIcon(wxIcon(Self_LunerbaFrm_XPM));
    // Positions and sizes are those of a 96-dpi screen; Windows wants them
    // in its pixels, GTK scales by itself (FromDIP changes nothing there).
    const wxSize windowSize(889, 514);
    SetSize(wxRect(FromDIP(wxPoint(8, 8)), FromDIP(windowSize)));
    SetMinSize(FromDIP(windowSize));
    Centre(wxBOTH);
    defaultClientSize = ToDIP(GetClientSize());
    // Moved to a screen of another scale, Windows gives the window a new
    // size; the controls are placed for the new scale from the 96-dpi values.
    Bind(wxEVT_DPI_CHANGED, [this, windowSize](wxDPIChangedEvent& event) {
        SetMinSize(FromDIP(windowSize));
        PlaceControls();
        event.Skip();
    });
    WxPanel->Bind(wxEVT_SIZE, &LunerbaFrm::WxPanelSize, this);

    // Headings are the catalogue's own words and stay untranslated.
    static const char* const headings[] = {"Nome",      "Genere",     "Specie",
                                           "Sottospecie", "Varietà", "Condizione",
                                           "Data acquisto", "Ultimo agg."};
    for (long col = 0; col < 8; ++col)
        WxListaPiante->InsertColumn(col, wxString::FromUTF8(headings[col]), wxLIST_FORMAT_LEFT,
                                    FromDIP(100));
    RestoreColumnWidths();
    history.Restart();

    itemSelected = false;
    fileDataPath = wxEmptyString;
}

void LunerbaFrm::AggiornaLista()
{
    WxListaPiante->DeleteAllItems();
    itemSelected = false;

    const size_t count = Collezione.GetCount();
    if (count == 0)
    {
        WxSTTotale->SetLabel("0");
        return;
    }
    WxListaPiante->SetItemCount(static_cast<long>(count));
    WxListaPiante->Refresh();
    WxSTTotale->SetLabel(wxString::Format("%d", static_cast<int>(count)));
    PlaceControls();
}

void LunerbaFrm::WxPanelSize(wxSizeEvent& event)
{
    PlaceControls();
    event.Skip();
}

void LunerbaFrm::PlaceControls()
{
    if (!WxSTTotale)
        return; // still being built
    const wxSize now = GetClientSize();
    const wxSize base = FromDIP(defaultClientSize);
    const int dx = std::max(0, now.x - base.x);
    const int dy = std::max(0, now.y - base.y);
    const wxSize grow(dx, dy);
    const wxPoint down(0, dy);
    WxSBMain->SetSize(wxRect(FromDIP(wxPoint(6, 23)), FromDIP(wxSize(836, 370)) + grow));
    WxListaPiante->SetSize(wxRect(FromDIP(wxPoint(13, 44)), FromDIP(wxSize(824, 294)) + grow));
    WxBNuova->Move(FromDIP(wxPoint(13, 351)) + down);
    WxBMod->Move(FromDIP(wxPoint(107, 351)) + down);
    WxBCancella->Move(FromDIP(wxPoint(202, 351)) + down);
    // The total keeps its place while it fits in its frame, then grows to
    // the left, pushing its caption along.
    const int frameRight = FromDIP(6 + 836 - 6) + dx;
    const int totalX = std::min(FromDIP(808) + dx, frameRight - WxSTTotale->GetSize().x);
    const int totalY = FromDIP(355) + dy;
    WxSTTotale->Move(totalX, totalY);
    WxSTTotalePiante->Move(std::min(FromDIP(717) + dx, totalX - FromDIP(91)), totalY);
}

namespace {

const char kColumnWidths[] = "/List/ColumnWidths";

// Settings are a comfort: a home that cannot be written costs them, not a
// box at every change.
void FlushSettings(wxConfigBase* config)
{
    wxLogNull quiet;
    config->Flush();
}

} // namespace

void LunerbaFrm::SaveColumnWidths()
{
    wxString widths;
    for (int col = 0; col < WxListaPiante->GetColumnCount(); ++col)
        // Kept at 96 dpi, so that a screen of another scale shows the same.
        widths << (col ? "," : "") << WxListaPiante->ToDIP(WxListaPiante->GetColumnWidth(col));
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(kColumnWidths, widths);
    FlushSettings(config);
}

void LunerbaFrm::RestoreColumnWidths()
{
    wxString saved;
    if (!wxConfigBase::Get()->Read(kColumnWidths, &saved))
        return;
    wxStringTokenizer widths(saved, ",");
    if (widths.CountTokens() != static_cast<size_t>(WxListaPiante->GetColumnCount()))
        return;
    for (int col = 0; widths.HasMoreTokens(); ++col)
    {
        long w = 0;
        // A width no one could have dragged is not the user's.
        if (widths.GetNextToken().ToLong(&w) && w >= 0 && w <= 5000)
            WxListaPiante->SetColumnWidth(col, WxListaPiante->FromDIP(static_cast<int>(w)));
    }
}

void LunerbaFrm::WxListaPianteSelected(wxListEvent& event)
{
    itemSelected = true;
    nItem = event.GetIndex();
}

void LunerbaFrm::WxListaPianteDeselected(wxListEvent& WXUNUSED(event))
{
    itemSelected = false;
}

void LunerbaFrm::WxListaPianteItemActivated(wxListEvent& event)
{
    WxBModClick(event);
}

void LunerbaFrm::WxListaPianteKeyDown(wxListEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE)
    {
        wxCommandEvent unused;
        WxBCancellaClick(unused);
        return;
    }
    event.Skip();
}

namespace {

// Record to dialog, field by field in the catalogue's order.
void PlantToDialog(const PiantaRecord& p, EntryDlg& dlg)
{
    dlg.SetmGenere(p.GetGenere());
    dlg.SetmVarieta(p.GetVarieta());
    dlg.SetmSpecie(p.GetSpecie());
    dlg.SetmSottospecie(p.GetSottospecie());
    dlg.SetmDimensioni(p.GetDimensioni());
    dlg.SetM_datacquisto(p.GetDataAcq());
    dlg.SetM_dataRinvaso(p.GetDataRinvaso());
    dlg.SetM_osserv(p.GetOsserv());
    dlg.SetM_condizione(p.GetCondizione());
    dlg.SetM_provenienza(p.GetProvenienza());
    dlg.SetmDataAgg(p.GetDataAgg());
    dlg.SetM_nomePianta(p.GetNome());
    dlg.SetM_substrato(p.GetSubstrato());
    dlg.SetmPathFoto1(p.GetPathFoto1());
    dlg.SetmPathFoto2(p.GetPathFoto2());
    dlg.SetmPathFoto3(p.GetPathFoto3());
}

// Dialog to record; the update instant is the caller's, never the dialog's.
// An edited plant (keepUnshown) keeps what the dialog could not show and the
// user did not replace: a genus or condition outside the lists, a photo path
// that does not load, an unset date (with the file's text for it).
void DialogToPlant(const EntryDlg& dlg, PiantaRecord& p, const wxDateTime& updated,
                   bool keepUnshown = false)
{
    const wxString genere = dlg.GetmGenere();
    if (!keepUnshown || !genere.empty())
        p.SetGenere(genere);
    p.SetVarieta(dlg.GetmVarieta());
    p.SetSpecie(dlg.GetmSpecie());
    p.SetSottospecie(dlg.GetmSottospecie());
    p.SetDimensioni(dlg.GetmDimensioni());
    if (!keepUnshown || p.GetDataAcq().IsValid() || dlg.DataAcquistoChanged())
        p.SetDataAcq(dlg.GetM_datacquisto());
    if (!keepUnshown || p.GetDataRinvaso().IsValid() || dlg.DataRinvasoChanged())
        p.SetDataRinvaso(dlg.GetM_dataRinvaso());
    p.SetOsserv(dlg.GetM_osserv());
    const wxString condizione = dlg.GetM_condizione();
    if (!keepUnshown || !condizione.empty())
        p.SetCondizione(condizione);
    p.SetProvenienza(dlg.GetM_provenienza());
    p.SetNome(dlg.GetM_nomePianta());
    p.SetSubstrato(dlg.GetM_substrato());
    if (!keepUnshown || dlg.PhotoChosen(1))
        p.SetPathFoto1(dlg.GetmPathFoto1());
    if (!keepUnshown || dlg.PhotoChosen(2))
        p.SetPathFoto2(dlg.GetmPathFoto2());
    if (!keepUnshown || dlg.PhotoChosen(3))
        p.SetPathFoto3(dlg.GetmPathFoto3());
    p.SetDataAgg(updated);
}

} // namespace

void LunerbaFrm::WxBNuovaClick(wxCommandEvent& WXUNUSED(event))
{
    const wxDateTime created = wxDateTime::Now();

    // Holds what the user typed while the genus is still missing, so that the
    // dialog can come back with it instead of starting over empty.
    std::unique_ptr<PiantaRecord> ptrPianta;
    for (;;)
    {
        EntryDlg dlg(nullptr, 1, wxEmptyString, wxDefaultPosition, wxDefaultSize, ENTRYDLG_STYLE);
        if (ptrPianta)
            PlantToDialog(*ptrPianta, dlg);
        else
            dlg.SetmDataAgg(created);
        if (dlg.ShowModal() != wxID_OK)
            return;

        if (!ptrPianta)
            ptrPianta.reset(new PiantaRecord);
        DialogToPlant(dlg, *ptrPianta, created);
        if (!ptrPianta->GetGenere().empty())
            break;

        wxMessageDialog ErrDlg(nullptr, _("Devi almeno specificare il genere"), _("Errore"), wxOK);
        ErrDlg.ShowModal();
    }

    WxListaPiante->RemoveSortIndicator(); // the new plant comes last, whatever its name
    Edit(new MovePlants(*this, MovePlants::Add, {ptrPianta.release()}, _("Nuova")));
}

void LunerbaFrm::WxBModClick(wxCommandEvent& WXUNUSED(event))
{
    if (Collezione.GetCount() == 0 || !itemSelected)
        return;
    if (nItem < 0 || static_cast<size_t>(nItem) >= Collezione.GetCount())
        return;

    EntryDlg dlg(nullptr, 1, wxEmptyString, wxDefaultPosition, wxDefaultSize, ENTRYDLG_STYLE);
    PiantaRecord* ptrPianta = Collezione.Item(static_cast<size_t>(nItem));
    PlantToDialog(*ptrPianta, dlg);
    if (dlg.ShowModal() != wxID_OK)
        return;

    // The edit starts from the plant as it is, so that what the dialog
    // could not show stays.
    auto values = std::make_unique<PiantaRecord>(PiantaRecord::Blank());
    values->CopyFrom(*ptrPianta);
    DialogToPlant(dlg, *values, wxDateTime::Now(), true);
    WxListaPiante->RemoveSortIndicator();
    Edit(new ReplacePlants(*this, ptrPianta, std::move(values), _("Modifica")));
}

void LunerbaFrm::WxBCancellaClick(wxCommandEvent& WXUNUSED(event))
{
    if (Collezione.GetCount() == 0 || !itemSelected)
        return;
    if (nItem >= 0 && static_cast<size_t>(nItem) < Collezione.GetCount())
    {
        Edit(new MovePlants(*this, MovePlants::Remove, {Collezione.Item(static_cast<size_t>(nItem))},
                            _("Cancella")));
        return;
    }
    AggiornaLista();
    modified = true;
}

void LunerbaFrm::Edit(wxCommand* edit)
{
    history.Submit(edit);
    AfterHistoryMove();
}

void LunerbaFrm::AfterHistoryMove()
{
    modified = history.IsDirty();
    if (modified)
        KeepRecoveryCopy();
    else
        DropRecoveryCopy(); // back at the saved state: nothing to recover
}

void LunerbaFrm::MnuUndoClick(wxCommandEvent& WXUNUSED(event))
{
    history.Undo();
    AfterHistoryMove();
}

void LunerbaFrm::MnuRedoClick(wxCommandEvent& WXUNUSED(event))
{
    history.Redo();
    AfterHistoryMove();
}

void LunerbaFrm::PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool shown)
{
    AggiornaLista();
    if (!shown || concerned.empty())
        return;
    const std::unordered_set<const PiantaRecord*> wanted(concerned.begin(), concerned.end());
    long first = -1;
    for (size_t i = 0; i < Collezione.GetCount(); ++i)
        if (wanted.count(Collezione[i]))
        {
            const long row = static_cast<long>(i);
            WxListaPiante->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            if (first < 0)
                first = row;
        }
    if (first >= 0)
        WxListaPiante->EnsureVisible(first);
}

bool LunerbaFrm::OrdinaColonne(int column)
{
    // Each column's next direction, in the list's column order.
    bool* const flags[kSortColumns] = {&blNomeCresc,      &blGenereCresc,    &blSpecieCresc,
                                       &blSottospecieCresc, &blVarietaCresc, &blCondizioneCresc,
                                       &blDataAcqCresc,   &blDataAggCresc};
    if (Collezione.GetCount() == 0 || column < 0 || column >= kSortColumns)
        return false;
    bool& ascending = *flags[column];
    SortPlants(Collezione, column, ascending);
    AggiornaLista();
    WxListaPiante->ShowSortIndicator(column, ascending);
    ascending = !ascending;
    return true;
}

void LunerbaFrm::WxListaPianteColLeftClick(wxListEvent& event)
{
    OrdinaColonne(event.GetColumn());
}

namespace {

int ShowBox(const wxString& message, const wxString& caption, long style,
            const wxString& details = wxString())
{
    wxMessageDialog box(nullptr, message, caption, style);
    if (!details.empty())
        box.SetExtendedMessage(details);
    return box.ShowModal();
}

// The system's words in a file error ("write: No space left on device"),
// which the C library gives in the user's language.
wxString SystemReason(const wxString& error)
{
    const size_t colon = error.rfind(": ");
    return colon == wxString::npos ? error : error.Mid(colon + 2);
}

wxString ReadFailure(const CatalogueRead& read)
{
    if (read.status == CatalogueStatus::BadVersion)
        return wxString::Format(_("il catalogo ha una versione (%d) che questo programma non "
                                  "conosce"),
                                static_cast<int>(read.version));
    if (!read.ioError.empty())
        return SystemReason(read.ioError);
    return _U8("non è un catalogo");
}

// One line a plant, at most 15 of them, then how many more there are.
wxString PlantLines(const std::vector<wxString>& lines)
{
    const size_t shown = 15;
    wxString text;
    for (size_t i = 0; i < lines.size() && i < shown; ++i)
        text << "\n- " << lines[i];
    if (lines.size() > shown)
        text << "\n" << wxString::Format(_("e altre %u"), unsigned(lines.size() - shown));
    return text;
}

wxString PlantName(const PianteArrayPtr& plants, size_t i)
{
    const wxString name = plants[i]->GetNome();
    return name.empty() ? wxString::Format(_("pianta n. %u"), unsigned(i + 1)) : name;
}

// Tells the user once which plants had characters the file cannot hold.
void TellChangedPlants(const PianteArrayPtr& plants, const std::vector<size_t>& changed)
{
    std::vector<wxString> lines;
    for (size_t i : changed)
        lines.push_back(PlantName(plants, i));
    ShowBox(_("Alcuni caratteri non si possono scrivere in un file di catalogo e sono stati "
              "salvati come \"?\" nelle schede di queste piante:") +
                PlantLines(lines),
            _("Salvataggio"), wxOK | wxICON_WARNING);
}

// Tells the user once, after a file is read, which dates of which plants
// are texts that are no dates: they stay as they are, unset on screen.
void TellUnreadDates(const PianteArrayPtr& plants, const std::vector<BadDateText>& dates)
{
    std::vector<wxString> lines;
    for (size_t i = 0; i < dates.size();)
    {
        wxString line = PlantName(plants, dates[i].record) + ":";
        const size_t record = dates[i].record;
        for (const char* sep = " "; i < dates.size() && dates[i].record == record; ++i, sep = ", ")
        {
            const wxString& field = dates[i].field;
            const wxString what = field == "dtDataAcq" ? _("data di acquisto")
                                  : field == "dtDataAgg" ? _("data dell'ultimo aggiornamento")
                                                         : _("data di rinvaso");
            line << sep << what << " \"" << dates[i].text << "\"";
        }
        lines.push_back(line);
    }
    ShowBox(_U8("Alcune date di queste piante non si possono leggere: restano come sono nel "
                "file finché non le imposti nella scheda della pianta.") +
                PlantLines(lines),
            _("Date illeggibili"), wxOK | wxICON_WARNING);
}

} // namespace

bool LunerbaFrm::LoadCollezione(wxString path)
{
    CatalogueRead read;
    ReadCatalogueFile(path, read);
    const wxString details = path + "\n" + ReadFailure(read);
    switch (read.status)
    {
    case CatalogueStatus::NotCatalogue:
        ShowBox(_("Impossibile aprire il file"), _("Errore di lettura"), wxOK, details);
        return false;
    case CatalogueStatus::BadVersion:
        ShowBox(" Impossibile aprire il file", "Errore di lettura", wxOK, details);
        return false;
    case CatalogueStatus::Ok:
        break;
    }
    // Only a file that was read replaces the open catalogue.
    Collezione.Swap(read.records);
    history.Restart(); // its edits were of the plants just let go
    WxListaPiante->RemoveSortIndicator();
    AggiornaLista();
    if (read.cutShort)
        // A save would make the loss final: the user must know before.
        ShowBox(wxString::Format(_U8("Il file finisce a metà di una scheda: forse è stato "
                                   "copiato solo in parte. Sono state lette %u piante; "
                                   "salvando il catalogo si conserveranno solo queste."),
                                 static_cast<unsigned>(Collezione.GetCount())),
                _("Catalogo incompleto"), wxOK | wxICON_WARNING, path);
    if (!read.badDates.empty())
        TellUnreadDates(Collezione, read.badDates);
    return true;
}

bool LunerbaFrm::SaveCollezione(wxString path)
{
    // The file about to be replaced is kept first: a mistake saved today
    // can be undone next week. Failing that never stops the save.
    wxString backupError;
    if (!KeepVersionBeforeSave(path, DataFolder(), wxDateTime::Now(), backupError) &&
        !backupFailureTold)
    {
        backupFailureTold = true;
        ShowBox(_U8("Non è stato possibile conservare la versione precedente del catalogo; il "
                  "salvataggio continua. Non sarà detto di nuovo fino alla chiusura."),
                _("Versioni precedenti"), wxOK | wxICON_WARNING, backupError);
    }
    const CatalogueWrite written = WriteCatalogueFile(path, Collezione, writeFile);
    if (!written.ok)
    {
        wxString details = path;
        if (written.notRegularFile)
            details << "\n" << _U8("non è un file normale ma una cartella, un dispositivo o una FIFO");
        else if (written.tooLong)
            details << "\n"
                    << wxString::Format(_U8("il testo del campo %s della pianta \"%s\" supera i 4 "
                                            "GiB che un catalogo può contenere"),
                                        // The field's name without its kind: "strOsserv".
                                        written.tooLong->field.Mid(
                                            written.tooLong->field.StartsWith("dt") ? 2 : 3),
                                        PlantName(Collezione, written.tooLong->record));
        else if (!written.readOnly)
            details << "\n" << SystemReason(written.error);
        details << "\n"
                << _("Le piante restano nella finestra: puoi salvarle altrove con \"Salva con "
                     "nome...\".");
        ShowBox(written.readOnly ? _U8("Il file è di sola lettura") : _("Impossibile salvare il file"),
                _("Errore di scrittura"), wxOK, details);
        return false;
    }
    modified = false;
    history.MarkSaved();
    DropRecoveryCopy();
    wxString stampError;
    diskStamp = FileStamp();
    TakeFileStamp(path, diskStamp, stampError);
    declinedStamp = FileStamp();
    if (!written.changedRecords.empty())
        TellChangedPlants(Collezione, written.changedRecords);
    return true;
}

void LunerbaFrm::Mnuload1007Click(wxCommandEvent& WXUNUSED(event))
{
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    wxFileDialog dlg(this, _("Scegli il file da caricare"), wxEmptyString, wxEmptyString,
                     CatalogueWildcard(), wxFD_OPEN);
    if (dlg.ShowModal() != wxID_OK)
        return;
    OpenCatalogue(ChosenPath(dlg));
}

bool LunerbaFrm::OpenCatalogue(const wxString& chosen)
{
    // A name typed without ".dat" finds the catalogue that has it, unless a
    // file of exactly that name is there.
    wxString path = chosen;
    const wxString completed = CompleteCatalogueName(path);
    if (!wxFileExists(path) && wxFileExists(completed))
        path = completed;

    // Another program may be working on it: two writers lose each other's work.
    bool readOnly = false;
    LockFileInfo lock;
    if (CatalogueLockState(path, &lock) == LockState::HeldByOther)
    {
        wxMessageDialog box(nullptr,
                            wxString::Format(_U8("Il catalogo %s è già aperto: %s. Se lo apri "
                                                 "anche qui, un salvataggio può cancellare le "
                                                 "modifiche fatte dall'altra parte."),
                                             path, DescribeLockHolder(lock)),
                            _("Catalogo in uso"), wxYES_NO | wxCANCEL | wxICON_WARNING);
        box.SetYesNoCancelLabels(_("Apri in sola lettura"), _("Apri comunque"), _("Annulla"));
        const int answer = box.ShowModal();
        if (answer != wxID_YES && answer != wxID_NO)
            return false;
        readOnly = answer == wxID_YES;
    }
    if (!LoadCollezione(path))
        return false;
    DropRecoveryCopy(); // the changes of the catalogue before were saved or given up
    HoldFile(path, readOnly);
    wxString stampError;
    diskStamp = FileStamp();
    TakeFileStamp(path, diskStamp, stampError);
    declinedStamp = FileStamp();
    fileDataPath = path;
    // The catalogue just read has no changes of its own; the old one's were
    // saved or given up before.
    modified = false;
    RememberFile(path);
    return true;
}

void LunerbaFrm::RememberFile(const wxString& path)
{
    recentFiles->AddFileToHistory(path);
    StoreRecentFiles();
}

void LunerbaFrm::StoreRecentFiles()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->DeleteGroup("/RecentFiles");
    config->SetPath("/RecentFiles");
    recentFiles->Save(*config);
    config->SetPath("/");
    FlushSettings(config);
}

void LunerbaFrm::MnuRecentClick(wxCommandEvent& event)
{
    const size_t which = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (which >= recentFiles->GetCount())
        return;
    const wxString path = recentFiles->GetHistoryFile(which);
    if (!wxFileName::Exists(path))
    {
        // Moved or deleted since: the list forgets it, and says so.
        recentFiles->RemoveFileFromHistory(which);
        StoreRecentFiles();
        ShowBox(wxString::Format(_U8("Il catalogo %s non c'è più ed è stato tolto dall'elenco."), path),
                _("Catalogo non trovato"), wxOK | wxICON_INFORMATION);
        return;
    }
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    OpenCatalogue(path);
}

void LunerbaFrm::Mnusave1008Click(wxCommandEvent& WXUNUSED(event))
{
    SaveCommand();
}

void LunerbaFrm::Mnusaveas1015Click(wxCommandEvent& WXUNUSED(event))
{
    SaveAsCommand();
}

bool LunerbaFrm::SaveCommand()
{
    if (!fileDataPath.empty())
    {
        if (readOnlyOpen)
        {
            ShowBox(_U8("Il catalogo è aperto in sola lettura perché un altro programma lo sta "
                        "usando: non viene salvato."),
                    _("Errore di scrittura"), wxOK,
                    fileDataPath + "\n" +
                        _("Puoi salvarlo in un altro file con \"Salva con nome...\"."));
            return false;
        }
        if (!ConfirmDiskUnchanged())
            return false;
        if (!SaveCollezione(fileDataPath))
            return false;
        RememberFile(fileDataPath);
        return true;
    }
    return SaveAsCommand();
}

wxString LunerbaFrm::ChooseFileToWrite(const wxString& message, const wxString& wildcard,
                                       const std::vector<wxString>& extensions, int* filter)
{
    wxString folder, name;
    int chosenFilter = filter ? *filter : 0;
    for (;;)
    {
        wxFileDialog dlg(this, message, folder, name, wildcard, wxFD_SAVE);
        dlg.SetFilterIndex(chosenFilter);
        if (dlg.ShowModal() != wxID_OK)
            return wxString();
        chosenFilter = dlg.GetFilterIndex();
        // The ending is added after the chooser closed, so the chooser could
        // not have asked about the file that name now reaches.
        const size_t which = static_cast<size_t>(std::max(0, chosenFilter));
        const wxString path =
            CompleteFileName(ChosenPath(dlg), extensions.at(std::min(which, extensions.size() - 1)));
        if (!ReplacesAnotherFile(path, fileDataPath) ||
            ShowBox(wxString::Format(_U8("Il file %s esiste già. Vuoi sostituirlo?"), path),
                    _("Salvataggio"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_YES)
        {
            if (filter)
                *filter = chosenFilter;
            return path;
        }
        const wxFileName back(path);
        folder = back.GetPath();
        name = back.GetFullName();
    }
}

bool LunerbaFrm::SaveAsCommand()
{
    const wxString path = ChooseFileToWrite(_("Salva il file"), CatalogueWildcard(), {"dat"});
    if (path.empty())
        return false;
    // A path that could not be written is not kept for the next Save.
    if (!SaveCollezione(path))
        return false;
    fileDataPath = path;
    HoldFile(path, false);
    RememberFile(path);
    return true;
}

bool LunerbaFrm::OfferToSave(const wxString& message, const wxString& caption)
{
    if (!modified)
        return true;
    switch (ShowBox(message, caption, wxYES_NO | wxCANCEL))
    {
    case wxID_YES:
        return SaveCommand();
    case wxID_NO:
        return true;
    default: // "Annulla", Escape or the box's close button: nothing is lost
        return false;
    }
}

void LunerbaFrm::Mnuquit1010Click(wxCommandEvent& WXUNUSED(event))
{
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    SaveColumnWidths();
    DropRecoveryCopy();
    HoldFile(wxString(), false);
    Collezione.Clear();
    Destroy();
}

void LunerbaFrm::LunerbaFrmClose(wxCloseEvent& event)
{
    if (!OfferToSave(_("Vuoi salvare le modifiche ?"), _("Salvataggio")) && event.CanVeto())
    {
        event.Veto();
        return;
    }
    SaveColumnWidths();
    DropRecoveryCopy();
    HoldFile(wxString(), false);
    Collezione.Clear();
    Destroy();
}

wxAboutDialogInfo LunerbaFrm::AboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName(_("Tarsenio"));
    info.SetVersion(TARSENIO_VERSION);
    info.SetDescription(_("Semplice programma per la catalogazione delle piante carnivore"));
    info.AddDeveloper(TARSENIO_AUTHOR);
    info.SetLicence(wxGetTranslation(wxString("\n  \n\n \n ") + TARSENIO_CONTACT));
    return info;
}

void LunerbaFrm::Mnulingua1020Click(wxCommandEvent& WXUNUSED(event))
{
    // Language names in their own language: whoever cannot read the
    // interface can still find theirs.
    const wxString codes[] = {"", "it", "en"};
    const wxString names[] = {_("Predefinita di sistema"), "Italiano", "English"};
    wxConfigBase* config = wxConfigBase::Get();
    const wxString current = config->Read(kLanguageSetting, wxString());
    wxSingleChoiceDialog dlg(this, _("Lingua dell'interfaccia:"), _("Cambia la lingua"),
                             WXSIZEOF(names), names);
    dlg.SetSize(dlg.FromDIP(wxSize(340, 280))); // room for every language
    for (size_t i = 0; i < WXSIZEOF(codes); ++i)
        if (codes[i] == current)
            dlg.SetSelection(static_cast<int>(i));
    if (dlg.ShowModal() != wxID_OK)
        return;
    config->Write(kLanguageSetting, codes[dlg.GetSelection()]);
    FlushSettings(config);
    ShowBox(_U8("La lingua scelta sarà usata dal prossimo avvio di Tarsenio."), _("Cambia la lingua"),
            wxOK | wxICON_INFORMATION);
}

void LunerbaFrm::Mnuabout1012Click1(wxCommandEvent& WXUNUSED(event))
{
    // wxGTK's native about box, and wxGenericAboutBox there, return at once;
    // the box must be modal, so the generic dialog is shown here ourselves.
    wxGenericAboutDialog dlg(AboutInfo());
    dlg.ShowModal();
}

namespace {

wxString& DataFolderSetting()
{
    static wxString folder;
    return folder;
}

// A copy goes at most this long after the change it keeps.
const int kRecoveryDelayMs = 1000;

} // namespace

wxString LunerbaFrm::DataFolder()
{
    const wxString& set = DataFolderSetting();
    if (!set.empty())
        return set;
#if defined(__UNIX__) && !defined(__APPLE__)
    // wx 3.2 gives ~/.APP here whatever the file layout; the XDG layout the
    // application chose puts data in ~/.local/share/APP.
    if (wxStandardPaths::Get().GetFileLayout() == wxStandardPaths::FileLayout_XDG)
    {
        wxString base;
        if (!wxGetEnv("XDG_DATA_HOME", &base) || !wxIsAbsolutePath(base))
            base = wxFileName::GetHomeDir() + "/.local/share";
        return base + "/" + (wxTheApp ? wxTheApp->GetAppName() : wxString("tarsenio"));
    }
#endif
    return wxStandardPaths::Get().GetUserLocalDataDir();
}

void LunerbaFrm::SetDataFolder(const wxString& folder)
{
    DataFolderSetting() = folder;
}

void LunerbaFrm::KeepRecoveryCopy()
{
    if (!recovery)
    {
        recovery.reset(new RecoveryWriter(DataFolder() + "/recovery"));
        // The buffer is readied while the timer runs (about 470 bytes a plant).
        recovery->Reserve(Collezione.GetCount() * 470 + 4096);
    }
    if (!recoveryTimer.IsRunning())
        recoveryTimer.StartOnce(kRecoveryDelayMs);
}

void LunerbaFrm::WriteRecoveryCopy()
{
    if (!modified || !recovery)
        return;
    // Encoded here, written and flushed on the writer's thread.
    std::string bytes = recovery->TakeBuffer();
    std::vector<size_t> changed;
    EncodeCatalogue(Collezione, bytes, changed);
    RecoveryInfo info;
    info.cataloguePath = fileDataPath;
    info.time = wxDateTime::Now();
    info.count = Collezione.GetCount();
    recovery->Submit(std::move(bytes), info);
}

void LunerbaFrm::DropRecoveryCopy()
{
    recoveryTimer.Stop();
    if (recovery)
        recovery->Remove();
}

bool LunerbaFrm::OfferRecoveryCopies()
{
    bool recovered = false;
    for (const RecoveryCopy& copy : FindRecoveryCopies(DataFolder() + "/recovery"))
    {
        const wxString name = copy.info.cataloguePath.empty() ? _("un catalogo nuovo, mai salvato")
                                                              : copy.info.cataloguePath;
        const wxDateTime when = copy.info.time.IsValid() ? copy.info.time : wxDateTime::Now();
        wxMessageDialog box(nullptr,
                            wxString::Format(_U8("Tarsenio si è chiuso senza salvare le modifiche di "
                                                 "%s. Una copia del %s alle %s con %u piante può "
                                                 "essere recuperata."),
                                             name, when.Format("%d/%m/%Y"), when.Format("%H:%M:%S"),
                                             static_cast<unsigned>(copy.info.count)),
                            _("Recupero"), wxYES_NO | wxCANCEL | wxICON_QUESTION);
        box.SetYesNoCancelLabels(_("Recupera"), _("Scarta"), _U8("Più tardi"));
        const int answer = box.ShowModal();
        wxString error;
        if (answer == wxID_NO)
        {
            DiscardRecoveryCopy(copy, error);
            continue;
        }
        if (answer != wxID_YES || !OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
            continue; // kept for the next start
        if (!TakeInUnsaved(copy.dataPath, copy.info.cataloguePath))
            continue;
        // The window's own copy first, then the old one goes.
        KeepRecoveryCopy();
        WriteRecoveryCopy();
        recovery->Wait();
        DiscardRecoveryCopy(copy, error);
        recovered = true;
    }
    return recovered;
}

void LunerbaFrm::HoldFile(const wxString& path, bool readOnly)
{
    if (!lockedPath.empty() && lockedPath != path)
    {
        ReleaseCatalogueLock(lockedPath, ThisProcessLockOwner());
        lockedPath.clear();
    }
    readOnlyOpen = readOnly && !path.empty();
    if (path.empty() || readOnly || lockedPath == path)
        return;
    // A folder where no lock can be written still opens the catalogue.
    wxString ignored;
    if (TakeCatalogueLock(path, ThisProcessLockOwner(), ignored))
        lockedPath = path;
}

bool LunerbaFrm::ConfirmDiskUnchanged()
{
    if (!diskStamp.exists)
        return true;
    wxString error;
    const DiskFile now = CompareWithDisk(diskStamp, fileDataPath, error);
    if (now == DiskFile::Same || now == DiskFile::Removed)
        return true;
    wxMessageDialog box(nullptr,
                        wxString::Format(_U8("Il file %s è stato cambiato da un altro programma dopo "
                                             "che l'hai aperto o salvato. Salvando ora si perdono "
                                             "quelle modifiche."),
                                         fileDataPath),
                        _("Salvataggio"), wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    box.SetYesNoCancelLabels(_("Sovrascrivi"), _("Salva con nome..."), _("Annulla"));
    switch (box.ShowModal())
    {
    case wxID_YES:
        return true;
    case wxID_NO:
        SaveAsCommand();
        return false;
    default:
        return false;
    }
}

void LunerbaFrm::LunerbaFrmActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive() || checkingDisk || modified || fileDataPath.empty() || !diskStamp.exists)
        return;
    // A look at the size and time first: the window comes to the front
    // often, and a large catalogue is not read each time.
    const wxFileName file(fileDataPath);
    if (file.FileExists() && file.GetSize() == wxULongLong(diskStamp.size) &&
        file.GetModificationTime() == diskStamp.modified)
        return;
    wxString error;
    FileStamp onDisk;
    if (CompareWithDisk(diskStamp, fileDataPath, error) != DiskFile::Changed ||
        !TakeFileStamp(fileDataPath, onDisk, error) ||
        (declinedStamp.exists && declinedStamp.hash == onDisk.hash && declinedStamp.size == onDisk.size))
        return;
    checkingDisk = true;
    const int answer = ShowBox(wxString::Format(_U8("Il file %s è stato cambiato da un altro programma. "
                                                   "Vuoi ricaricarlo?"),
                                                fileDataPath),
                               _("File cambiato"), wxYES_NO | wxICON_QUESTION);
    if (answer == wxID_YES)
        OpenCatalogue(fileDataPath);
    else
        declinedStamp = onDisk;
    checkingDisk = false;
}

void LunerbaFrm::MnuVersioniClick(wxCommandEvent& WXUNUSED(event))
{
    if (fileDataPath.empty())
    {
        ShowBox(_("Il catalogo non ha ancora un file: non ci sono versioni precedenti."),
                _("Versioni precedenti"), wxOK | wxICON_INFORMATION);
        return;
    }
    const std::vector<KeptVersion> versions = ListVersions(fileDataPath, DataFolder());
    if (versions.empty())
    {
        ShowBox(_("Non ci sono versioni precedenti di questo catalogo."), _("Versioni precedenti"),
                wxOK | wxICON_INFORMATION, fileDataPath);
        return;
    }
    wxArrayString lines;
    for (const KeptVersion& v : versions)
        lines.Add(v.when.Format("%d/%m/%Y %H:%M") + "    " +
                  (v.plants < 0 ? _("illeggibile")
                                : wxString::Format(wxPLURAL("%d pianta", "%d piante", v.plants),
                                                   static_cast<int>(v.plants))));
    wxSingleChoiceDialog dlg(this, _("Scegli la versione da aprire come nuovo catalogo:"),
                             _("Versioni precedenti"), lines);
    dlg.SetSize(dlg.FromDIP(wxSize(420, 360)));
    if (dlg.ShowModal() != wxID_OK)
        return;
    const KeptVersion& chosen = versions[static_cast<size_t>(dlg.GetSelection())];
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    // A new, unsaved catalogue: where it goes is the user's choice.
    if (TakeInUnsaved(chosen.path, wxString()))
        KeepRecoveryCopy();
}

bool LunerbaFrm::TakeInUnsaved(const wxString& source, const wxString& path)
{
    CatalogueRead read;
    ReadCatalogueFile(source, read);
    if (read.status != CatalogueStatus::Ok)
    {
        ShowBox(_("Impossibile aprire il file"), _("Errore di lettura"), wxOK,
                source + "\n" + ReadFailure(read));
        return false;
    }
    Collezione.Swap(read.records);
    history.Restart();
    WxListaPiante->RemoveSortIndicator();
    AggiornaLista();
    fileDataPath = path;
    HoldFile(path, false);
    diskStamp = FileStamp();
    wxString ignored;
    if (!path.empty())
        TakeFileStamp(path, diskStamp, ignored);
    modified = true;
    return true;
}

namespace {

LunerbaFrm::DocumentOpener& Opener()
{
    static LunerbaFrm::DocumentOpener opener;
    return opener;
}

} // namespace

void LunerbaFrm::SetDocumentOpener(const DocumentOpener& opener)
{
    Opener() = opener;
}

bool LunerbaFrm::OpenDocument(const wxString& path)
{
    if (Opener())
        return Opener()(path);
    if (path.Lower().EndsWith(".html"))
        return wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(path)));
    return wxLaunchDefaultApplication(path);
}

std::vector<size_t> LunerbaFrm::SelectedRows() const
{
    std::vector<size_t> rows;
    for (long r = -1; (r = WxListaPiante->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        if (static_cast<size_t>(r) < Collezione.GetCount())
            rows.push_back(static_cast<size_t>(r));
    return rows;
}

void LunerbaFrm::MnuEtichetteClick(wxCommandEvent& WXUNUSED(event))
{
    if (Collezione.GetCount() == 0)
    {
        ShowBox(_("Il catalogo non ha piante di cui fare etichette."), _("Etichette"),
                wxOK | wxICON_INFORMATION);
        return;
    }
    LabelsDlg dlg(this, Collezione, SelectedRows());
    if (dlg.ShowModal() != wxID_OK)
        return;
    LabelOptions options;
    wxString error;
    if (!dlg.GetOptions(options, error))
        return;
    const wxString path =
        ChooseFileToWrite(_("Salva le etichette"), FileFilter(_("File PDF (*.pdf)"), {"pdf"}), {"pdf"});
    if (path.empty())
        return;
    JobProgress progress(this, _("Etichette"));
    const LabelResult result =
        WriteLabelsPdf(path, Collezione, dlg.GetRows(), options,
                       [&progress](size_t done, size_t total) { return progress.Update(done, total); });
    if (result.cancelled)
        return;
    if (!result.ok)
    {
        ShowBox(_("Impossibile salvare il file"), _("Errore di scrittura"), wxOK,
                path + "\n" + SystemReason(result.error));
        return;
    }
    OpenDocument(path);
}

namespace {

// A table from a spreadsheet or another program: JSON when its first sign
// opens an array or an object, CSV otherwise.
bool LooksLikeJson(const std::string& text)
{
    size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i < text.size() && (text[i] == '[' || text[i] == '{');
}

wxString TableWildcard(bool forExport)
{
    if (forExport)
        return FileFilter(_("File CSV (*.csv)"), {"csv"}) + "|" +
               FileFilter(_("File CSV con \";\" per fogli di calcolo in italiano (*.csv)"), {"csv"}) +
               "|" + FileFilter(_("File JSON (*.json)"), {"json"});
    return FileFilter(_("Tabelle (*.csv, *.json)"), {"csv", "json"}) + "|" +
           FileFilter(_("File CSV (*.csv)"), {"csv"}) + "|" +
           FileFilter(_("File JSON (*.json)"), {"json"});
}

} // namespace

void LunerbaFrm::MnuImportaClick(wxCommandEvent& WXUNUSED(event))
{
    wxFileDialog dlg(this, _("Scegli la tabella da importare"), wxEmptyString, wxEmptyString,
                     TableWildcard(false), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK)
        return;
    const wxString path = ChosenPath(dlg);
    std::string text;
    wxString error;
    if (!ReadWholeFile(path, text, error))
    {
        ShowBox(_("Impossibile aprire il file"), _("Errore di lettura"), wxOK,
                path + "\n" + SystemReason(error));
        return;
    }
    PianteArrayPtr plants;
    const exchange::ImportResult r =
        LooksLikeJson(text) ? exchange::FromJson(text, plants) : exchange::FromCsv(text, plants);
    if (!r.ok)
    {
        ShowBox(_U8("La tabella non è stata importata: nessuna pianta è stata aggiunta."),
                _("Importa tabella"), wxOK | wxICON_WARNING,
                path + "\n" + wxString::FromUTF8(r.error));
        return;
    }
    // What the user should know, in one box after the import.
    wxString notes;
    for (const std::string& w : r.warnings)
        notes << wxString::FromUTF8(w) << "\n";
    std::vector<wxString> unstorable;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        for (const std::string& key : exchange::UnstorableFields(*plants[i]))
            unstorable.push_back(PlantName(plants, i) + " (" + wxString::FromUTF8(key) + ")");
    if (!unstorable.empty())
        notes << _("Alcuni caratteri non si possono scrivere in un file di catalogo e saranno "
                   "salvati come \"?\":")
              << PlantLines(unstorable) << "\n";
    const size_t added = plants.GetCount();
    std::vector<PiantaRecord*> records(plants.Entries().begin(), plants.Entries().end());
    plants.Entries().clear(); // the edit owns them now
    if (!records.empty())
        Edit(new MovePlants(*this, MovePlants::Add, std::move(records), _("Importa tabella")));
    ShowBox(wxString::Format(wxPLURAL("%zu pianta aggiunta al catalogo.",
                                      "%zu piante aggiunte al catalogo.", added),
                             added),
            _("Importa tabella"), wxOK | (notes.empty() ? wxICON_INFORMATION : wxICON_WARNING),
            notes.Trim());
}

void LunerbaFrm::MnuEsportaClick(wxCommandEvent& WXUNUSED(event))
{
    int filter = 0;
    const wxString path = ChooseFileToWrite(_("Esporta la tabella"), TableWildcard(true),
                                            {"csv", "csv", "json"}, &filter);
    if (path.empty())
        return;
    // What the window holds, saved or not.
    const std::string table = filter == 2 ? exchange::ToJson(Collezione)
                                          : exchange::ToCsv(Collezione, filter == 1 ? ';' : ',');
    wxString error;
    if (!AtomicSave(path, table, error))
        ShowBox(_("Impossibile salvare il file"), _("Errore di scrittura"), wxOK,
                path + "\n" + SystemReason(error));
}

void LunerbaFrm::MnuPaginaClick(wxCommandEvent& WXUNUSED(event))
{
    const wxString path = ChooseFileToWrite(_("Salva la pagina della collezione"),
                                            FileFilter(_("Pagine web (*.html)"), {"html", "htm"}),
                                            {"html"});
    if (path.empty())
        return;
    const wxString title =
        fileDataPath.empty() ? wxString(_("Collezione")) : DefaultPageTitle(fileDataPath);
    JobProgress progress(this, _("Pagina della collezione"));
    const SavedPage saved = SaveCollectionPage(
        Collezione, title, path, [&progress](size_t done, size_t total) { return progress.Update(done, total); });
    if (saved.cancelled)
        return;
    if (!saved.saved)
    {
        ShowBox(_("Impossibile salvare il file"), _("Errore di scrittura"), wxOK,
                path + "\n" + SystemReason(saved.error));
        return;
    }
    OpenDocument(path);
}

void LunerbaFrm::MnuCercaFotoClick(wxCommandEvent& WXUNUSED(event))
{
    // With no folder to start in, GTK's chooser opens on its recent files,
    // where a typed folder is not taken. The catalogue's own folder is the
    // likely place of its photos anyway.
    const wxString start =
        fileDataPath.empty() ? wxGetHomeDir() : wxFileName(fileDataPath).GetPath();
    wxDirDialog dlg(this, _("Scegli la cartella in cui cercare le foto mancanti"), start,
                    wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dlg.ShowModal() == wxID_OK)
        FindMissingPhotos(dlg.GetPath());
}

void LunerbaFrm::FindMissingPhotos(const wxString& folder)
{
    JobProgress progress(this, _("Cerca foto mancanti"));
    const auto tick = [&progress](size_t done, size_t total) { return progress.Update(done, total); };
    FileIndex index;
    std::string error;
    if (!index.Build(std::string(folder.utf8_str()), error, tick))
    {
        if (!error.empty())
            ShowBox(_("Impossibile leggere la cartella"), _("Cerca foto mancanti"), wxOK,
                    folder + "\n" + wxString::FromUTF8(error));
        return;
    }
    RelinkOptions options;
    options.search = &index;
    const RelinkPlan plan = PlanRelink(Collezione, options, tick);
    if (plan.cancelled)
        return;

    // One edit for every plant whose photos were found, so one undo.
    std::map<size_t, std::unique_ptr<PiantaRecord>> changed;
    for (const RelinkPlan::Change& c : plan.changes)
    {
        std::unique_ptr<PiantaRecord>& values = changed[c.link.record];
        if (!values)
        {
            values.reset(new PiantaRecord(PiantaRecord::Blank()));
            values->CopyFrom(*Collezione[c.link.record]);
        }
        SetSlotPath(*values, c.link.slot, c.to);
    }
    if (!changed.empty())
    {
        std::vector<ReplacePlants::Change> changes;
        for (auto& [record, values] : changed)
            changes.emplace_back(Collezione[record], std::move(values));
        Edit(new ReplacePlants(*this, std::move(changes), _("Cerca foto mancanti")));
    }

    const auto line = [this](const PhotoLink& link) {
        return wxString::Format(_("%s, foto %d: %s"), PlantName(Collezione, link.record), link.slot,
                                FileNameOf(link.path));
    };
    std::vector<wxString> relinked, ambiguous, missing;
    for (const RelinkPlan::Change& c : plan.changes)
        relinked.push_back(line(c.link));
    for (const RelinkPlan::Unresolved& u : plan.unresolved)
        (u.candidates > 1 ? ambiguous : missing).push_back(line(u.link));
    for (const RelinkPlan::Change& c : plan.refused)
        missing.push_back(line(c.link));
    wxString text = wxString::Format(_("Foto ricollegate: %zu"), relinked.size()) + PlantLines(relinked);
    text << "\n\n" << wxString::Format(_U8("Ambigue (più file con lo stesso nome): %zu"), ambiguous.size())
         << PlantLines(ambiguous);
    text << "\n\n" << wxString::Format(_("Ancora mancanti: %zu"), missing.size()) << PlantLines(missing);
    ShowBox(relinked.empty() ? _("Nessuna foto mancante trovata in questa cartella.")
                             : _("Foto mancanti cercate in questa cartella."),
            _("Cerca foto mancanti"), wxOK | wxICON_INFORMATION, folder + "\n\n" + text);
}
