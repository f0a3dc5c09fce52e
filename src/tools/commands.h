#ifndef TARSENIO_COMMANDS_H
#define TARSENIO_COMMANDS_H

#include "toolargs.h"

#include <string>
#include <vector>

// The commands of tarsenio-dat. Each one only turns its arguments into calls
// to the libraries below and prints what came of them.
struct ToolCommand
{
    const char* name;
    // Both marked for translation and shown translated.
    const char* synopsis; // its line in the tool's usage, after "tarsenio-dat "
    const char* help;     // what COMMAND --help prints
    ToolOptions options;
    int (*run)(const ToolArgs& args);
    bool errorsShowHelp;  // a usage error shows the command's help, else the tool's usage
};

const std::vector<ToolCommand>& ToolCommands();

// "usage: tarsenio-dat ..." with a line for each command, in the user's
// language.
std::string ToolUsageText();

// The whole tool: argv[1] names the command. Returns the exit status. The
// caller puts the user's language in place.
int RunTool(int argc, char** argv);

// The tool's texts in the user's language, from the catalogues beside it or
// installed with it.
void StartToolLanguage();

// The commands themselves, with their help texts.
extern const char* const kExportHelp;
extern const char* const kImportHelp;
extern const char* const kCheckHelp;
extern const char* const kPhotosHelp;
extern const char* const kRelinkHelp;
extern const char* const kReportHelp;
extern const char* const kLabelsHelp;
int RunExport(const ToolArgs& args);
int RunImport(const ToolArgs& args);
int RunCheck(const ToolArgs& args);
int RunPhotos(const ToolArgs& args);
int RunRelink(const ToolArgs& args);
int RunReport(const ToolArgs& args);
int RunLabels(const ToolArgs& args);

#endif
