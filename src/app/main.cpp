// tarsenio [CATALOGUE]: the arguments are handled before the toolkit starts,
// so --help, --version and usage errors need no display.
#include "LunerbaApp.h"
#include "apppath.h"
#include "buildinfo.h"
#include "interfacelanguage.h"

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/msgout.h>
#include <wx/translation.h>

#include <cstdio>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(LunerbaFrmApp);

namespace {

enum Exit { kOk = 0, kUsageError = 2 };

// Keeps what the parser reports, so that only its first complaint is shown.
class CapturedOutput : public wxMessageOutput
{
public:
    void Output(const wxString& str) override { text += str; }
    wxString text;
};

// File names are bytes, nearly always UTF-8 whatever the locale says.
wxString ArgText(const char* arg)
{
    wxString s = wxString::FromUTF8(arg);
    if (s.empty() && *arg)
        s = wxString(arg, *wxConvCurrent);
    return s;
}

void Print(FILE* to, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    std::fwrite(utf8.data(), 1, utf8.length(), to);
}

// The usage and its errors in the user's language: an exit status, or -1
// to go on.
int ParseArguments(int argc, wxChar** argv)
{
    // The parser shows each description translated.
    static const wxCmdLineEntryDesc options[] = {
        {wxCMD_LINE_SWITCH, "h", "help", wxTRANSLATE("show this help and exit"), wxCMD_LINE_VAL_NONE,
         wxCMD_LINE_OPTION_HELP},
        {wxCMD_LINE_SWITCH, nullptr, "version", wxTRANSLATE("show the version and exit")},
        {wxCMD_LINE_PARAM, nullptr, nullptr, wxTRANSLATE("CATALOGUE.dat"), wxCMD_LINE_VAL_STRING,
         wxCMD_LINE_PARAM_OPTIONAL},
        {wxCMD_LINE_NONE},
    };
    wxCmdLineParser parser(options, argc, argv);
    parser.SetLogo(wxString::Format(
        _("Tarsenio: a catalogue of carnivorous plants. Opens %s, if given, once the window shows."),
        wxGetTranslation("CATALOGUE.dat")));

    CapturedOutput captured;
    wxMessageOutput* const previous = wxMessageOutput::Set(&captured);
    const int parsed = parser.Parse(false);
    wxMessageOutput::Set(previous);

    if (parsed == -1)
    {
        Print(stdout, parser.GetUsageString());
        return kOk;
    }
    if (parsed != 0)
    {
        const wxString why = captured.text.BeforeFirst('\n');
        Print(stderr, "tarsenio: " + why + "\n" + parser.GetUsageString());
        return kUsageError;
    }
    if (parser.Found("version"))
    {
        Print(stdout, "Tarsenio " TARSENIO_VERSION "\n");
        return kOk;
    }
    if (parser.GetParamCount() == 1)
    {
        // Taken from the folder the program was started in.
        wxString path = parser.GetParam(0);
        if (!wxIsAbsolutePath(path))
            path = wxGetCwd() + "/" + path;
        LunerbaFrmApp::SetStartFile(path);
    }
    return -1;
}

// Handles the arguments: an exit status, or -1 to start the window.
int HandleArguments(int argc, wxChar** argv)
{
    int status = -1;
    {
        // Finding the catalogues needs an application; the window's own
        // comes later, with its own language.
        wxAppConsole console;
        StartTextLanguage(wxFindAppPath(argv[0], wxGetCwd(), "MYAPPDIR"), TARSENIO_EXE_TO_LOCALE);
        status = ParseArguments(argc, argv);
        wxTranslations::Set(nullptr);
    }
    wxAppConsole::SetInstance(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<wxString> texts;
    for (int i = 0; i < argc; ++i)
        texts.push_back(ArgText(argv[i]));
    std::vector<wxChar*> args;
    for (wxString& t : texts)
        args.push_back(const_cast<wxChar*>(t.wc_str()));
    args.push_back(nullptr);

    const int status = HandleArguments(argc, args.data());
    if (status >= 0)
        return status;
    return wxEntry(argc, argv);
}
