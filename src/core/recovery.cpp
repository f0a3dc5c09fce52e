#include "recovery.h"

#include "fileio.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>

namespace {

const char kPrefix[] = "recovery-";
// A description is a few short lines; anything longer is not ours.
const size_t kLongestDescription = 64 * 1024;

// Tells the writers of one process apart (two windows, or a writer made
// again after the first).
std::atomic<unsigned> g_writers{0};

wxString Join(const wxString& folder, const wxString& name)
{
    return wxFileName(folder, name).GetFullPath();
}

wxString DescriptionName(const wxString& stem)
{
    return stem + ".txt";
}

wxString DataName(const wxString& stem, char slot)
{
    return stem + (slot == 'a' ? "-a.dat" : "-b.dat");
}

bool AllDigits(const wxString& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](wxUniChar c) {
        return c >= '0' && c <= '9';
    });
}

// The stem "recovery-PID-N" a file of the folder belongs to, with its
// pid; AtomicSave's temporaries are the name behind a dot.
bool StemOf(const wxString& fileName, wxString& stem, unsigned long& pid)
{
    wxString name = fileName.StartsWith(".") ? fileName.Mid(1) : fileName;
    wxString rest;
    if (!name.StartsWith(kPrefix, &rest))
        return false;
    const size_t dash = rest.find('-');
    if (dash == wxString::npos)
        return false;
    const wxString pidText = rest.Left(dash);
    const wxString tail = rest.Mid(dash + 1);
    size_t n = 0;
    while (n < tail.size() && tail[n] >= '0' && tail[n] <= '9')
        ++n;
    if (n == 0 || n == tail.size() || (tail[n] != '.' && tail[n] != '-'))
        return false;
    if (!AllDigits(pidText) || !pidText.ToULong(&pid) || pid == 0 || pid > INT_MAX)
        return false;
    stem = kPrefix + pidText + "-" + tail.Left(n);
    return true;
}

// What AtomicSave's killed writes of a stem's files left: their names
// behind a dot.
std::vector<wxString> Temporaries(const wxString& folder, const wxString& stem)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    if (!dir.IsOpened())
        return names;
    for (bool more = dir.GetFirst(&name, "." + stem + "*", wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
    {
        wxString owner;
        unsigned long pid;
        if (StemOf(name, owner, pid) && owner == stem)
            names.push_back(name);
    }
    return names;
}

// names and the stem's temporaries.
bool RemoveFiles(const wxString& folder, const wxString& stem, std::vector<wxString> names,
                 wxString& error)
{
    const std::vector<wxString> temporaries = Temporaries(folder, stem);
    names.insert(names.end(), temporaries.begin(), temporaries.end());
    for (const wxString& name : names)
    {
        const wxString path = Join(folder, name);
        if (wxFileExists(path) && !wxRemoveFile(path))
        {
            error = wxString::Format(_("cannot remove %s"), path);
            return false;
        }
    }
    return true;
}

// The description first, so that none is ever left naming a data file that
// is gone.
bool RemoveStem(const wxString& folder, const wxString& stem, wxString& error)
{
    wxLogNull quiet;
    return RemoveFiles(folder, stem, {DescriptionName(stem), DataName(stem, 'a'), DataName(stem, 'b')},
                       error);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, so
// that a UTC time is read without the local zone's daylight saving.
long long DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool ParseUtc(const std::string& text, wxDateTime& time)
{
    int y, mo, d, h, mi, s, used = -1;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &y, &mo, &d, &h, &mi, &s,
                    &used) != 6 ||
        used != static_cast<int>(text.size()) || text.size() != 20)
        return false;
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 ||
        d > wxDateTime::GetNumberOfDays(wxDateTime::Month(mo - 1), y) || h > 23 || mi > 59 ||
        s > 60)
        return false;
    const long long seconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    time = wxDateTime(static_cast<time_t>(seconds));
    return true;
}

// A path may hold any character but the line ends and the backslash that
// stand for them.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool Unescape(const std::string& s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] != '\\')
        {
            out += s[i];
            continue;
        }
        if (++i == s.size())
            return false;
        if (s[i] == '\\')
            out += '\\';
        else if (s[i] == 'n')
            out += '\n';
        else if (s[i] == 'r')
            out += '\r';
        else
            return false;
    }
    return true;
}

bool ParseNumber(const std::string& text, unsigned long long& value)
{
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

} // namespace

std::string FormatRecoveryInfo(const RecoveryInfo& info, const wxString& dataName)
{
    std::string text;
    text += "path=" + Escape(std::string(info.cataloguePath.utf8_str())) + "\n";
    text += "time=" + std::string(info.time.Format("%Y-%m-%dT%H:%M:%SZ", wxDateTime::UTC).utf8_str()) + "\n";
    text += "count=" + std::to_string(info.count) + "\n";
    text += "pid=" + std::to_string(info.pid) + "\n";
    text += "data=" + Escape(std::string(dataName.utf8_str())) + "\n";
    if (info.baseKnown)
        text += "base=" + std::string(info.base.exists ? "1" : "0") + "," +
                std::to_string(info.base.size) + "," + std::to_string(info.base.hash) + "\n";
    if (info.readOnly)
        text += "readonly=1\n";
    return text;
}

bool ParseRecoveryInfo(const std::string& text, RecoveryInfo& info, wxString& dataName)
{
    std::map<std::string, std::string> values;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return false;
        std::string value;
        if (!Unescape(line.substr(eq + 1), value))
            return false;
        values[line.substr(0, eq)] = value;
    }
    for (const char* key : {"path", "time", "count", "pid", "data"})
        if (values.find(key) == values.end())
            return false;

    RecoveryInfo read;
    read.cataloguePath = wxString::FromUTF8(values["path"]);
    dataName = wxString::FromUTF8(values["data"]);
    // FromUTF8 gives "" for bytes that are no UTF-8.
    if ((read.cataloguePath.empty() && !values["path"].empty()) || dataName.empty())
        return false;
    unsigned long long count = 0, pid = 0;
    if (!ParseUtc(values["time"], read.time) || !ParseNumber(values["count"], count) ||
        !ParseNumber(values["pid"], pid) || pid == 0 || pid > INT_MAX ||
        count > static_cast<unsigned long long>(SIZE_MAX))
        return false;
    read.count = static_cast<size_t>(count);
    read.pid = static_cast<unsigned long>(pid);
    const auto base = values.find("base");
    if (base != values.end())
    {
        // "EXISTS,SIZE,HASH"; a base that cannot be read is as if unknown,
        // which asks before a save: never the wrong way round.
        std::vector<std::string> parts;
        for (size_t from = 0;;)
        {
            const size_t comma = base->second.find(',', from);
            parts.push_back(base->second.substr(from, comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        unsigned long long size = 0;
        if (parts.size() == 3 && (parts[0] == "0" || parts[0] == "1") && ParseNumber(parts[1], size) &&
            !parts[2].empty() && parts[2].size() <= 20 &&
            parts[2].find_first_not_of("0123456789") == std::string::npos)
        {
            try
            {
                read.base.hash = std::stoull(parts[2]);
                read.base.exists = parts[0] == "1";
                read.base.size = size;
                read.baseKnown = true;
            }
            catch (const std::out_of_range&)
            {
            }
        }
    }
    read.readOnly = values.count("readonly") && values["readonly"] == "1";
    info = read;
    return true;
}

RecoveryWriter::RecoveryWriter(const wxString& folder, unsigned long pid)
    : m_folder(folder), m_pid(pid ? pid : wxGetProcessId())
{
    // A process that ended with the same pid may have left its copy under
    // the first free name: never write over it.
    do
    {
        m_stem = wxString::Format("%s%lu-%u", kPrefix, m_pid, ++g_writers);
    } while (wxFileExists(Join(m_folder, DescriptionName(m_stem))) ||
             wxFileExists(Join(m_folder, DataName(m_stem, 'a'))) ||
             wxFileExists(Join(m_folder, DataName(m_stem, 'b'))));
    m_worker = std::thread(&RecoveryWriter::Run, this);
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_pending.reset();
    }
    m_wake.notify_all();
    m_worker.join();
}

std::string RecoveryWriter::TakeBuffer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string bytes;
    bytes.swap(m_spare);
    return bytes;
}

std::vector<std::shared_ptr<const std::string>> RecoveryWriter::TakePieces()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<const std::string>> pieces;
    pieces.swap(m_sparePieces);
    return pieces;
}

void RecoveryWriter::Reserve(size_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reserve = bytes;
    }
    m_wake.notify_one();
}

void RecoveryWriter::Recycle(std::string& bytes)
{
    bytes.clear();
    if (bytes.capacity() > m_spare.capacity())
        bytes.swap(m_spare);
}

void RecoveryWriter::Submit(std::string bytes, RecoveryInfo info)
{
    Queue(Job{std::move(bytes), std::move(info), {}});
}

void RecoveryWriter::Submit(std::vector<std::shared_ptr<const std::string>> pieces,
                            RecoveryInfo info)
{
    Queue(Job{std::string(), std::move(info), std::move(pieces)});
}

void RecoveryWriter::Queue(Job job)
{
    job.info.pid = m_pid;
    if (!job.info.time.IsValid())
        job.info.time = wxDateTime::Now();
    Job dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending)
        {
            dropped = std::move(*m_pending);
            Recycle(dropped.bytes);
        }
        m_pending = std::move(job);
    }
    m_wake.notify_one();
    // What was dropped (the records' bytes it shared) goes outside the lock.
}

bool RecoveryWriter::Remove()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_pending.reset();
    m_idle.wait(lock, [this] { return !m_writing; });
    m_spare = std::string(); // no copies until the next change: free the memory
    m_sparePieces = {};
    m_reserve = 0;
    ++m_removals;
    m_slot = 0;
    m_error.clear();
    return RemoveStem(m_folder, m_stem, m_error);
}

void RecoveryWriter::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_writing && !m_reserving && !m_pending && !m_reserve; });
}

wxString RecoveryWriter::Error() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

wxString RecoveryWriter::DescriptionPath() const
{
    return Join(m_folder, DescriptionName(m_stem));
}

wxString RecoveryWriter::DataPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slot ? Join(m_folder, DataName(m_stem, m_slot)) : wxString();
}

void RecoveryWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_stop || m_pending || m_reserve; });
        if (m_stop)
            return;
        if (!m_pending)
        {
            const size_t size = m_reserve;
            m_reserve = 0;
            if (size <= m_spare.capacity())
            {
                m_idle.notify_all();
                continue;
            }
            std::string room;
            room.swap(m_spare);
            const unsigned removals = m_removals;
            m_reserving = true;
            lock.unlock();
            try
            {
                // Writes every page, so that the kernel hands them out now;
                // with room to spare, since the encoder asks for a little
                // more than it ends up using.
                room.resize(size + size / 16 + 4096);
            }
            catch (const std::bad_alloc&)
            {
                room = std::string(); // only a speed-up: the copy makes its own
            }
            lock.lock();
            if (removals == m_removals) // else the copies have ended meanwhile
                Recycle(room);
            m_reserving = false;
            m_idle.notify_all();
            lock.unlock();
            room = std::string(); // what was not kept, freed outside the lock
            lock.lock();
            continue;
        }
        Job job = std::move(*m_pending);
        m_pending.reset();
        m_writing = true;
        // The slot the description does not name: the copy it names stays
        // whole until the description is replaced.
        const char slot = m_slot == 'a' ? 'b' : 'a';
        lock.unlock();

        bool ok = false;
        wxString error;
        try
        {
            ok = Write(job, slot, error);
        }
        catch (const std::bad_alloc&)
        {
            error = _("out of memory");
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
        catch (...)
        {
            error = _("unexpected failure");
        }

        job.pieces.clear(); // the bytes let go here, not on the window's thread
        lock.lock();
        if (ok)
            m_slot = slot;
        m_error = error;
        m_writing = false;
        Recycle(job.bytes);
        if (job.pieces.capacity() > m_sparePieces.capacity())
            job.pieces.swap(m_sparePieces);
        m_idle.notify_all();
        lock.unlock();
        job = Job(); // freed outside the lock
        lock.lock();
    }
}

bool RecoveryWriter::Write(const Job& job, char slot, wxString& error)
{
    // Not wxFileName::Mkdir: it logs, and a log from this thread would end
    // in a message box on the window's.
    namespace fs = std::filesystem;
    const fs::path folder = fs::u8path(m_folder.utf8_string());
    std::error_code failure;
    if (!fs::is_directory(folder, failure))
    {
        fs::create_directories(folder, failure);
        if (failure)
        {
            error = wxString::Format(_("cannot make the folder %s: %s"), m_folder,
                                     wxString(failure.message().c_str(), wxConvLibc));
            return false;
        }
        // The copies are the user's work: nobody else's to read.
        fs::permissions(folder, fs::perms::owner_all, failure);
    }
    const wxString dataName = DataName(m_stem, slot);
    const wxString dataPath = Join(m_folder, dataName);
    const ContentWriter content = [&job](const ByteSink& put) {
        if (!job.bytes.empty() && !put(job.bytes.data(), job.bytes.size()))
            return false;
        // Pieces of a record each are small: gathered a megabyte at a time.
        std::string gathered;
        for (const std::shared_ptr<const std::string>& piece : job.pieces)
        {
            gathered += *piece;
            if (gathered.size() >= (1u << 20))
            {
                if (!put(gathered.data(), gathered.size()))
                    return false;
                gathered.clear();
            }
        }
        return gathered.empty() || put(gathered.data(), gathered.size());
    };
    if (!AtomicSave(dataPath, content, error))
    {
        error = dataPath + ": " + error;
        return false;
    }
    const wxString descriptionPath = Join(m_folder, DescriptionName(m_stem));
    if (!AtomicSave(descriptionPath, FormatRecoveryInfo(job.info, dataName), error))
    {
        error = descriptionPath + ": " + error;
        return false;
    }
    return true;
}

std::vector<RecoveryCopy> FindRecoveryCopies(const wxString& folder)
{
    std::vector<RecoveryCopy> copies;
    wxLogNull quiet;
    std::map<wxString, unsigned long> stems;
    {
        if (!wxDirExists(folder))
            return copies;
        wxDir dir(folder);
        wxString name;
        if (!dir.IsOpened())
            return copies;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
        {
            wxString stem;
            unsigned long pid;
            if (StemOf(name, stem, pid))
                stems[stem] = pid;
        }
    }

    const unsigned long self = wxGetProcessId();
    for (const auto& [stem, pid] : stems)
    {
        if (pid == self || IsProcessAlive(pid))
            continue;
        wxString why;
        const wxString description = Join(folder, DescriptionName(stem));
        if (!wxFileExists(description))
        {
            // Only data: the first write was killed before it was described,
            // or a removal before it was done.
            RemoveStem(folder, stem, why);
            continue;
        }
        std::string text;
        RecoveryCopy copy;
        wxString dataName;
        if (!ReadWholeFile(description, text, why, kLongestDescription + 1) ||
            text.size() > kLongestDescription || !ParseRecoveryInfo(text, copy.info, dataName) ||
            copy.info.pid != pid ||
            (dataName != DataName(stem, 'a') && dataName != DataName(stem, 'b')))
            continue; // not ours to judge: left as it is
        copy.descriptionPath = description;
        copy.dataPath = Join(folder, dataName);
        if (!wxFileExists(copy.dataPath))
        {
            RemoveStem(folder, stem, why);
            continue;
        }
        // The other data file and temporaries are what a killed write left.
        RemoveFiles(folder, stem, {DataName(stem, dataName == DataName(stem, 'a') ? 'b' : 'a')}, why);
        copies.push_back(copy);
    }
    std::sort(copies.begin(), copies.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return a.info.time.IsEarlierThan(b.info.time);
    });
    return copies;
}

bool DiscardRecoveryCopy(const RecoveryCopy& copy, wxString& error)
{
    wxString stem;
    unsigned long pid;
    const wxFileName description(copy.descriptionPath);
    if (!StemOf(description.GetFullName(), stem, pid))
    {
        error = wxString::Format(_("not a recovery copy: %s"), copy.descriptionPath);
        return false;
    }
    return RemoveStem(description.GetPath(), stem, error);
}
