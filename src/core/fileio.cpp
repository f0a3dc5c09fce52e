#include "fileio.h"

#include <wx/translation.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

bool Fail(wxString& error, const char* what, int err)
{
    error = wxString::Format("%s: %s", wxGetTranslation(what), std::strerror(err));
    return false;
}

} // namespace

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
        // Room after the text too, which a reader that loads in wide steps
        // (simdjson: 64 bytes) needs and would otherwise get by a copy.
        const size_t wanted = std::min(file.Size(), limit) + 1;
        bytes.reserve(wanted + kRoomAfterText);
        PreferLargePages(&bytes[0], bytes.capacity());
        bytes.resize(wanted);
    }
    catch (const std::bad_alloc&)
    {
        bytes.clear();
        return Fail(error, wxTRANSLATE("read"), ENOMEM);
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
                return Fail(error, wxTRANSLATE("read"), ENOMEM);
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

