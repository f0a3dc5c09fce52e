// tarsenio-dat: the catalogue file from the command line, as CSV or JSON and
// back, a soundness check, its photos, and a page to share it.
#include "commands.h"

#include <wx/init.h>

#ifdef _WIN32
#include <wx/string.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return kToolBad;
    StartToolLanguage();
#ifdef _WIN32
    (void)argc;
    (void)argv;
    // The tool speaks UTF-8 everywhere; Windows hands main() its arguments
    // in the ANSI code page, which loses accented and other names.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 0; wide && i < count; ++i)
        utf8.push_back(wxString(wide[i]).utf8_string());
    if (wide)
        ::LocalFree(wide);
    std::vector<char*> args;
    for (std::string& a : utf8)
        args.push_back(&a[0]);
    args.push_back(nullptr);
    // A console shows the UTF-8 it is given, and gets its own code page back
    // for the programs run in it later; standard output carries tables byte
    // for byte, without a carriage return added to each line.
    const UINT consolePage = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    const int status = RunTool(static_cast<int>(utf8.size()), args.data());
    std::fflush(stdout);
    std::fflush(stderr);
    if (consolePage != 0)
        ::SetConsoleOutputCP(consolePage);
    return status;
#else
    return RunTool(argc, argv);
#endif
}
