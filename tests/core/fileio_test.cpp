#include "catalogue.h"
#include "fileio.h"
#include "../tempdir.h"
#include "filebytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Slurp(const wxString& path)
{
    std::string bytes;
    wxString why;
    EXPECT_TRUE(ReadWholeFile(path, bytes, why)) << why;
    return bytes;
}

void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.ToStdString(), std::ios::binary) << bytes;
}

} // namespace

// Windows has no permission bits, and links need a privilege there.
#ifndef _WIN32
TEST(AtomicSave, ReplacesTheFileAndKeepsItsPermissions)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    Put(file, "old content, longer than the new one");
    ASSERT_EQ(chmod(file.fn_str(), 0640), 0);
    wxString error;
    ASSERT_TRUE(AtomicSave(file, "new", error)) << error;
    EXPECT_EQ(Slurp(file), "new");
    struct stat st;
    ASSERT_EQ(stat(file.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries(), 1u);

    // A new file gets the usual permissions, not the temporary file's 0600.
    const wxString fresh = dir.File("nuovo.dat");
    ASSERT_TRUE(AtomicSave(fresh, "x", error)) << error;
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(stat(fresh.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST(AtomicSave, ThroughASymbolicLinkTheLinkStays)
{
    TempDir dir;
    const wxString real = dir.File("vero.dat");
    const wxString link = dir.File("link.dat");
    Put(real, "old");
    fs::create_symlink(real.ToStdString(), link.ToStdString());
    wxString error;
    ASSERT_TRUE(AtomicSave(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link.ToStdString()));
    EXPECT_EQ(Slurp(real), "new");
}
#endif

// Failing saves as they happen for real: the old file stays as it was and
// no temporary file is left behind.
TEST(AtomicSave, FailuresLeaveTheOldFileAndNoTemporaryFile)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    const std::string old = "the old catalogue";
    Put(file, old);
    const std::string big(1 << 20, 'x');
    wxString error;

    EXPECT_FALSE(AtomicSave(dir.File("manca/piante.dat"), big, error));
    EXPECT_FALSE(error.empty());

    fs::create_directory(dir.path / "cartella");
    error.clear();
    EXPECT_FALSE(AtomicSave(dir.File("cartella"), big, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_empty(dir.path / "cartella"));

    // A disk that fills up halfway through.
    size_t written = 0;
    auto fillsUp = [&](int fd, const void* data, size_t size) -> long {
        if (written >= big.size() / 2)
        {
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min<size_t>(size, 4096);
        const long w = ::write(fd, data, n);
        written += static_cast<size_t>(w);
        return w;
    };
    error.clear();
    EXPECT_FALSE(AtomicSave(file, big, error, fillsUp));
    EXPECT_GE(written, big.size() / 2);
    EXPECT_NE(error.Find("write"), wxNOT_FOUND);
    EXPECT_EQ(Slurp(file), old);
    EXPECT_EQ(dir.Entries(), 2u); // piante.dat and cartella
}

TEST(CatalogueFile, WriteReadAndFailures)
{
    TempDir dir;
    PianteArrayPtr plants;
    plants.Add(new PiantaRecord);
    plants[0]->SetNome(wxString::FromUTF8("Sarracenia × moorei ✓"));
    const wxString file = dir.File("piante.dat");
    const CatalogueWrite w = WriteCatalogueFile(file, plants);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.changedRecords, std::vector<size_t>{0});

    CatalogueRead r;
    ReadCatalogueFile(file, r);
    ASSERT_EQ(r.status, CatalogueStatus::Ok);
    ASSERT_EQ(r.records.GetCount(), 1u);
    EXPECT_EQ(r.records[0]->GetNome(), wxString::FromUTF8("Sarracenia × moorei ?"));

    CatalogueRead missing;
    ReadCatalogueFile(dir.File("manca.dat"), missing);
    EXPECT_EQ(missing.status, CatalogueStatus::NotCatalogue);
    EXPECT_FALSE(missing.ioError.empty());

    // Not files at all; /dev/zero would never end.
#ifdef _WIN32
    const wxString device = "NUL";
#else
    const wxString device = "/dev/zero";
#endif
    for (const wxString& odd : {wxString::FromUTF8(dir.path.u8string()), device})
    {
        CatalogueRead r;
        ReadCatalogueFile(odd, r);
        EXPECT_EQ(r.status, CatalogueStatus::NotCatalogue) << odd;
        EXPECT_FALSE(r.ioError.empty()) << odd;
    }

    // A huge file of another kind is refused from its first bytes, not read
    // into memory first (a sparse file of up to 64 GiB: reading it all would
    // fail).
    const wxString huge = dir.File("film.mkv");
    Put(huge, "not a catalogue");
    ASSERT_NE(GrowSparse(huge.ToStdString(), std::uintmax_t(64) << 30, std::uintmax_t(1) << 30), 0u);
    CatalogueRead big;
    ReadCatalogueFile(huge, big);
    EXPECT_EQ(big.status, CatalogueStatus::NotCatalogue);
    fs::remove(huge.ToStdString());

    // A head that is only part of the file: the limit is kept.
    std::string head;
    wxString why;
    ASSERT_TRUE(ReadWholeFile(file, head, why, 14)) << why;
    EXPECT_EQ(head, Slurp(file).substr(0, 14));
}

// A file is read through a small buffer: records that cross its edges, one
// longer than the whole buffer, a bad date and a cut last record read as
// they do from the bytes in memory.
TEST(CatalogueFile, ReadPieceByPieceAsInMemory)
{
    const std::string longText(300, 'x');
    const std::string file =
        Header(3) +
        Strs({"D1", "Drosera", "", "", "", "", "Buona", "05/03/09", "1/1/01", "", "", "", "note",
              "pi.jpg", "pi.jpg", "pi.jpg"}) +
        Strs({"D2", "Nepenthes", "", "", "", "", "", "31/02/09", "", "", "", "", longText, "", "",
              ""}) +
        Strs({"D3", "\x80\x93", "", "", "", "", "", "", "", "15/04/2009", "", "", "", "", "",
              ""});
    TempDir dir;
    const wxString path = dir.File("piante.dat");
    for (size_t cut : {file.size(), file.size() - 3, size_t(120), size_t(14), size_t(9)})
    {
        const std::string bytes = file.substr(0, cut);
        Put(path, bytes);
        CatalogueRead expected;
        DecodeCatalogue(bytes.data(), bytes.size(), expected);
        for (size_t piece : {size_t(1), size_t(17), size_t(64), size_t(4096)})
        {
            SCOPED_TRACE(testing::Message() << "cut " << cut << ", piece " << piece);
            CatalogueRead r;
            ReadCatalogueFile(path, r, piece);
            ASSERT_EQ(r.status, expected.status);
            EXPECT_EQ(r.version, expected.version);
            EXPECT_EQ(r.cutShort, expected.cutShort);
            ASSERT_EQ(r.records.GetCount(), expected.records.GetCount());
            ASSERT_EQ(r.badDates.size(), expected.badDates.size());
            for (size_t i = 0; i < r.badDates.size(); ++i)
            {
                EXPECT_EQ(r.badDates[i].record, expected.badDates[i].record);
                EXPECT_EQ(r.badDates[i].text, expected.badDates[i].text);
            }
            std::string got, want;
            std::vector<size_t> changed;
            EncodeCatalogue(r.records, got, changed);
            EncodeCatalogue(expected.records, want, changed);
            EXPECT_EQ(got, want);
        }
    }
}

// A large catalogue is written in pieces as it is encoded: the file holds
// exactly the catalogue's bytes, and a disk that fills up partway leaves the
// old file.
TEST(CatalogueFile, SaveInPiecesWritesTheCatalogueBytes)
{
    PianteArrayPtr plants;
    for (int i = 0; i < 6000; ++i)
    {
        plants.Add(new PiantaRecord);
        plants[i]->SetNome(wxString::Format("Pianta %d", i));
        plants[i]->SetOsserv(wxString(wxUniChar(0x20AC), 200 + i % 300) + wxString::FromUTF8(" ✓"));
    }
    std::string expected;
    std::vector<size_t> changed;
    EncodeCatalogue(plants, expected, changed);
    ASSERT_GT(expected.size(), 2u << 20);
    ASSERT_EQ(changed.size(), plants.GetCount());

    TempDir dir;
    const wxString file = dir.File("piante.dat");
    const CatalogueWrite w = WriteCatalogueFile(file, plants);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(Slurp(file), expected);
    EXPECT_EQ(w.changedRecords, changed);

    size_t written = 0;
    auto fillsUp = [&](int fd, const void* data, size_t size) -> long {
        if (written >= expected.size() / 2)
        {
            errno = ENOSPC;
            return -1;
        }
        const long n = ::write(fd, data, size);
        written += static_cast<size_t>(n);
        return n;
    };
    plants[0]->SetNome("changed");
    const CatalogueWrite failed = WriteCatalogueFile(file, plants, fillsUp);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.Find("write"), wxNOT_FOUND);
    EXPECT_EQ(Slurp(file), expected);
    EXPECT_EQ(dir.Entries(), 1u);
}

// A text too long for the file (the limit lowered, so that no test needs
// 4 GiB): the save is refused, names the plant and the field, and leaves the
// old file and no temporary one. A text of exactly the limit is saved.
TEST(CatalogueFile, TextTooLongForTheFileIsRefused)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    PianteArrayPtr plants;
    plants.Add(new PiantaRecord);
    plants[0]->SetNome("D1");
    plants[0]->SetOsserv(wxString::FromUTF8("€€€€€€€€€€")); // ten bytes in the file
    const CatalogueWrite fits = WriteCatalogueFile(file, plants, WriteFunction(), 10);
    ASSERT_TRUE(fits.ok) << fits.error;
    EXPECT_FALSE(fits.tooLong);
    const std::string saved = Slurp(file);

    struct Row
    {
        void (PiantaRecord::*set)(const wxString&);
        const char* field;
        const char* key;
    } rows[] = {
        {&PiantaRecord::SetOsserv, "strOsserv", "Osserv"},
        {&PiantaRecord::SetNome, "strNome", "Nome"},
        {&PiantaRecord::SetPathFoto3, "strPathFoto3", "PathFoto3"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.field);
        PianteArrayPtr more;
        for (int i = 0; i < 3; ++i)
        {
            more.Add(new PiantaRecord);
            more[i]->SetNome(wxString::Format("D%d", i + 1));
        }
        (more[1]->*row.set)("0123456789x");
        const CatalogueWrite w = WriteCatalogueFile(file, more, WriteFunction(), 10);
        EXPECT_FALSE(w.ok);
        ASSERT_TRUE(w.tooLong);
        EXPECT_EQ(w.tooLong->record, 1u);
        EXPECT_EQ(w.tooLong->field, row.field);
        EXPECT_NE(w.error.Find(wxString::Format(", field %s: a text longer than a catalogue "
                                                "file can hold (at most 10 bytes)", row.key)),
                  wxNOT_FOUND)
            << w.error;
        EXPECT_TRUE(w.error.StartsWith("record 2 (\"")) << w.error;
        EXPECT_FALSE(w.readOnly);
        EXPECT_FALSE(w.notRegularFile);
        EXPECT_EQ(Slurp(file), saved);
        EXPECT_EQ(dir.Entries(), 1u);
    }
}

#ifndef _WIN32
// A link whose target does not exist yet: the save creates the target and
// the link stays a link.
TEST(AtomicSave, ThroughADanglingLinkTheTargetIsCreated)
{
    TempDir dir;
    fs::create_directory(dir.path / "dati");
    const wxString link = dir.File("link.dat");
    for (const std::string& target : {(dir.path / "dati/vero.dat").string(), std::string("dati/relativo.dat")})
    {
        SCOPED_TRACE(target);
        fs::remove(link.ToStdString());
        fs::create_symlink(target, link.ToStdString());
        wxString error;
        ASSERT_TRUE(AtomicSave(link, "new", error)) << error;
        EXPECT_TRUE(fs::is_symlink(link.ToStdString()));
        EXPECT_EQ(Slurp(wxString((dir.path / "dati" / fs::path(target).filename()).string())), "new");
    }
}
#endif

// A file without write permission is refused, even for root, and kept.
TEST(AtomicSave, ReadOnlyFileIsRefused)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    Put(file, "old");
    fs::permissions(file.ToStdString(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_TRUE(IsReadOnlyFile(file));
    wxString error;
    EXPECT_FALSE(AtomicSave(file, "new", error));
    EXPECT_NE(error.Find("read-only"), wxNOT_FOUND) << error;
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(dir.Entries(), 1u);
    EXPECT_FALSE(IsReadOnlyFile(dir.File("manca.dat")));

    PianteArrayPtr plants;
    plants.Add(new PiantaRecord);
    const CatalogueWrite w = WriteCatalogueFile(file, plants);
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.readOnly);
    EXPECT_EQ(Slurp(file), "old");
}

// The name of the temporary file a save of path, in an empty folder, makes,
// learnt from a save that fails at its first write (and so leaves nothing
// behind).
std::string TemporaryNameOf(const wxString& path)
{
    std::string name;
    const fs::path folder = fs::path(path.ToStdString()).parent_path();
    auto fails = [&](int, const void*, size_t) -> long {
        for (const auto& e : fs::directory_iterator(folder))
            name = e.path().filename().string();
        errno = EIO;
        return -1;
    };
    wxString error;
    EXPECT_FALSE(AtomicSave(path, "x", error, fails));
    return name;
}

// Temporary files that a killed save left behind are removed by the next
// successful save of the same file once they are an hour old; a younger one
// may belong to a save still running, and another file's are not ours. Only
// names a save itself makes go: not a user's file that looks like one.
TEST(AtomicSave, OnlyItsOwnOldTemporaryFilesAreRemoved)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    const std::string made = TemporaryNameOf(file);
    ASSERT_EQ(made.substr(0, 12), ".piante.dat.") << made;
    ASSERT_EQ(dir.Entries(), 0u);
    const std::string prefix = made.substr(0, made.size() - 6);
    const std::string otherPrefix = ".altro.dat" + prefix.substr(11);
    const struct
    {
        std::string name;
        bool old, removed;
    } rows[] = {
        {made, true, true},
        {prefix + "AbC123", true, true},
        {prefix + "XyZ789", false, false},        // a save may still be writing it
        {otherPrefix + "AbC123", true, false},    // another catalogue's
        {".piante.dat.tmp-backup", true, false},  // the user's own
        {".piante.dat.tmp-AbC123", true, false},
        {prefix + "AbC12", true, false},
        {prefix + "AbC1234", true, false},
        {prefix + "AbC.23", true, false},
    };
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const auto& row : rows)
    {
        const std::string path = (dir.path / row.name).string();
        Put(wxString(path), "leftover");
        if (row.old)
            fs::last_write_time(path, twoHoursAgo);
    }
    wxString error;
    ASSERT_TRUE(AtomicSave(file, "new", error)) << error;
    for (const auto& row : rows)
        EXPECT_EQ(fs::exists(dir.path / row.name), !row.removed) << row.name;
}

// A FIFO, a device node or a folder is no file a save may replace: renamed
// over, it would become a plain file. Refused, through a link too, and the
// result says why.
TEST(AtomicSave, TargetsThatAreNoRegularFileAreRefused)
{
    TempDir dir;
    std::vector<std::string> targets = {"cartella"};
    fs::create_directory(dir.path / "cartella");
#ifdef _WIN32
    // A device name is the device in every folder.
    targets.push_back("NUL");
#else
    targets.push_back("coda");
    ASSERT_EQ(mkfifo((dir.path / "coda").c_str(), 0644), 0);
    // A character device like /dev/null (1, 3), made here: only root may.
    if (mknod((dir.path / "nullo").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        targets.push_back("nullo");
    else
        std::cout << "mknod: " << std::strerror(errno) << ": no device node to try\n";
    for (const std::string& t : std::vector<std::string>(targets))
    {
        fs::create_symlink(dir.path / t, dir.path / ("link-" + t));
        targets.push_back("link-" + t);
    }
#endif
    const size_t entries = dir.Entries();

    PianteArrayPtr plants;
    plants.Add(new PiantaRecord);
    for (const std::string& t : targets)
    {
        SCOPED_TRACE(t);
        const wxString path = dir.File(t.c_str());
        const fs::file_type before = fs::symlink_status(dir.path / t).type();
        EXPECT_TRUE(IsNotRegularFile(path));
        wxString error;
        EXPECT_FALSE(AtomicSave(path, "new", error));
        EXPECT_NE(error.Find("not a regular file"), wxNOT_FOUND) << error;
        const CatalogueWrite w = WriteCatalogueFile(path, plants);
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.notRegularFile);
        EXPECT_FALSE(w.readOnly);
        EXPECT_EQ(fs::symlink_status(dir.path / t).type(), before);
    }
    EXPECT_EQ(dir.Entries(), entries);
    EXPECT_TRUE(fs::is_empty(dir.path / "cartella"));

    // A regular file, a link to one and a new name are saved as ever.
    Put(dir.File("piante.dat"), "old");
    std::vector<const char*> names = {"piante.dat", "nuovo.dat"};
#ifndef _WIN32
    fs::create_symlink(dir.path / "piante.dat", dir.path / "link.dat");
    names.push_back("link.dat");
#endif
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsNotRegularFile(dir.File(name)));
        const CatalogueWrite w = WriteCatalogueFile(dir.File(name), plants);
        EXPECT_TRUE(w.ok) << w.error;
        EXPECT_FALSE(w.notRegularFile);
    }
}

// The temporary name must fit where the target's name does.
TEST(AtomicSave, LongestNamesCanBeSaved)
{
    TempDir dir;
    for (size_t length : {200u, 244u, 250u, 255u})
    {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'p') + ".dat";
        const wxString file = dir.File(name.c_str());
        wxString error;
        ASSERT_TRUE(AtomicSave(file, "one", error)) << error;
        ASSERT_TRUE(AtomicSave(file, "two", error)) << error;
        EXPECT_EQ(Slurp(file), "two");
    }
    EXPECT_EQ(dir.Entries(), 4u);
}

#ifdef _WIN32
// Whole paths around Windows' limit of 260 characters, some with the
// temporary name past it, written with "/" and ".." as a user may give them.
TEST(AtomicSave, LongPathsWithEverySeparator)
{
    TempDir dir;
    const std::wstring base = dir.path.wstring();
    const std::wstring folder = base + L"\\" + std::wstring(200 - base.size(), L'c');
    ASSERT_TRUE(fs::create_directory(folder));
    for (size_t length : {230u, 240u, 250u, 300u})
    {
        SCOPED_TRACE(length);
        const std::wstring name = std::wstring(length - folder.size() - 10, L'p') + L".dat";
        const wxString plain(folder + L"\\" + name);
        wxString spelled(folder + L"\\..\\" + fs::path(folder).filename().wstring() + L"/" + name);
        wxString error;
        ASSERT_TRUE(AtomicSave(spelled, "one", error)) << error;
        ASSERT_TRUE(AtomicSave(plain, "two", error)) << error;
        EXPECT_EQ(Slurp(spelled), "two");
    }
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})), 4u);
}

// A backup program clears the archive mark of what it has copied: new
// content must carry the mark again, the old file's hidden mark stays.
TEST(AtomicSave, ANewContentIsMarkedForBackup)
{
    TempDir dir;
    const wxString path = dir.File("piante.dat");
    Put(path, "old");
    ASSERT_TRUE(::SetFileAttributesW(path.wc_str(), FILE_ATTRIBUTE_HIDDEN));
    wxString error;
    ASSERT_TRUE(AtomicSave(path, "new", error)) << error;
    const DWORD attributes = ::GetFileAttributesW(path.wc_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
}

// Another program (a viewer, a virus scanner) holding the catalogue open
// without sharing it: a short hold is waited out, a long one reported, and
// the old file and the folder stay as they were.
TEST(AtomicSave, AFileHeldByAnotherProgram)
{
    TempDir dir;
    const wxString path = dir.File("piante.dat");
    Put(path, "old");
    const size_t entries = dir.Entries();
    auto hold = [&] {
        return ::CreateFileW(path.wc_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    };

    HANDLE h = hold();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    wxString error;
    EXPECT_FALSE(AtomicSave(path, "new", error));
    EXPECT_NE(error.Find("in use by another program"), wxNOT_FOUND) << error;
    ::CloseHandle(h);
    EXPECT_EQ(Slurp(path), "old");
    EXPECT_EQ(dir.Entries(), entries);

    h = hold();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::thread release([h] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::CloseHandle(h);
    });
    EXPECT_TRUE(AtomicSave(path, "new", error)) << error;
    release.join();
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_EQ(dir.Entries(), entries);
}
#endif
