#include "LunerbaFrm.h"

#include "CatalogueListCtrl.h"
#include "buildinfo.h"
#include "uifont.h"

#include "catalogue.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "../../resources/Self_LunerbaFrm.xpm"

wxBEGIN_EVENT_TABLE(LunerbaFrm, wxFrame)
    EVT_CLOSE(LunerbaFrm::LunerbaFrmClose)
    EVT_MENU(ID_MNU_APRI_1007, LunerbaFrm::Mnuload1007Click)
    EVT_MENU(ID_MNU_SALVA_1008, LunerbaFrm::Mnusave1008Click)
    EVT_MENU(ID_MNU_SALVACONNOME_1015, LunerbaFrm::Mnusaveas1015Click)
    EVT_MENU(ID_MNU_CHIUDI_1010, LunerbaFrm::Mnuquit1010Click)
    EVT_MENU(ID_MNU_ABOUT_1012, LunerbaFrm::Mnuabout1012Click1)
    EVT_LIST_ITEM_SELECTED(ID_WXLISTAPIANTE, LunerbaFrm::WxListaPianteSelected)
    EVT_LIST_ITEM_DESELECTED(ID_WXLISTAPIANTE, LunerbaFrm::WxListaPianteDeselected)
    EVT_LIST_ITEM_ACTIVATED(ID_WXLISTAPIANTE, LunerbaFrm::WxListaPianteItemActivated)
    EVT_BUTTON(ID_WXBMOD, LunerbaFrm::WxBModClick)
wxEND_EVENT_TABLE()

LunerbaFrm::LunerbaFrm(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style)
{
    CreateGUIControls();
}

LunerbaFrm::~LunerbaFrm() = default;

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

void LunerbaFrm::WxBModClick(wxCommandEvent& WXUNUSED(event))
{
}

namespace {

int ShowBox(const wxString& message, const wxString& caption, long style)
{
    wxMessageDialog box(nullptr, message, caption, style);
    return box.ShowModal();
}

// The path the user confirmed; GetPath() stays empty under the test hook,
// while directory and name are the same in real use.
wxString ChosenPath(const wxFileDialog& dlg)
{
    return wxFileName(dlg.GetDirectory(), dlg.GetFilename()).GetFullPath();
}

// Tells the user once which plants had characters the file cannot hold.
void TellChangedPlants(const PianteArrayPtr& plants, const std::vector<size_t>& changed)
{
    const size_t shown = 15;
    wxString names;
    for (size_t i = 0; i < changed.size() && i < shown; ++i)
    {
        const wxString name = plants[changed[i]]->GetNome();
        names << "\n- "
              << (name.empty() ? wxString::Format(_("pianta n. %u"), unsigned(changed[i] + 1))
                               : name);
    }
    if (changed.size() > shown)
        names << "\n" << wxString::Format(_("e altre %u"), unsigned(changed.size() - shown));
    ShowBox(_("Alcuni caratteri non si possono scrivere in un file di catalogo e sono stati "
              "salvati come \"?\" nelle schede di queste piante:") +
                names,
            _("Salvataggio"), wxOK | wxICON_WARNING);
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
    return true;
}

bool LunerbaFrm::SaveCollezione(wxString path)
{
    const CatalogueWrite written = WriteCatalogueFile(path, Collezione, writeFile);
    if (!written.ok)
    {
        ShowBox(_("Impossibile salvare il file"), _("Errore di scrittura"), wxOK);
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
        fileDataPath = path;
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
