/*
 * Picks the command named on the command line, parses its arguments and runs it. The table in
 * ToolCommands drives this: Find searches it, its options steer ParseToolArgs, its run function
 * gives the exit status, and the usage text is built from the same entries. The language must be
 * started before RunTool, because texts are translated at the moment they are shown.
 */
#include "commands.h"

#include "interfacelanguage.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <iostream>

namespace {

// An empty result accepts the value; anything else is the reason for refusing it, ready to print.
// Case matters: "CSV" is refused. CheckSeparator answers in the same way.
std::string CheckFormat(const std::string& value)
{
    return value == "csv" || value == "json"
               ? ""
               : Utf8(wxString::Format(_("unknown format %s"), wxString::FromUTF8(value)));
}

std::string CheckSeparator(const std::string& value)
{
    return value == "," || value == ";" ? "" : Utf8(_("the separator must be ',' or ';'"));
}

// export, import and check share their options and say which ones do not
// apply; each takes one file.
const ToolOptions kTableOptions = {
    {"--raw"}, {{"-o", nullptr}, {"--format", CheckFormat}, {"--separator", CheckSeparator}}, 1};

// The pointer leads into the static table, so it stays good for the whole run; null means no such
// command.
const ToolCommand* Find(const std::string& name)
{
    for (const ToolCommand& c : ToolCommands())
        if (name == c.name)
            return &c;
    return nullptr;
}

} // namespace

const std::vector<ToolCommand>& ToolCommands()
{
    // wxTRANSLATE only marks a text for the translators and leaves it in English, so this table
    // can be built once, on the first call, whatever the language. The last value of an entry
    // decides whether a usage error prints the command's own help or the usage of the whole tool.
    static const std::vector<ToolCommand> commands = {
        {"export", wxTRANSLATE("export CATALOGUE.dat [--format csv|json] [--separator ';'] [--raw] [-o OUT]"),
         kExportHelp, kTableOptions, RunExport, false},
        {"import", wxTRANSLATE("import IN.csv|IN.json [--format csv|json] [--raw] -o CATALOGUE.dat"),
         kImportHelp, kTableOptions, RunImport, false},
        {"check", wxTRANSLATE("check CATALOGUE.dat"), kCheckHelp, kTableOptions, RunCheck, false},
        {"photos", wxTRANSLATE("photos CATALOGUE.dat [--missing]"), kPhotosHelp, {{"--missing"}, {}}, RunPhotos,
         true},
        {"relink",
         wxTRANSLATE("relink CATALOGUE.dat [--from PREFIX --to PREFIX] [--search DIR] [--dry-run] [-o OUT]"),
         kRelinkHelp,
         {{"--dry-run"}, {{"--from", nullptr}, {"--to", nullptr}, {"--search", nullptr}, {"-o", nullptr}}},
         RunRelink, true},
        {"report", wxTRANSLATE("report CATALOGUE.dat [--title TITLE] [-o OUT.html]"), kReportHelp,
         {{}, {{"--title", nullptr}, {"-o", nullptr}}}, RunReport, true},
        {"labels",
         wxTRANSLATE("labels CATALOGUE.dat -o LABELS.pdf [--sheet SHEET] [--fields LIST] [--rows LIST] "
                     "[--copies N] [--start N]"),
         kLabelsHelp,
         {{},
          {{"-o", nullptr},
           {"--sheet", nullptr},
           {"--fields", nullptr},
           {"--rows", nullptr},
           {"--copies", nullptr},
           {"--start", nullptr}},
          1},
         RunLabels, true},
    };
    return commands;
}

std::string ToolUsageText()
{
    // The other lines line up under the first command, whatever "usage: "
    // is in the user's language.
    const wxString first = _("usage: ");
    // Counted in characters of the wxString, not in bytes of UTF-8, so accented letters in a
    // translation do not push the lines too far right. In English it is 7 spaces.
    const std::string indent(first.length(), ' ');
    std::string text;
    for (const ToolCommand& c : ToolCommands())
        text += (text.empty() ? Utf8(first) : indent) + "tarsenio-dat " + Translated(c.synopsis) + "\n";
    return text + indent + "tarsenio-dat " + Utf8(_("COMMAND --help")) + "\n";
}

// Starts from the folder of the executable, not the current directory, so it does not matter where
// the user runs the tool from.
void StartToolLanguage()
{
    StartTextLanguage(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
                      TARSENIO_BIN_TO_LOCALE);
}

int RunTool(int argc, char** argv)
{
    if (argc < 2)
        return ToolUsage(Utf8(_("no command")), ToolUsageText());
    const std::string name = argv[1];
    // Holds only when the option stands alone; with more arguments after it, "--help" is looked up
    // as a command name.
    if (argc == 2 && (name == "--help" || name == "-h"))
    {
        std::cout << ToolUsageText();
        return kToolOk;
    }
    ToolArgs args;
    std::string why;
    const ToolCommand* command = Find(name);
    if (!command)
    {
        // A fault in the options is named before the unknown command, as it
        // always was.
        if (!ParseToolArgs(argc, argv, kTableOptions, args, why))
            return ToolUsage(why, ToolUsageText());
        return ToolUsage(Utf8(wxString::Format(_("unknown command %s"), wxString::FromUTF8(name))),
                         ToolUsageText());
    }
    if (!ParseToolArgs(argc, argv, command->options, args, why))
        return ToolUsage(why, command->errorsShowHelp ? Translated(command->help) : ToolUsageText());
    // Comes after the parsing, so a fault that ParseToolArgs finds is reported even when --help is
    // present.
    if (args.Has("--help"))
    {
        std::cout << Translated(command->help);
        return kToolOk;
    }
    return command->run(args);
}
