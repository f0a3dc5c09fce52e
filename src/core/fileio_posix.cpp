#include "fileio.h"
#include "fileio_names.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <wx/translation.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// what: the step that failed, as marked for translation.
wxString Reason(const char* what, int err)
{
    return wxString::Format("%s: %s", wxGetTranslation(what), std::strerror(err));
}

std::string NativePath(const wxString& path)
{
    const wxCharBuffer buf = path.fn_str();
    return buf.data() ? std::string(buf.data()) : std::string();
}

bool Fail(wxString& error, const char* what, int err)
{
    error = Reason(what, err);
    return false;
}

// The file a chain of symbolic links ends at, whether or not it exists.
std::string ResolveLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), &to[0], to.size());
        if (n <= 0 || static_cast<size_t>(n) >= to.size())
            return path;
        to.resize(static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    return path;
}

// A file the user may not write, or one with no write permission for
// anybody: root could write it, but its owner made it read-only on purpose.
bool IsReadOnly(const std::string& path, const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & 0222) == 0)
        return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// What a target is when it is no regular file; null for a regular file.
const char* OtherKind(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return wxTRANSLATE("a folder");
    if (S_ISFIFO(mode))
        return wxTRANSLATE("a FIFO");
    if (S_ISCHR(mode))
        return wxTRANSLATE("a character device");
    if (S_ISBLK(mode))
        return wxTRANSLATE("a block device");
    if (S_ISSOCK(mode))
        return wxTRANSLATE("a socket");
    return wxTRANSLATE("something else");
}

// umask() reads the mask only by setting it, and the process shares one
// mask among its threads: a file another thread creates meanwhile gets the
// value set. So it is read once here, before main starts any thread.
const mode_t kUmaskAtStart = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}();

// The process's umask now, read without touching it; where the system does
// not tell (no /proc), the one it started with.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "Umask:") == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    return kUmaskAtStart;
}

// Temporary files that a killed save of the same file left behind. One
// younger than an hour may belong to a save still running elsewhere.
void RemoveStaleTemporaries(const std::string& dir, const std::string& prefix)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const time_t hourAgo = std::time(nullptr) - 3600;
    while (const struct dirent* e = ::readdir(d))
    {
        if (!fileio::IsTemporaryName(std::string(e->d_name), prefix))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_mtime < hourAgo)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

} // namespace

bool IsReadOnlyFile(const wxString& path)
{
    const std::string name = ResolveLinks(NativePath(path));
    struct stat st;
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && IsReadOnly(name, st);
}

bool IsNotRegularFile(const wxString& path)
{
    const std::string name = ResolveLinks(NativePath(path));
    struct stat st;
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && OtherKind(st.st_mode);
}

void HideFile(const wxString&)
{
}

bool StandardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void PreferLargePages(void* data, size_t size)
{
#ifdef MADV_HUGEPAGE
    // Only whole pages inside the block: madvise wants a page's start.
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

InputFile::~InputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InputFile::Open(const wxString& path, wxString& error)
{
    const std::string name = NativePath(path);
    if (name.empty())
        return Fail(error, wxTRANSLATE("open"), ENOENT);
    // Non-blocking only so that a FIFO cannot hang the open; it is refused
    // below anyway.
    m_fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        return Fail(error, wxTRANSLATE("open"), errno);
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return Fail(error, wxTRANSLATE("stat"), errno);
    // Only regular files: a device such as /dev/zero would never end.
    if (!S_ISREG(st.st_mode))
        return Fail(error, wxTRANSLATE("open"), S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    m_size = static_cast<size_t>(st.st_size);
    return true;
}

bool InputFile::Read(char* data, size_t n, size_t& got, wxString& error)
{
    for (;;)
    {
        const ssize_t r = ::read(m_fd, data, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Fail(error, wxTRANSLATE("read"), errno);
        got = static_cast<size_t>(r);
        return true;
    }
}

bool AtomicSave(const wxString& path, const ContentWriter& content, wxString& error,
                const WriteFunction& write)
{
    std::string target = NativePath(path);
    if (target.empty())
        return Fail(error, wxTRANSLATE("path"), ENOENT);

    // Saving through a symbolic link replaces the file it points to and
    // keeps the link, also when that file does not exist yet.
    target = ResolveLinks(target);

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Renamed over, a FIFO or a device node would become a plain file:
    // /dev/null among them, for a save run as root.
    if (exists && OtherKind(old.st_mode))
    {
        error = wxString::Format(_("not a regular file but %s"), wxGetTranslation(OtherKind(old.st_mode)));
        return false;
    }
    if (exists && IsReadOnly(target, old))
    {
        error = _("the file is read-only");
        return false;
    }

    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = fileio::TemporaryPrefix(base, NAME_MAX);
    std::string temp = (slash == std::string::npos ? "./" : dir) + prefix + "XXXXXX";
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return Fail(error, wxTRANSLATE("create temporary file"), errno);

    bool open = true;
    auto abandon = [&](const char* what, int err) {
        if (open)
            ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, what, err);
    };

    mode_t mode;
    if (exists)
    {
        mode = old.st_mode & 07777;
        // Best effort: only root can give the file back to its owner.
        if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            error.clear(); // not a reason to fail the save
    }
    else
        mode = 0666 & ~CurrentUmask();
    if (::fchmod(fd, mode) != 0)
        return abandon(wxTRANSLATE("chmod"), errno);

    int writeError = 0;
    off_t written = 0;
    const ByteSink put = [&](const char* data, size_t left) {
        const off_t start = written;
        written += static_cast<off_t>(left);
        while (left > 0)
        {
            const long n = write ? write(fd, data, left) : ::write(fd, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                writeError = n < 0 ? errno : ENOSPC;
                return false;
            }
            data += n;
            left -= static_cast<size_t>(n);
        }
#ifdef SYNC_FILE_RANGE_WRITE
        // The disk starts on each piece at once, while the next is made,
        // so the fsync at the end has less to wait for (measured: a tenth
        // off saving 100,000 plants).
        ::sync_file_range(fd, start, written - start, SYNC_FILE_RANGE_WRITE);
#endif
        return true;
    };
    if (!content(put))
        return abandon(wxTRANSLATE("write"), writeError ? writeError : EIO);
    if (::fsync(fd) != 0)
        return abandon(wxTRANSLATE("fsync"), errno);
    open = false;
    if (::close(fd) != 0)
        return abandon(wxTRANSLATE("close"), errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return abandon(wxTRANSLATE("rename"), errno);

    // Makes the rename itself durable; the data is already safe if this fails.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0)
    {
        ::fsync(dfd);
        ::close(dfd);
    }
    RemoveStaleTemporaries(dir, prefix);
    return true;
}

// ---- this machine and its processes, for catalogue locks ----

#include <signal.h>

wxString ThisMachineId()
{
    // systemd's file, then D-Bus's older one; a machine booting for the first
    // time may still say "uninitialized".
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    {
        std::string bytes;
        wxString error;
        if (!ReadWholeFile(file, bytes, error, 256))
            continue;
        wxString id = wxString::FromUTF8(bytes.data(), bytes.size());
        id.Trim().Trim(false);
        if (!id.empty() && id != "uninitialized")
            return id;
    }
    return wxString();
}

bool IsProcessAlive(unsigned long pid)
{
    if (pid == 0 || pid > static_cast<unsigned long>(INT_MAX))
        return false;
    // Another user's process refuses the signal, but is there.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
