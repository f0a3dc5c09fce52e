#include "catalogue.h"
#include "fileio.h"
#include "fileio_names.h"
#include "../tempdir.h"
#include "filebytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <winioctl.h>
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

namespace {

// The process's umask as the kernel reports it, without setting it (which
// umask() cannot avoid); -1 where /proc does not tell.
int UmaskOfProcess()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "Umask:") == 0)
            return std::stoi(line.substr(6), nullptr, 8);
    return -1;
}

} // namespace

// Saves of new files on two threads at once (the window and the recovery
// copy do that): every file gets 0666 less the umask, and the umask, watched
// from a third thread, never changes, not even for a moment.
TEST(AtomicSave, ConcurrentNewFilesGetTheUmaskAndLeaveIt)
{
    if (UmaskOfProcess() < 0)
        GTEST_SKIP() << "no Umask line in /proc/self/status";
    // An unusual mask, so that neither 0666 nor the usual 0644 passes.
    const mode_t before = umask(027);
    TempDir dir;
    const int saves = 250;
    std::atomic<bool> saving{true};
    std::atomic<int> changes{0}, looks{0};
    std::thread watcher([&] {
        while (saving)
        {
            if (UmaskOfProcess() != 027)
                ++changes;
            ++looks;
        }
    });
    auto saver = [&](char which) {
        for (int i = 0; i < saves; ++i)
        {
            wxString error;
            const std::string name = std::string(1, which) + std::to_string(i) + ".dat";
            EXPECT_TRUE(AtomicSave(dir.File(name.c_str()), "x", error)) << error;
        }
    };
    std::thread other(saver, 'b');
    saver('a');
    other.join();
    saving = false;
    watcher.join();
    const int mask = UmaskOfProcess();
    umask(before);

    EXPECT_EQ(changes, 0) << "umask seen changed in " << changes << " of " << looks << " looks";
    EXPECT_EQ(mask, 027);
    int wrong = 0;
    for (const auto& e : fs::directory_iterator(dir.path))
        if ((e.status().permissions() & fs::perms::mask) != static_cast<fs::perms>(0640))
            ++wrong;
    EXPECT_EQ(wrong, 0) << "of " << 2 * saves << " files";
    EXPECT_EQ(dir.Entries(), static_cast<size_t>(2 * saves));
}

#endif

namespace {

// What FSCTL_GET_REPARSE_POINT answers for a link, and what
// FSCTL_SET_REPARSE_POINT takes: the tag, the length of the rest, a reserved
// word, the two names' offsets and lengths, a symbolic link's flags, then
// the substitute name and the print name, in UTF-16.
std::vector<unsigned char> ReparseData(unsigned long tag, const std::wstring& substitute,
                                       const std::wstring& print, bool relative = false)
{
    std::vector<unsigned char> data;
    auto put = [&](size_t word) {
        data.push_back(static_cast<unsigned char>(word & 0xFF));
        data.push_back(static_cast<unsigned char>(word >> 8 & 0xFF));
    };
    const bool link = tag == fileio::kSymbolicLinkTag;
    put(tag & 0xFFFF);
    put(tag >> 16);
    put(8 + (link ? 4 : 0) + (substitute.size() + print.size() + 2) * 2);
    put(0);
    const size_t offsets[] = {0, substitute.size() * 2, (substitute.size() + 1) * 2,
                              print.size() * 2};
    for (size_t word : offsets)
        put(word);
    if (link)
    {
        put(relative ? 1 : 0);
        put(0);
    }
    for (const std::wstring& name : {substitute, print})
    {
        for (wchar_t c : name)
            put(static_cast<size_t>(c));
        put(0);
    }
    return data;
}

// A symbolic link at link to target, a file or (folder) a folder; Windows
// makes a junction to a folder, which needs no privilege. False where this
// system makes none: Windows makes symbolic links for administrators and in
// developer mode only, and Wine 8 makes none while it says it did.
bool MakeLink(const fs::path& target, const fs::path& link, bool folder = false)
{
#ifdef _WIN32
    if (!folder)
        ::CreateSymbolicLinkW(link.c_str(), target.c_str(),
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    else if (::CreateDirectoryW(link.c_str(), nullptr))
    {
        // A junction names its folder in the system's own form, \??\C:\...
        const std::wstring to = fs::absolute(target).wstring();
        std::vector<unsigned char> data = ReparseData(fileio::kJunctionTag, L"\\??\\" + to, to);
        const HANDLE h = ::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                       nullptr);
        DWORD unused = 0;
        const bool made = h != INVALID_HANDLE_VALUE &&
                          ::DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, data.data(),
                                            static_cast<DWORD>(data.size()), nullptr, 0, &unused,
                                            nullptr);
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
        if (!made)
            ::RemoveDirectoryW(link.c_str());
    }
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    std::error_code ec;
    if (folder)
        fs::create_directory_symlink(target, link, ec);
    else
        fs::create_symlink(target, link, ec);
    return !ec;
#endif
}

bool IsLink(const fs::path& path)
{
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    return fs::is_symlink(path);
#endif
}

} // namespace

// Saving through a link writes the file it ends at and keeps the link: a
// link to the file, by its whole path or relative to the link's folder, and
// a link to the file's folder.
TEST(AtomicSave, ThroughASymbolicLinkTheLinkStays)
{
    TempDir dir;
    fs::create_directory(dir.path / "dati");
    const wxString real = dir.File("dati/vero.dat");
    const struct
    {
        const char* link;
        fs::path target;
        bool folder;
        const char* saved;
    } rows[] = {
        {"link.dat", dir.path / "dati" / "vero.dat", false, "link.dat"},
        {"relativo.dat", fs::path("dati") / "vero.dat", false, "relativo.dat"},
        {"cartella", dir.path / "dati", true, "cartella/vero.dat"},
    };
    int made = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.link);
        Put(real, "old");
        if (!MakeLink(row.target, dir.path / row.link, row.folder))
            continue;
        ++made;
        wxString error;
        ASSERT_TRUE(AtomicSave(dir.File(row.saved), "new", error)) << error;
        EXPECT_TRUE(IsLink(dir.path / row.link));
        EXPECT_EQ(Slurp(real), "new");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "dati"), {}), 1);
    }
    if (made < 3)
        GTEST_SKIP() << "this system made " << made << " of the 3 links";
}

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
    // Whole: the records' "?" is made good by the extended data after them.
    EXPECT_EQ(r.records[0]->GetNome(), wxString::FromUTF8("Sarracenia × moorei ✓"));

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

// A link whose target does not exist yet: the save creates the target and
// the link stays a link.
TEST(AtomicSave, ThroughADanglingLinkTheTargetIsCreated)
{
    TempDir dir;
    fs::create_directory(dir.path / "dati");
    const fs::path targets[] = {dir.path / "dati" / "vero.dat", fs::path("dati") / "relativo.dat"};
    int made = 0;
    for (const fs::path& target : targets)
    {
        SCOPED_TRACE(target.string());
        const fs::path link = dir.path / ("link-" + target.filename().string());
        if (!MakeLink(target, link))
            continue;
        ++made;
        wxString error;
        ASSERT_TRUE(AtomicSave(wxString(link.wstring()), "new", error)) << error;
        EXPECT_TRUE(IsLink(link));
        EXPECT_EQ(Slurp(wxString((dir.path / "dati" / target.filename()).wstring())), "new");
    }
    if (made < 2)
        GTEST_SKIP() << "this system made " << made << " of the 2 links";
}

// The path a Windows save works on: as given while it and its temporary
// names fit Windows' limit, else the \\?\ form of its whole path, for a
// relative path by the length of its whole path.
TEST(FileIoNames, WindowsPathForms)
{
    const std::wstring folder = L"C:\\Users\\ada\\" + std::wstring(220, L'c');
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(230, L's');
    const struct
    {
        std::wstring given, full, expected;
    } rows[] = {
        {L"C:\\dati\\piante.dat", L"C:\\dati\\piante.dat", L"C:\\dati\\piante.dat"},
        {L"piante.dat", L"C:\\dati\\piante.dat", L"piante.dat"},
        // Short as written, long in whole: a relative path in a deep folder.
        {L"piante.dat", folder + L"\\piante.dat", L"\\\\?\\" + folder + L"\\piante.dat"},
        {L"C:/Users/ada/x/../" + folder.substr(13) + L"/piante.dat", folder + L"\\piante.dat",
         L"\\\\?\\" + folder + L"\\piante.dat"},
        // A network path: \\?\UNC\server\share, never \\?\\\server.
        {share + L"\\piante.dat", share + L"\\piante.dat",
         L"\\\\?\\UNC\\server\\share\\" + std::wstring(230, L's') + L"\\piante.dat"},
        {L"\\\\server\\share\\piante.dat", L"\\\\server\\share\\piante.dat",
         L"\\\\server\\share\\piante.dat"},
        // Already in the long form, or a device: as given.
        {L"\\\\?\\" + folder + L"\\..\\piante.dat", L"", L"\\\\?\\" + folder + L"\\..\\piante.dat"},
        {L"\\\\?\\UNC\\server\\share\\" + folder.substr(3),
         L"\\\\?\\UNC\\server\\share\\" + folder.substr(3),
         L"\\\\?\\UNC\\server\\share\\" + folder.substr(3)},
        {L"\\\\.\\pipe\\" + folder.substr(3), L"\\\\.\\pipe\\" + folder.substr(3),
         L"\\\\.\\pipe\\" + folder.substr(3)},
        // The whole path unknown: as given.
        {L"piante.dat", L"", L"piante.dat"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(wxString(row.given).ToUTF8().data());
        EXPECT_EQ(fileio::WindowsPath(row.given, row.full, 32), row.expected);
    }
}

// Where a Windows link points, read from the link: a symbolic link's whole
// or relative target, a junction's, in the system's own names.
TEST(FileIoNames, WhereAWindowsLinkPoints)
{
    const std::wstring local = L"C:\\dati\\link.dat";
    const std::wstring shared = L"\\\\server\\share\\dati\\link.dat";
    const unsigned long link = fileio::kSymbolicLinkTag, junction = fileio::kJunctionTag;
    const struct
    {
        unsigned long tag;
        std::wstring substitute;
        bool relative;
        const std::wstring& link;
        std::wstring expected;
        size_t cut; // bytes cut from the end
    } rows[] = {
        {link, L"\\??\\C:\\altro\\vero.dat", false, local, L"C:\\altro\\vero.dat", 0},
        {link, L"\\??\\UNC\\server\\share\\vero.dat", false, local,
         L"\\\\server\\share\\vero.dat", 0},
        {link, L"\\??\\Volume{12ab}\\vero.dat", false, local, L"\\\\?\\Volume{12ab}\\vero.dat", 0},
        {link, L"..\\altro\\vero.dat", true, local, L"C:\\dati\\..\\altro\\vero.dat", 0},
        {link, L"vero.dat", true, shared, L"\\\\server\\share\\dati\\vero.dat", 0},
        {link, L"\\altro\\vero.dat", true, local, L"C:\\altro\\vero.dat", 0},
        {link, L"\\altro\\vero.dat", true, shared, L"\\\\server\\share\\altro\\vero.dat", 0},
        {junction, L"\\??\\C:\\altro", false, local, L"C:\\altro", 0},
        // A cloud file's placeholder, an answer cut inside the name, one cut
        // inside its head: no link to follow.
        {0x9000101AUL, L"\\??\\C:\\altro", false, local, L"", 0},
        {link, L"\\??\\C:\\altro\\vero.dat", false, local, L"", 6},
        {junction, L"\\??\\C:\\altro", false, local, L"", 30},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(wxString(row.substitute).ToUTF8().data());
        const std::vector<unsigned char> data =
            ReparseData(row.tag, row.substitute, L"", row.relative);
        EXPECT_EQ(fileio::ReparseTarget(data.data(), data.size() - row.cut, row.link),
                  row.expected);
    }
}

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
    // A short name in that folder is long in whole.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const wxString relative(std::wstring(250 - folder.size(), L'r') + L".dat");
    wxString error;
    const bool one = AtomicSave(relative, "one", error);
    const bool two = one && AtomicSave(relative, "two", error);
    fs::current_path(before);
    ASSERT_TRUE(two) << error;
    EXPECT_EQ(Slurp(wxString(folder) + "\\" + relative), "two");
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})), 5u);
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

namespace {

// A file's permissions as text (SDDL), or empty when the system tells none.
std::wstring Permissions(const wxString& path)
{
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetNamedSecurityInfoW(path.wc_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
        return std::wstring();
    LPWSTR text = nullptr;
    std::wstring result;
    if (::ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1,
                                                               DACL_SECURITY_INFORMATION, &text,
                                                               nullptr))
    {
        result = text;
        ::LocalFree(text);
    }
    ::LocalFree(sd);
    return result;
}

void SetPermissions(const wxString& path, const wchar_t* sddl)
{
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd,
                                                                       nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted));
    EXPECT_EQ(::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.wc_str()), SE_FILE_OBJECT,
                                      DACL_SECURITY_INFORMATION |
                                          PROTECTED_DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, dacl, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    ::LocalFree(sd);
}

} // namespace

// What a file is beyond its bytes stays through a save: a named stream (a
// note another program keeps there), its own permissions and its marks.
// Checked where the system has them: Wine 8 makes "piante.dat:note" a file
// of its own and keeps no permissions but Unix ones.
TEST(AtomicSave, StreamsPermissionsAndMarksStay)
{
    TempDir dir;
    const wxString path = dir.File("piante.dat");
    Put(path, "old");
    Put(path + ":note", "a note");
    const bool streams = dir.Entries() == 1;
    // Nobody but Everyone, with every right, and read for Users: no file of
    // the folder's has that.
    const wchar_t* own = L"D:P(A;;FA;;;WD)(A;;FR;;;BU)";
    SetPermissions(path, own);
    const std::wstring before = Permissions(path);
    const bool permissions = before == own;
    // Wine keeps the system mark, not the other.
    const DWORD marked = FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    ASSERT_TRUE(::SetFileAttributesW(path.wc_str(), marked));
    const DWORD marks = ::GetFileAttributesW(path.wc_str()) & marked;
    ASSERT_TRUE(marks & FILE_ATTRIBUTE_SYSTEM);

    wxString error;
    ASSERT_TRUE(AtomicSave(path, "new", error)) << error;
    EXPECT_EQ(Slurp(path), "new");
    const DWORD attributes = ::GetFileAttributesW(path.wc_str());
    EXPECT_EQ(attributes & marked, marks);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_ARCHIVE);
    if (streams)
    {
        EXPECT_EQ(Slurp(path + ":note"), "a note");
    }
    if (permissions)
    {
        EXPECT_EQ(Permissions(path), before);
    }
    std::string unseen;
    if (!streams)
        unseen += " no named streams;";
    if (!permissions)
        unseen += " permissions set read back as " + wxString(before).ToStdString() + ";";
    if (!unseen.empty())
        GTEST_SKIP() << "not shown here:" << unseen;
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

    // A hold of 200 ms, well within the save's wait. A loaded machine may
    // run the thread that ends it too late: that try is then a long hold,
    // and the next one tries again.
    bool waitedOut = false;
    for (int attempt = 0; attempt < 5 && !waitedOut; ++attempt)
    {
        h = hold();
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        std::thread release([h] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::CloseHandle(h);
        });
        waitedOut = AtomicSave(path, "new", error);
        release.join();
        if (!waitedOut)
        {
            EXPECT_NE(error.Find("in use by another program"), wxNOT_FOUND) << error;
            EXPECT_EQ(Slurp(path), "old");
        }
        EXPECT_EQ(dir.Entries(), entries);
    }
    EXPECT_TRUE(waitedOut) << "no hold of 200 ms in five was waited out: " << error;
    EXPECT_EQ(Slurp(path), "new");
}
#endif

// A whole file comes back with room to spare after it, so that the JSON
// reader need not copy a large table to get it.
TEST(ReadWholeFile, LeavesRoomAfterTheText)
{
    TempDir dir;
    for (const size_t size : {0, 1, 63, 64, 65, 4096, 1000000})
    {
        SCOPED_TRACE(size);
        const wxString file = dir.File("t.json");
        const std::string text(size, 'x');
        Put(file, text);
        std::string bytes;
        wxString why;
        ASSERT_TRUE(ReadWholeFile(file, bytes, why)) << why;
        EXPECT_EQ(bytes, text);
        EXPECT_GE(bytes.capacity() - bytes.size(), kRoomAfterText);
    }
}
