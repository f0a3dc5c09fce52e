#ifndef TARSENIO_FILESTAMP_H
#define TARSENIO_FILESTAMP_H

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// A 64-bit hash of bytes handed over in pieces of any size: the same bytes
// give the same value however they are cut. Eight bytes at a time, read as
// little-endian words, so the value is the same on every machine. For
// noticing a change, not for resisting someone who forges one.
class ContentHash
{
public:
    void Add(const char* data, size_t size);
    uint64_t Value() const;

private:
    void Mix(uint64_t word);

    uint64_t m_state = 0xcbf29ce484222325u;
    uint64_t m_length = 0;
    unsigned char m_tail[8] = {};
    size_t m_tailSize = 0;
};

uint64_t HashBytes(const char* data, size_t size);

// What a file was when the catalogue was opened or saved.
struct FileStamp
{
    bool exists = false;
    uint64_t size = 0;
    wxDateTime modified; // shown to people; a change of time alone is no change
    uint64_t hash = 0;
};

// Reads the file through to hash it. A missing file gives a stamp that does
// not exist; false, with a reason, only for a file that is there but cannot
// be read.
bool TakeFileStamp(const wxString& path, FileStamp& stamp, wxString& error);

enum class DiskFile
{
    Same,       // the same bytes, whatever its time says
    Changed,    // other bytes, or a file where there was none
    Removed,    // gone since it was stamped
    Unreadable, // there, but it cannot be read to tell
};

// Whether the file at path is still the one stamped. error says why for
// Unreadable.
DiskFile CompareWithDisk(const FileStamp& stamp, const wxString& path, wxString& error);

#endif
