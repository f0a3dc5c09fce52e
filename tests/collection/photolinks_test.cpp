/*
 * Checks how photo paths kept in the catalogue are found, classified and rewritten when the files
 * have moved. Small folder trees made with Touch are indexed by FileIndex, PlanRelink sorts the
 * links into changes, unresolved and refused, and ApplyRelink then writes the changes into the
 * plants. The index must be built before a plan uses it, and planning alone is not expected to
 * alter a plant.
 */
#include "photolinks.h"

#include "../tempdir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct PrefixCase
{
    const char* path;
    const char* from;
    const char* to;
    const char* expected; // nullptr: no match
};

// Makes the missing parent folders too, so a test can name a deep path at once. The content is no
// picture: these tests look at names and at whether a file is there.
void Touch(const std::filesystem::path& p)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// The second photo defaults to "pi.jpg", the placeholder name that PhotoLinks leaves out, so a
// plant made with one path has one link to resolve.
PiantaRecord* Plant(const char* name, const wxString& photo1, const wxString& photo2 = "pi.jpg")
{
    auto* p = new PiantaRecord;
    p->SetNome(name);
    p->SetPathFoto1(photo1);
    p->SetPathFoto2(photo2);
    return p;
}

} // namespace

TEST(PhotoLinks, ReplacePrefix)
{
    const PrefixCase cases[] = {
        // A Windows prefix matches in any case; every backslash becomes "/".
        {"C:\\Documents and Settings\\Anna\\Foto\\drosera.jpg", "c:\\documents and settings\\anna\\FOTO",
         "/home/anna/Foto", "/home/anna/Foto/drosera.jpg"},
        {"C:\\Foto\\sub\\a.jpg", "C:/Foto/", "/srv/foto/", "/srv/foto/sub/a.jpg"},
        {"\\\\server\\share\\Foto\\a.jpg", "\\\\SERVER\\Share", "/mnt/share", "/mnt/share/Foto/a.jpg"},
        {"C:\\a.jpg", "C:\\", "/", "/a.jpg"},
        {"C:\\Foto\\a.jpg", "C:\\Foto", "", "a.jpg"},
        // A Windows folder as the new prefix: the rest takes its backslashes.
        {"C:\\Foto\\sub\\a.jpg", "C:\\Foto", "D:\\Piante\\", "D:\\Piante\\sub\\a.jpg"},
        {"/home/old/Foto/a.jpg", "/home/old", "C:\\Users\\anna", "C:\\Users\\anna\\Foto\\a.jpg"},
        // Only whole folder names.
        {"C:\\Fotografie\\a.jpg", "C:\\Foto", "/x", nullptr},
        {"D:\\Foto\\a.jpg", "C:\\Foto", "/x", nullptr},
        // A Linux prefix keeps its case and its backslashes.
        {"/home/old/Foto/a.jpg", "/home/old", "/home/new", "/home/new/Foto/a.jpg"},
        {"/home/Old/Foto/a.jpg", "/home/old", "/home/new", nullptr},
        {"/home/old", "/home/old", "/home/new", "/home/new"},
    };
    for (const PrefixCase& c : cases)
    {
        // Filled beforehand, to show that a prefix that does not match leaves the output as it
        // was.
        wxString out = "untouched";
        const bool matched = ReplacePrefix(wxString::FromUTF8(c.path), wxString::FromUTF8(c.from),
                                           wxString::FromUTF8(c.to), out);
        EXPECT_EQ(matched, c.expected != nullptr) << c.path << " from " << c.from;
        EXPECT_EQ(out, c.expected ? wxString::FromUTF8(c.expected) : wxString("untouched")) << c.path;
    }
}

TEST(PhotoLinks, NamesAndPlaceholders)
{
    EXPECT_EQ(FileNameOf("C:\\Foto\\drosera.jpg"), "drosera.jpg");
    EXPECT_EQ(FileNameOf("/home/a/b c.jpg"), "b c.jpg");
    EXPECT_EQ(FileNameOf("/home/a/odd\\name.jpg"), "name.jpg"); // a backslash makes it Windows
    EXPECT_EQ(FileNameOf("plain.jpg"), "plain.jpg");
    EXPECT_TRUE(IsWindowsPath("c:/Foto/a.jpg"));
    EXPECT_FALSE(IsWindowsPath("/c:/a.jpg"));

    // A placeholder is known by its file name, whatever folder stands before it, Linux or Windows.
    // Of the five paths set here three end in pi.jpg, which leaves slot 2 of the first plant and
    // slot 3 of the second. Records count from 0, slots from 1.
    PianteArrayPtr plants;
    plants.Add(Plant("A", "/opt/tarsenio/pi.jpg", "/foto/a2.jpg"));
    plants.Add(Plant("B", "C:\\Programmi\\Tarsenio\\pi.jpg", "pi.jpg"));
    plants[1]->SetPathFoto3("/foto/b3.jpg");
    const std::vector<PhotoLink> links = PhotoLinks(plants);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].record, 0u);
    EXPECT_EQ(links[0].slot, 2);
    EXPECT_EQ(links[1].record, 1u);
    EXPECT_EQ(links[1].slot, 3);
    EXPECT_EQ(links[1].path, "/foto/b3.jpg");
}

TEST(PhotoLinks, FoundMeansReadableRegularFile)
{
    TempDir dir;
    Touch(dir.path / "a.jpg");
    // A folder with a photo's name exists on disk and must still not pass for a photo.
    std::filesystem::create_directory(dir.path / "folder.jpg");
    EXPECT_TRUE(PhotoFileFound(dir.File("a.jpg")));
    EXPECT_FALSE(PhotoFileFound(dir.File("folder.jpg")));
    EXPECT_FALSE(PhotoFileFound(dir.File("gone.jpg")));
    EXPECT_FALSE(PhotoFileFound(""));
}

// Eight plants, each a different outcome of a search by file name. The record numbers checked
// below are their places in the order they are added, so a plant put in between shifts them.
TEST(PhotoLinks, SearchRelinksOnlyUniqueNames)
{
    TempDir dir;
    const auto& d = dir.path;
    Touch(d / "Foto/drosera.jpg");
    // The same name in two folders: the search cannot tell which is meant, so the link must stay
    // unresolved with 2 candidates.
    Touch(d / "a/dup.jpg");
    Touch(d / "b/deeper/dup.jpg");
    Touch(d / "Foto/Nepenthes.JPG");
    Touch(d / std::filesystem::u8path("Foto/citt\xC3\xA0.jpg"));       // Windows-1252 holds it
    Touch(d / std::filesystem::u8path("Foto/\xE6\x97\xA5\xE6\x9C\xAC.jpg")); // it does not
    Touch(d / "here.jpg");

    PianteArrayPtr plants;
    plants.Add(Plant("unique", "C:\\Doc\\Foto\\drosera.jpg"));
    plants.Add(Plant("ambiguous", "C:\\Doc\\dup.jpg"));
    plants.Add(Plant("case", "pi.jpg", "C:\\Doc\\nepenthes.jpg"));
    plants.Add(Plant("linux case", "/old/nepenthes.jpg"));
    plants.Add(Plant("accent", wxString::FromUTF8("C:\\Doc\\citt\xC3\xA0.jpg")));
    plants.Add(Plant("refused", wxString::FromUTF8("/old/\xE6\x97\xA5\xE6\x9C\xAC.jpg")));
    plants.Add(Plant("already there", dir.File("here.jpg")));
    plants.Add(Plant("gone", "C:\\Doc\\gone.jpg"));

    FileIndex index;
    std::string error;
    ASSERT_TRUE(index.Build(d.u8string(), error)) << error;
    RelinkOptions options;
    options.search = &index;
    const RelinkPlan plan = PlanRelink(plants, options);

    // Records 0, 2 and 4. The Windows path nepenthes.jpg finds Nepenthes.JPG because its case is
    // ignored, and the new path takes the spelling found on disk.
    ASSERT_EQ(plan.changes.size(), 3u);
    EXPECT_EQ(plan.changes[0].link.record, 0u);
    EXPECT_EQ(plan.changes[0].to, dir.File("Foto/drosera.jpg"));
    EXPECT_EQ(plan.changes[1].link.record, 2u);
    EXPECT_EQ(plan.changes[1].link.slot, 2);
    EXPECT_EQ(plan.changes[1].to, dir.File("Foto/Nepenthes.JPG"));
    EXPECT_EQ(plan.changes[2].to, dir.File("Foto/citt\xC3\xA0.jpg"));

    // Record 1 has two candidates. Record 3 has none: its old path is a Linux one, so
    // nepenthes.jpg does not match Nepenthes.JPG. Record 7 is nowhere in the folder. Record 6 is
    // in no list, since its file is already where the path says.
    ASSERT_EQ(plan.unresolved.size(), 3u);
    EXPECT_EQ(plan.unresolved[0].link.record, 1u);
    EXPECT_EQ(plan.unresolved[0].candidates, 2u);
    EXPECT_EQ(plan.unresolved[1].link.record, 3u);
    EXPECT_EQ(plan.unresolved[1].candidates, 0u);
    EXPECT_EQ(plan.unresolved[2].link.record, 7u);

    // The file is found by name, but its path cannot be written in Windows-1252, so it is reported
    // apart from the unresolved ones.
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].link.record, 5u);

    ApplyRelink(plants, plan);
    EXPECT_EQ(plants[0]->GetPathFoto1(), dir.File("Foto/drosera.jpg"));
    // The change to this plant was for slot 2, so the placeholder in slot 1 stays. The refused
    // path below stays as well.
    EXPECT_EQ(plants[2]->GetPathFoto1(), "pi.jpg");
    EXPECT_EQ(plants[5]->GetPathFoto1(), wxString::FromUTF8("/old/\xE6\x97\xA5\xE6\x9C\xAC.jpg"));
}

TEST(PhotoLinks, PrefixThenSearch)
{
    TempDir dir;
    Touch(dir.path / "new/Foto/a.jpg");
    Touch(dir.path / "elsewhere/b.jpg");
    PianteArrayPtr plants;
    // The prefix matches both paths in any case. It gives new/Foto/a.jpg, which exists, and
    // new/Foto/b.jpg, which does not, so the second photo falls back to the search and is found
    // under elsewhere.
    plants.Add(Plant("a", "C:\\Foto\\a.jpg", "C:\\FOTO\\b.jpg"));
    FileIndex index;
    std::string error;
    ASSERT_TRUE(index.Build(dir.path.u8string(), error));
    RelinkOptions options;
    options.from = "c:\\foto";
    options.to = dir.File("new/Foto");
    options.search = &index;
    const RelinkPlan plan = PlanRelink(plants, options);
    ASSERT_EQ(plan.changes.size(), 2u);
    EXPECT_EQ(plan.changes[0].to, dir.File("new/Foto/a.jpg"));
    EXPECT_EQ(plan.changes[1].to, dir.File("elsewhere/b.jpg"));
    EXPECT_TRUE(plan.unresolved.empty());

    // A folder that cannot be read makes Build fail instead of giving an empty index.
    FileIndex none;
    EXPECT_FALSE(none.Build((dir.path / "no such folder").string(), error));
}

TEST(PhotoLinks, SearchReportsProgressAndStopsWhenCancelled)
{
    TempDir dir;
    Touch(dir.path / "Foto/a.jpg");
    Touch(dir.path / "Foto/b.jpg");
    PianteArrayPtr plants;
    plants.Add(Plant("a", "C:\\Doc\\a.jpg", "C:\\Doc\\b.jpg"));
    plants.Add(Plant("c", "C:\\Doc\\c.jpg"));

    FileIndex index;
    std::string error;
    size_t seen = 0;
    ASSERT_TRUE(index.Build(dir.path.string(), error, [&](size_t done, size_t total) {
        // The number of entries is not known while the folder is walked, so the total is reported
        // as 0.
        EXPECT_EQ(total, 0u);
        // The count passed is of entries before this one: the last call gives 2, and seen ends at
        // 3.
        seen = done + 1;
        return true;
    }));
    EXPECT_EQ(seen, 3u); // the folder and its two files
    FileIndex stopped;
    EXPECT_FALSE(stopped.Build(dir.path.string(), error, [](size_t, size_t) { return false; }));
    // A cancelled build returns false like a failed one; the empty message tells the two apart.
    // Nothing indexed before the stop can be found afterwards.
    EXPECT_EQ(error, "");
    EXPECT_TRUE(stopped.Find("a.jpg", false).empty());

    RelinkOptions options;
    options.search = &index;
    std::vector<std::pair<size_t, size_t>> calls;
    const RelinkPlan whole = PlanRelink(plants, options, [&](size_t done, size_t total) {
        calls.emplace_back(done, total);
        return true;
    });
    EXPECT_FALSE(whole.cancelled);
    // No c.jpg exists in the folder, so two of the three links change.
    EXPECT_EQ(whole.changes.size(), 2u);
    ASSERT_FALSE(calls.empty());
    // The last call reports all the links as done. The total is 3 because the placeholder in the
    // second plant's other slot is not counted.
    EXPECT_EQ(calls.back(), std::make_pair(size_t(3), size_t(3)));

    // Cancelled after the first photo: a plan that changes nothing.
    size_t asked = 0;
    const RelinkPlan part = PlanRelink(plants, options, [&](size_t, size_t) { return ++asked < 2; });
    EXPECT_TRUE(part.cancelled);
    EXPECT_EQ(asked, 2u);
    // The change found before the cancel is still in the plan, so it is the cancelled flag that
    // must keep ApplyRelink from writing it.
    EXPECT_EQ(part.changes.size(), 1u);
    ApplyRelink(plants, part);
    EXPECT_EQ(plants[0]->GetPathFoto1(), "C:\\Doc\\a.jpg");
}
