#ifndef TARSENIO_ENTRYDLG_H
#define TARSENIO_ENTRYDLG_H

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AltriDatiDlg.h"

#define ENTRYDLG_STYLE                                                                        \
    (wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |          \
     wxCLOSE_BOX | wxDIALOG_NO_PARENT | wxTAB_TRAVERSAL | wxSTATIC_BORDER)

// The modal dialog that holds one plant's values. It never sees a record:
// callers copy values in and out through the accessors.
class EntryDlg : public wxDialog
{
protected:
    wxString mVarieta;
    wxDateTime m_datacquisto;
    wxString mGenere;
    wxString m_osserv;
    wxString m_condizione;
    wxString m_provenienza;
    wxDateTime mDataAgg;
    wxString m_substrato;
    wxString m_nomePianta;
    wxString mPathFoto1;
    wxString mSpecie;
    wxString mSottospecie;
    wxString mPathFoto3;
    wxString mPathFoto2;

public:
    wxButton* BtnIngrandisci3 = nullptr;
    wxButton* BtnIngrandisci2 = nullptr;
    wxButton* BtnIngrandisci1 = nullptr;
    wxButton* WxBtnAggFoto3 = nullptr;
    wxButton* WxBtnAggFoto2 = nullptr;
    wxStaticBitmap* WxStcBmpFoto3 = nullptr;
    wxStaticBitmap* WxStcBmpFoto2 = nullptr;
    wxButton* wxBtnAggFoto1 = nullptr;
    wxButton* WxButtonOK = nullptr;
    wxStaticBitmap* WxStcBmpFoto1 = nullptr;
    wxStaticBox* WxSBFoto3 = nullptr;
    wxStaticBox* WxSBFoto2 = nullptr;
    wxStaticBox* WxStaticBox1 = nullptr;
    wxStaticText* WxSTDataAgg = nullptr;
    wxStaticText* WxSTUltimoAgg = nullptr;
    wxStaticBox* WxStaticBoxFoto = nullptr;
    wxTextCtrl* WxEditNome = nullptr;
    wxStaticText* WxSTNomePianta = nullptr;
    wxComboBox* WxComboBoxGenere = nullptr;
    wxStaticText* WxSTGenere = nullptr;
    wxStaticText* WxSTSpecie = nullptr;
    wxTextCtrl* WxEditSpecie = nullptr;
    wxStaticText* WxSTSottospecie = nullptr;
    wxTextCtrl* WxEditSottospecie = nullptr;
    wxTextCtrl* WxEditVarieta = nullptr;
    wxStaticText* WxSTVarieta = nullptr;
    wxTextCtrl* WxEditDimensioni = nullptr;
    wxStaticText* WxSTDimensioni = nullptr;
    wxComboBox* WxCBCondizione = nullptr;
    wxStaticText* wxStCondizione = nullptr;
    wxStaticText* WxSTDataRinvaso = nullptr;
    wxDatePickerCtrl* WxDPCDataRinvaso = nullptr;
    wxDatePickerCtrl* WxDatePickerAcquisto = nullptr;
    wxStaticText* WxSTDataAcquisto = nullptr;
    wxTextCtrl* WxEditProvenienza = nullptr;
    wxStaticText* WxSTProvenienza = nullptr;
    wxTextCtrl* WxEditSubstrato = nullptr;
    wxStaticText* WxSTSubstrato = nullptr;
    wxTextCtrl* WxMemoOss = nullptr;
    wxStaticBox* WxSBOsservazioni = nullptr;
    wxStaticBox* WxSBDatiPianta = nullptr;
    // Opens the page of the grower's records (AltriDatiDlg).
    wxButton* WxBtnAltriDati = nullptr;

    wxString mDimensioni;
    wxDateTime m_dataRinvaso;

    enum
    {
        ID_WXSTGENERE = 1002,
        ID_WXSTVARIETA = 1003,
        ID_WXCOMBOBOXGENERE = 1004,
        ID_WXDATEPICKERACQUISTO = 1006,
        ID_WXSTDATAACQUISTO = 1007,
        ID_WXSTATICBOXFOTO = 1010,
        ID_WXMEMOOSS = 1011,
        ID_WXSTULTIMOAGG = 1013,
        ID_WXSBOSSERVAZIONI = 1014,
        ID_WXSTDATAAGG = 1015,
        ID_WXSTCONDIZIONE = 1016,
        ID_WXCBCONDIZIONE = 1017,
        ID_WXSTPROVENIENZA = 1018,
        ID_WXSTCBMPFOTO1 = 1023,
        ID_WXSTSUBSTRATO = 1024,
        ID_WXBTNAGGFOTO1 = 1027,
        ID_WXSTNOMEPIANTA = 1028,
        ID_WXEDITNOME = 1030,
        ID_WXEDITVARIETA = 1031,
        ID_WXEDITPROVENIENZA = 1032,
        ID_WXSBDATIPIANTA = 1034,
        ID_WXSTDATARINVASO = 1035,
        ID_WXDPCDATARINVASO = 1036,
        ID_WXEDITSUBSTRATO = 1038,
        ID_WXSTSPECIE = 1039,
        ID_WXEDITSPECIE = 1041,
        ID_WXSTSOTTOSPECIE = 1042,
        ID_WXEDITSOTTOSPECIE = 1043,
        ID_WXSTCBMPFOTO2 = 1044,
        ID_WXSTCBMPFOTO3 = 1045,
        ID_WXSTATICBOX1 = 1046,
        ID_WXSBFOTO2 = 1047,
        ID_WXSBFOTO3 = 1048,
        ID_WXBTNAGGFOTO2 = 1051,
        ID_WXBTNAGGFOTO3 = 1052,
        ID_WXSTDIMENSIONI = 1053,
        ID_WXEDITDIMENSIONI = 1055,
        ID_BTNINGRANDISCI1 = 1056,
        ID_BTNINGRANDISCI2 = 1057,
        ID_BTNINGRANDISCI3 = 1058,
        ID_WXBTNALTRIDATI = 1060,
    };

    EntryDlg(wxWindow* parent, wxWindowID id = 1, const wxString& title = wxEmptyString,
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = ENTRYDLG_STYLE);
    ~EntryDlg() override;

    void CreateGUIControls();
    void EntryDlgClose(wxCloseEvent& event);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // At OK: characters a catalogue cannot hold are named, and the user may
    // go back to mend them.
    bool Validate() override;

    wxString GetM_nomePianta() const;
    void SetM_nomePianta(wxString value);
    wxString GetmGenere() const;
    void SetmGenere(wxString value);
    wxString GetmSpecie() const;
    void SetmSpecie(wxString value);
    wxString GetmSottospecie() const;
    void SetmSottospecie(wxString value);
    wxString GetmVarieta() const;
    void SetmVarieta(wxString value);
    wxString GetmDimensioni() const;
    void SetmDimensioni(wxString value);
    wxString GetM_condizione() const;
    void SetM_condizione(wxString value);
    wxDateTime GetM_dataRinvaso() const;
    void SetM_dataRinvaso(wxDateTime value);
    wxDateTime GetM_datacquisto() const;
    void SetM_datacquisto(wxDateTime value);
    wxString GetM_provenienza() const;
    void SetM_provenienza(wxString value);
    wxString GetM_substrato() const { return m_substrato; }
    void SetM_substrato(wxString value) { m_substrato = value; }
    wxString GetM_osserv() const;
    void SetM_osserv(wxString value);
    wxDateTime GetmDataAgg() const;
    void SetmDataAgg(wxDateTime value);
    wxString GetmPathFoto1() const;
    void SetmPathFoto1(wxString value);
    wxString GetmPathFoto2() const;
    void SetmPathFoto2(wxString value);
    wxString GetmPathFoto3() const;
    void SetmPathFoto3(wxString value);

    // The grower's records beyond the sixteen fields, and what the page that
    // edits them shows of the catalogue. Parents picked on the page may have
    // been given identities (see PlantChoice).
    PiantaExtra GetExtra() const { return m_extra; }
    void SetExtra(const PiantaExtra& value) { m_extra = value; }
    const PlantContext& GetContext() const { return m_context; }
    void SetContext(const PlantContext& value) { m_context = value; }
    void WxBtnAltriDatiClick(wxCommandEvent& event);
    // A diary event added or edited on the page: a later repotting moves the
    // repotting date, and the picker shows it at once.
    void DiaryEventMade(const EventoDiario& evento);

    void WxDatePickerAcquistoDateChanged(wxDateEvent& event);
    void WxDPCDataRinvasoDateChanged(wxDateEvent& event);

    // What the user did in this showing, for a caller that must keep the
    // values the controls could not show (an unset date, a photo that does
    // not load). Slots are numbered 1 to 3.
    bool PhotoChosen(int slot) const;
    bool DataAcquistoChanged() const { return m_acquistoChanged; }
    bool DataRinvasoChanged() const { return m_rinvasoChanged; }
    // Whether the controls differ from what the showing began with.
    bool HasChanges() const;

    // Photo slots: choosing a file for a slot, and the enlarged view.
    void wxBtnAggFoto1Click(wxCommandEvent& event);
    void WxBtnAggFoto2Click(wxCommandEvent& event);
    void WxBtnAggFoto3Click(wxCommandEvent& event);
    void BtnIngrandisci1Click(wxCommandEvent& event);
    void BtnIngrandisci2Click(wxCommandEvent& event);
    void BtnIngrandisci3Click(wxCommandEvent& event);
    void IngrandisciFoto(wxString NomeFoto);

private:
    bool m_photoChosen[3] = {false, false, false};
    bool m_acquistoChanged = false;
    bool m_rinvasoChanged = false;
    // A purchase date never given (a new plant) starts on today.
    bool m_acquistoGiven = false;
    wxArrayString m_shownAtStart;
    PiantaExtra m_extra;
    PiantaExtra m_extraAtStart;
    PlantContext m_context;

    wxArrayString ShownValues() const;

    wxDECLARE_EVENT_TABLE();
};

#endif
