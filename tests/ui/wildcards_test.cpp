/*
 * Checks the file chooser filters: extension patterns built to suit the platform, and the label
 * kept apart from them.
 */
#include "wildcards.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>

TEST(Wildcards, PatternsMatchAnyLetterCase)
{
#ifdef __WXGTK__
    // GTK matches a pattern case-sensitively; brackets take either case.
    EXPECT_EQ(AnyCasePattern("jpg"), "*.[jJ][pP][gG]");
    // A digit has no case, so 4 gets no brackets.
    EXPECT_EQ(AnyCasePattern("mp4"), "*.[mM][pP]4");
#else
    EXPECT_EQ(AnyCasePattern("jpg"), "*.jpg");
#endif
    EXPECT_EQ(FileFilter("Foto (*.jpg)", {"jpg", "jpeg"}),
              "Foto (*.jpg)|" + AnyCasePattern("jpg") + ";" + AnyCasePattern("jpeg"));
}

TEST(Wildcards, CatalogueChooserKeepsItsLabel)
{
    wxArrayString descriptions, filters;
    // Returns the number of filters; ASSERT stops here unless it is 1, so the [0] reads below stay
    // in range.
    ASSERT_EQ(wxParseCommonDialogsFilter(CatalogueWildcard(), descriptions, filters), 1);
    EXPECT_EQ(descriptions[0], "DAT files (*.dat)");
    EXPECT_EQ(filters[0], AnyCasePattern("dat"));
}
