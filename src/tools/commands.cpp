#include "commands.h"

#include <iostream>

namespace {

std::string CheckFormat(const std::string& value)
{
    return value == "csv" || value == "json" ? "" : "unknown format " + value;
}

std::string CheckSeparator(const std::string& value)
{
    return value == "," || value == ";" ? "" : "the separator must be ',' or ';'";
}

// export, import and check share their options and say which ones do not
// apply; each takes one file.
const ToolOptions kTableOptions = {
    {"--raw"}, {{"-o", nullptr}, {"--format", CheckFormat}, {"--separator", CheckSeparator}}, 1};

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
    static const std::vector<ToolCommand> commands = {
        {"export", "export CATALOGUE.dat [--format csv|json] [--separator ';'] [--raw] [-o OUT]",
         kExportHelp, kTableOptions, RunExport, false},
        {"import", "import IN.csv|IN.json [--format csv|json] [--raw] -o CATALOGUE.dat",
         kImportHelp, kTableOptions, RunImport, false},
        {"check", "check CATALOGUE.dat", kCheckHelp, kTableOptions, RunCheck, false},
        {"photos", "photos CATALOGUE.dat [--missing]", kPhotosHelp, {{"--missing"}, {}}, RunPhotos,
         true},
        {"relink",
         "relink CATALOGUE.dat [--from PREFIX --to PREFIX] [--search DIR] [--dry-run] [-o OUT]",
         kRelinkHelp,
         {{"--dry-run"}, {{"--from", nullptr}, {"--to", nullptr}, {"--search", nullptr}, {"-o", nullptr}}},
         RunRelink, true},
        {"report", "report CATALOGUE.dat [--title TITLE] [-o OUT.html]", kReportHelp,
         {{}, {{"--title", nullptr}, {"-o", nullptr}}}, RunReport, true},
        {"labels",
         "labels CATALOGUE.dat -o LABELS.pdf [--sheet SHEET] [--fields LIST] [--rows LIST] "
         "[--copies N] [--start N]",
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

const std::string& ToolUsageText()
{
    static const std::string usage = [] {
        std::string text;
        for (const ToolCommand& c : ToolCommands())
            text += std::string(text.empty() ? "usage: " : "       ") + "tarsenio-dat " + c.synopsis + "\n";
        return text + "       tarsenio-dat COMMAND --help\n";
    }();
    return usage;
}

int RunTool(int argc, char** argv)
{
    if (argc < 2)
        return ToolUsage("no command", ToolUsageText());
    const std::string name = argv[1];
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
        return ToolUsage("unknown command " + name, ToolUsageText());
    }
    if (!ParseToolArgs(argc, argv, command->options, args, why))
        return ToolUsage(why, command->errorsShowHelp ? command->help : ToolUsageText());
    if (args.Has("--help"))
    {
        std::cout << command->help;
        return kToolOk;
    }
    return command->run(args);
}
