#ifndef TARSENIO_WILDCARDS_H
#define TARSENIO_WILDCARDS_H

#include <wx/string.h>

#include <initializer_list>

// File-chooser filters that match a name in any letter case: Windows
// writes IMG_0001.JPG and PIANTE.DAT, and GTK's patterns are case-sensitive.

// "*.ext" matching any case: "*.[jJ][pP][gG]" on GTK, "*.jpg" where the
// toolkit ignores case itself.
wxString AnyCasePattern(const wxString& extension);

// One filter: the label shown, then the patterns of its extensions.
wxString FileFilter(const wxString& label, std::initializer_list<const char*> extensions);

// The filter of the catalogue's open and save choosers: "DAT files (*.dat)".
wxString CatalogueWildcard();

// The filters of a CSV to write: "," between fields, then ";" for the
// spreadsheets of languages whose decimals take the comma.
wxString CsvWildcard();

// The filters of the photo chooser: JPG (with .jpeg), BMP, GIF, PNG.
wxString PhotoWildcard();

#endif
