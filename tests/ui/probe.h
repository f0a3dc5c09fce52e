#ifndef TARSENIO_TESTS_PROBE_H
#define TARSENIO_TESTS_PROBE_H

#include "CatalogueListCtrl.h"
#include "LunerbaFrm.h"

#include <wx/app.h>

#include <memory>

// The tests' view of the main window's private state.
struct LunerbaFrmProbe
{
    explicit LunerbaFrmProbe(LunerbaFrm& f) : frm(f) {}
    LunerbaFrm& frm;

    PianteArrayPtr& Collezione() { return frm.Collezione; }
    bool& modified() { return frm.modified; }
    bool& itemSelected() { return frm.itemSelected; }
    long nItem() const { return frm.nItem; }
    wxListCtrl* List() { return frm.WxListaPiante; }
    wxStaticText* Totale() { return frm.WxSTTotale; }
    WriteFunction& WriteFile() { return frm.writeFile; }
    wxStaticText* TotaleCaption() { return frm.WxSTTotalePiante; }
    wxStaticBox* Frame() { return frm.WxSBMain; }
    wxButton* Nuova() { return frm.WxBNuova; }
    wxButton* Cancella() { return frm.WxBCancella; }
    void PlaceControls() { frm.PlaceControls(); }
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
