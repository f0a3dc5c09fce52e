// Windows gets the names through wxAccessible; the lists there are the
// system's own, which say their rows by themselves. Elsewhere nothing is done.
#include "screenreader_platform.h"

#ifndef __WXGTK__

#include <wx/access.h>
#include <wx/window.h>

#if wxUSE_ACCESSIBILITY

namespace {

// Says the name; for everything else the system's own object answers.
class NamedAccessible : public wxAccessible
{
public:
    NamedAccessible(wxWindow* win, const wxString& name) : wxAccessible(win), m_name(name) {}

    wxAccStatus GetName(int childId, wxString* name) override
    {
        if (childId != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = m_name;
        return wxACC_OK;
    }

    void SetName(const wxString& name) { m_name = name; }

private:
    wxString m_name;
};

} // namespace

void SetScreenReaderName(wxWindow* control, const wxString& name, wxWindow* WXUNUSED(label))
{
    if (auto* named = dynamic_cast<NamedAccessible*>(control->GetAccessible()))
    {
        named->SetName(name);
        wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_NAMECHANGE, control, wxOBJID_CLIENT, wxACC_SELF);
        return;
    }
    control->SetAccessible(new NamedAccessible(control, name));
}

#else

void SetScreenReaderName(wxWindow* WXUNUSED(control), const wxString& WXUNUSED(name),
                         wxWindow* WXUNUSED(label))
{
}

#endif

void PrepareListForRows(wxListCtrl* WXUNUSED(list)) {}

void AnnounceFocusedRow(wxListCtrl* WXUNUSED(list), long WXUNUSED(row),
                        const RowSpeech& WXUNUSED(speech), bool WXUNUSED(selected))
{
}

void AnnounceRowSelection(wxListCtrl* WXUNUSED(list), long WXUNUSED(row), bool WXUNUSED(selected))
{
}

#endif
