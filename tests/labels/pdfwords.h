#ifndef TARSENIO_TESTS_PDFWORDS_H
#define TARSENIO_TESTS_PDFWORDS_H

#include <string>
#include <vector>

// A word as poppler's pdftotext reads it back: its box in points from the
// page's top left corner, and its text in UTF-8.
struct PdfWord
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

struct PdfPage
{
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

// Runs `pdftotext -bbox` on the file and parses its XHTML. On failure
// returns false with a reason.
bool ReadPdfWords(const std::string& pdfPath, std::vector<PdfPage>& pages, std::string& error);

#endif
