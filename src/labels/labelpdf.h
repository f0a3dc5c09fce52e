#ifndef TARSENIO_LABELPDF_H
#define TARSENIO_LABELPDF_H

#include "labellayout.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Called as labels are laid out: labels done, of total. Returning false
// stops the job, and nothing is written.
using LabelProgress = std::function<bool(size_t done, size_t total)>;

struct LabelResult
{
    bool ok = false;
    bool cancelled = false; // the progress callback asked to stop
    wxString error;         // why not, when neither ok nor cancelled
    wxString warning;       // when ok: what did not print as it should
    size_t labels = 0;
    int pages = 0;
};

// The labels of the given rows (indices into catalogue) as a PDF in memory:
// A4 pages, to print at 100 %.
LabelResult RenderLabelsPdf(const PianteArrayPtr& catalogue, const std::vector<size_t>& rows,
                            const LabelOptions& options, std::string& pdf,
                            const LabelProgress& progress = LabelProgress());

// The same written to path by a safe save: on failure or cancel the file at
// path is as it was.
LabelResult WriteLabelsPdf(const wxString& path, const PianteArrayPtr& catalogue,
                           const std::vector<size_t>& rows, const LabelOptions& options,
                           const LabelProgress& progress = LabelProgress());

#endif
