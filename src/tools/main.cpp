// tarsenio-dat: the catalogue file from the command line, as CSV or JSON and
// back, a soundness check, its photos, and a page to share it.
#include "catalogue.h"
#include "exchange.h"
#include "fileio.h"
#include "photocommands.h"

#include <wx/init.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: tarsenio-dat export CATALOGUE.dat [--format csv|json] [--separator ';'] [--raw] [-o OUT]\n"
    "       tarsenio-dat import IN.csv|IN.json [--format csv|json] [--raw] -o CATALOGUE.dat\n"
    "       tarsenio-dat check CATALOGUE.dat\n"
    "       tarsenio-dat photos CATALOGUE.dat [--missing]\n"
    "       tarsenio-dat relink CATALOGUE.dat [--from PREFIX --to PREFIX] [--search DIR] [--dry-run] [-o OUT]\n"
    "       tarsenio-dat report CATALOGUE.dat [--title TITLE] [-o OUT.html]\n"
    "       tarsenio-dat COMMAND --help\n";

const char* const kExportHelp =
    "usage: tarsenio-dat export CATALOGUE.dat [--format csv|json] [--separator ';'] [--raw] [-o OUT]\n"
    "Writes every plant of the catalogue, in catalogue order, as CSV (the default,\n"
    "RFC 4180 with a header row) or as a JSON array, in UTF-8, to standard output\n"
    "(also -o -) or to OUT, which must not be a FIFO or a device. Dates are\n"
    "YYYY-MM-DD; an unset date is empty (CSV) or null (JSON).\n"
    "--separator ';' separates CSV fields with semicolons, as spreadsheets set to\n"
    "Italian expect.\n"
    "In CSV, a text that a spreadsheet would run as a formula (one that begins,\n"
    "after any quotes ('), with = + - @, a tab or a carriage return) is written\n"
    "with one more quote in front; import takes it off again. --raw writes every\n"
    "text exactly as it is.\n";

const char* const kImportHelp =
    "usage: tarsenio-dat import IN.csv|IN.json [--format csv|json] [--raw] -o CATALOGUE.dat\n"
    "Builds a catalogue from a CSV or JSON table (format from the file's extension\n"
    "unless --format says). Columns may come in any order; an empty date (or null)\n"
    "stays unset; a missing column takes what a new plant gets, but a missing\n"
    "DataAcq or DataRinvaso stays unset too; unknown columns are ignored with a\n"
    "warning. The CSV separator (',' or ';') is found from the header row. On bad\n"
    "input, a table with none of a plant's columns, or a text of 4 GiB or more,\n"
    "nothing is written; nor is a read-only catalogue replaced, nor a FIFO or a\n"
    "device. In CSV, one quote (') is taken off a text that begins with quotes\n"
    "followed by = + - @, a tab or a carriage return, as export put it there;\n"
    "--raw reads every text exactly as it is.\n";

const char* const kCheckHelp =
    "usage: tarsenio-dat check CATALOGUE.dat\n"
    "Prints the version, the number of plants, whether a record at the end was cut\n"
    "short, and each date text that did not parse. Exit status 0 when the file is\n"
    "sound, 1 when not.\n";

enum Exit { kOk = 0, kBad = 1, kUsageError = 2 };

struct Args
{
    std::string command;
    std::string input;
    std::string output;
    std::string format;
    std::string separator;
    bool raw = false;
    bool help = false;
};

int Usage(const std::string& why)
{
    std::cerr << "tarsenio-dat: " << why << "\n" << kUsage;
    return kUsageError;
}

bool ParseArgs(int argc, char** argv, Args& a, std::string& why)
{
    if (argc < 2)
    {
        why = "no command";
        return false;
    }
    a.command = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
            {
                why = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h")
            a.help = true;
        else if (arg == "--raw")
            a.raw = true;
        else if (arg == "-o" || arg == "--output")
        {
            if (!value(a.output))
                return false;
        }
        else if (arg == "--format")
        {
            if (!value(a.format))
                return false;
            if (a.format != "csv" && a.format != "json")
            {
                why = "unknown format " + a.format;
                return false;
            }
        }
        else if (arg == "--separator")
        {
            if (!value(a.separator))
                return false;
            if (a.separator != "," && a.separator != ";")
            {
                why = "the separator must be ',' or ';'";
                return false;
            }
        }
        else if (!arg.empty() && arg[0] == '-' && arg != "-")
        {
            why = "unknown option " + arg;
            return false;
        }
        else if (a.input.empty())
            a.input = arg;
        else
        {
            why = "unexpected argument " + arg;
            return false;
        }
    }
    return true;
}

std::string Str(const wxString& s)
{
    return std::string(s.utf8_str());
}

// True for a readable catalogue; otherwise says why on standard error.
bool Readable(const std::string& path, const CatalogueRead& read)
{
    switch (read.status)
    {
        case CatalogueStatus::Ok:
            return true;
        case CatalogueStatus::NotCatalogue:
            std::cerr << "tarsenio-dat: " << path << ": "
                      << (read.ioError.empty() ? "not a catalogue file" : Str(read.ioError)) << "\n";
            return false;
        case CatalogueStatus::BadVersion:
            std::cerr << "tarsenio-dat: " << path << ": unknown catalogue version\n";
            return false;
    }
    return false;
}

// A readable catalogue, or a message on standard error.
bool Load(const std::string& path, CatalogueRead& read)
{
    ReadCatalogueFile(wxString::FromUTF8(path), read);
    return Readable(path, read);
}

int Export(const Args& a)
{
    if (a.help)
    {
        std::cout << kExportHelp;
        return kOk;
    }
    if (a.input.empty())
        return Usage("export needs a catalogue file");
    const bool json = a.format == "json";
    if (json && !a.separator.empty())
        return Usage("--separator is for CSV only");
    const char sep = a.separator.empty() ? ',' : a.separator[0];
    if (json && a.raw)
        return Usage("--raw is for CSV only");

    // The table is made as the catalogue is read, and goes out a piece at a
    // time: no plant is made, so a huge catalogue costs little memory.
    const wxString input = wxString::FromUTF8(a.input);
    CatalogueRead read;
    const bool toStdout = a.output.empty() || a.output == "-";
    bool written;
    wxString error;
    int writeError = 0;
    if (toStdout)
    {
        auto put = [&writeError](const char* data, size_t size) {
            if (!std::cout.write(data, static_cast<std::streamsize>(size)))
                writeError = errno ? errno : EIO;
            return writeError == 0;
        };
        written = exchange::ExportCatalogueFile(input, read, json, sep, a.raw, put);
        if (written && !std::cout.flush())
        {
            writeError = errno ? errno : EIO;
            written = false;
        }
    }
    else
    {
        bool tried = false;
        written = AtomicSave(
            wxString::FromUTF8(a.output),
            [&](const ByteSink& put) {
                tried = true;
                return exchange::ExportCatalogueFile(input, read, json, sep, a.raw, put) &&
                       read.status == CatalogueStatus::Ok;
            },
            error);
        if (!tried)
        {
            std::cerr << "tarsenio-dat: " << a.output << ": " << Str(error) << "\n";
            return kBad;
        }
    }
    if (!Readable(a.input, read))
        return kBad;
    if (read.cutShort)
        std::cerr << "tarsenio-dat: warning: the last record was cut short and is left out\n";
    for (const BadDateText& b : read.badDates)
        std::cerr << "tarsenio-dat: warning: record " << b.record + 1 << ", field "
                  << FieldKey(b.field) << ": \"" << Str(b.text) << "\" is not a date\n";
    if (written)
        return kOk;
    if (toStdout)
        std::cerr << "tarsenio-dat: cannot write to standard output: "
                  << std::strerror(writeError) << "\n";
    else
        std::cerr << "tarsenio-dat: " << a.output << ": " << Str(error) << "\n";
    return kBad;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() &&
           strcasecmp(s.c_str() + s.size() - tail.size(), tail.c_str()) == 0;
}

int Import(const Args& a)
{
    if (a.help)
    {
        std::cout << kImportHelp;
        return kOk;
    }
    if (a.input.empty())
        return Usage("import needs a CSV or JSON file");
    if (a.output.empty())
        return Usage("import needs -o CATALOGUE.dat");
    if (!a.separator.empty())
        return Usage("import finds the separator by itself");

    std::string text;
    wxString error;
    if (!ReadWholeFile(wxString::FromUTF8(a.input), text, error))
    {
        std::cerr << "tarsenio-dat: " << a.input << ": " << Str(error) << "\n";
        return kBad;
    }
    const bool json = a.format.empty() ? EndsWith(a.input, ".json") : a.format == "json";
    if (json && a.raw)
        return Usage("--raw is for CSV only");
    // The catalogue is written as the table is read: no plant is made, so a
    // huge table costs little more than its text.
    exchange::ImportResult r;
    bool tried = false;
    const bool saved = AtomicSave(
        wxString::FromUTF8(a.output),
        [&](const ByteSink& put) {
            tried = true;
            r = exchange::ImportToCatalogue(text, json, a.raw, put);
            return r.ok;
        },
        error);
    for (const std::string& w : r.warnings)
        std::cerr << "tarsenio-dat: warning: " << w << "\n";
    if (tried && !r.ok && !r.error.empty())
    {
        std::cerr << "tarsenio-dat: " << a.input << ": " << r.error << "\n";
        return kBad;
    }
    if (!saved)
    {
        std::cerr << "tarsenio-dat: " << a.output << ": " << Str(error) << "\n";
        return kBad;
    }
    for (const auto& [record, key] : r.unstorable)
        std::cerr << "tarsenio-dat: warning: record " << record + 1 << ", field " << key
                  << ": characters the catalogue cannot hold were written as \"?\"\n";
    return kOk;
}

int Check(const Args& a)
{
    if (a.help)
    {
        std::cout << kCheckHelp;
        return kOk;
    }
    if (a.input.empty())
        return Usage("check needs a catalogue file");
    if (!a.output.empty() || !a.format.empty() || !a.separator.empty() || a.raw)
        return Usage("check takes no options");
    CatalogueRead read;
    read.datesOnly = true;
    if (!Load(a.input, read))
        return kBad;
    std::cout << "version: " << read.version << "\n"
              << "plants: " << read.records.GetCount() << "\n"
              << "last record cut short: " << (read.cutShort ? "yes" : "no") << "\n";
    for (const BadDateText& b : read.badDates)
        std::cout << "date that does not parse: record " << b.record + 1 << ", field "
                  << FieldKey(b.field) << ": \"" << Str(b.text) << "\"\n";
    const bool sound = !read.cutShort && read.badDates.empty();
    std::cout << (sound ? "sound" : "not sound") << "\n";
    return sound ? kOk : kBad;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return kBad;

    Args a;
    std::string why;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::cout << kUsage;
        return kOk;
    }
    // The photo commands parse their own options.
    if (argc >= 2 && std::strcmp(argv[1], "photos") == 0)
        return PhotosCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "relink") == 0)
        return RelinkCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "report") == 0)
        return ReportCommand(argc, argv);
    if (!ParseArgs(argc, argv, a, why))
        return Usage(why);
    if (a.command == "export")
        return Export(a);
    if (a.command == "import")
        return Import(a);
    if (a.command == "check")
        return Check(a);
    return Usage("unknown command " + a.command);
}
