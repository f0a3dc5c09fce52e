/*
 * Gives the controls of the detail dialog spoken names built from texts already on screen, so
 * these names follow the interface language. One table pairs fields with their labels, another
 * gathers each photo slot's frame, picture, path and buttons, and a loop walks each. Labels and
 * photo paths are read during the call, so they must be set before it.
 */
#include "entrydlg_screenreader.h"

#include "EntryDlg.h"
#include "codepagecheck.h"
#include "screenreader.h"

#include <wx/intl.h>

namespace {

void NameByLabel(wxWindow* control, wxControl* label)
{
    // GetLabelText leaves out the "&" that marks a mnemonic, which has no place in a spoken name.
    SetScreenReaderName(control, FieldName(label->GetLabelText()), label);
}

} // namespace

void NameControlsForScreenReaders(EntryDlg& d)
{
    const struct
    {
        wxWindow* control;
        wxControl* label;
    } fields[] = {
        {d.WxEditNome, d.WxSTNomePianta},
        {d.WxComboBoxGenere, d.WxSTGenere},
        {d.WxEditSpecie, d.WxSTSpecie},
        {d.WxEditSottospecie, d.WxSTSottospecie},
        {d.WxEditVarieta, d.WxSTVarieta},
        {d.WxEditDimensioni, d.WxSTDimensioni},
        {d.WxCBCondizione, d.wxStCondizione},
        {d.WxDPCDataRinvaso, d.WxSTDataRinvaso},
        {d.WxDatePickerAcquisto, d.WxSTDataAcquisto},
        {d.WxEditProvenienza, d.WxSTProvenienza},
        {d.WxEditSubstrato, d.WxSTSubstrato},
        {d.WxMemoOss, d.WxSBOsservazioni},
    };
    for (const auto& field : fields)
        NameByLabel(field.control, field.label);

    // The three slots look alike but for their frames: each picture and
    // button says its frame's name.
    const struct
    {
        wxStaticBox* frame;
        wxStaticBitmap* picture;
        wxString path;
        wxButton* buttons[2];
    } slots[] = {
        {d.WxStaticBox1, d.WxStcBmpFoto1, d.GetmPathFoto1(), {d.wxBtnAggFoto1, d.BtnIngrandisci1}},
        {d.WxSBFoto2, d.WxStcBmpFoto2, d.GetmPathFoto2(), {d.WxBtnAggFoto2, d.BtnIngrandisci2}},
        {d.WxSBFoto3, d.WxStcBmpFoto3, d.GetmPathFoto3(), {d.WxBtnAggFoto3, d.BtnIngrandisci3}},
    };
    for (const auto& slot : slots)
    {
        const wxString slotName = slot.frame->GetLabelText();
        // The slot name is stored with the picture, so later photo reports can say it without
        // knowing the frame.
        NamePhotoSlot(slot.picture, slotName, slot.path);
        // With a frame "Foto 1" and a button "Apri" the name is "Foto 1: Apri"; the button's text
        // alone would sound the same in each slot.
        for (wxButton* button : slot.buttons)
            SetScreenReaderName(button,
                                wxString::Format(_("%s: %s"), slotName, button->GetLabelText()));
    }
}
