#ifndef TARSENIO_REPORT_H
#define TARSENIO_REPORT_H

#include "piantarecord.h"
#include "thumbnails.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// The catalogue as one self-contained HTML page: title, count, bar charts
// of its statistics, a table that sorts by a click on a heading, and the first photo of
// each plant as a small inline JPEG. Texts go through the message catalogue,
// so the page speaks the interface's language.

// Appends text with &, <, >, " and ' escaped, for HTML text and attributes.
void AppendHtmlEscaped(std::string& out, const wxString& text);

void AppendBase64(std::string& out, const std::string& bytes);

// The path of the first photo of a plant that is not the placeholder, or "".
wxString FirstPhotoPath(const PiantaRecord& plant);

struct ReportPage
{
    wxString title;
    const PianteArrayPtr* plants = nullptr;
    // One per plant; an empty JPEG shows no picture.
    std::vector<Thumbnail> thumbnails;
    size_t missingPhotos = 0;
    // The day the charts count years to; unset: today.
    wxDateTime today;
};

// A price in the interface's locale: "1.234,50" or "1,234.50".
wxString LocalePrice(int64_t cents);

// The diary as the page lists it: newest first, undated events last.
std::vector<const EventoDiario*> DiaryNewestFirst(const std::vector<EventoDiario>& diary);

std::string BuildReportPage(const ReportPage& page);

#endif
