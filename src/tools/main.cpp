// tarsenio-dat: the catalogue file from the command line, as CSV or JSON and
// back, a soundness check, its photos, and a page to share it.
#include "commands.h"

#include <wx/init.h>

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return kToolBad;
    return RunTool(argc, argv);
}
