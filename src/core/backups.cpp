/*
 * Keeps dated copies of a catalogue file and thins them out by age. There is no index: a copy's
 * time is written into its file name and read back from there, so listing and rotation both depend
 * on the name format. Before a save, the current file is copied if no version of that day exists,
 * and only then does a pure function of the times choose which files go. Days and months are
 * compared as plain numbers, which keeps clock changes and year ends out of the rules.
 */
#include "backups.h"

#include "catalogue.h"
#include "fileio.h"
#include "filestamp.h"
#include "savetarget.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

const char kNameFormat[] = "%Y-%m-%d_%H%M%S";
const char kVersionExt[] = ".dat";
const char kPathNote[] = "catalogue-path.txt";

// Days since 1 March of year 0, from the calendar date alone: a day with a
// clock change is still one day.
long DayNumber(const wxDateTime& t)
{
    // January and February count with the year before, so a leap day is the last day of its year
    // and shifts no later month.
    long y = t.GetYear();
    const long m = t.GetMonth() + 1;
    const long d = t.GetDay();
    if (m <= 2)
        --y;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // 29 February 2024 becomes year 2023 with doy 365, 739250 in all; 1 March 2024 has doy 0 and
    // gives 739251, the next number.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

// Consecutive across a year end: December 2023 is 24287, January 2024 is 24288.
long MonthNumber(const wxDateTime& t)
{
    return t.GetYear() * 12L + t.GetMonth();
}

wxString VersionName(const wxDateTime& when)
{
    return when.Format(kNameFormat) + kVersionExt;
}

// The time a version's name holds; invalid for any other file.
wxDateTime VersionTime(const wxString& name)
{
    wxDateTime when;
    wxString::const_iterator end;
    if (!name.EndsWith(kVersionExt) || !when.ParseFormat(name, kNameFormat, &end))
        return wxDateTime();
    // Only names this program made: read back, they spell the same.
    return VersionName(when) == name ? when : wxDateTime();
}

// A missing folder gives an empty list without a logged error. The path note and files with
// foreign names are left out, so the rotation cannot delete them.
std::vector<std::pair<wxString, wxDateTime>> VersionFiles(const wxString& folder)
{
    std::vector<std::pair<wxString, wxDateTime>> files;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return files;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*", wxDIR_FILES); more; more = dir.GetNext(&name))
    {
        const wxDateTime when = VersionTime(name);
        if (when.IsValid())
            files.emplace_back(wxFileName(folder, name).GetFullPath(), when);
    }
    return files;
}

long CountPlants(const wxString& path)
{
    CatalogueRead read;
    read.datesOnly = true;
    long plants = 0;
    VisitCatalogueFile(path, read, [&plants](const FileRecord&) {
        ++plants;
        return true;
    });
    // A file cut short still has status Ok and gives the number of its whole records; one that
    // cannot be opened or read gives -1.
    return read.status == CatalogueStatus::Ok ? plants : -1;
}

// The catalogue's bytes into a new file, a piece at a time.
bool CopyInto(const wxString& from, const wxString& to, wxString& error)
{
    InputFile in;
    if (!in.Open(from, error))
        return false;
    wxString readError;
    const bool saved = AtomicSave(
        to,
        [&](const ByteSink& put) {
            std::vector<char> piece(256 * 1024);
            for (;;)
            {
                size_t got = 0;
                if (!in.Read(piece.data(), piece.size(), got, readError))
                    return false;
                if (got == 0)
                    return true;
                if (!put(piece.data(), got))
                    return false;
            }
        },
        error);
    // A failed read makes the save fail too; the read's own reason is the one to report.
    if (!readError.empty())
        error = readError;
    return saved;
}

bool SameDay(const wxDateTime& a, const wxDateTime& b)
{
    return DayNumber(a) == DayNumber(b);
}

} // namespace

wxString VersionsFolder(const wxString& catalogue, const wxString& dataDir)
{
    wxString path = CanonicalFileName(catalogue).GetFullPath();
    // Where case does not matter, two spellings of one path must hash to the same folder. Changing
    // the path's form or the hash would leave the versions already kept unfound.
    if (!wxFileName::IsCaseSensitive())
        path.MakeLower();
    const wxScopedCharBuffer utf8 = path.utf8_str();
    const unsigned long long hash = HashBytes(utf8.data(), utf8.length());
    wxFileName folder = wxFileName::DirName(dataDir);
    folder.AppendDir("backups");
    folder.AppendDir(wxString::Format("%016llx", hash));
    return folder.GetPath();
}

std::vector<KeptVersion> ListVersions(const wxString& catalogue, const wxString& dataDir)
{
    std::vector<KeptVersion> versions;
    for (const auto& file : VersionFiles(VersionsFolder(catalogue, dataDir)))
        versions.push_back({file.first, file.second, CountPlants(file.first)});
    std::sort(versions.begin(), versions.end(),
              [](const KeptVersion& a, const KeptVersion& b) { return a.when > b.when; });
    return versions;
}

bool KeepVersionBeforeSave(const wxString& catalogue, const wxString& dataDir,
                           const wxDateTime& now, wxString& error)
{
    if (!wxFileName::FileExists(catalogue))
        return true;
    const wxString folder = VersionsFolder(catalogue, dataDir);
    if (!wxFileName::DirExists(folder))
    {
        wxLogNull quiet;
        if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        {
            error = wxString::Format("%s: %s", folder, wxSysErrorMsgStr());
            return false;
        }
    }
    const wxString note = wxFileName(folder, kPathNote).GetFullPath();
    if (!wxFileName::FileExists(note))
    {
        wxString ignored; // only for people; the versions matter
        const wxString text = CanonicalFileName(catalogue).GetFullPath() + "\n";
        const wxScopedCharBuffer utf8 = text.utf8_str();
        AtomicSave(note, std::string(utf8.data(), utf8.length()), ignored);
    }

    auto files = VersionFiles(folder);
    const bool keptToday = std::any_of(files.begin(), files.end(), [&now](const auto& f) {
        return SameDay(f.second, now);
    });
    // A failed copy returns before the rotation, so no older version is removed unless today's is
    // there.
    if (!keptToday)
    {
        const wxString copy = wxFileName(folder, VersionName(now)).GetFullPath();
        wxString why;
        if (!CopyInto(catalogue, copy, why))
        {
            error = wxString::Format("%s: %s", copy, why);
            return false;
        }
        // The new copy takes part in the rotation, and times below must match files index by
        // index.
        files.emplace_back(copy, now);
    }

    std::vector<wxDateTime> times;
    for (const auto& f : files)
        times.push_back(f.second);
    wxLogNull quiet;
    for (const size_t i : VersionsToRemove(times, now))
        wxRemoveFile(files[i].first);
    return true;
}

std::vector<size_t> VersionsToRemove(const std::vector<wxDateTime>& versions,
                                     const wxDateTime& today)
{
    const long todayNumber = DayNumber(today);
    const long thisMonth = MonthNumber(today);
    std::map<long, size_t> firstOfMonth;
    for (size_t i = 0; i < versions.size(); ++i)
    {
        if (!versions[i].IsValid())
            continue;
        const long month = MonthNumber(versions[i]);
        // In March 2024 this admits April 2023 to March 2024; March 2023 is already out.
        if (month > thisMonth || month <= thisMonth - 12)
            continue;
        const auto first = firstOfMonth.find(month);
        if (first == firstOfMonth.end() || versions[i] < versions[first->second])
            firstOfMonth[month] = i;
    }
    std::vector<size_t> remove;
    for (size_t i = 0; i < versions.size(); ++i)
    {
        // With today the 15th, the 9th and later stay and the 8th may go. Later dates pass this
        // test too, and an unset time is never chosen for removal.
        if (!versions[i].IsValid() || DayNumber(versions[i]) > todayNumber - 7)
            continue;
        const auto first = firstOfMonth.find(MonthNumber(versions[i]));
        // A month outside the twelve has no entry, so its old versions all go.
        if (first == firstOfMonth.end() || first->second != i)
            remove.push_back(i);
    }
    return remove;
}
