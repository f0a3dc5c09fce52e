#ifndef TARSENIO_TESTS_TEMPDIR_H
#define TARSENIO_TESTS_TEMPDIR_H

#include <wx/string.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

// A folder of its own for one test, removed with everything in it.
struct TempDir
{
    TempDir()
    {
        char tmpl[] = "/tmp/tarsenio-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    wxString File(const char* name) const { return wxString((path / name).string()); }
    size_t Entries() const
    {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(path), {}));
    }
    std::filesystem::path path;
};

#endif
