/*
 * Matches paths by text alone, case included.
 */
#include "placeholder.h"

const char kPlaceholderName[] = "pi.jpg";

bool IsPlaceholderPath(const wxString& path)
{
    const wxString name(kPlaceholderName);
    // The slash rules out "api.jpg".
    return path == name || path.EndsWith("/" + name) || path.EndsWith("\\" + name);
}
