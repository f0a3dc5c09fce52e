#include "backups.h"
#include "catalogue.h"
#include "fileio.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

wxDateTime Day(int y, int m, int d, int hour = 10)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), wxDateTime::Month(m - 1), y,
                      static_cast<wxDateTime::wxDateTime_t>(hour), 15);
}

std::string Text(const wxDateTime& t)
{
    return t.Format("%Y-%m-%d").ToStdString();
}

// What stays of these versions after a prune on `today`.
std::set<std::string> Kept(const std::vector<wxDateTime>& versions, const wxDateTime& today)
{
    const std::vector<size_t> remove = VersionsToRemove(versions, today);
    std::set<std::string> kept;
    for (size_t i = 0; i < versions.size(); ++i)
        if (std::find(remove.begin(), remove.end(), i) == remove.end())
            kept.insert(Text(versions[i]));
    return kept;
}

// A version of every day from 1 November 2025 to 16 December 2026, but for
// the gaps: 5 March to 19 April, all of July, and 13 December.
std::vector<wxDateTime> AYearOfSaves()
{
    std::vector<wxDateTime> days;
    for (wxDateTime d = Day(2025, 11, 1); d <= Day(2026, 12, 16); d += wxDateSpan::Day())
    {
        const bool gap = (d >= Day(2026, 3, 5) && d <= Day(2026, 4, 19)) ||
                         d.GetMonth() == wxDateTime::Jul || d.IsSameDate(Day(2026, 12, 13));
        if (!gap)
            days.push_back(d);
    }
    return days;
}

const std::set<std::string> kAfterAYear = {
    // the first of each month since January; July had none, April began late
    "2026-01-01", "2026-02-01", "2026-03-01", "2026-04-20", "2026-05-01", "2026-06-01",
    "2026-08-01", "2026-09-01", "2026-10-01", "2026-11-01", "2026-12-01",
    // the last seven days
    "2026-12-10", "2026-12-11", "2026-12-12", "2026-12-14", "2026-12-15", "2026-12-16"};

void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.ToStdString(), std::ios::binary) << bytes;
}

std::string Slurp(const wxString& path)
{
    std::string bytes;
    wxString why;
    EXPECT_TRUE(ReadWholeFile(path, bytes, why)) << why;
    return bytes;
}

void WritePlants(const wxString& path, size_t count)
{
    PianteArrayPtr plants;
    for (size_t i = 0; i < count; ++i)
    {
        plants.Add(new PiantaRecord);
        plants[i]->SetNome(wxString::Format("P%zu", i));
    }
    const CatalogueWrite w = WriteCatalogueFile(path, plants);
    ASSERT_TRUE(w.ok) << w.error;
}

} // namespace

TEST(VersionRotation, AYearOfDailySaves)
{
    const std::vector<wxDateTime> year = AYearOfSaves();
    EXPECT_EQ(Kept(year, Day(2026, 12, 16, 18)), kAfterAYear);

    // Pruned after every save, as the program does, the same stay.
    std::vector<wxDateTime> kept;
    for (const wxDateTime& save : year)
    {
        kept.push_back(save);
        const std::vector<size_t> remove = VersionsToRemove(kept, save);
        for (auto i = remove.rbegin(); i != remove.rend(); ++i)
            kept.erase(kept.begin() + static_cast<long>(*i));
    }
    std::set<std::string> texts;
    for (const wxDateTime& t : kept)
        texts.insert(Text(t));
    EXPECT_EQ(texts, kAfterAYear);
}

TEST(VersionRotation, AcrossTheNewYear)
{
    const wxDateTime today = Day(2027, 1, 3);
    const std::vector<wxDateTime> versions = {
        Day(2026, 1, 1),        // January 2026 is thirteen months back: goes
        Day(2026, 2, 1),        // February, the eleventh month before: stays
        Day(2026, 12, 6),       // not the first of December: goes
        Day(2026, 12, 5, 23),   // the first of December, listed later: stays
        Day(2026, 12, 27),      // seven days before: goes
        Day(2026, 12, 28),      // six days before: stays
        Day(2027, 1, 3, 8),     // today, twice: both stay
        Day(2027, 1, 3, 9),
        Day(2027, 1, 5),        // after today: stays
        wxDateTime(),           // no time to judge by: stays
    };
    const std::vector<size_t> expected = {0, 2, 4};
    EXPECT_EQ(VersionsToRemove(versions, today), expected);
}

TEST(Backups, TheFirstSaveOfEachDayKeepsTheReplacedFile)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    const wxString data = dir.File("data");
    wxString error;

    // No file yet: nothing to keep.
    EXPECT_TRUE(KeepVersionBeforeSave(catalogue, data, Day(2026, 12, 16), error)) << error;
    EXPECT_TRUE(ListVersions(catalogue, data).empty());

    WritePlants(catalogue, 3);
    const std::string threePlants = Slurp(catalogue);
    const wxString folder = VersionsFolder(catalogue, data);
    // Versions kept before this program prunes them, and a file of the user's.
    fs::create_directories(folder.ToStdString());
    for (const char* old : {"2025-06-01_090000.dat", "2026-11-02_090000.dat", "2026-11-03_090000.dat"})
        Put(wxFileName(folder, old).GetFullPath(), "old");
    Put(wxFileName(folder, "2026-11-04.dat").GetFullPath(), "a name of the user's");

    ASSERT_TRUE(KeepVersionBeforeSave(catalogue, data, Day(2026, 12, 16, 9), error)) << error;
    WritePlants(catalogue, 2);
    // A later save the same day keeps nothing more.
    ASSERT_TRUE(KeepVersionBeforeSave(catalogue, data, Day(2026, 12, 16, 18), error)) << error;
    WritePlants(catalogue, 5);
    ASSERT_TRUE(KeepVersionBeforeSave(catalogue, data, Day(2026, 12, 17, 8), error)) << error;

    const std::vector<KeptVersion> versions = ListVersions(catalogue, data);
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].when, Day(2026, 12, 17, 8));
    EXPECT_EQ(versions[0].plants, 5);
    EXPECT_EQ(versions[1].when, Day(2026, 12, 16, 9));
    EXPECT_EQ(versions[1].plants, 3);
    EXPECT_EQ(Slurp(versions[1].path), threePlants);
    EXPECT_EQ(wxFileName(versions[1].path).GetFullName(), "2026-12-16_091500.dat");
    EXPECT_EQ(versions[2].when, Day(2026, 11, 2, 9) - wxTimeSpan::Minutes(15));
    EXPECT_EQ(versions[2].plants, -1) << "not a catalogue";
    EXPECT_TRUE(wxFileName::FileExists(wxFileName(folder, "2026-11-04.dat").GetFullPath()));

    // The folder says whose versions it holds.
    EXPECT_EQ(Slurp(wxFileName(folder, "catalogue-path.txt").GetFullPath()),
              catalogue.ToStdString() + "\n");
}

TEST(Backups, OneFolderPerCatalogue)
{
    TempDir dir;
    fs::create_directory(dir.path / "sub");
    const wxString data = dir.File("data");
    const wxString folder = VersionsFolder(dir.File("piante.dat"), data);
    EXPECT_EQ(wxFileName(folder).GetPath(), wxFileName(data, "backups").GetFullPath());
    EXPECT_EQ(VersionsFolder(dir.File("sub/../piante.dat"), data), folder);
#ifndef _WIN32 // links need a privilege on Windows
    fs::create_symlink(dir.path / "piante.dat", dir.path / "link.dat");
    EXPECT_EQ(VersionsFolder(dir.File("link.dat"), data), folder);
#endif
    EXPECT_NE(VersionsFolder(dir.File("sub/piante.dat"), data), folder);
    EXPECT_NE(VersionsFolder(dir.File("collezione.dat"), data), folder);
}

TEST(Backups, AVersionThatCannotBeWrittenLeavesTheCatalogue)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    WritePlants(catalogue, 3);
    const std::string before = Slurp(catalogue);
    // A file where the data folder should be: no folder can be made in it,
    // not even by root.
    const wxString data = dir.File("data");
    Put(data, "");
    wxString error;
    EXPECT_FALSE(KeepVersionBeforeSave(catalogue, data, Day(2026, 12, 16), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Slurp(catalogue), before);

    // The folder is there, but the version's name is taken by a folder.
    const wxString other = dir.File("other");
    const wxString folder = VersionsFolder(catalogue, other);
    fs::create_directories(wxFileName(folder, "2026-12-16_101500.dat").GetFullPath().ToStdString());
    error.clear();
    EXPECT_FALSE(KeepVersionBeforeSave(catalogue, other, Day(2026, 12, 16), error));
    EXPECT_NE(error.Find("2026-12-16_101500.dat"), wxNOT_FOUND) << error;
    EXPECT_EQ(Slurp(catalogue), before);
}
