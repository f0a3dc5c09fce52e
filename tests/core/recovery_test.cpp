/*
 * Exercises the writing, finding and discarding of recovery copies against real files in a
 * temporary folder. Helpers encode a small catalogue and build its description; the bytes go to a
 * writer through Submit, Wait lets the queued work finish, and the results are read back from disk
 * with the catalogue reader and ParseRecoveryInfo. The search tests then look at the same folder
 * as a later start of the program would. A copy counts as abandoned when the process id in its
 * description belongs to no running process, so a crash is imitated by a writer given kEndedPid
 * and destroyed without Remove.
 */
#include "recovery.h"

#include "catalogue.h"
#include "fileio.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <fstream>
#include <initializer_list>

namespace {

// Far above any pid Linux or Windows hands out: a process that has ended.
const unsigned long kEndedPid = 2000000000ul;

// The names are UTF-8. The array owns the records and frees them on return, so what the caller
// gets is plain bytes, independent of any record.
std::string Catalogue(std::initializer_list<const char*> names)
{
    PianteArrayPtr plants;
    for (const char* name : names)
    {
        auto* p = new PiantaRecord;
        p->SetNome(wxString::FromUTF8(name));
        plants.Add(p);
    }
    std::string bytes;
    std::vector<size_t> changed;
    EXPECT_TRUE(EncodeCatalogue(plants, bytes, changed));
    return bytes;
}

// Reading goes through the real catalogue reader, so a copy that is cut or damaged fails here on
// its status. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
std::vector<wxString> Names(const wxString& dataPath)
{
    CatalogueRead read;
    ReadCatalogueFile(dataPath, read);
    EXPECT_EQ(read.status, CatalogueStatus::Ok) << dataPath;
    std::vector<wxString> names;
    for (size_t i = 0; i < read.records.GetCount(); ++i)
        names.push_back(read.records[i]->Nome());
    return names;
}

// The moment is fixed so that the time read back can be compared exactly. The pid is not set here:
// a writer's description carries its own, and tests that format a description by hand must fill it
// in.
RecoveryInfo Info(const wxString& path, size_t count)
{
    RecoveryInfo info;
    info.cataloguePath = path;
    info.count = count;
    info.time = wxDateTime(15, wxDateTime::Mar, 2024, 10, 30, 5);
    return info;
}

// Binary mode keeps newlines and zero bytes as given on every platform. The temporary stream
// closes at the end of the statement, so the file is complete before the next call looks at it.
// The parent folder must exist already.
void Put(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const TempDir& dir, const char* name)
{
    return std::filesystem::exists(dir.path / name);
}

// Stem(42, 1) gives "recovery-42-1"; callers add ".txt" for the description and "-a.dat" or
// "-b.dat" for the data.
std::string Stem(unsigned long pid, int n)
{
    return "recovery-" + std::to_string(pid) + "-" + std::to_string(n);
}

} // namespace

TEST(RecoveryWriter, WritesTheCopyAndItsDescription)
{
    TempDir dir;
    // The folder does not exist yet: the first copy makes it.
    const wxString folder = dir.File("dati/recovery");
    RecoveryWriter writer(folder);
    // A line break and a backslash in the path would break a description made of key=value lines
    // unless they are escaped, and the accent needs UTF-8.
    const wxString path = wxString::FromUTF8("/home/utente/piante è\nstrane\\.dat");
    const std::string bytes = Catalogue({"Drosera", "Nepenthes ‘alata’"});
    writer.Submit(bytes, Info(path, 2));
    writer.Wait();
    EXPECT_EQ(writer.Error(), "");
    // The written copy's memory comes back for the next encoding, and a
    // buffer asked for in advance is ready after Wait; one asked for while
    // the spare is big enough is no work to wait for.
    writer.Reserve(1);
    const std::string spare = writer.TakeBuffer();
    EXPECT_TRUE(spare.empty());
    EXPECT_GE(spare.capacity(), bytes.size());
    writer.Wait();
    // The spare was taken out above, so this request for 1048576 bytes is real work, and the Wait
    // after it has to cover the allocation.
    writer.Reserve(1 << 20);
    writer.Wait();
    EXPECT_GE(writer.TakeBuffer().capacity(), 1u << 20);

    ASSERT_FALSE(writer.DataPath().empty());
    EXPECT_EQ(Names(writer.DataPath()),
              (std::vector<wxString>{"Drosera", wxString::FromUTF8("Nepenthes ‘alata’")}));

    std::string text;
    wxString why, dataName;
    ASSERT_TRUE(ReadWholeFile(writer.DescriptionPath(), text, why)) << why;
    RecoveryInfo read;
    ASSERT_TRUE(ParseRecoveryInfo(text, read, dataName)) << text;
    EXPECT_EQ(read.cataloguePath, path);
    EXPECT_EQ(read.count, 2u);
    EXPECT_EQ(read.pid, wxGetProcessId());
    EXPECT_EQ(read.time, Info(path, 2).time);
    // The description holds a bare file name, to be resolved against the recovery folder.
    EXPECT_EQ(wxFileName(folder, dataName).GetFullPath(), writer.DataPath());
}

TEST(RecoveryWriter, RapidCopiesEndWithTheNewest)
{
    TempDir dir;
    RecoveryWriter writer(dir.File("recovery"));
    // No Wait between the copies: whether the ones in the middle reach the disk is left open. What
    // must hold is that the last one does, and that data and description belong together, so the
    // name read is "40" and the count is 40.
    for (int i = 1; i <= 40; ++i)
        writer.Submit(Catalogue({std::to_string(i).c_str()}), Info("", static_cast<size_t>(i)));
    writer.Wait();
    EXPECT_EQ(writer.Error(), "");
    EXPECT_EQ(Names(writer.DataPath()), std::vector<wxString>{"40"});

    std::string text;
    wxString why, dataName;
    RecoveryInfo read;
    ASSERT_TRUE(ReadWholeFile(writer.DescriptionPath(), text, why)) << why;
    ASSERT_TRUE(ParseRecoveryInfo(text, read, dataName));
    EXPECT_EQ(read.count, 40u);
    EXPECT_EQ(read.cataloguePath, "");
}

TEST(RecoveryWriter, RemoveLeavesNothingAndTheWriterGoesOn)
{
    TempDir dir;
    // Made in advance because directory_iterator throws on a folder that does not exist.
    std::filesystem::create_directory(dir.path / "recovery");
    RecoveryWriter writer(dir.File("recovery"));
    EXPECT_TRUE(writer.Remove()); // nothing written yet

    // Removed while a copy is being written and another waits.
    writer.Submit(Catalogue({"a"}), Info("", 1));
    writer.Submit(Catalogue({"b"}), Info("", 1));
    EXPECT_TRUE(writer.Remove()) << writer.Error();
    // A write still under way after Remove would get its chance to finish here, so the count below
    // would see its file. The empty braces are the end iterator, and the distance is the number of
    // entries.
    writer.Wait();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path / "recovery"), {}), 0)
        << "a copy outlived Remove";
    EXPECT_EQ(writer.DataPath(), "");

    writer.Submit(Catalogue({"c"}), Info("", 1));
    writer.Wait();
    EXPECT_EQ(Names(writer.DataPath()), std::vector<wxString>{"c"});
    EXPECT_TRUE(writer.Remove());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path / "recovery"), {}), 0);
}

TEST(RecoveryWriter, AFolderThatCannotBeMadeIsAnErrorNotAHang)
{
    TempDir dir;
    // A folder cannot be created beneath a plain file, so every write in this test fails.
    Put(dir.path / "plain", "a file where the folder should go");
    {
        RecoveryWriter writer(dir.File("plain") + "/recovery");
        writer.Submit(Catalogue({"a"}), Info("", 1));
        writer.Wait();
        EXPECT_NE(writer.Error(), "");
        EXPECT_EQ(writer.DataPath(), "");
        // Nothing was written, so there is nothing to remove, and that counts as success in spite
        // of the earlier error.
        EXPECT_TRUE(writer.Remove());
        writer.Submit(Catalogue({"b"}), Info("", 1)); // still pending at the destructor
    }
    EXPECT_TRUE(FindRecoveryCopies(dir.File("plain") + "/recovery").empty());
}

TEST(FindRecoveryCopies, OffersOnlyCopiesOfEndedProcesses)
{
    // The premise of the search tests: if this pid were running, its copy would not be offered.
    // The value is below 2147483647, so the cast to int keeps it.
    ASSERT_FALSE(wxProcess::Exists(static_cast<int>(kEndedPid)));
    TempDir dir;
    const wxString folder = dir.File("recovery");
    // Without a second argument the writer signs with the id of this process, which is running, so
    // its copy must stay hidden and survive the discard at the end.
    RecoveryWriter live(folder);
    live.Submit(Catalogue({"mine"}), Info("/mia.dat", 1));
    live.Wait();
    EXPECT_TRUE(FindRecoveryCopies(folder).empty()) << "this process's own copy was offered";

    {
        RecoveryWriter ended(folder, kEndedPid);
        ended.Submit(Catalogue({"x", "y"}), Info("/piante.dat", 2));
        ended.Wait();
    } // a writer that goes without Remove leaves its copy, as a crash does
    const std::vector<RecoveryCopy> copies = FindRecoveryCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].info.cataloguePath, "/piante.dat");
    EXPECT_EQ(copies[0].info.count, 2u);
    EXPECT_EQ(copies[0].info.pid, kEndedPid);
    EXPECT_EQ(Names(copies[0].dataPath), (std::vector<wxString>{"x", "y"}));

    wxString why;
    EXPECT_TRUE(DiscardRecoveryCopy(copies[0], why)) << why;
    EXPECT_TRUE(FindRecoveryCopies(folder).empty());
    EXPECT_TRUE(wxFileExists(live.DataPath())) << "the discard took the live copy";
}

// What a crash, a full disk or a stranger can leave in the folder.
TEST(FindRecoveryCopies, ToleratesGarbageAndTidiesWhatKilledWritesLeft)
{
    TempDir dir;
    const wxString folder = dir.File("recovery");
    {
        RecoveryWriter ended(folder, kEndedPid);
        ended.Submit(Catalogue({"x"}), Info("/buona.dat", 1));
        ended.Submit(Catalogue({"y", "z"}), Info("/buona.dat", 2));
        ended.Wait();
    }
    const std::filesystem::path f = dir.path / "recovery";
    const std::string good = Stem(kEndedPid, 100);
    const std::string garbage = Stem(kEndedPid, 101);
    const std::string dataOnly = Stem(kEndedPid, 102);
    const std::string noData = Stem(kEndedPid, 103);
    const std::string elsewhere = Stem(kEndedPid, 104);
    RecoveryInfo info = Info("/x.dat", 1);
    info.pid = kEndedPid;
    // One day after the copy the writer made, so sorting by time has to put it second.
    info.time.Add(wxTimeSpan::Day());

    // The description names the "-b" file, which makes the "-a" file beside it a leftover to be
    // tidied away.
    Put(f / (good + ".txt"), FormatRecoveryInfo(info, good + "-b.dat"));
    Put(f / (good + "-b.dat"), Catalogue({"w"}));
    Put(f / (good + "-a.dat"), "an older copy");
    Put(f / ("." + good + "-a.dat.tarsenio-save~Ab12Cd"), "a write cut short");
    // The length is given because of the zero byte: without it the string would end after the
    // first character.
    Put(f / (garbage + ".txt"), std::string("\xff\0garbage\n=\\", 12));
    Put(f / (garbage + "-a.dat"), Catalogue({"g"}));
    Put(f / (dataOnly + "-a.dat"), Catalogue({"d"}));
    Put(f / (noData + ".txt"), FormatRecoveryInfo(info, noData + "-a.dat"));
    // The name points out of the recovery folder. Such a copy is neither offered nor tidied, and
    // the file it names must stay.
    Put(f / (elsewhere + ".txt"), FormatRecoveryInfo(info, "../keep.dat"));
    Put(dir.path / "keep.dat", "a user's file");
    Put(f / "recovery-notes.txt", "not ours");

    const std::vector<RecoveryCopy> copies = FindRecoveryCopies(folder);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(Names(copies[0].dataPath), (std::vector<wxString>{"y", "z"}));
    EXPECT_EQ(Names(copies[1].dataPath), std::vector<wxString>{"w"}) << "not sorted by time";

    const std::string recovery = "recovery/";
    // Tidied away are the data file that the description does not name, the write cut short, data
    // without a description and a description without its data. A description that cannot be
    // parsed stays, together with the data beside it, and so does a file whose name merely begins
    // like ours.
    for (const auto& [name, kept] : std::vector<std::pair<std::string, bool>>{
             {good + ".txt", true},
             {good + "-b.dat", true},
             {good + "-a.dat", false},
             {"." + good + "-a.dat.tarsenio-save~Ab12Cd", false},
             {garbage + ".txt", true},
             {garbage + "-a.dat", true},
             {dataOnly + "-a.dat", false},
             {noData + ".txt", false},
             {elsewhere + ".txt", true},
             {"recovery-notes.txt", true}})
        EXPECT_EQ(Exists(dir, (recovery + name).c_str()), kept) << name;
    EXPECT_TRUE(Exists(dir, "keep.dat"));
}

// A description cut anywhere is never offered with a data file other than
// the one it names whole.
TEST(FindRecoveryCopies, ADescriptionCutShortIsNeverMisread)
{
    TempDir dir;
    const wxString folder = dir.File("recovery");
    const std::filesystem::path f = dir.path / "recovery";
    std::filesystem::create_directory(f);
    const std::string stem = Stem(kEndedPid, 200);
    RecoveryInfo info = Info("/x.dat", 1);
    info.pid = kEndedPid;
    const std::string text = FormatRecoveryInfo(info, stem + "-a.dat");
    for (size_t size = 0; size <= text.size(); ++size)
    {
        // Both files are written anew in every round, so that each cut is tried on a full pair
        // whatever the previous search removed.
        Put(f / (stem + "-a.dat"), Catalogue({"x"}));
        Put(f / (stem + ".txt"), text.substr(0, size));
        const std::vector<RecoveryCopy> copies = FindRecoveryCopies(folder);
        // Losing just the final newline loses no content. With a text of 100 bytes, the cuts to 0
        // through 98 offer nothing, while 99 and 100 offer the copy.
        if (size + 1 < text.size())
            EXPECT_TRUE(copies.empty()) << text.substr(0, size);
        else
            EXPECT_EQ(copies.size(), 1u);
    }
}

TEST(ParseRecoveryInfo, RefusesWhatIsNotAWholeDescription)
{
    // In the file the path reads with a doubled backslash and a backslash followed by n, which
    // come back as one backslash and a line break. The first line ends in CR LF and the others in
    // LF, and second 60 is accepted.
    const std::string good = "path=/a\\\\b\\nc.dat\r\ntime=2024-02-29T23:59:60Z\ncount=7\n"
                             "pid=42\ndata=recovery-42-1-a.dat\n";
    RecoveryInfo info;
    wxString dataName;
    ASSERT_TRUE(ParseRecoveryInfo(good, info, dataName));
    EXPECT_EQ(info.cataloguePath, "/a\\b\nc.dat");
    EXPECT_EQ(info.count, 7u);
    EXPECT_EQ(info.pid, 42u);
    EXPECT_EQ(dataName, "recovery-42-1-a.dat");

    // Puts another value in the line of one key, which must occur in the good text. An empty value
    // takes out the key as well and leaves a blank line, so with("pid", "") tests a missing pid.
    auto with = [&good](const std::string& key, const std::string& value) {
        const size_t at = good.find(key + "=");
        const size_t end = good.find('\n', at);
        return good.substr(0, at) + (value.empty() ? "" : key + "=" + value) + good.substr(end);
    };
    // Among the values, 99999999999 is too big for 32 bits, 30 February does not exist even in a
    // leap year, \q is no known escape, and "ends\" stops in the middle of one.
    for (const std::string& bad : {
             std::string(), std::string("garbage"), with("pid", ""), with("pid", "0"),
             with("pid", "-3"), with("pid", "99999999999"), with("count", "seven"),
             with("count", ""), with("time", "2024-02-30T00:00:00Z"),
             with("time", "2024-01-01 00:00:00"), with("time", "2024-01-01T00:00:00+01:00"),
             with("path", "\xff\xfe"), with("path", "a\\q"), with("path", "ends\\"),
             with("data", "")})
    {
        RecoveryInfo untouched = info;
        EXPECT_FALSE(ParseRecoveryInfo(bad, untouched, dataName)) << bad;
    }
}
