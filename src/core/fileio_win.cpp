#include "fileio.h"
#include "fileio_names.h"

#include <wx/log.h>
#include <wx/translation.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winioctl.h>

// Everything here works on UTF-16 paths: the narrow ones go through the
// ANSI code page, which cannot name most files.

namespace {

bool Fail(wxString& error, const char* what, int err)
{
    error = wxString::Format("%s: %s", wxGetTranslation(what), std::strerror(err));
    return false;
}

bool FailSystem(wxString& error, const char* what, DWORD code)
{
    error = wxString::Format("%s: %s", wxGetTranslation(what), wxSysErrorMsgStr(code));
    return false;
}

// What a save adds to a catalogue's name for its temporary file or its lock
// (".NAME.tarsenio-save~XXXXXX", ".NAME.lock"), with room to spare.
const size_t kNameRoom = 32;

// The path absolute, with backslashes and without "." or ".."; empty when
// the system cannot tell.
std::wstring WholePath(const std::wstring& w)
{
    std::wstring full(w.size() + MAX_PATH, L'\0');
    DWORD n = ::GetFullPathNameW(w.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (n >= full.size())
    {
        full.assign(n, L'\0');
        n = ::GetFullPathNameW(w.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    }
    if (n == 0 || n >= full.size())
        return std::wstring();
    full.resize(n);
    return full;
}

// A path that is or may become too long for the plain form (MAX_PATH with
// the names a save adds) takes the \\?\ form.
std::wstring SystemPath(const std::wstring& w)
{
    if (w.empty() || w.compare(0, 4, L"\\\\?\\") == 0)
        return w;
    return fileio::WindowsPath(w, WholePath(w), kNameRoom);
}

std::wstring NativePath(const wxString& path)
{
    return SystemPath(path.ToStdWstring());
}

// The plain form of a path in the \\?\ form, whose "." and ".." the system
// would take as names.
std::wstring PlainForm(const std::wstring& path)
{
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        return L"\\\\" + path.substr(8);
    if (path.compare(0, 4, L"\\\\?\\") == 0)
        return path.substr(4);
    return path;
}

// The handle of an existing file or folder for asking about it, or
// INVALID_HANDLE_VALUE.
HANDLE OpenForQuery(const std::wstring& path)
{
    return ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Where the link at path points, read from the link itself, so also when
// nothing is there: the next path, or empty for a reparse point that is no
// link.
std::wstring LinkTarget(const std::wstring& path)
{
    const HANDLE h = ::CreateFileW(
        path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    const BOOL read = ::DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                        static_cast<DWORD>(data.size()), &got, nullptr);
    ::CloseHandle(h);
    const std::wstring to = read ? fileio::ReparseTarget(data.data(), got, PlainForm(path))
                                 : std::wstring();
    return to.empty() ? to : SystemPath(to);
}

// A link (symbolic link or junction) is saved through: the file it ends at
// is replaced and the link stays, also when that file does not exist yet.
std::wstring ResolveLinks(std::wstring path)
{
    for (int hops = 0; hops < 40; ++hops)
    {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return path;
        const HANDLE h = OpenForQuery(path);
        if (h != INVALID_HANDLE_VALUE)
        {
            // The chain ends at something that exists: the system knows where.
            std::wstring final(32768, L'\0');
            const DWORD n = ::GetFinalPathNameByHandleW(
                h, &final[0], static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
            ::CloseHandle(h);
            if (n == 0 || n >= final.size())
                return path;
            final.resize(n);
            return final;
        }
        // A dangling link to a folder stays what it is, a folder a save
        // refuses: a file made at its end would not open through it.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return path;
        const std::wstring next = LinkTarget(path);
        if (next.empty())
            return path;
        path = next;
    }
    return path;
}

// What a path is when it is no regular file; null for a regular file or
// nothing at all.
const char* OtherKind(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return "a folder";
    const HANDLE h = OpenForQuery(path);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    const DWORD type = ::GetFileType(h);
    ::CloseHandle(h);
    switch (type)
    {
    case FILE_TYPE_DISK:
        return nullptr;
    case FILE_TYPE_CHAR:
        return wxTRANSLATE("a character device");
    case FILE_TYPE_PIPE:
        return wxTRANSLATE("a pipe");
    default:
        return wxTRANSLATE("something else");
    }
}

bool IsReadOnly(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

// Another program (a viewer, a backup, a virus scanner) may hold the file
// open for a moment: such errors are tried again for about a second.
bool IsBusy(DWORD code)
{
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_ACCESS_DENIED || code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

template <class Try> DWORD RetryWhileBusy(const Try& attempt)
{
    DWORD code = 0;
    for (int round = 0; round < 20; ++round)
    {
        if (attempt())
            return 0;
        code = ::GetLastError();
        if (!IsBusy(code))
            return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return code;
}

// True when another program has the file open and lets nobody replace it:
// Windows then refuses the rename as access denied, like a folder that may
// not be written.
bool HeldUnshared(const std::wstring& path)
{
    const HANDLE h = ::CreateFileW(path.c_str(), DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE)
    {
        ::CloseHandle(h);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Puts the finished temporary file in the target's place. ReplaceFileW
// keeps what the old file is beyond its bytes (its permissions, its named
// streams, its creation time), which a rename would drop for the folder's.
// The rename serves where there is no old file, where the file system does
// without ReplaceFileW, and where ReplaceFileW removed the old file but could
// not move the new one in.
bool PutInPlace(const std::wstring& temp, const std::wstring& target, bool replacing)
{
    if (replacing)
    {
        // Asked first: Wine's ReplaceFileW leaves a file of its own in the
        // folder when the old file cannot be moved.
        if (HeldUnshared(target))
        {
            ::SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
        if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr))
            return true;
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
            code != ERROR_INVALID_FUNCTION && code != ERROR_NOT_SUPPORTED &&
            code != ERROR_CALL_NOT_IMPLEMENTED && code != ERROR_INVALID_PARAMETER)
        {
            ::SetLastError(code);
            return false;
        }
    }
    return ::MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Temporary files that a killed save of the same file left behind. One
// younger than an hour may belong to a save still running elsewhere.
void RemoveStaleTemporaries(const std::wstring& dir, const std::wstring& prefix)
{
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW((dir + prefix + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER hourAgo;
    hourAgo.LowPart = now.dwLowDateTime;
    hourAgo.HighPart = now.dwHighDateTime;
    hourAgo.QuadPart -= 3600ULL * 10000000ULL; // in units of 100 ns
    do
    {
        ULARGE_INTEGER written;
        written.LowPart = found.ftLastWriteTime.dwLowDateTime;
        written.HighPart = found.ftLastWriteTime.dwHighDateTime;
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            fileio::IsTemporaryName(std::wstring(found.cFileName), prefix) &&
            written.QuadPart < hourAgo.QuadPart)
            ::DeleteFileW((dir + found.cFileName).c_str());
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

// A new file beside the target, made by this save alone; its handle, or
// INVALID_HANDLE_VALUE with the name of the last one tried.
HANDLE CreateTemporary(const std::wstring& stem, std::wstring& name)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = stem;
        for (size_t i = 0; i < fileio::kRandomChars; ++i)
            name += static_cast<wchar_t>(kChars[pick(random)]);
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool IsReadOnlyFile(const wxString& path)
{
    return IsReadOnly(::GetFileAttributesW(ResolveLinks(NativePath(path)).c_str()));
}

bool IsNotRegularFile(const wxString& path)
{
    return OtherKind(ResolveLinks(NativePath(path))) != nullptr;
}

void HideFile(const wxString& path)
{
    const std::wstring name = NativePath(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

bool StandardErrorIsTerminal()
{
    return ::_isatty(::_fileno(stderr)) != 0;
}

// Large pages need a privilege users do not have.
void PreferLargePages(void*, size_t)
{
}

InputFile::~InputFile()
{
    if (m_fd >= 0)
        ::_close(m_fd);
}

bool InputFile::Open(const wxString& path, wxString& error)
{
    const std::wstring name = NativePath(path);
    if (name.empty())
        return Fail(error, wxTRANSLATE("open"), ENOENT);
    // Shared for every use, so that reading never stops another program's
    // save (which renames over the file) or a save of our own.
    const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FailSystem(error, wxTRANSLATE("open"), ::GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    const bool folder = ::GetFileInformationByHandle(h, &info) &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // Only files on a disk: a device such as NUL or CON is refused.
    LARGE_INTEGER size;
    if (folder || ::GetFileType(h) != FILE_TYPE_DISK || !::GetFileSizeEx(h, &size))
    {
        ::CloseHandle(h);
        return Fail(error, wxTRANSLATE("open"), folder ? EISDIR : EINVAL);
    }
    m_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (m_fd < 0)
    {
        ::CloseHandle(h);
        return Fail(error, wxTRANSLATE("open"), EMFILE);
    }
    m_size = static_cast<size_t>(size.QuadPart);
    return true;
}

bool InputFile::Read(char* data, size_t n, size_t& got, wxString& error)
{
    const unsigned int most = n > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(n);
    const int r = ::_read(m_fd, data, most);
    if (r < 0)
        return Fail(error, wxTRANSLATE("read"), errno);
    got = static_cast<size_t>(r);
    return true;
}

bool AtomicSave(const wxString& path, const ContentWriter& content, wxString& error,
                const WriteFunction& write)
{
    std::wstring target = NativePath(path);
    if (target.empty())
        return Fail(error, wxTRANSLATE("path"), ENOENT);
    target = ResolveLinks(target);

    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (const char* kind = exists ? OtherKind(target) : nullptr)
    {
        error = wxString::Format(_("not a regular file but %s"), wxGetTranslation(kind));
        return false;
    }
    if (IsReadOnly(attributes))
    {
        error = _("the file is read-only");
        return false;
    }

    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring dir = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    const std::wstring base = slash == std::wstring::npos ? target : target.substr(slash + 1);
    // Names hold at most 255 UTF-16 units on the usual file systems.
    const std::wstring prefix = fileio::TemporaryPrefix(base, 255);
    std::wstring temp;
    const HANDLE h = CreateTemporary(dir + prefix, temp);
    if (h == INVALID_HANDLE_VALUE)
        return FailSystem(error, wxTRANSLATE("create temporary file"), ::GetLastError());
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0)
    {
        ::CloseHandle(h);
        ::DeleteFileW(temp.c_str());
        return Fail(error, wxTRANSLATE("create temporary file"), EMFILE);
    }

    bool open = true;
    auto abandon = [&](const wxString& why) {
        if (open)
            ::_close(fd);
        ::DeleteFileW(temp.c_str());
        error = why;
        return false;
    };

    int writeError = 0;
    const ByteSink put = [&](const char* data, size_t left) {
        while (left > 0)
        {
            const unsigned int most =
                left > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(left);
            const long n = write ? write(fd, data, most) : ::_write(fd, data, most);
            if (n <= 0)
            {
                writeError = n < 0 ? errno : ENOSPC;
                return false;
            }
            data += n;
            left -= static_cast<size_t>(n);
        }
        return true;
    };
    if (!content(put))
    {
        Fail(error, wxTRANSLATE("write"), writeError ? writeError : EIO);
        return abandon(error);
    }
    if (!::FlushFileBuffers(h))
        return abandon(wxString::Format(_("flush: %s"), wxSysErrorMsgStr(::GetLastError())));
    open = false;
    if (::_close(fd) != 0)
    {
        Fail(error, wxTRANSLATE("close"), errno);
        return abandon(error);
    }

    // The old file's hidden and system marks go over to the new one; the
    // new content is not backed up yet, whatever the old file's archive mark
    // said.
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (exists)
        ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_ARCHIVE | (attributes & kept));
    const DWORD moved = RetryWhileBusy([&] { return PutInPlace(temp, target, exists); });
    // ReplaceFileW may have removed the old file before it failed: the new
    // content is then all there is, and stays.
    if (moved != 0 && exists && ::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
        ::GetFileAttributesW(temp.c_str()) != INVALID_FILE_ATTRIBUTES)
    {
        error = wxString::Format(_("rename: %s; the new content is in %s"), wxSysErrorMsgStr(moved),
                                 wxString(temp));
        return false;
    }
    if (moved == ERROR_SHARING_VIOLATION || moved == ERROR_LOCK_VIOLATION ||
        ((moved == ERROR_ACCESS_DENIED || moved == ERROR_UNABLE_TO_REMOVE_REPLACED) && exists &&
         HeldUnshared(target)))
        return abandon(_("rename: the file is in use by another program"));
    if (moved != 0)
        return abandon(wxString::Format(_("rename: %s"), wxSysErrorMsgStr(moved)));
    // ReplaceFileW may give the new file the old one's marks, archive too.
    const DWORD now = exists ? ::GetFileAttributesW(target.c_str()) : INVALID_FILE_ATTRIBUTES;
    if (now != INVALID_FILE_ATTRIBUTES && !(now & FILE_ATTRIBUTE_ARCHIVE))
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_ARCHIVE | (now & kept));
    RemoveStaleTemporaries(dir, prefix);
    return true;
}

// ---- this machine and its processes, for catalogue locks ----

wxString ThisMachineId()
{
    // The 64-bit view: a 32-bit program would otherwise read a key of its own.
    HKEY key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", 0,
                        KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return wxString();
    wchar_t id[128];
    DWORD size = sizeof id;
    const LSTATUS read =
        ::RegGetValueW(key, nullptr, L"MachineGuid", RRF_RT_REG_SZ, nullptr, id, &size);
    ::RegCloseKey(key);
    return read == ERROR_SUCCESS ? wxString(id).Trim().Trim(false) : wxString();
}

bool IsProcessAlive(unsigned long pid)
{
    // wxProcess::Exists waits half a second for every process it asks about.
    if (pid == 0)
        return false;
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED; // there, but not ours to ask
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}
