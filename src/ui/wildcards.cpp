/*
 * Builds the filter strings of the file choosers: AnyCasePattern makes one pattern, FileFilter
 * puts a label before its patterns, and the wildcard functions supply the labels and extensions.
 */
#include "wildcards.h"

#include <wx/intl.h>

wxString AnyCasePattern(const wxString& extension)
{
    wxString pattern = "*.";
#ifdef __WXGTK__
    for (const wxUniChar c : extension)
    {
        const wxString lower = wxString(c).Lower(), upper = wxString(c).Upper();
        // A character with equal cases, such as a digit, stays bare: "mp3" gives "*.[mM][pP]3".
        pattern += lower == upper ? lower : "[" + lower + upper + "]";
    }
#else
    pattern += extension;
#endif
    return pattern;
}

wxString FileFilter(const wxString& label, std::initializer_list<const char*> extensions)
{
    wxString filter = label + "|";
    // Empty before the first pattern only: {"jpg", "jpeg"} gives "*.jpg;*.jpeg" outside GTK.
    const char* separator = "";
    for (const char* ext : extensions)
    {
        filter << separator << AnyCasePattern(ext);
        separator = ";";
    }
    return filter;
}

wxString CatalogueWildcard()
{
    return FileFilter(_("DAT files (*.dat)"), {"dat"});
}

wxString CsvWildcard()
{
    return FileFilter(_("File CSV (*.csv)"), {"csv"}) + "|" +
           FileFilter(_("File CSV con \";\" per fogli di calcolo in italiano (*.csv)"), {"csv"});
}

wxString PhotoWildcard()
{
    return FileFilter(_("JPG files (*.jpg)"), {"jpg", "jpeg"}) + "|" +
           FileFilter(_("BMP files (*.bmp)"), {"bmp"}) + "|" +
           FileFilter(_("GIF files (*.gif)"), {"gif"}) + "|" +
           FileFilter(_("PNG files (*.png)"), {"png"});
}
