#ifndef TARSENIO_TESTS_PROBE_H
#define TARSENIO_TESTS_PROBE_H

#include "CatalogueListCtrl.h"
#include "LunerbaFrm.h"
#include "edits.h"

#include <wx/app.h>

#include <memory>

// The tests' view of the main window's private state.
struct LunerbaFrmProbe
{
    explicit LunerbaFrmProbe(LunerbaFrm& f) : frm(f) {}
    LunerbaFrm& frm;

    PianteArrayPtr& Collezione() { return frm.Collezione; }
    bool modified() const { return frm.document->IsModified(); }
    CatalogueDocument& Document() { return *frm.document; }
    bool& itemSelected() { return frm.itemSelected; }
    long nItem() const { return frm.nItem; }
    wxListCtrl* List() { return frm.WxListaPiante; }
    wxTextCtrl* Filtro() { return frm.WxEditFiltro; }
    wxStaticText* Totale() { return frm.WxSTTotale; }
    void SetWriteFunction(const WriteFunction& write) { frm.document->SetWriteFunction(write); }
    wxStaticText* TotaleCaption() { return frm.WxSTTotalePiante; }
    wxStaticBox* Frame() { return frm.WxSBMain; }
    wxButton* Nuova() { return frm.WxBNuova; }
    wxButton* Cancella() { return frm.WxBCancella; }
    void PlaceControls() { frm.PlaceControls(); }
    // A real edit, as "Modifica..." makes one: plant i takes a new name (or
    // keeps its own), through the document's history like any change. An
    // empty catalogue stays empty: a plant added, then deleted.
    void Edit(size_t i = 0, const wxString& name = wxString())
    {
        if (frm.Collezione.IsEmpty())
        {
            auto* plant = new PiantaRecord;
            frm.Edit(new MovePlants(MovePlants::Add, {plant}, "Nuova"));
            frm.Edit(new MovePlants(MovePlants::Remove, {plant}, "Cancella"));
            return;
        }
        auto values = std::make_unique<PiantaRecord>(PiantaRecord::Blank());
        values->CopyFrom(*frm.Collezione[i]);
        if (!name.empty())
            values->SetNome(name);
        frm.Edit(new ReplacePlants(frm.Collezione[i], std::move(values), "Modifica"));
    }
    // Any change, through the window's own way of making one.
    void Apply(DocumentEdit* edit) { frm.Edit(edit); }
    // As a plain click on the list: this row alone is selected.
    void SelectOnly(long row)
    {
        frm.WxListaPiante->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        frm.WxListaPiante->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    void ListKey(int key)
    {
        wxListEvent evt(wxEVT_LIST_KEY_DOWN, LunerbaFrm::ID_WXLISTAPIANTE);
        evt.SetKeyCode(key);
        frm.WxListaPianteKeyDown(evt);
    }
};

// Destroys a top-level window the way the toolkit does, and lets the
// pending deletion run before the next test.
struct WindowCloser
{
    void operator()(wxWindow* w) const
    {
        w->Destroy();
        wxTheApp->ProcessIdle();
    }
};

template <class T> using WindowPtr = std::unique_ptr<T, WindowCloser>;

// Sends a menu or button command to a window as the toolkit would.
inline void SendCommand(wxWindow* w, int id, wxEventType type = wxEVT_MENU)
{
    wxCommandEvent evt(type, id);
    evt.SetEventObject(w);
    w->ProcessWindowEvent(evt);
}

inline WindowPtr<LunerbaFrm> MakeMainWindow()
{
    return WindowPtr<LunerbaFrm>(new LunerbaFrm(nullptr));
}

#endif
