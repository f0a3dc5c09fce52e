/*
 * Exercises the lock file that tells programs sharing a catalogue who has it open, from judging a
 * lock and reading its text to taking, refreshing and releasing it. Judging and text tests run
 * from tables against a fixed time and a made-up process check, so neither the clock nor running
 * processes sway them. File tests work in a TempDir and fake a lock's age by setting its file time
 * back. There a lock is taken, perhaps taken over with the earlier owner recorded in the new text,
 * refreshed, and released, which may hand it back to a recorded owner. Counts of the folder's
 * entries show that nothing temporary stays behind.
 */
#include "cataloguelock.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\n" as one byte on Windows too, so a test can compare or count the bytes it
// wrote. The stream is a temporary that closes at the end of the statement, so the content can be
// read as soon as this returns.
void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.ToStdString(), std::ios::binary) << bytes;
}

// Local time on a whole second. The expected wording in the holder test hangs on it: one hour
// before 10:15 must read 09:15.
const wxDateTime kNow(16, wxDateTime::Dec, 2026, 10, 15);

// The opening time and the file time are both age before kNow; a negative age puts them in the
// future.
LockFileInfo Lock(const char* host, unsigned long pid, const wxTimeSpan& age)
{
    LockFileInfo lock;
    lock.exists = lock.parsed = true;
    // The fifth member, machine, is left at its default, so locks built here are told apart by
    // host name.
    lock.owner = {"anna", host, pid, kNow - age};
    lock.written = kNow - age;
    return lock;
}

// A lock file that is there but could not be read as a lock: parsed keeps its default, and the
// file time is all there is to judge it by. An invalid wxDateTime means that even this is unknown.
LockFileInfo Garbage(const wxDateTime& written)
{
    LockFileInfo lock;
    lock.exists = true;
    lock.written = written;
    return lock;
}

} // namespace

// On our own host the process check decides whatever the age: a live holder keeps its lock after
// three days, a dead one loses it after a minute. A pid means nothing on another host, so there
// age decides, with the limit between the 23 and 25 hours tried here. Where there is doubt, as
// with a future or missing time, the lock counts as held.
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
    // The text has one key=value per line, so a newline inside the user name would begin a line of
    // its own; it must come back as a space. The accented letter checks the passage through UTF-8.
    const LockOwner owner{wxString::FromUTF8("niccolò\nx"), "serra.local", 4321, kNow};
    LockOwner back;
    ASSERT_TRUE(ParseLockText(LockFileText(owner), back));
    EXPECT_EQ(back.user, wxString::FromUTF8("niccolò x")); // a value keeps to its line
    EXPECT_EQ(back.host, owner.host);
    EXPECT_EQ(back.pid, owner.pid);
    EXPECT_EQ(back.since, owner.since);

    // The user may be missing, and a since of 0 is a valid time, although a pid of 0 is refused
    // below.
    EXPECT_TRUE(ParseLockText("host=h\r\npid=7\r\nsince=0\r\n", back)) << "Windows line ends";
    EXPECT_TRUE(back.user.empty());
    // Host, pid and since must all be there and well formed. Beyond the empty text and the one
    // without a key, each string leaves out or spoils just one of them, the last by a host that is
    // not valid UTF-8.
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
    // The lock stands beside the catalogue, under its name with a dot in front and ".lock" behind.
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
    // Programs that reach a catalogue by different paths must meet at one lock, so the path is
    // resolved before the lock's name is made. The folder is created first so that the detour
    // through it is a real path.
    EXPECT_EQ(LockPathFor(dir.File("sub/../piante.dat")), lockPath);
#ifndef _WIN32 // links need a privilege on Windows
    fs::create_symlink(dir.path / "piante.dat", dir.path / "sub" / "link.dat");
    // A link leads to the lock beside its target: the name comes from piante.dat, not from
    // link.dat, and the folder is not "sub".
    EXPECT_EQ(LockPathFor(dir.File("sub/link.dat")), lockPath);
#endif

    EXPECT_TRUE(ReleaseCatalogueLock(catalogue, me));
    // wxFILE_EXISTS_ANY counts an entry of whatever kind, so no folder or dangling link may remain
    // there either.
    EXPECT_FALSE(wxFileName::Exists(lockPath, wxFILE_EXISTS_ANY));
    // With the lock gone there is nothing of ours to release, which is reported as false.
    EXPECT_FALSE(ReleaseCatalogueLock(catalogue, me));
    // The 9 bytes are the word "catalogue" written above: taking and releasing leave the catalogue
    // itself alone.
    EXPECT_EQ(fs::file_size(catalogue.ToStdString()), 9u);
}

// A lock is ours only if both host and pid match, so each of the two owners differs from us in one
// of them. Both keep our machine id, which shows that an equal id does not make up for a different
// host or pid.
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
        // The second round finds the first round's fresh lock in place and must still succeed:
        // this form of the call, with an error string, takes over a held lock without asking.
        ASSERT_TRUE(TakeCatalogueLock(catalogue, other, error)) << error;
        EXPECT_FALSE(ReleaseCatalogueLock(catalogue, me));
        EXPECT_EQ(ReadLockFile(LockPathFor(catalogue)).owner.host, other.host);
        EXPECT_EQ(ReadLockFile(LockPathFor(catalogue)).owner.pid, other.pid);
    }
    // Nor a lock that names nobody.
    Put(LockPathFor(catalogue), "not a lock");
    // Text that cannot be parsed gives no owner to compare with, so the release must refuse and
    // keep the file.
    EXPECT_FALSE(ReleaseCatalogueLock(catalogue, me));
    EXPECT_TRUE(wxFileName::FileExists(LockPathFor(catalogue)));
}

TEST(CatalogueLock, GarbageIsStaleADayAfterItsFileTime)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    const wxString lockPath = LockPathFor(catalogue);
    // Nothing in these bytes gives a time, so the file's own time has to serve. While that is
    // recent the lock counts as held, since its writer may not have finished.
    Put(lockPath, std::string(10000, '\x01'));
    LockFileInfo lock;
    EXPECT_EQ(CatalogueLockState(catalogue, &lock), LockState::HeldByOther);
    EXPECT_TRUE(lock.exists);
    EXPECT_FALSE(lock.parsed);
    // Shifts the time the file already has by 25 hours, just beyond the day after which garbage is
    // stale.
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
    // A failed take must come with a message as well as the false result.
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReleaseCatalogueLock(catalogue, ThisProcessLockOwner()));
    EXPECT_TRUE(fs::is_directory(LockPathFor(catalogue).ToStdString()));
    // The catalogue and the blocking folder: a failed take must clear away whatever it wrote on
    // the way.
    EXPECT_EQ(dir.Entries(), 2u);

    // And a folder that is not there.
    EXPECT_FALSE(TakeCatalogueLock(dir.File("nessuna/piante.dat"), ThisProcessLockOwner(), error));
}

TEST(CatalogueLock, ProcessesAliveAndTheHolderDescribed)
{
    EXPECT_TRUE(IsProcessAlive(wxGetProcessId()));
    // POSIX kill() reads pid 0 as the caller's whole process group, so a bare signal test would
    // find it alive; it has to be ruled out beforehand.
    EXPECT_FALSE(IsProcessAlive(0));

    const LockFileInfo lock = Lock("serra", 7, wxTimeSpan::Hour());
    EXPECT_EQ(DescribeLockHolder(lock), "anna su serra, dal 16/12/26 alle 09:15");
    LockFileInfo nobody = lock;
    // An unnamed user is replaced by a general phrase while host and time stay. Garbage has no
    // owner at all, so the file time supplies the date, and without a valid time that part of the
    // sentence is dropped.
    nobody.owner.user.clear();
    EXPECT_EQ(DescribeLockHolder(nobody), "un utente sconosciuto su serra, dal 16/12/26 alle 09:15");
    EXPECT_EQ(DescribeLockHolder(Garbage(kNow)), "un programma sconosciuto, dal 16/12/26 alle 10:15");
    EXPECT_EQ(DescribeLockHolder(Garbage(wxDateTime())), "un programma sconosciuto");
}

namespace {

// As Lock, but with a machine id; an empty one gives a lock of the kind written before ids were
// kept.
LockFileInfo On(const char* host, unsigned long pid, const char* machine, const wxTimeSpan& age)
{
    LockFileInfo lock = Lock(host, pid, age);
    lock.owner.machine = machine;
    return lock;
}

// Builds a lock that was taken over: top holds it now and carries displaced as the owner it pushed
// aside. Taking top by value leaves the caller's lock unchanged.
LockFileInfo Over(LockFileInfo top, const LockFileInfo& displaced)
{
    top.displaced.push_back(displaced);
    return top;
}

// A lock file as another program left it, its file time age ago.
void PutLock(const wxString& catalogue, const std::string& text, const wxTimeSpan& age)
{
    const wxString path = LockPathFor(catalogue);
    // The text goes in first, because writing would set the file time to now again.
    Put(path, text);
    const wxDateTime when = wxDateTime::Now() - age;
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only, not
    // the test that called it. The null pointer leaves the creation time as it is.
    ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr));
}

// Gives the file as it stands, so that a test can show that not a byte changed. A missing file
// reads as an empty string.
std::string LockBytes(const wxString& catalogue)
{
    std::ifstream in(LockPathFor(catalogue).ToStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Another program of this computer, and one of another computer.
LockOwner Neighbour(unsigned long pid)
{
    // Host, machine id and opening time stay ours, so such an owner is judged by whether its pid
    // runs.
    LockOwner owner = ThisProcessLockOwner();
    owner.user = "carla";
    owner.pid = pid;
    return owner;
}
// Its opening time is that of the test program's start, so tests that need an older lock set since
// themselves. Pid 4242 is not among those that Alive reports, and need not be: another computer's
// lock is judged by age.
const LockOwner kElsewhere{"bruno", "orto", 4242, wxDateTime::Now(), "id-di-orto"};

// pids 200 and 201 of this computer run; this process too.
bool Alive(unsigned long pid)
{
    // Our own pid has to count as running, because some tests look at our lock through the eyes of
    // another program on this computer. Pid 300, used for a program that has gone, is left out.
    return pid == 200 || pid == 201 || pid == wxGetProcessId();
}

} // namespace

// A pid is checked only when host name and machine id both say the lock is from here; if either
// side has no id, the name decides alone. So pid 300 under "serra" is stale on "m1" but held on
// "m2" until a day has passed. If the top owner has gone, the displaced ones are judged in its
// place, but a live top owner comes before them, even before us.
TEST(CatalogueLock, MachineIdsAndDisplacedOwnersDecide)
{
    // This is process 100 on "serra", machine "m1"; of the others there only 200 runs.
    const auto alive = [](unsigned long pid) { return pid == 200; };
    const LockOwner me{"anna", "serra", 100, kNow, "m1"};
    LockOwner noId = me;
    noId.machine.clear();
    const wxTimeSpan hour = wxTimeSpan::Hour();
    // Opening time and file time part here: two days against one hour. The file time must count,
    // or a catalogue left open for days would lose its lock in spite of being refreshed.
    LockFileInfo refreshed = On("orto", 300, "m9", wxTimeSpan::Days(2));
    refreshed.written = kNow - hour;
    struct Row
    {
        const char* what;
        LockFileInfo lock;
        // A reference to me or noId, both of which outlive the table.
        const LockOwner& seenBy;
        LockState state;
    } rows[] = {
        {"same name, another machine: no pid of ours", On("serra", 300, "m2", hour), me, LockState::HeldByOther},
        {"same name, another machine, 25 hours", On("serra", 300, "m2", wxTimeSpan::Hours(25)), me, LockState::Stale},
        {"our pid on another machine of our name", On("serra", 100, "m2", hour), me, LockState::HeldByOther},
        {"our machine, dead", On("serra", 300, "m1", hour), me, LockState::Stale},
        {"our machine, live", On("SERRA", 200, "m1", hour), me, LockState::HeldByOther},
        {"an old lock without id: the name decides", On("serra", 300, "", hour), me, LockState::Stale},
        {"an old lock of ours without id", On("serra", 100, "", hour), me, LockState::Ours},
        {"our own id unknown: the name decides", On("serra", 300, "m2", hour), noId, LockState::Stale},
        {"a clone of our id under another name", On("orto", 300, "m1", hour), me, LockState::HeldByOther},
        {"opened two days ago, its file refreshed an hour ago", refreshed, me, LockState::HeldByOther},
        {"dead over a live one", Over(On("serra", 300, "m1", hour), On("serra", 200, "m1", hour)), me, LockState::HeldByOther},
        {"dead over us", Over(On("serra", 300, "m1", hour), On("serra", 100, "m1", hour)), me, LockState::Ours},
        {"dead over dead", Over(On("serra", 300, "m1", hour), On("orto", 7, "m9", wxTimeSpan::Days(2))), me, LockState::Stale},
        {"live over us", Over(On("serra", 200, "m1", hour), On("serra", 100, "m1", hour)), me, LockState::HeldByOther},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ClassifyLock(r.lock, r.seenBy, kNow, alive), r.state) << r.what;
}

TEST(CatalogueLock, TextOfMachinesAndDisplacedOwners)
{
    const LockOwner owner{"anna", "serra", 4321, kNow, "3d1219c7"};
    LockFileInfo first = On("orto", 77, "id-orto", wxTimeSpan::Hours(3));
    // Two hours after its opening time, so that mixing up or dropping one of the two times in the
    // text would show.
    first.written = kNow - wxTimeSpan::Hour();
    const LockFileInfo second = On("serra", 88, "3d1219c7", wxTimeSpan::Hours(5));

    LockOwner back;
    std::vector<LockFileInfo> displaced;
    // The displaced owners must come back in the order given, since the order tells who gets the
    // lock back first.
    ASSERT_TRUE(ParseLockText(LockFileText(owner, {first, second}), back, &displaced));
    EXPECT_EQ(back.machine, owner.machine);
    EXPECT_EQ(back.pid, owner.pid);
    ASSERT_EQ(displaced.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const LockFileInfo& want = i == 0 ? first : second;
        EXPECT_TRUE(displaced[i].exists && displaced[i].parsed);
        EXPECT_EQ(displaced[i].owner.host, want.owner.host) << i;
        EXPECT_EQ(displaced[i].owner.user, want.owner.user) << i;
        EXPECT_EQ(displaced[i].owner.machine, want.owner.machine) << i;
        EXPECT_EQ(displaced[i].owner.pid, want.owner.pid) << i;
        EXPECT_EQ(displaced[i].owner.since, want.owner.since) << i;
        EXPECT_EQ(displaced[i].written, want.written) << i;
    }

    // Locks of earlier versions have no machine.
    ASSERT_TRUE(ParseLockText("user=anna\nhost=serra\npid=7\nsince=1800000000\n", back, &displaced));
    EXPECT_TRUE(back.machine.empty());
    EXPECT_EQ(back.pid, 7u);
    EXPECT_TRUE(displaced.empty());

    // A last line without its newline counts as unfinished and is ignored. That costs the first
    // text its since and so the whole lock, while the second loses only its machine. A displaced
    // owner counts only with host, pid and since complete, and is reported even where the main
    // owner is missing, as in the last row.
    struct Row
    {
        const char* text;
        bool parsed;
        const char* machine;
        size_t displaced;
    } rows[] = {
        {"host=h\nmachine=m\npid=7\nsince=1800000000", false, "m", 0}, // the time still being written
        {"host=h\npid=7\nsince=1800000000\nmachine=m", true, "", 0},
        {"host=h\npid=7\nsince=1800000000\ndisplaced.host=o\ndisplaced.pid=8\ndisplaced.since=1", true, "", 0},
        {"host=h\npid=7\nsince=1800000000\ndisplaced.host=o\ndisplaced.pid=8\n", true, "", 0},
        {"host=h\npid=7\nsince=1800000000\ndisplaced.pid=8\ndisplaced.since=1\n", true, "", 0},
        {"host=h\npid=7\nsince=1800000000\ndisplaced.host=o\ndisplaced.pid=8\ndisplaced.since=1\n", true, "", 1},
        {"displaced.host=o\ndisplaced.pid=8\ndisplaced.since=1\n", false, "", 1},
    };
    for (const Row& r : rows)
    {
        // The same variables serve all rows, so nothing may be left over: the "m" of the first row
        // must be gone by the second.
        EXPECT_EQ(ParseLockText(r.text, back, &displaced), r.parsed) << r.text;
        EXPECT_EQ(back.machine, r.machine) << r.text;
        EXPECT_EQ(displaced.size(), r.displaced) << r.text;
    }
}

// Whatever the timing, one racer must get the lock and the other must be told it is held. Fifty
// rounds start without a lock and fifty with a stale one, which is harder, because both may judge
// it gone and set about replacing it.
TEST(CatalogueLock, TwoProgramsOpeningAtOnceOneGetsTheLock)
{
#ifdef _WIN32
    // Threads of one process stand in for two programs here. Under Wine 8
    // the race hung once after 39 rounds with every thread blocked and no
    // processor time used, in the toolkit's or Wine's own locks; the
    // programs never take a lock from two threads.
    GTEST_SKIP() << "two threads stand in for two programs only on Linux";
#endif
    // Two programs of one computer; process 300 has gone.
    const LockOwner racers[2] = {{"anna", "serra", 11, wxDateTime::Now(), "m1"},
                                 {"bruno", "serra", 22, wxDateTime::Now(), "m1"}};
    const std::string stale = LockFileText({"carla", "serra", 300, wxDateTime::Now(), "m1"});
    TempDir dir;
    for (const bool staleFirst : {false, true})
        for (int round = 0; round < 50; ++round)
        {
            // Each round has its own catalogue, from "free0" to "stale49", so no lock of an
            // earlier round can decide a later one.
            const std::string name = (staleFirst ? "stale" : "free") + std::to_string(round);
            const wxString catalogue = dir.File((name + ".dat").c_str());
            if (staleFirst)
                PutLock(catalogue, stale, wxTimeSpan());
            std::atomic<int> ready{0}, judged{0};
            LockAttempt got[2];
            std::thread threads[2];
            for (int i = 0; i < 2; ++i)
                threads[i] = std::thread([&, i] {
                    // Both find the stale lock gone before either replaces it.
                    bool waited = false;
                    // The take calls this while judging the stale lock, which makes it the place
                    // to hold each thread until the other has judged too. The flag belongs to one
                    // thread, so each adds to the count once. The wait ends after 5000 pauses of a
                    // millisecond, so a racer that never gets here makes the test fail instead of
                    // hang.
                    const auto alive = [&](unsigned long pid) {
                        if (pid == 300 && !waited)
                        {
                            waited = true;
                            ++judged;
                            for (int spin = 0; judged < 2 && spin < 5000; ++spin)
                                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        }
                        return pid == 11 || pid == 22;
                    };
                    ++ready;
                    // Spins instead of sleeping, so that both threads enter the take as close
                    // together as possible.
                    while (ready < 2)
                    {
                    }
                    // Each thread writes only its own slot, and the slots are read after both
                    // joins, so they need no lock.
                    got[i] = TakeCatalogueLock(catalogue, racers[i], false, alive);
                });
            for (std::thread& t : threads)
                t.join();

            // If neither took the lock, this picks 1 and the next check fails; if both did, it
            // picks 0 and the check on the loser fails.
            const int winner = got[0].result == LockTake::Taken ? 0 : 1;
            ASSERT_EQ(got[winner].result, LockTake::Taken) << name << got[winner].error;
            ASSERT_EQ(got[1 - winner].result, LockTake::HeldByOther) << name;
            // It may have read the winner's lock before its text was in.
            if (got[1 - winner].holder.parsed)
                EXPECT_EQ(got[1 - winner].holder.owner.pid, racers[winner].pid) << name;
            const LockFileInfo lock = ReadLockFile(LockPathFor(catalogue));
            ASSERT_TRUE(lock.parsed) << name;
            EXPECT_EQ(lock.owner.pid, racers[winner].pid) << name;
            // Proves that the round tested what it should: both racers had found process 300 gone
            // before either went on.
            if (staleFirst)
                EXPECT_EQ(judged, 2) << name;
        }
    // Two kinds of start times 50 rounds, one lock each.
    EXPECT_EQ(dir.Entries(), 100u) << "only catalogue locks, nothing set aside";

    // One after the other, the second finds the first's.
    const wxString catalogue = dir.File("piante.dat");
    EXPECT_EQ(TakeCatalogueLock(catalogue, racers[0], false).result, LockTake::Taken);
    // The racers' pids are made up, so the process check must say that 11 runs, or the first lock
    // could be taken for stale.
    const LockAttempt second =
        TakeCatalogueLock(catalogue, racers[1], false, [](unsigned long pid) { return pid == 11; });
    EXPECT_EQ(second.result, LockTake::HeldByOther);
    EXPECT_EQ(second.holder.owner.user, "anna");
}

// Each lock is tried first without leave to take it over. A stale lock or our own is simply taken
// and leaves no displaced owner; a held one is refused, then taken with leave, and its owner
// recorded.
TEST(CatalogueLock, StaleReplacedLiveAskedFirst)
{
    const LockOwner me = ThisProcessLockOwner();
    const wxTimeSpan hour = wxTimeSpan::Hour(), days = wxTimeSpan::Days(2);
    LockOwner oldElsewhere = kElsewhere;
    // The table also sets the file two days back, so this lock is old by both its times.
    oldElsewhere.since = wxDateTime::Now() - days;
    struct Row
    {
        const char* what;
        std::string text;
        wxTimeSpan age;
        LockTake withoutAsking;
        unsigned long displacedPid; // recorded by a takeover; 0: none
    } rows[] = {
        {"this computer, gone", LockFileText(Neighbour(300)), hour, LockTake::Taken, 0},
        {"another computer, two days", LockFileText(oldElsewhere), days, LockTake::Taken, 0},
        {"garbage, two days", "?", days, LockTake::Taken, 0},
        {"this computer, running", LockFileText(Neighbour(200)), hour, LockTake::HeldByOther, 200},
        {"another computer, an hour", LockFileText(kElsewhere), hour, LockTake::HeldByOther, kElsewhere.pid},
        {"garbage, an hour", "?", hour, LockTake::HeldByOther, 0},
        {"ours", LockFileText(me), hour, LockTake::Taken, 0},
    };
    for (const Row& r : rows)
    {
        TempDir dir;
        const wxString catalogue = dir.File("piante.dat");
        PutLock(catalogue, r.text, r.age);
        const LockAttempt asked = TakeCatalogueLock(catalogue, me, false, Alive);
        EXPECT_EQ(asked.result, r.withoutAsking) << r.what << ": " << asked.error;
        if (asked.result == LockTake::HeldByOther)
        {
            // A refused attempt must leave the file byte for byte as it was.
            EXPECT_EQ(LockBytes(catalogue), r.text) << r.what;
            EXPECT_EQ(asked.holder.owner.pid, r.displacedPid) << r.what;
            const LockAttempt anyway = TakeCatalogueLock(catalogue, me, true, Alive);
            EXPECT_EQ(anyway.result, LockTake::Taken) << r.what;
        }
        const LockFileInfo lock = ReadLockFile(LockPathFor(catalogue));
        EXPECT_EQ(lock.owner.pid, me.pid) << r.what;
        EXPECT_EQ(lock.owner.machine, me.machine) << r.what;
        // Garbage names no owner, so even taking it over while it counts as held records nobody:
        // there would be no one to give it back to.
        ASSERT_EQ(lock.displaced.size(), r.displacedPid ? 1u : 0u) << r.what;
        if (r.displacedPid)
            EXPECT_EQ(lock.displaced[0].owner.pid, r.displacedPid) << r.what;
        EXPECT_EQ(dir.Entries(), 1u) << r.what << ": nothing set aside stays";
    }
}

TEST(CatalogueLock, AStaleLockReplacedMeanwhileStays)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    PutLock(catalogue, LockFileText(Neighbour(300)), wxTimeSpan::Hour());
    // While this program finds process 300 gone, another program replaces
    // the same stale lock with its own.
    bool replaced = false;
    // Called between the judging of the old lock and its replacement, so it can slip a new lock in
    // at just that moment. The take must notice that the file is no longer the one it judged. The
    // flag makes the swap happen once.
    const auto alive = [&](unsigned long pid) {
        if (pid == 300 && !replaced)
        {
            replaced = true;
            PutLock(catalogue, LockFileText(Neighbour(200)), wxTimeSpan());
        }
        return Alive(pid);
    };
    const LockAttempt attempt = TakeCatalogueLock(catalogue, ThisProcessLockOwner(), false, alive);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(attempt.result, LockTake::HeldByOther);
    // Pid 200 runs, so the new lock is held, and the answer names its owner, not the one judged
    // first.
    EXPECT_EQ(attempt.holder.owner.pid, 200u);
    EXPECT_EQ(ReadLockFile(LockPathFor(catalogue)).owner.pid, 200u);
    EXPECT_EQ(dir.Entries(), 1u);
}

// On release the displaced owners are tried from the latest to the earliest, and the first that
// still holds by the usual rules gets the lock. Owners after it stay recorded in its lock: with
// {live, elsewhere}, 200 gets it back and the other computer stays displaced. If none qualifies,
// the file is removed.
TEST(CatalogueLock, ReleaseGivesTheLockBackToWhoStillRuns)
{
    const LockOwner me = ThisProcessLockOwner();
    auto from = [](const LockOwner& owner, const wxTimeSpan& age) {
        LockFileInfo entry;
        entry.exists = entry.parsed = true;
        entry.owner = owner;
        // Both times are set back alike, as if the owner had opened the catalogue then and never
        // refreshed its lock.
        entry.owner.since = entry.written = wxDateTime::Now() - age;
        return entry;
    };
    const wxTimeSpan hour = wxTimeSpan::Hour(), days = wxTimeSpan::Days(2);
    const LockFileInfo live = from(Neighbour(200), hour), dead = from(Neighbour(300), hour),
                       elsewhere = from(kElsewhere, hour), gone = from(kElsewhere, days);
    struct Row
    {
        const char* what;
        std::vector<LockFileInfo> displaced;
        unsigned long back;  // whose lock is there afterwards; 0: none
        size_t stillDisplaced;
    } rows[] = {
        {"nobody", {}, 0, 0},
        {"this computer, running", {live}, 200, 0},
        {"this computer, gone", {dead}, 0, 0},
        {"another computer, an hour", {elsewhere}, kElsewhere.pid, 0},
        {"another computer, two days", {gone}, 0, 0},
        {"the latest gone, the one before running", {dead, live}, 200, 0},
        {"two running", {live, elsewhere}, 200, 1},
    };
    for (const Row& r : rows)
    {
        TempDir dir;
        const wxString catalogue = dir.File("piante.dat");
        PutLock(catalogue, LockFileText(me, r.displaced), wxTimeSpan());
        EXPECT_TRUE(ReleaseCatalogueLock(catalogue, me, Alive)) << r.what;
        const LockFileInfo lock = ReadLockFile(LockPathFor(catalogue));
        EXPECT_EQ(lock.exists, r.back != 0) << r.what;
        // Reading a missing file gives an owner with pid 0, so the same check serves the rows
        // where no lock is left.
        EXPECT_EQ(lock.owner.pid, r.back) << r.what;
        EXPECT_EQ(lock.displaced.size(), r.stillDisplaced) << r.what;
        // Another computer's lock is judged by age, so a restored file dated now would make a
        // program that has gone look fresh for another day. The 5 seconds allow for rounding and
        // for the time the test takes.
        if (r.back == kElsewhere.pid) // its file as old as that program last left it
            EXPECT_LT(std::abs((lock.written - elsewhere.written).GetSeconds().ToLong()), 5) << r.what;
        EXPECT_EQ(dir.Entries(), r.back ? 1u : 0u) << r.what;
    }
}

// Three programs of this computer in turn: 200 opens first, we open anyway, and 201 looks on to
// see whom it is told about at each step.
TEST(CatalogueLock, OpenAnywayThenCloseLeavesTheFirstItsLock)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    const LockOwner first = Neighbour(200), me = ThisProcessLockOwner(), third = Neighbour(201);
    ASSERT_EQ(TakeCatalogueLock(catalogue, first, false, Alive).result, LockTake::Taken);
    EXPECT_EQ(TakeCatalogueLock(catalogue, me, false, Alive).result, LockTake::HeldByOther);
    ASSERT_EQ(TakeCatalogueLock(catalogue, me, true, Alive).result, LockTake::Taken);
    LockAttempt seen = TakeCatalogueLock(catalogue, third, false, Alive);
    EXPECT_EQ(seen.result, LockTake::HeldByOther);
    // The holder reported is the one who took over last, not the displaced first program.
    EXPECT_EQ(seen.holder.owner.pid, me.pid);

    // We close: the first program still works on it.
    EXPECT_TRUE(ReleaseCatalogueLock(catalogue, me, Alive));
    seen = TakeCatalogueLock(catalogue, third, false, Alive);
    EXPECT_EQ(seen.result, LockTake::HeldByOther);
    EXPECT_EQ(seen.holder.owner.pid, 200u);

    // Again, but the first closes before us: it gets nothing back later.
    ASSERT_EQ(TakeCatalogueLock(catalogue, me, true, Alive).result, LockTake::Taken);
    // The first no longer holds the lock, but it is recorded in ours; its release succeeds by
    // striking out that record and leaves our lock standing.
    EXPECT_TRUE(ReleaseCatalogueLock(catalogue, first, Alive));
    const LockFileInfo lock = ReadLockFile(LockPathFor(catalogue));
    EXPECT_EQ(lock.owner.pid, me.pid);
    EXPECT_TRUE(lock.displaced.empty());
    EXPECT_TRUE(ReleaseCatalogueLock(catalogue, me, Alive));
    EXPECT_EQ(dir.Entries(), 0u);
    EXPECT_EQ(TakeCatalogueLock(catalogue, third, false, Alive).result, LockTake::Taken);
}

TEST(CatalogueLock, RefreshKeepsTheLockOursAndSeesATakeover)
{
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    const wxString lockPath = LockPathFor(catalogue);
    const wxDateTime opened = wxDateTime::Now() - wxTimeSpan::Days(2);
    // An opening time two days back lets the test tell later whether since was kept or replaced by
    // the time of a refresh. Now() gives whole seconds, so it can be compared exactly after
    // passing through the text.
    const LockOwner me = ThisProcessLockOwner(opened);
    ASSERT_EQ(TakeCatalogueLock(catalogue, me, false, Alive).result, LockTake::Taken);
    // Writes the same bytes again only to set the file time back, as if nothing had refreshed the
    // lock for two days.
    PutLock(catalogue, LockBytes(catalogue), wxTimeSpan::Days(2));

    // Two days open: another computer would take it for left behind.
    const auto seenFromOrto = [&] {
        // Seen from another computer our pid cannot be checked, so the verdict follows the file
        // time alone.
        return ClassifyLock(ReadLockFile(lockPath), kElsewhere, wxDateTime::Now(), Alive);
    };
    EXPECT_EQ(seenFromOrto(), LockState::Stale);
    const std::string text = LockBytes(catalogue);
    // A refresh renews the file time and leaves the text as it is.
    EXPECT_EQ(RefreshCatalogueLock(catalogue, me, nullptr, Alive), LockCheck::Ours);
    EXPECT_EQ(seenFromOrto(), LockState::HeldByOther);
    EXPECT_EQ(LockBytes(catalogue), text) << "it still says since when";

    // Taken over by another computer: refreshing leaves its lock alone.
    ASSERT_EQ(TakeCatalogueLock(catalogue, kElsewhere, true, Alive).result, LockTake::Taken);
    const std::string theirs = LockBytes(catalogue);
    LockFileInfo holder;
    // Our lock is now only a displaced record in theirs. Refreshing must report that and name the
    // holder, not take the lock back.
    EXPECT_EQ(RefreshCatalogueLock(catalogue, me, &holder, Alive), LockCheck::TakenOver);
    EXPECT_EQ(holder.owner.host, kElsewhere.host);
    EXPECT_EQ(LockBytes(catalogue), theirs);
    // It closes, and ours is back, our time and all.
    EXPECT_TRUE(ReleaseCatalogueLock(catalogue, kElsewhere, Alive));
    EXPECT_EQ(RefreshCatalogueLock(catalogue, me, nullptr, Alive), LockCheck::Ours);
    EXPECT_EQ(ReadLockFile(lockPath).owner.since, opened);

    // Removed, or replaced by a program that has gone: taken again.
    for (const std::string& other : {std::string(), LockFileText(Neighbour(300))})
    {
        if (other.empty())
            fs::remove(lockPath.ToStdString());
        else
            PutLock(catalogue, other, wxTimeSpan());
        // In neither case does anyone running hold the lock, so the refresh takes it anew and
        // still answers Ours.
        EXPECT_EQ(RefreshCatalogueLock(catalogue, me, nullptr, Alive), LockCheck::Ours) << other;
        EXPECT_EQ(ReadLockFile(lockPath).owner.pid, me.pid) << other;
        EXPECT_EQ(dir.Entries(), 1u) << other;
    }
    // Its folder gone, nothing can be written.
    EXPECT_EQ(RefreshCatalogueLock(dir.File("nessuna/piante.dat"), me, nullptr, Alive),
              LockCheck::Gone);
}

TEST(CatalogueLock, ThisMachineAndItsProcesses)
{
    const wxString id = ThisMachineId();
    // The id must be the same at every call, because locks written earlier are compared with it.
    EXPECT_EQ(ThisMachineId(), id);
    EXPECT_EQ(ThisProcessLockOwner().machine, id);
#ifdef _WIN32
    EXPECT_FALSE(id.empty()) << "every Windows has a MachineGuid";
#else
    // A Linux system may have neither file, and an empty id is then accepted; host names decide in
    // that case.
    if (fs::exists("/etc/machine-id") || fs::exists("/var/lib/dbus/machine-id"))
        EXPECT_FALSE(id.empty());
#endif
    TempDir dir;
    const wxString catalogue = dir.File("piante.dat");
    ASSERT_EQ(TakeCatalogueLock(catalogue, ThisProcessLockOwner(), false).result, LockTake::Taken);
    EXPECT_EQ(ReadLockFile(LockPathFor(catalogue)).owner.machine, id);

    // Fits in 32 unsigned bits but turns negative in a signed pid: 4000000000 - 4294967296 =
    // -294967296. POSIX kill() reads a negative pid as a process group, so such a number must be
    // answered with false.
    EXPECT_FALSE(IsProcessAlive(4000000000ul));
}
