#ifndef TARSENIO_SETTINGS_H
#define TARSENIO_SETTINGS_H

#include <wx/config.h>
#include <wx/log.h>

// Settings are a comfort: a home that cannot be written costs them, not a
// box at every change.
inline void FlushSettings(wxConfigBase* config)
{
    wxLogNull quiet;
    config->Flush();
}

#endif
