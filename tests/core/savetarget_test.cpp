#include "savetarget.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(SaveTarget, AsksOnlyBeforeReplacingAnotherFile)
{
    TempDir dir;
    std::ofstream(dir.File("piante.dat").ToStdString()) << "x";
    std::ofstream(dir.File("collezione.dat").ToStdString()) << "y";
    std::filesystem::create_directory(dir.path / "sub");
#ifndef _WIN32 // links need a privilege on Windows
    std::filesystem::create_symlink(dir.path / "piante.dat", dir.path / "link.dat");
#endif

    const wxString piante = dir.File("piante.dat");
    struct Row
    {
        wxString path, current;
        bool asks;
    } rows[] = {
        {dir.File("nuovo.dat"), piante, false},           // nothing there
        {piante, piante, false},                          // the catalogue itself
        {dir.File("sub/../piante.dat"), piante, false},   // the same, spelt otherwise
#ifndef _WIN32 // links need a privilege on Windows
        {dir.File("link.dat"), piante, false},            // a link to it
        {piante, dir.File("link.dat"), false},
#endif
        {dir.File("collezione.dat"), piante, true},       // another catalogue
        {dir.File("collezione.dat"), "", true},           // a new catalogue
        {dir.File("sub"), piante, false},                 // a folder: the save says why
    };
    for (const Row& r : rows)
        EXPECT_EQ(ReplacesAnotherFile(r.path, r.current), r.asks) << r.path << " over " << r.current;
}
