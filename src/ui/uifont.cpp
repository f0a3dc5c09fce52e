/*
 * Builds an upright, normal-weight font whose face name goes through translation.
 */
#include "uifont.h"

#include <wx/intl.h>

wxFont StandardFont(int points)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  _("Tahoma"));
}
