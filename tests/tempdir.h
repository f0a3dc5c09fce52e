#ifndef TARSENIO_TESTS_TEMPDIR_H
#define TARSENIO_TESTS_TEMPDIR_H

#include <wx/string.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

// A folder of its own for one test, removed with everything in it.
struct TempDir
{
    TempDir()
    {
        std::random_device random;
        do
            path = std::filesystem::temp_directory_path() /
                   ("tarsenio-test-" + std::to_string(random()));
        while (!std::filesystem::create_directory(path));
    }
    ~TempDir()
    {
        // Windows deletes no read-only file; tests make some.
        namespace fs = std::filesystem;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        {
            std::error_code ignored;
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        }
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // name: UTF-8, with "/" between folders on every system.
    wxString File(const char* name) const
    {
        return wxString::FromUTF8((path / std::filesystem::u8path(name)).make_preferred().u8string());
    }
    size_t Entries() const
    {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(path), {}));
    }
    std::filesystem::path path;
};

// Grows `file` into a sparse file of the largest size, from `largest` down by
// halves to `least`, that its file system takes (tmpfs takes no file larger
// than itself); returns that size, or 0 when even `least` is refused.
inline std::uintmax_t GrowSparse(const std::filesystem::path& file, std::uintmax_t largest,
                                 std::uintmax_t least)
{
    for (std::uintmax_t size = largest; size >= least && size > 0; size /= 2)
    {
        std::error_code refused;
        std::filesystem::resize_file(file, size, refused);
        if (!refused)
            return size;
    }
    return 0;
}

#endif
