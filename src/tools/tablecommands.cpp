// tarsenio-dat export, import and check: the catalogue as CSV or JSON and
// back, and a soundness check.
#include "commands.h"

#include "catalogue.h"
#include "fileio.h"
#include "tablefiles.h"

#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

// Moves a catalogue to and from CSV or JSON, and reports on its condition. Export and import first
// refuse options that contradict each other, then hand the work to the exchange functions, which
// convert and write in one pass; what is left here is to tell input faults from output faults and
// print them under the right file name. Check loads the catalogue itself and prints its findings.
// Export's and import's warnings go to standard error, apart from a table on standard output,
// while check's findings are its result and go to standard output.
const char* const kExportHelp =
    wxTRANSLATE("usage: tarsenio-dat export CATALOGUE.dat [--format csv|json] [--separator ';'] [--raw] [-o OUT]\n"
        "Writes every plant of the catalogue, in catalogue order, as CSV (the default,\n"
        "RFC 4180 with a header row) or as a JSON array, in UTF-8, to standard output\n"
        "(also -o -) or to OUT, which must not be a FIFO or a device. Dates are\n"
        "YYYY-MM-DD; an unset date is empty (CSV) or null (JSON).\n"
        "--separator ';' separates CSV fields with semicolons, as spreadsheets set to\n"
        "Italian expect.\n"
        "In CSV, a text that a spreadsheet would run as a formula (one that begins,\n"
        "after any quotes ('), with = + - @, a tab or a carriage return) is written\n"
        "with one more quote in front; import takes it off again. --raw writes every\n"
        "text exactly as it is.\n");

const char* const kImportHelp =
    wxTRANSLATE("usage: tarsenio-dat import IN.csv|IN.json [--format csv|json] [--raw] -o CATALOGUE.dat\n"
        "Builds a catalogue from a CSV or JSON table (format from the file's extension\n"
        "unless --format says). Columns may come in any order; an empty date (or null)\n"
        "stays unset; a missing column takes what a new plant gets, but a missing\n"
        "DataAcq or DataRinvaso stays unset too; unknown columns are ignored with a\n"
        "warning. The CSV separator (',' or ';') is found from the header row. On bad\n"
        "input, a table with none of a plant's columns, or a text of 4 GiB or more,\n"
        "nothing is written; nor is a read-only catalogue replaced, nor a FIFO or a\n"
        "device. In CSV, one quote (') is taken off a text that begins with quotes\n"
        "followed by = + - @, a tab or a carriage return, as export put it there;\n"
        "--raw reads every text exactly as it is.\n");

const char* const kCheckHelp =
    wxTRANSLATE("usage: tarsenio-dat check CATALOGUE.dat\n"
        "Prints the version, the number of plants, whether a record at the end was cut\n"
        "short, and each date text that did not parse. Exit status 0 when the file is\n"
        "sound, 1 when not.\n");

namespace {

// Gives back the status from ToolUsage(), so a command can print the reason and leave in one
// return statement.
int Usage(const wxString& why)
{
    return ToolUsage(Utf8(why), ToolUsageText());
}

// Records are counted from 0 in the data and from 1 in the message: a bad date in record 0 is
// shown as "record 1".
void WarnOfBadDates(const CatalogueRead& read)
{
    for (const BadDateText& b : read.badDates)
        std::cerr << "tarsenio-dat: "
                  << Utf8(wxString::Format(_("warning: record %zu, field %s: \"%s\" is not a date"),
                                           b.record + 1, FieldKey(b.field), b.text))
                  << "\n";
}

} // namespace

// Options are settled before the catalogue is opened. The export then fills read while it writes,
// so the state of the input can be judged only afterwards, and the exit status is kToolOk only
// when the input was readable and the whole table was written.
int RunExport(const ToolArgs& a)
{
    const std::string input = a.First();
    if (input.empty())
        return Usage(_("export needs a catalogue file"));
    exchange::TableFormat format;
    // Compared with "json" alone, so a missing --format means CSV.
    format.json = a.Value("--format") == "json";
    // Asks whether the option was given, not what it holds, so even a comma given explicitly is
    // refused with JSON.
    if (format.json && a.HasValue("--separator"))
        return Usage(_("--separator is for CSV only"));
    // Only the first character of the value is used.
    format.separator = a.HasValue("--separator") ? a.Value("--separator")[0] : ',';
    format.raw = a.Has("--raw");
    if (format.json && format.raw)
        return Usage(_("--raw is for CSV only"));

    // The table is made as the catalogue is read, and goes out a piece at a
    // time: no plant is made, so a huge catalogue costs little memory.
    const std::string output = a.Value("-o");
    const wxString catalogue = wxString::FromUTF8(input);
    CatalogueRead read;
    const bool toStdout = output.empty() || output == "-";
    bool written;
    wxString error;
    int writeError = 0;
    if (toStdout)
    {
        // Returns false as soon as a write fails. Because 0 means success here, EIO stands in when
        // the stream fails without setting errno; otherwise the failure would be taken for a good
        // write.
        auto put = [&writeError](const char* data, size_t size) {
            if (!std::cout.write(data, static_cast<std::streamsize>(size)))
                writeError = errno ? errno : EIO;
            return writeError == 0;
        };
        written = exchange::ExportCatalogueFile(catalogue, read, format.json, format.separator,
                                                format.raw, put);
        // The stream may still hold the end of the table, or all of a small one, so a full disk
        // can show up only at this flush.
        if (written && !std::cout.flush())
        {
            writeError = errno ? errno : EIO;
            written = false;
        }
    }
    else
    {
        const exchange::TableSave saved =
            exchange::ExportToFile(catalogue, wxString::FromUTF8(output), format, read);
        written = saved.saved;
        error = saved.error;
        // An export that did not start is reported under the output's name, and the command leaves
        // before read is looked at.
        if (!saved.started)
        {
            std::cerr << "tarsenio-dat: " << output << ": " << Utf8(error) << "\n";
            return kToolBad;
        }
    }
    // The input is judged before written is, so a catalogue that cannot be read is not reported as
    // a failure to write.
    if (!Readable(input, read))
        return kToolBad;
    // Warnings come before the test of written, so they are shown even when the output failed.
    WarnIfCutShort(read);
    WarnOfBadDates(read);
    if (written)
        return kToolOk;
    // Standard output leaves only an error number to turn into words; a file save has already
    // brought its own message.
    if (toStdout)
        std::cerr << "tarsenio-dat: "
                  << Utf8(wxString::Format(_("cannot write to standard output: %s"),
                                           wxSysErrorMsgStr(writeError)))
                  << "\n";
    else
        std::cerr << "tarsenio-dat: " << output << ": " << Utf8(error) << "\n";
    return kToolBad;
}

// The whole input is read first, then its format is settled, then table and catalogue are handled
// in one call. The result keeps two kinds of failure apart: one in the table, reported under the
// input's name, and one in saving, reported under the output's.
int RunImport(const ToolArgs& a)
{
    const std::string input = a.First();
    const std::string output = a.Value("-o");
    if (input.empty())
        return Usage(_("import needs a CSV or JSON file"));
    // Unlike export, there is no falling back to standard output: the catalogue needs a named
    // file.
    if (output.empty())
        return Usage(_("import needs -o CATALOGUE.dat"));
    if (a.HasValue("--separator"))
        return Usage(_("import finds the separator by itself"));

    std::string text;
    wxString error;
    if (!ReadWholeFile(wxString::FromUTF8(input), text, error))
    {
        std::cerr << "tarsenio-dat: " << input << ": " << Utf8(error) << "\n";
        return kToolBad;
    }
    exchange::TableFormat format;
    // An explicit --format wins over detection, which is given both the file name and the text;
    // this is why the text is read before the format is known.
    format.json = a.HasValue("--format") ? a.Value("--format") == "json"
                                         : exchange::IsJsonTable(input, text);
    format.raw = a.Has("--raw");
    // Can be tested only now, since without --format the table may turn out to be JSON. Nothing
    // has been written yet at this point.
    if (format.json && format.raw)
        return Usage(_("--raw is for CSV only"));
    // The catalogue is written as the table is read: no plant is made, so a
    // huge table costs little more than its text.
    const exchange::CatalogueImport r = exchange::ImportToFile(text, format, wxString::FromUTF8(output));
    // Printed before the outcome is tested, so the warnings appear on a failed import too.
    for (const std::string& w : r.table.warnings)
        std::cerr << "tarsenio-dat: " << Utf8(wxString::Format(_("warning: %s"), wxString::FromUTF8(w)))
                  << "\n";
    // Needs a message as well as a failed table: with an empty table error, control goes on to the
    // test of saved, which reports r.error instead.
    if (!r.table.ok && !r.table.error.empty())
    {
        std::cerr << "tarsenio-dat: " << input << ": " << r.table.error << "\n";
        return kToolBad;
    }
    if (!r.saved)
    {
        std::cerr << "tarsenio-dat: " << output << ": " << Utf8(r.error) << "\n";
        return kToolBad;
    }
    // Reached only once the catalogue is saved, so these warnings leave the exit status at
    // kToolOk. Records are again shown from 1.
    for (const auto& [record, key] : r.table.unstorable)
        std::cerr << "tarsenio-dat: "
                  << Utf8(wxString::Format(
                         _("warning: record %zu, field %s: characters that older programs show as "
                           "\"?\" (the catalogue keeps them whole)"),
                         record + 1, key))
                  << "\n";
    return kToolOk;
}

// Prints each finding as it goes and gives the verdict last, so a file that loads but is not sound
// still gets its full report. Only a file that fails to load ends early.
int RunCheck(const ToolArgs& a)
{
    const std::string input = a.First();
    if (input.empty())
        return Usage(_("check needs a catalogue file"));
    // Options with a value are caught together through values; --raw is a flag and is asked for by
    // itself.
    if (!a.values.empty() || a.Has("--raw"))
        return Usage(_("check takes no options"));
    CatalogueRead read;
    // Must be set before LoadCatalogue(), which takes read as both its request and its result.
    read.datesOnly = true;
    if (!LoadCatalogue(input, read))
        return kToolBad;
    // The cast makes the argument an int, as %d requires.
    std::cout << Utf8(wxString::Format(_("version: %d"), static_cast<int>(read.version))) << "\n"
              << Utf8(wxString::Format(_("plants: %zu"), read.records.GetCount())) << "\n"
              << Utf8(read.cutShort ? _("last record cut short: yes") : _("last record cut short: no"))
              << "\n";
    for (const BadDateText& b : read.badDates)
        std::cout << Utf8(wxString::Format(_("date that does not parse: record %zu, field %s: \"%s\""),
                                           b.record + 1, FieldKey(b.field), b.text))
                  << "\n";
    const TrailerReport& t = read.trailer;
    // Only SetAside counts against the file in the verdict below; having no extended data, or data
    // of a later version, does not.
    switch (t.state)
    {
    case TrailerState::None: std::cout << Utf8(_("extended data: none")) << "\n"; break;
    case TrailerState::Applied:
        std::cout << Utf8(wxString::Format(_("extended data: version %u"), t.version)) << "\n"
                  << Utf8(wxString::Format(_("plants with extended data: %zu"), t.plants)) << "\n"
                  << Utf8(wxString::Format(_("diary events: %zu"), t.events)) << "\n";
        // This line and the next appear only for a count above zero, so an ordinary catalogue gets
        // a shorter report.
        if (t.savedFilters)
            std::cout << Utf8(wxString::Format(_("saved filters: %zu"), t.savedFilters)) << "\n";
        if (t.unknownSections)
            std::cout << Utf8(wxString::Format(_("sections of a later program, kept: %zu"),
                                               t.unknownSections))
                      << "\n";
        break;
    case TrailerState::UnknownVersion:
        std::cout << Utf8(wxString::Format(
                         _("extended data: version %u, of a later program (kept as it is)"),
                         t.version))
                  << "\n";
        break;
    case TrailerState::SetAside:
        std::cout << Utf8(wxString::Format(_("extended data: not for these plants (%s)"), t.why))
                  << "\n";
        break;
    }
    // Extended data that fits no plant is a fault the file carries.
    const bool sound =
        !read.cutShort && read.badDates.empty() && t.state != TrailerState::SetAside;
    // One fault is enough: a complete file with a single bad date is "not sound" and gives
    // kToolBad, while one with extended data of an unknown version and no other fault is "sound".
    std::cout << Utf8(sound ? _("sound") : _("not sound")) << "\n";
    return sound ? kToolOk : kToolBad;
}
