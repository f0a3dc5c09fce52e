#include "LunerbaFrm.h"

#include "CatalogueListCtrl.h"
#include "settings.h"
#include "sortorder.h"
#include "uifont.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "../../resources/Self_LunerbaFrm.xpm"

namespace {

// The filter band above the list, at 96 dpi. Its right end is left free
// for the saved filters' controls.
const int kFilterX = 63;
const int kFilterY = 44;
const int kFilterWidth = 504;
const int kFilterHeight = 25;
const int kFiltersX = kFilterX + kFilterWidth + 6;
const int kFiltersWidth = 170;
const int kFiltraX = kFiltersX + kFiltersWidth + 6;
const int kFiltraWidth = 13 + 824 - kFiltraX;
const int kListY = 44 + 30;
const int kListHeight = 294 - 30;

} // namespace


LunerbaFrm::LunerbaFrm(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style),
      document(new CatalogueDocument(DataFolder())), Collezione(document->Plants()),
      recoveryTimer(this), lockTimer(this)
{
    document->SetObserver(this);
    CreateGUIControls();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { document->WriteRecoveryCopy(); },
         recoveryTimer.GetId());
    // A lock another computer reads is stale after a day: kept fresh.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { document->RefreshLock(); }, lockTimer.GetId());
    lockTimer.Start(3 * 60 * 60 * 1000);
    Bind(wxEVT_IDLE, &LunerbaFrm::RecoveryIdle, this);
}

LunerbaFrm::~LunerbaFrm()
{
    document->SetObserver(nullptr);
    // The list reads Collezione, which goes with the document before the
    // frame's children do.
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

    // The filter band takes its height from the top of the list: nothing
    // else of the window moves for it.
    WxSTFiltro = new wxStaticText(WxPanel, ID_WXSTFILTRO, _("Filtro:"), FromDIP(wxPoint(13, 48)),
                                  wxDefaultSize, 0, "WxSTFiltro");
    WxSTFiltro->SetFont(font);
    WxEditFiltro = new wxTextCtrl(WxPanel, ID_WXEDITFILTRO, wxEmptyString,
                                  FromDIP(wxPoint(kFilterX, kFilterY)),
                                  FromDIP(wxSize(kFilterWidth, kFilterHeight)), 0,
                                  wxDefaultValidator, "WxEditFiltro");
    WxEditFiltro->SetFont(font);
    WxEditFiltro->SetHint(_("Parole da cercare in ogni campo"));
    WxEditFiltro->Bind(wxEVT_TEXT, &LunerbaFrm::WxEditFiltroUpdated, this);
    WxEditFiltro->Bind(wxEVT_KEY_DOWN, &LunerbaFrm::WxEditFiltroKeyDown, this);
    // Whoever looks for a plant goes to the field: its words are ready.
    WxEditFiltro->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        CallAfter([this] { document->View().PrepareIndex(); });
    });

    // The saved filters and "Filtra..." at the band's right end.
    WxChFiltri = new wxChoice(WxPanel, ID_WXCHFILTRI, FromDIP(wxPoint(kFiltersX, kFilterY)),
                              FromDIP(wxSize(kFiltersWidth, kFilterHeight)), 0, nullptr, 0,
                              wxDefaultValidator, "WxChFiltri");
    WxChFiltri->SetFont(font);
    WxBFiltra = new wxButton(WxPanel, ID_WXBFILTRA, _("Filtra..."),
                             FromDIP(wxPoint(kFiltraX, kFilterY)),
                             FromDIP(wxSize(kFiltraWidth, kFilterHeight)), 0, wxDefaultValidator,
                             "WxBFiltra");
    WxBFiltra->SetFont(font);

    WxListaPiante = new CatalogueListCtrl(WxPanel, ID_WXLISTAPIANTE, document->View(),
                                          FromDIP(wxPoint(13, kListY)), FromDIP(wxSize(824, kListHeight)),
                                          wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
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
    fileMenu->Append(ID_MNU_STATISTICHE, _("Statistiche..."), wxEmptyString, wxITEM_NORMAL);
    WxMenuBar->Append(fileMenu, _("File"));

    editMenu = new wxMenu();
    editMenu->Append(ID_MNU_ANNULLA, _("Annulla") + "\tCtrl+Z");
    editMenu->Append(ID_MNU_RIPETI, _("Ripeti") + "\tCtrl+Y");
    editMenu->AppendSeparator();
    editMenu->Append(ID_MNU_MODIFICASELEZIONATE, _("Modifica selezionate..."));
    WxMenuBar->Append(editMenu, _("Modifica"));

    filterMenu = new wxMenu(); // filled by ShowFilterLists
    WxMenuBar->Append(filterMenu, _("Filtri"));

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
        wxAcceleratorEntry(wxACCEL_CTRL, 'F', ID_FILTRO_FOCUS),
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
    UpdateEditMenu();
    ShowFilterLists();
    UpdateSelectionMenu();

    itemSelected = false;
}

void LunerbaFrm::AggiornaLista()
{
    document->View().Reordered(); // whatever changed Collezione
    ShowRows();
}

void LunerbaFrm::ShowRows()
{
    WxListaPiante->DeleteAllItems();
    itemSelected = false;
    if (statistiche)
        statistiche->ListChanged();
    UpdateSelectionMenu();

    const size_t count = Shown().GetCount();
    if (count > 0)
    {
        WxListaPiante->SetItemCount(static_cast<long>(count));
        WxListaPiante->Refresh();
    }
    ShowTotal();
}

void LunerbaFrm::ShowTotal()
{
    const size_t all = Collezione.GetCount();
    wxString total;
    if (document->View().IsFiltered())
        total = wxString::Format(wxPLURAL("%zu di %zu pianta", "%zu di %zu piante", all),
                                 Shown().GetCount(), all);
    else
        total = all == 0 ? wxString("0") : wxString::Format("%d", static_cast<int>(all));
    if (total != WxSTTotale->GetLabel())
    {
        WxSTTotale->SetLabel(total);
        PlaceControls();
    }
}

void LunerbaFrm::FilterChanged()
{
    ShowRows();
}

void LunerbaFrm::WxEditFiltroUpdated(wxCommandEvent& WXUNUSED(event))
{
    if (document->View().SetWords(WxEditFiltro->GetValue()))
        FilterChanged();
}

void LunerbaFrm::WxEditFiltroKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE)
    {
        event.Skip();
        return;
    }
    WxEditFiltro->ChangeValue(wxEmptyString);
    if (document->View().SetWords(wxEmptyString))
        FilterChanged();
    WxListaPiante->SetFocus();
}

void LunerbaFrm::SetRuleFilter(std::function<bool(const PiantaRecord&)> predicate,
                               const wxString& name)
{
    ruleFilterName = predicate ? name : wxString();
    document->View().SetRule(std::move(predicate));
    FilterChanged();
}

std::vector<PiantaRecord*> LunerbaFrm::SelectedPlants() const
{
    std::vector<PiantaRecord*> plants;
    for (size_t row : SelectedRows())
        plants.push_back(Shown()[row]);
    return plants;
}

std::vector<const PiantaRecord*> LunerbaFrm::ShownPlants() const
{
    return std::vector<const PiantaRecord*>(Shown().Entries().begin(), Shown().Entries().end());
}

std::vector<size_t> LunerbaFrm::CatalogueRows(const std::vector<const PiantaRecord*>& plants) const
{
    std::unordered_map<const PiantaRecord*, size_t> where;
    where.reserve(Collezione.GetCount());
    for (size_t i = 0; i < Collezione.GetCount(); ++i)
        where.emplace(Collezione[i], i);
    std::vector<size_t> rows;
    rows.reserve(plants.size());
    for (const PiantaRecord* p : plants)
    {
        const auto found = where.find(p);
        if (found != where.end())
            rows.push_back(found->second);
    }
    return rows;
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
    // At the default size a band lies empty below the frame. A taller
    // window gives it to the list as it grows, until only the frame's own
    // margin is left: nothing moves at the default size, and a maximised
    // list takes the screen's height.
    const int band = base.y - FromDIP(23 + 370) - FromDIP(6);
    const int growth = std::max(0, now.y - base.y);
    const int dy = growth + std::min(growth, std::max(0, band));
    const wxSize grow(dx, dy);
    const wxPoint down(0, dy);
    WxSBMain->SetSize(wxRect(FromDIP(wxPoint(6, 23)), FromDIP(wxSize(836, 370)) + grow));
    WxEditFiltro->SetSize(wxRect(FromDIP(wxPoint(kFilterX, kFilterY)),
                                 FromDIP(wxSize(kFilterWidth, kFilterHeight)) + wxSize(dx, 0)));
    WxChFiltri->Move(FromDIP(wxPoint(kFiltersX, kFilterY)) + wxPoint(dx, 0));
    WxBFiltra->Move(FromDIP(wxPoint(kFiltraX, kFilterY)) + wxPoint(dx, 0));
    WxListaPiante->SetSize(wxRect(FromDIP(wxPoint(13, kListY)), FromDIP(wxSize(824, kListHeight)) + grow));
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
    UpdateSelectionMenu();
}

void LunerbaFrm::WxListaPianteDeselected(wxListEvent& WXUNUSED(event))
{
    itemSelected = false;
    UpdateSelectionMenu();
}

void LunerbaFrm::UpdateSelectionMenu()
{
    const bool any = WxListaPiante->GetSelectedItemCount() > 0;
    if (editMenu->IsEnabled(ID_MNU_MODIFICASELEZIONATE) != any)
        editMenu->Enable(ID_MNU_MODIFICASELEZIONATE, any);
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
    document->Sort(column, ascending);
    AggiornaLista();
    WxListaPiante->ShowSortIndicator(column, ascending);
    ascending = !ascending;
    return true;
}

void LunerbaFrm::WxListaPianteColLeftClick(wxListEvent& event)
{
    OrdinaColonne(event.GetColumn());
}


void LunerbaFrm::KeepingPlace(const std::function<void()>& change)
{
    placeBefore.reset(new ListPlace);
    placeBefore->top = WxListaPiante->GetItemCount() ? WxListaPiante->GetTopItem() : 0;
    placeBefore->plants.assign(Shown().Entries().begin(), Shown().Entries().end());
    change();
    placeBefore.reset();
}

void LunerbaFrm::FocusRow(long row, bool select)
{
    const long state = wxLIST_STATE_FOCUSED | (select ? wxLIST_STATE_SELECTED : 0);
    WxListaPiante->SetItemState(row, state, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    WxListaPiante->EnsureVisible(row);
}

void LunerbaFrm::PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool shown)
{
    ShowRows(); // the view has followed the change already
    const long count = WxListaPiante->GetItemCount();
    if (placeBefore && count > 0)
    {
        // The refill showed the first rows; the rows the user saw come back.
        // EnsureVisible has the list lay its rows out, so that it can scroll.
        WxListaPiante->EnsureVisible(0);
        wxRect first;
        const long top = std::min(placeBefore->top, count - 1);
        if (top > 0 && WxListaPiante->GetItemRect(0, first))
            WxListaPiante->ScrollList(0, (top - WxListaPiante->GetTopItem()) * first.height);
        // Plants taken out: the row that took the first one's place.
        const std::vector<const PiantaRecord*>& before = placeBefore->plants;
        if (static_cast<size_t>(count) < before.size())
        {
            long gone = 0;
            while (gone < count && before[static_cast<size_t>(gone)] == Shown()[static_cast<size_t>(gone)])
                ++gone;
            FocusRow(std::min(gone, count - 1), false);
        }
    }
    if (shown)
        SelectPlants(concerned);
}

void LunerbaFrm::SelectPlants(const std::vector<const PiantaRecord*>& plants)
{
    if (plants.empty())
        return;
    const std::unordered_set<const PiantaRecord*> wanted(plants.begin(), plants.end());
    std::vector<long> rows;
    for (size_t i = 0; i < Shown().GetCount(); ++i)
        if (wanted.count(Shown()[i]))
            rows.push_back(static_cast<long>(i));
    WxListaPiante->SelectRows(rows);
    UpdateSelectionMenu();
}

wxString LunerbaFrm::TitleFor(const wxString& path, bool modified, bool readOnly)
{
    wxString title = path.empty() ? _("Lunerba")
                                  : wxFileName(path).GetFullName() + " - " + _("Lunerba");
    if (modified)
        title = "*" + title;
    if (readOnly)
        title = wxString::Format(_("%s (sola lettura)"), title);
    return title;
}

void LunerbaFrm::StateChanged()
{
    const wxString title = TitleFor(document->Path(), document->IsModified(), document->IsReadOnly());
    if (title != GetTitle())
        SetTitle(title);
}

std::vector<size_t> LunerbaFrm::SelectedRows() const
{
    std::vector<size_t> rows;
    for (long r = -1; (r = WxListaPiante->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        if (static_cast<size_t>(r) < Shown().GetCount())
            rows.push_back(static_cast<size_t>(r));
    return rows;
}

namespace {

wxString MenuLabel(const wxString& verb, const DocumentEdit* edit)
{
    return edit && !edit->Name().empty() ? verb + " " + edit->Name() : verb;
}

} // namespace

void LunerbaFrm::UpdateEditMenu()
{
    // "Annulla Cancella", "Ripeti Modifica": in the interface's language.
    editMenu->SetLabel(ID_MNU_ANNULLA, MenuLabel(_("Annulla"), document->NextUndo()) + "\tCtrl+Z");
    editMenu->Enable(ID_MNU_ANNULLA, document->NextUndo() != nullptr);
    editMenu->SetLabel(ID_MNU_RIPETI, MenuLabel(_("Ripeti"), document->NextRedo()) + "\tCtrl+Y");
    editMenu->Enable(ID_MNU_RIPETI, document->NextRedo() != nullptr);
}

void LunerbaFrm::AfterHistoryMove()
{
    UpdateEditMenu();
    FollowRecovery();
}

namespace {

wxString& DataFolderSetting()
{
    static wxString folder;
    return folder;
}

// A copy goes at most this long after the change it keeps.
const int kRecoveryDelayMs = 1000;
// Plants whose bytes are readied for the copy in one idle step: a few
// milliseconds, so that typing never waits for it.
const size_t kRecoveryStep = 2000;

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

void LunerbaFrm::FollowRecovery()
{
    if (!document->IsModified())
    {
        recoveryTimer.Stop(); // the document removed its copy
        return;
    }
    recoveryReady = false;
    if (!recoveryTimer.IsRunning())
        recoveryTimer.StartOnce(kRecoveryDelayMs);
}

void LunerbaFrm::RecoveryIdle(wxIdleEvent& event)
{
    event.Skip();
    if (recoveryReady)
        return;
    recoveryReady = document->PrepareRecovery(kRecoveryStep);
    if (!recoveryReady)
        event.RequestMore();
}

