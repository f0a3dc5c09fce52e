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

    wxLocale mLocale;
};

#endif
