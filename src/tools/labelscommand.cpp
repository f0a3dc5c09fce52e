// tarsenio-dat labels: pot labels on A4 adhesive sheets, as a PDF.
#include "commands.h"

#include "catalogue.h"
#include "labelpdf.h"

#include <iostream>

// Turns the command line into a sheet of labels in one pass, from arguments to options, catalogue,
// chosen rows and finally the PDF. Options are parsed before the catalogue is opened, while the
// row list has to wait, since its numbers are checked against the number of plants read. Mistakes
// in the arguments end in ToolUsage with the help text, and failures of reading or writing end in
// kToolBad. All messages go to standard error.
const char* const kLabelsHelp =
    // xgettext:no-c-format
    wxTRANSLATE("usage: tarsenio-dat labels CATALOGUE.dat -o LABELS.pdf [--sheet 3x7-63.5x38.1 |\n"
        "         --sheet custom:COLS,ROWS,W,H,TOP,LEFT,HGAP,VGAP]\n"
        "         [--fields nome,genere+specie,varieta,acquisto] [--rows 1,3,5-9]\n"
        "         [--copies N] [--start N]\n"
        "Writes a PDF of labels to print at 100 % on A4 adhesive sheets. --sheet names\n"
        "one of the sheets below, or a sheet of your own in mm. --fields gives the\n"
        "lines of each label, \"+\" joining fields on one line: nome, genere, specie,\n"
        "sottospecie, varieta, dimensioni, condizione, acquisto, rinvaso,\n"
        "aggiornamento, provenienza, substrato, osserv (scientific names in italics),\n"
        "codice, luogo, propagazione, sesso, incrocio (seed parent x pollen parent).\n"
        "--rows picks plants by their place in the catalogue, from 1 (default: all).\n"
        "--copies prints each label N times; --start N begins at the Nth label of the\n"
        "first sheet (1 = top left, across then down), to use up a sheet.\n"
        "Sheets: 3x7-63.5x38.1, 3x7-70x42.3, 3x8-63.5x33.9, 3x8-70x37, 2x7-99.1x38.1,\n"
        "4x10-48.5x25.4, 5x13-38.1x21.2.\n");

int RunLabels(const ToolArgs& args)
{
    // A value of zero or more is a finished exit status to hand straight back; a negative one
    // means there is one catalogue argument and the command goes on, so positional[0] may be used
    // below.
    const int early = NeedsOneCatalogue(args, "labels", kLabelsHelp);
    if (early >= 0)
        return early;
    const std::string output = args.Value("-o");
    // Unlike report and export, this command does not take "-" as standard output, so a named file
    // is required.
    if (output.empty() || output == "-")
        return ToolUsage(Utf8(_("labels needs -o LABELS.pdf")), Translated(kLabelsHelp));

    LabelOptions options;
    wxString error;
    const LabelOptionTexts texts{wxString::FromUTF8(args.Value("--sheet")),
                                 wxString::FromUTF8(args.Value("--fields")),
                                 wxString::FromUTF8(args.Value("--copies")),
                                 wxString::FromUTF8(args.Value("--start"))};
    if (!ParseLabelOptions(texts, options, error))
        return ToolUsage(Utf8(error), Translated(kLabelsHelp));

    CatalogueRead read;
    if (!LoadCatalogue(args.positional[0], read))
        return kToolBad;
    WarnIfCutShort(read);
    // Every plant is the default. ParseRowList runs only when --rows was given, and needs the
    // plant count to judge the numbers: with 5 plants, "1,3,5-9" reaches past the end.
    std::vector<size_t> rows = AllRows(read.records.GetCount());
    if (args.HasValue("--rows") &&
        !ParseRowList(wxString::FromUTF8(args.Value("--rows")), read.records.GetCount(), rows, error))
        return ToolUsage("--rows: " + Utf8(error), Translated(kLabelsHelp));

    const LabelResult result = WriteLabelsPdf(wxString::FromUTF8(output), read.records, rows, options);
    if (!result.ok)
    {
        std::cerr << "tarsenio-dat: " << output << ": " << Utf8(result.error) << "\n";
        return kToolBad;
    }
    // A warning comes with a PDF that was written, so it is printed and the status stays kToolOk.
    if (!result.warning.empty())
        std::cerr << "tarsenio-dat: " << Utf8(wxString::Format(_("warning: %s"), result.warning))
                  << "\n";
    // Two counts, each with its own plural.
    const wxString labels =
        wxString::Format(wxPLURAL("%d label", "%d labels", result.labels), static_cast<int>(result.labels));
    const wxString pages =
        wxString::Format(wxPLURAL("%d page", "%d pages", result.pages), static_cast<int>(result.pages));
    std::cerr << Utf8(wxString::Format(_("%s on %s"), labels, pages)) << "\n";
    return kToolOk;
}
