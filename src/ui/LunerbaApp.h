#ifndef TARSENIO_LUNERBAAPP_H
#define TARSENIO_LUNERBAAPP_H

#include <wx/app.h>
#include <wx/intl.h>

class LunerbaFrmApp : public wxApp
{
public:
    ~LunerbaFrmApp() override = default;
    bool OnInit() override;
    int OnExit() override;

    // A catalogue to open once the main window shows; set before the
    // toolkit starts.
    static void SetStartFile(const wxString& path);

    wxLocale mLocale;
};

#endif
