/*
 * Checks content hashing and the stamp that records how a file looked at one moment. The hash
 * tests feed the same bytes whole and in pieces, or slightly altered inputs, and compare the
 * values. The stamp tests write a real file in a temporary folder, stamp it, alter what is on disk
 * and ask for the verdict. In the longer stamp test the steps share one file and one first stamp,
 * so their order matters.
 */
#include "filestamp.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The temporary stream is destroyed at the end of the statement, which closes it, so the bytes are
// written out before this returns. Earlier content is replaced.
void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.ToStdString(), std::ios::binary) << bytes;
}

// A missing file has to count as success too, giving a stamp with exists false. A failed call is
// reported with its error text but does not stop the test.
FileStamp Stamp(const wxString& path)
{
    FileStamp s;
    wxString error;
    EXPECT_TRUE(TakeFileStamp(path, s, error)) << error;
    return s;
}

DiskFile Compare(const FileStamp& s, const wxString& path)
{
    wxString error;
    return CompareWithDisk(s, path, error);
}

} // namespace

TEST(ContentHash, SameBytesSameValueHoweverCut)
{
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes.push_back(static_cast<char>(i * 37 + 11));
    const uint64_t whole = HashBytes(bytes.data(), bytes.size());
    // A first of 0 begins with an empty Add, and 100 leaves nothing for the inner loop. With 63
    // and 8 the pieces start at 63, 71, 79, 87 and 95, the last one cut to 5 bytes.
    for (size_t first : {0, 1, 3, 7, 8, 9, 15, 16, 17, 63, 99, 100})
        for (size_t second : {1, 5, 8, 13})
        {
            ContentHash h;
            h.Add(bytes.data(), first);
            for (size_t at = first; at < bytes.size(); at += second)
                h.Add(bytes.data() + at, std::min(second, bytes.size() - at));
            EXPECT_EQ(h.Value(), whole) << first << " then pieces of " << second;
        }
}

TEST(ContentHash, EveryChangeOfOneByteOrOfTheLengthShows)
{
    // Every single-bit change at every place, and every length of zeros
    // (where a plain word hash would see no difference), gives its own value.
    std::set<uint64_t> seen;
    const std::string base(24, 'x');
    // Counts inputs that all differ: 24 * 8 flipped bits, the base and 18 lengths of zeros, 211 in
    // all. A smaller set means two of them hashed alike.
    size_t made = 0;
    for (size_t at = 0; at < base.size(); ++at)
        for (int bit = 0; bit < 8; ++bit)
        {
            std::string b = base;
            b[at] = static_cast<char>(b[at] ^ (1 << bit));
            seen.insert(HashBytes(b.data(), b.size()));
            ++made;
        }
    seen.insert(HashBytes(base.data(), base.size()));
    ++made;
    for (size_t n = 0; n <= 17; ++n)
    {
        const std::string zeros(n, '\0');
        seen.insert(HashBytes(zeros.data(), zeros.size()));
        ++made;
    }
    EXPECT_EQ(seen.size(), made);
}

TEST(FileStamp, TellsTheSameFileFromAnotherOne)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    Put(file, "the catalogue as opened");
    // A time of whole seconds, which the standard library on Windows can
    // read and set back exactly (it goes through stat there).
    fs::last_write_time(file.ToStdString(),
                        std::chrono::time_point_cast<std::chrono::seconds>(
                            fs::last_write_time(file.ToStdString())));
    const FileStamp opened = Stamp(file);
    EXPECT_TRUE(opened.exists);
    EXPECT_EQ(opened.size, 23u);
    EXPECT_TRUE(opened.modified.IsValid());
    EXPECT_EQ(Compare(opened, file), DiskFile::Same);

    // Only the time changed: still the same file.
    const auto time = fs::last_write_time(file.ToStdString());
    fs::last_write_time(file.ToStdString(), time + std::chrono::hours(5));
    EXPECT_EQ(Compare(opened, file), DiskFile::Same);

    // The same size and time, other bytes.
    Put(file, "the catalogue as CHANGED");
    // The new text has 24 bytes; cutting it to 23 leaves "the catalogue as CHANGE". Writing and
    // resizing both move the time, so it is set back last.
    fs::resize_file(file.ToStdString(), 23);
    fs::last_write_time(file.ToStdString(), time);
    EXPECT_EQ(Stamp(file).size, opened.size);
    EXPECT_EQ(Stamp(file).modified, opened.modified);
    EXPECT_EQ(Compare(opened, file), DiskFile::Changed);

    Put(file, "longer, and another size altogether");
    EXPECT_EQ(Compare(opened, file), DiskFile::Changed);

    fs::remove(file.ToStdString());
    EXPECT_EQ(Compare(opened, file), DiskFile::Removed);

    // Nothing was there, and something is now.
    const FileStamp none = Stamp(file);
    EXPECT_FALSE(none.exists);
    // Absent then and absent now is Same, not Removed. The empty file created next can differ only
    // by existing.
    EXPECT_EQ(Compare(none, file), DiskFile::Same);
    Put(file, "");
    EXPECT_EQ(Compare(none, file), DiskFile::Changed);
}

TEST(FileStamp, AFolderCannotBeStamped)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    Put(file, "x");
    const FileStamp opened = Stamp(file);
    // The name must be free before a folder can take it. The stamp came from a regular file, yet
    // the verdict is Unreadable, neither Changed nor Removed.
    fs::remove(file.ToStdString());
    fs::create_directory(file.ToStdString());
    FileStamp s;
    wxString error;
    EXPECT_FALSE(TakeFileStamp(file, s, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(CompareWithDisk(opened, file, error), DiskFile::Unreadable);
}
