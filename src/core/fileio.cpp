#include "fileio.h"

#include <algorithm>
#include <new>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

wxString Reason(const char* what, int err)
{
    return wxString::Format("%s: %s", what, std::strerror(err));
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

} // namespace

InputFile::~InputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InputFile::Open(const wxString& path, wxString& error)
{
    const std::string name = NativePath(path);
    if (name.empty())
        return Fail(error, "open", ENOENT);
    // Non-blocking only so that a FIFO cannot hang the open; it is refused
    // below anyway.
    m_fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        return Fail(error, "open", errno);
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return Fail(error, "stat", errno);
    // Only regular files: a device such as /dev/zero would never end.
    if (!S_ISREG(st.st_mode))
        return Fail(error, "open", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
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
            return Fail(error, "read", errno);
        got = static_cast<size_t>(r);
        return true;
    }
}

bool ReadWholeFile(const wxString& path, std::string& bytes, wxString& error, size_t limit)
{
    bytes.clear();
    InputFile file;
    if (!file.Open(path, error))
        return false;
    // One byte more than the size, so that the read that finds the end
    // needs no second buffer; the loop still reads to the end rather than
    // trust the size, since files can grow while we read.
    try
    {
        bytes.resize(std::min(file.Size(), limit) + 1);
    }
    catch (const std::bad_alloc&)
    {
        bytes.clear();
        return Fail(error, "read", ENOMEM);
    }
    size_t used = 0;
    for (;;)
    {
        if (used >= limit)
            break;
        if (used == bytes.size())
        {
            try
            {
                bytes.resize(bytes.size() * 2);
            }
            catch (const std::bad_alloc&)
            {
                bytes.clear();
                return Fail(error, "read", ENOMEM);
            }
        }
        size_t got = 0;
        if (!file.Read(&bytes[used], std::min(bytes.size() - used, limit - used), got, error))
        {
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        used += got;
    }
    bytes.resize(used);
    return true;
}

bool AtomicSave(const wxString& path, const std::string& bytes, wxString& error,
                const WriteFunction& write)
{
    return AtomicSave(
        path, [&bytes](const ByteSink& put) { return put(bytes.data(), bytes.size()); }, error,
        write);
}

bool AtomicSave(const wxString& path, const ContentWriter& content, wxString& error,
                const WriteFunction& write)
{
    std::string target = NativePath(path);
    if (target.empty())
        return Fail(error, "path", ENOENT);

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Fail(error, "target", EISDIR);
    // Saving through a symbolic link replaces the file it points to and
    // keeps the link.
    struct stat link;
    if (exists && ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
    {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved))
            target = resolved;
    }

    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = dir + (slash == std::string::npos ? "/." : ".") + base + ".tmp-XXXXXX";
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return Fail(error, "create temporary file", errno);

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
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        return abandon("chmod", errno);

    int writeError = 0;
    const ByteSink put = [&](const char* data, size_t left) {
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
        return true;
    };
    if (!content(put))
        return abandon("write", writeError ? writeError : EIO);
    if (::fsync(fd) != 0)
        return abandon("fsync", errno);
    open = false;
    if (::close(fd) != 0)
        return abandon("close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return abandon("rename", errno);

    // Makes the rename itself durable; the data is already safe if this fails.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0)
    {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
