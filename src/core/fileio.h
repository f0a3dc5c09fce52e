#ifndef TARSENIO_FILEIO_H
#define TARSENIO_FILEIO_H

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>

// Reads a whole file into bytes, or only its first `limit` bytes. On failure
// returns false with a reason. The string has kRoomAfterText bytes of
// capacity spare after the text (unless the file grew while it was read).
const size_t kRoomAfterText = 64;
bool ReadWholeFile(const wxString& path, std::string& bytes, wxString& error,
                   size_t limit = static_cast<size_t>(-1));

// True for an existing file that a save refuses to replace: the user may not
// write it, or nobody may (a file made read-only on purpose, even for root).
bool IsReadOnlyFile(const wxString& path);

// True for an existing path, or the end of a chain of links, that a save
// refuses to replace because it is no regular file: a FIFO, a device, a
// socket or a folder.
bool IsNotRegularFile(const wxString& path);

// Hides a file the program keeps beside the user's own: a name that starts
// with a dot already does that on Linux, Windows needs the attribute.
void HideFile(const wxString& path);

// Asks the system to back a large block of memory that is about to be
// filled with large pages: on a virtual machine a fault for each small page
// of a big table costs more than reading it. A hint only; does nothing
// where there is no such thing.
void PreferLargePages(void* data, size_t size);

// True when standard error goes to a terminal (a progress bar belongs there,
// not in a redirected log).
bool StandardErrorIsTerminal();

// A regular file open for reading (a device or a FIFO is refused), closed
// when the object goes.
class InputFile
{
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool Open(const wxString& path, wxString& error);
    // The size when it was opened; the file may grow or shrink since.
    size_t Size() const { return m_size; }
    // Reads up to n bytes; got is 0 at the end of the file.
    bool Read(char* data, size_t n, size_t& got, wxString& error);

private:
    int m_fd = -1;
    size_t m_size = 0;
};

// Writes like ::write(fd, data, size); tests pass one that fails halfway.
using WriteFunction = std::function<long(int fd, const void* data, size_t size)>;

// Replaces the file at path with bytes so that at every moment the path holds
// either the old content or the whole new one: a temporary file in the same
// folder, every write and the close checked, flushed to disk, then renamed
// over the target with the old file's permissions (on Windows its named
// streams too); through a link, the file it ends at. On failure the old file
// is untouched, the temporary file is gone, and error says why (should
// Windows lose the old file on the way, the temporary file stays, named in
// error, as the only copy). A read-only file is refused, and so is a target
// that is no regular file (a FIFO or a device would be replaced by a plain
// file). After a save, the temporary files of the same target that are over
// an hour old (left by a killed save) are removed: only names a save makes,
// never a user's own file.
bool AtomicSave(const wxString& path, const std::string& bytes, wxString& error,
                const WriteFunction& write = WriteFunction());

// The same with content made while it is written: content hands its bytes
// to put piece by piece, and stops when put returns false.
using ByteSink = std::function<bool(const char* data, size_t size)>;
using ContentWriter = std::function<bool(const ByteSink& put)>;
bool AtomicSave(const wxString& path, const ContentWriter& content, wxString& error,
                const WriteFunction& write = WriteFunction());

// This computer's own id (Linux's machine-id, Windows' MachineGuid), which
// tells apart two computers of the same name; empty when unknown.
wxString ThisMachineId();

// Whether a process of this machine runs with that id, at once.
bool IsProcessAlive(unsigned long pid);

#endif
