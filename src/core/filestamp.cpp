#include "filestamp.h"

#include "fileio.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

namespace {

const uint64_t kPrime = 0x100000001b3u;

uint64_t LittleEndianWord(const unsigned char* p)
{
    uint64_t w = 0;
    for (int i = 7; i >= 0; --i)
        w = w << 8 | p[i];
    return w;
}

} // namespace

void ContentHash::Mix(uint64_t word)
{
    // FNV-1a over words; the shift brings the high bits, which the multiply
    // alone never moves down, into the next word's mix.
    m_state = (m_state ^ word) * kPrime;
    m_state ^= m_state >> 29;
}

void ContentHash::Add(const char* data, size_t size)
{
    auto bytes = reinterpret_cast<const unsigned char*>(data);
    m_length += size;
    while (m_tailSize > 0 && m_tailSize < 8 && size > 0)
    {
        m_tail[m_tailSize++] = *bytes++;
        --size;
    }
    if (m_tailSize == 8)
    {
        Mix(LittleEndianWord(m_tail));
        m_tailSize = 0;
    }
    for (; size >= 8; bytes += 8, size -= 8)
        Mix(LittleEndianWord(bytes));
    for (; size > 0; --size)
        m_tail[m_tailSize++] = *bytes++;
}

uint64_t ContentHash::Value() const
{
    ContentHash h = *this;
    // The length goes in too: "a" and "a\0" must differ.
    unsigned char last[8] = {};
    for (size_t i = 0; i < h.m_tailSize; ++i)
        last[i] = h.m_tail[i];
    h.Mix(LittleEndianWord(last));
    h.Mix(h.m_length);
    // A final scramble so that every input bit reaches every output bit.
    uint64_t v = h.m_state;
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdu;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53u;
    v ^= v >> 33;
    return v;
}

uint64_t HashBytes(const char* data, size_t size)
{
    ContentHash h;
    h.Add(data, size);
    return h.Value();
}

bool TakeFileStamp(const wxString& path, FileStamp& stamp, wxString& error)
{
    stamp = FileStamp();
    if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY))
        return true;
    {
        wxLogNull quiet; // the time is only shown; the core reports no dialog
        stamp.modified = wxFileName(path).GetModificationTime();
    }
    InputFile file;
    if (!file.Open(path, error))
        return false;
    std::vector<char> piece(256 * 1024);
    ContentHash hash;
    for (;;)
    {
        size_t got = 0;
        if (!file.Read(piece.data(), piece.size(), got, error))
            return false;
        if (got == 0)
            break;
        hash.Add(piece.data(), got);
        stamp.size += got;
    }
    stamp.exists = true;
    stamp.hash = hash.Value();
    return true;
}

DiskFile CompareWithDisk(const FileStamp& stamp, const wxString& path, wxString& error)
{
    // Another size needs no reading through: a catalogue can be large.
    if (stamp.exists && wxFileName::FileExists(path))
    {
        wxLogNull quiet;
        const wxULongLong size = wxFileName::GetSize(path);
        if (size != wxInvalidSize && size.GetValue() != stamp.size)
            return DiskFile::Changed;
    }
    FileStamp now;
    if (!TakeFileStamp(path, now, error))
        return DiskFile::Unreadable;
    if (!now.exists)
        return stamp.exists ? DiskFile::Removed : DiskFile::Same;
    if (!stamp.exists || now.size != stamp.size || now.hash != stamp.hash)
        return DiskFile::Changed;
    return DiskFile::Same;
}
