#include "LunerbaFrm.h"

#include "CatalogueListCtrl.h"
#include "EntryDlg.h"
#include "buildinfo.h"
#include "chosenpath.h"
#include "sortorder.h"
#include "translate.h"
#include "uifont.h"

#include "catalogue.h"

#include <wx/filedlg.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <memory>

#include "../../resources/Self_LunerbaFrm.xpm"

wxBEGIN_EVENT_TABLE(LunerbaFrm, wxFrame)
    EVT_CLOSE(LunerbaFrm::LunerbaFrmClose)
    EVT_MENU(ID_MNU_APRI_1007, LunerbaFrm::Mnuload1007Click)
    EVT_MENU(ID_MNU_SALVA_1008, LunerbaFrm::Mnusave1008Click)
    EVT_MENU(ID_MNU_SALVACONNOME_1015, LunerbaFrm::Mnusaveas1015Click)
    EVT_MENU(ID_MNU_CHIUDI_1010, LunerbaFrm::Mnuquit1010Click)
    EVT_MENU(ID_MNU_ABOUT_1012, LunerbaFrm::Mnuabout1012Click1)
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
    : wxFrame(parent, id, title, position, size, style)
{
    CreateGUIControls();
}

LunerbaFrm::~LunerbaFrm()
{
    // The list reads Collezione, which goes before the frame's children do.
    WxListaPiante->Destroy();
}

void LunerbaFrm::CreateGUIControls()
{
    const wxFont font = StandardFont();

    WxPanel = new wxPanel(this, ID_WXPANEL, wxPoint(0, 0), wxSize(881, 476),
                          wxTAB_TRAVERSAL | wxNO_BORDER);
    WxPanel->SetFont(font);

    WxSBMain = new wxStaticBox(WxPanel, ID_WXSBMAIN, _("Lista piante"), wxPoint(6, 23),
                               wxSize(836, 370));
    WxSBMain->SetFont(font);

    WxBNuova = new wxButton(WxPanel, ID_WXBNUOVA, _("Nuova..."), wxPoint(13, 351), wxSize(80, 25),
                            0, wxDefaultValidator, _("WxBNuova"));
    WxBNuova->SetFont(font);

    WxBMod = new wxButton(WxPanel, ID_WXBMOD, _("Modifica..."), wxPoint(107, 351), wxSize(80, 25),
                          0, wxDefaultValidator, _("WxBMod"));
    WxBMod->SetFont(font);

    WxListaPiante = new CatalogueListCtrl(WxPanel, ID_WXLISTAPIANTE, Collezione, wxPoint(13, 44),
                                          wxSize(824, 294),
                                          wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    WxListaPiante->SetTextColour(wxColour(0, 128, 128));
    WxListaPiante->SetFont(font);

    WxBCancella = new wxButton(WxPanel, ID_WXBCANCELLA, _("Cancella"), wxPoint(202, 351),
                               wxSize(75, 25), 0, wxDefaultValidator, _("WxBCancella"));
    WxBCancella->SetFont(font);

    WxSTTotalePiante = new wxStaticText(WxPanel, ID_WXSTTOTALEPIANTE, _("Totale piante:"),
                                        wxPoint(717, 355), wxDefaultSize, 0,
                                        _("WxSTTotalePiante"));
    WxSTTotalePiante->SetFont(font);

    WxSTTotale = new wxStaticText(WxPanel, ID_WXSTTOTALE, _("0"), wxPoint(808, 355),
                                  wxDefaultSize, 0, _("WxSTTotale"));
    WxSTTotale->SetFont(font);

    WxMenuBar = new wxMenuBar();
    wxMenu* fileMenu = new wxMenu();
    fileMenu->Append(ID_MNU_APRI_1007, _("Apri..."), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MNU_SALVA_1008, _("Salva"), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(ID_MNU_SALVACONNOME_1015, _("Salva con nome..."), wxEmptyString,
                     wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_MNU_CHIUDI_1010, _("Chiudi"), wxEmptyString, wxITEM_NORMAL);
    WxMenuBar->Append(fileMenu, _("File"));

    wxMenu* languageMenu = new wxMenu();
    languageMenu->Append(ID_MNU_CAMBIALALINGUA_1020, _("Cambia la lingua..."), wxEmptyString,
                         wxITEM_NORMAL);
    WxMenuBar->Append(languageMenu, _("Lingua"));

    wxMenu* helpMenu = new wxMenu();
    helpMenu->Append(ID_MNU_ABOUT_1012, _("About..."), wxEmptyString, wxITEM_NORMAL);
    WxMenuBar->Append(helpMenu, _("Help"));
    SetMenuBar(WxMenuBar);

    SetTitle(_("Lunerba"));
    SetIcon(wxIcon(Self_LunerbaFrm_XPM));
    SetSize(8, 8, 889, 514);
    Centre(wxBOTH);

    // Headings are the catalogue's own words and stay untranslated.
    static const char* const headings[] = {"Nome",      "Genere",     "Specie",
                                           "Sottospecie", "Varietà", "Condizione",
                                           "Data acquisto", "Ultimo agg."};
    for (long col = 0; col < 8; ++col)
        WxListaPiante->InsertColumn(col, wxString::FromUTF8(headings[col]), wxLIST_FORMAT_LEFT,
                                    100);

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

    Collezione.Add(ptrPianta.release());
    AggiornaLista();
    modified = true;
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

    DialogToPlant(dlg, *ptrPianta, wxDateTime::Now(), true);
    AggiornaLista();
    modified = true;
}

void LunerbaFrm::WxBCancellaClick(wxCommandEvent& WXUNUSED(event))
{
    if (Collezione.GetCount() == 0 || !itemSelected)
        return;
    if (nItem >= 0 && static_cast<size_t>(nItem) < Collezione.GetCount())
    {
        PiantaRecord* gone = Collezione.Item(static_cast<size_t>(nItem));
        Collezione.RemoveAt(static_cast<size_t>(nItem));
        delete gone;
    }
    AggiornaLista();
    modified = true;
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
    ascending = !ascending;
    return true;
}

void LunerbaFrm::WxListaPianteColLeftClick(wxListEvent& event)
{
    OrdinaColonne(event.GetColumn());
}

namespace {

int ShowBox(const wxString& message, const wxString& caption, long style)
{
    wxMessageDialog box(nullptr, message, caption, style);
    return box.ShowModal();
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
    switch (read.status)
    {
    case CatalogueStatus::NotCatalogue:
        ShowBox(_("Impossibile aprire il file"), _("Errore di lettura"), wxOK);
        return false;
    case CatalogueStatus::BadVersion:
        ShowBox(" Impossibile aprire il file", "Errore di lettura", wxOK);
        return false;
    case CatalogueStatus::Ok:
        break;
    }
    // Only a file that was read replaces the open catalogue.
    Collezione.Swap(read.records);
    AggiornaLista();
    if (!read.badDates.empty())
        TellUnreadDates(Collezione, read.badDates);
    return true;
}

bool LunerbaFrm::SaveCollezione(wxString path)
{
    const CatalogueWrite written = WriteCatalogueFile(path, Collezione, writeFile);
    if (!written.ok)
    {
        ShowBox(written.readOnly ? _U8("Il file è di sola lettura") : _("Impossibile salvare il file"),
                _("Errore di scrittura"), wxOK);
        return false;
    }
    modified = false;
    if (!written.changedRecords.empty())
        TellChangedPlants(Collezione, written.changedRecords);
    return true;
}

void LunerbaFrm::Mnuload1007Click(wxCommandEvent& WXUNUSED(event))
{
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    wxFileDialog dlg(this, _("Scegli il file da caricare"), wxEmptyString, wxEmptyString,
                     _("DAT files (*.dat)|*.dat"), wxFD_OPEN);
    if (dlg.ShowModal() != wxID_OK)
        return;
    wxString path = ChosenPath(dlg);
    // A name typed without ".dat" finds the catalogue that has it, unless a
    // file of exactly that name is there.
    const wxString completed = CompleteCatalogueName(path);
    if (!wxFileExists(path) && wxFileExists(completed))
        path = completed;
    if (LoadCollezione(path))
    {
        fileDataPath = path;
        // The catalogue just read has no changes of its own; the old one's
        // were saved or given up at the question above.
        modified = false;
    }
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
        return SaveCollezione(fileDataPath);
    return SaveAsCommand();
}

bool LunerbaFrm::SaveAsCommand()
{
    wxFileDialog dlg(this, _("Salva il file"), wxEmptyString, wxEmptyString,
                     _("DAT files (*.dat)|*.dat"), wxFD_SAVE);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    const wxString path = CompleteCatalogueName(ChosenPath(dlg));
    // A path that could not be written is not kept for the next Save.
    if (!SaveCollezione(path))
        return false;
    fileDataPath = path;
    return true;
}

bool LunerbaFrm::OfferToSave(const wxString& message, const wxString& caption)
{
    if (!modified)
        return true;
    if (ShowBox(message, caption, wxYES_NO) != wxID_YES)
        return true;
    return SaveCommand();
}

void LunerbaFrm::Mnuquit1010Click(wxCommandEvent& WXUNUSED(event))
{
    if (!OfferToSave(_(" Vuoi salvare le modifiche ?"), _("Salvataggio")))
        return;
    Collezione.Clear();
    Destroy();
}

void LunerbaFrm::LunerbaFrmClose(wxCloseEvent& event)
{
    // The close box's question is not translated, unlike that of "Chiudi".
    if (!OfferToSave("Vuoi salvare le modifiche ?", "Salvataggio") && event.CanVeto())
    {
        event.Veto();
        return;
    }
    Collezione.Clear();
    Destroy();
}

wxAboutDialogInfo LunerbaFrm::AboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName(_("Tarsenio"));
    info.SetVersion("0.5.0");
    info.SetDescription(_("Semplice programma per la catalogazione delle piante carnivore"));
    info.AddDeveloper(TARSENIO_AUTHOR);
    info.SetLicence(wxGetTranslation(wxString("\n  \n\n \n ") + TARSENIO_CONTACT));
    return info;
}

void LunerbaFrm::Mnuabout1012Click1(wxCommandEvent& WXUNUSED(event))
{
    // wxGTK's native about box, and wxGenericAboutBox there, return at once;
    // the box must be modal, so the generic dialog is shown here ourselves.
    wxGenericAboutDialog dlg(AboutInfo());
    dlg.ShowModal();
}
