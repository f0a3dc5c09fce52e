#include "cataloguelock.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.ToStdString(), std::ios::binary) << bytes;
}

const wxDateTime kNow(16, wxDateTime::Dec, 2026, 10, 15);

LockFileInfo Lock(const char* host, unsigned long pid, const wxTimeSpan& age)
{
    LockFileInfo lock;
    lock.exists = lock.parsed = true;
    lock.owner = {"anna", host, pid, kNow - age};
    lock.written = kNow - age;
    return lock;
}

LockFileInfo Garbage(const wxDateTime& written)
{
    LockFileInfo lock;
    lock.exists = true;
    lock.written = written;
    return lock;
}

} // namespace

TEST(CatalogueLock, WhoHoldsALock)
{
    // This is process 100 on "serra"; of the others there only 200 runs.
    const auto alive = [](unsigned long pid) { return pid == 200; };
    const wxTimeSpan hour = wxTimeSpan::Hour();
    struct Row
    {
        const char* what;
        LockFileInfo lock;
        LockState state;
    } rows[] = {
        {"missing", LockFileInfo(), LockState::None},
        {"our own", Lock("serra", 100, hour), LockState::Ours},
        {"our own, the host spelt in capitals", Lock("SERRA", 100, hour), LockState::Ours},
        {"live, this host", Lock("serra", 200, hour), LockState::HeldByOther},
        {"live, this host, for days", Lock("serra", 200, wxTimeSpan::Days(3)), LockState::HeldByOther},
        {"dead, this host, a minute ago", Lock("serra", 300, wxTimeSpan::Minute()), LockState::Stale},
        {"other host, fresh", Lock("orto", 300, hour), LockState::HeldByOther},
        {"other host, our pid", Lock("orto", 100, hour), LockState::HeldByOther},
        {"other host, 23 hours", Lock("orto", 300, wxTimeSpan::Hours(23)), LockState::HeldByOther},
        {"other host, 25 hours", Lock("orto", 200, wxTimeSpan::Hours(25)), LockState::Stale},
        {"other host, in the future", Lock("orto", 300, -wxTimeSpan::Days(3)), LockState::HeldByOther},
        {"garbage, an hour old", Garbage(kNow - hour), LockState::HeldByOther},
        {"garbage, two days old", Garbage(kNow - wxTimeSpan::Days(2)), LockState::Stale},
        {"garbage of no time", Garbage(wxDateTime()), LockState::HeldByOther},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ClassifyLock(r.lock, "serra", 100, kNow, alive), r.state) << r.what;
}

TEST(CatalogueLock, TextRoundTripAndGarbage)
{
    const LockOwner owner{wxString::FromUTF8("niccolò\nx"), "serra.local", 4321, kNow};
    LockOwner back;
    ASSERT_TRUE(ParseLockText(LockFileText(owner), back));
    EXPECT_EQ(back.user, wxString::FromUTF8("niccolò x")); // a value keeps to its line
    EXPECT_EQ(back.host, owner.host);
    EXPECT_EQ(back.pid, owner.pid);
    EXPECT_EQ(back.since, owner.since);

    EXPECT_TRUE(ParseLockText("host=h\r\npid=7\r\nsince=0\r\n", back)) << "Windows line ends";
    EXPECT_TRUE(back.user.empty());
    for (const char* garbage :
         {"", "hello", "host=h\npid=7\n", "host=h\nsince=0\n", "pid=7\nsince=0\n",
          "host=h\npid=abc\nsince=0\n", "host=h\npid=0\nsince=0\n", "host=h\npid=7\nsince=x\n",
          "host=\xff\xfe\npid=7\nsince=0\n"})
        EXPECT_FALSE(ParseLockText(garbage, back)) << garbage;
}

TEST(CatalogueLock, TakeAndRelease)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    Put(catalogue, "catalogue");
    const wxString lockPath = LockPathFor(catalogue);
    EXPECT_EQ(lockPath, dir.File(".piante.dat.lock"));
    EXPECT_EQ(CatalogueLockState(catalogue), LockState::None);

    const LockOwner me = ThisProcessLockOwner();
    wxString error;
    ASSERT_TRUE(TakeCatalogueLock(catalogue, me, error)) << error;
#ifdef _WIN32 // Explorer shows a dot file; a hidden one is still replaced
    EXPECT_TRUE(::GetFileAttributesW(lockPath.wc_str()) & FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(TakeCatalogueLock(catalogue, me, error)) << error;
    EXPECT_TRUE(::GetFileAttributesW(lockPath.wc_str()) & FILE_ATTRIBUTE_HIDDEN);
#endif
    LockFileInfo lock;
    EXPECT_EQ(CatalogueLockState(catalogue, &lock), LockState::Ours);
    EXPECT_EQ(lock.owner.pid, wxGetProcessId());
    EXPECT_EQ(lock.owner.host, wxGetHostName());
    EXPECT_EQ(lock.owner.user, me.user);

    // The same file by other paths has the same lock.
    fs::create_directory(dir.path / "sub");
    EXPECT_EQ(LockPathFor(dir.File("sub/../piante.dat")), lockPath);
#ifndef _WIN32 // links need a privilege on Windows
    fs::create_symlink(dir.path / "piante.dat", dir.path / "sub" / "link.dat");
    EXPECT_EQ(LockPathFor(dir.File("sub/link.dat")), lockPath);
#endif

    EXPECT_TRUE(ReleaseCatalogueLock(catalogue, me));
    EXPECT_FALSE(wxFileName::Exists(lockPath, wxFILE_EXISTS_ANY));
    EXPECT_FALSE(ReleaseCatalogueLock(catalogue, me));
    EXPECT_EQ(fs::file_size(catalogue.ToStdString()), 9u);
}

TEST(CatalogueLock, ReleaseLeavesAnotherProcessLock)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    const LockOwner me = ThisProcessLockOwner();
    LockOwner samePidElsewhere = me;
    samePidElsewhere.host = "altro-" + me.host;
    LockOwner otherPidHere = me;
    otherPidHere.pid = me.pid + 1;
    for (const LockOwner& other : {samePidElsewhere, otherPidHere})
    {
        wxString error;
        ASSERT_TRUE(TakeCatalogueLock(catalogue, other, error)) << error;
        EXPECT_FALSE(ReleaseCatalogueLock(catalogue, me));
        EXPECT_EQ(ReadLockFile(LockPathFor(catalogue)).owner.host, other.host);
        EXPECT_EQ(ReadLockFile(LockPathFor(catalogue)).owner.pid, other.pid);
    }
    // Nor a lock that names nobody.
    Put(LockPathFor(catalogue), "not a lock");
    EXPECT_FALSE(ReleaseCatalogueLock(catalogue, me));
    EXPECT_TRUE(wxFileName::FileExists(LockPathFor(catalogue)));
}

TEST(CatalogueLock, GarbageIsStaleADayAfterItsFileTime)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    const wxString lockPath = LockPathFor(catalogue);
    Put(lockPath, std::string(10000, '\x01'));
    LockFileInfo lock;
    EXPECT_EQ(CatalogueLockState(catalogue, &lock), LockState::HeldByOther);
    EXPECT_TRUE(lock.exists);
    EXPECT_FALSE(lock.parsed);
    fs::last_write_time(lockPath.ToStdString(),
                        fs::last_write_time(lockPath.ToStdString()) - std::chrono::hours(25));
    EXPECT_EQ(CatalogueLockState(catalogue), LockState::Stale);
}

TEST(CatalogueLock, AFolderWhereNoLockCanBeWritten)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    Put(catalogue, "catalogue");
    // Even root cannot write a lock where a folder of that name stands.
    fs::create_directory(LockPathFor(catalogue).ToStdString());
    wxString error;
    EXPECT_FALSE(TakeCatalogueLock(catalogue, ThisProcessLockOwner(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReleaseCatalogueLock(catalogue, ThisProcessLockOwner()));
    EXPECT_TRUE(fs::is_directory(LockPathFor(catalogue).ToStdString()));
    EXPECT_EQ(dir.Entries(), 2u);

    // And a folder that is not there.
    EXPECT_FALSE(TakeCatalogueLock(dir.File("nessuna/piante.dat"), ThisProcessLockOwner(), error));
}

TEST(CatalogueLock, ProcessesAliveAndTheHolderDescribed)
{
    EXPECT_TRUE(IsProcessAlive(wxGetProcessId()));
    EXPECT_FALSE(IsProcessAlive(0));

    const LockFileInfo lock = Lock("serra", 7, wxTimeSpan::Hour());
    EXPECT_EQ(DescribeLockHolder(lock), "anna su serra, dal 16/12/26 alle 09:15");
    LockFileInfo nobody = lock;
    nobody.owner.user.clear();
    EXPECT_EQ(DescribeLockHolder(nobody), "un utente sconosciuto su serra, dal 16/12/26 alle 09:15");
    EXPECT_EQ(DescribeLockHolder(Garbage(kNow)), "un programma sconosciuto, dal 16/12/26 alle 10:15");
    EXPECT_EQ(DescribeLockHolder(Garbage(wxDateTime())), "un programma sconosciuto");
}
