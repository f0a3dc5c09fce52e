#ifndef TARSENIO_FILEIO_NAMES_H
#define TARSENIO_FILEIO_NAMES_H

// The names of a save's temporary files, shared by the system's two
// implementations of the save (String is std::string or std::wstring), and
// the forms of a Windows path, kept here so that tests reach them anywhere.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace fileio {

// What a save puts between the target's name and its six random characters:
// the clean-up removes only names with this mark, never a file that a user
// named like a temporary one (".piante.dat.tmp-backup").
const char kTemporaryMark[] = ".tarsenio-save~";
const size_t kRandomChars = 6;

// ".NAME" and the mark, NAME cut short when it is so long that the
// temporary name would not fit the folder's limit on names (nameMax units).
template <class String> String TemporaryPrefix(const String& base, size_t nameMax)
{
    const size_t markLength = std::strlen(kTemporaryMark);
    const size_t room = nameMax - 1 - markLength - kRandomChars;
    String prefix(1, '.');
    prefix += base.substr(0, room);
    prefix.append(kTemporaryMark, kTemporaryMark + markLength);
    return prefix;
}

// A name a save made from prefix: the prefix, then six letters or digits.
template <class String> bool IsTemporaryName(const String& name, const String& prefix)
{
    if (name.size() != prefix.size() + kRandomChars || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(), [](auto c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// The longest whole path Windows takes in the plain form (MAX_PATH).
const size_t kPlainPathMax = 260;

// The \\?\ form of a whole path (absolute, with backslashes, without "." or
// ".."): a drive path gains the prefix, a network path \\server\share\...
// becomes \\?\UNC\server\share\... (\\?\\\server names no server). A path
// already in that form or a device path (\\.\) stays as it is.
inline std::wstring LongForm(const std::wstring& full)
{
    if (full.size() > 2 && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    if (full.size() > 2 && full.compare(0, 2, L"\\\\") == 0 && full[2] != L'?' && full[2] != L'.')
        return L"\\\\?\\UNC\\" + full.substr(2);
    return full;
}

// The path a save hands Windows for given, whose whole form (what
// GetFullPathNameW makes of it) is full, empty when unknown. As given while
// the path and the names a save puts beside it (room more units) fit the
// plain form; else the \\?\ form of the whole path, since that form turns
// off the system's tidying of "/", "." and "..". A relative path is as long
// as its whole form, however short it is written.
inline std::wstring WindowsPath(const std::wstring& given, const std::wstring& full, size_t room)
{
    if (given.empty() || full.empty() || given.compare(0, 4, L"\\\\?\\") == 0 ||
        std::max(given.size(), full.size()) + room < kPlainPathMax)
        return given;
    return LongForm(full);
}

// The tags of the two kinds of Windows link (winnt.h).
const unsigned long kSymbolicLinkTag = 0xA000000CUL;
const unsigned long kJunctionTag = 0xA0000003UL;

// Where a Windows link points, from what FSCTL_GET_REPARSE_POINT answers for
// it (ntifs.h's REPARSE_DATA_BUFFER: the tag, the length of the rest, a
// reserved word, the substitute name's offset and length in bytes and the
// print name's, then a symbolic link's flags, then the names). The system's
// "\??\" names come back in the plain form; a relative target is joined to
// the link's folder, or to its drive or share when it starts with a
// backslash. Empty for another kind of reparse point (a cloud file, say) or
// an answer cut short. link is in the plain form; the result is still to be
// made whole.
inline std::wstring ReparseTarget(const unsigned char* data, size_t size, const std::wstring& link)
{
    auto word = [&](size_t at) { return static_cast<size_t>(data[at] | data[at + 1] << 8); };
    if (size < 16)
        return std::wstring();
    const unsigned long tag = word(0) | static_cast<unsigned long>(word(2)) << 16;
    size_t names = 16;
    bool relative = false;
    if (tag == kSymbolicLinkTag && size >= 20)
    {
        names = 20;
        relative = data[16] & 1; // SYMLINK_FLAG_RELATIVE
    }
    else if (tag != kJunctionTag)
        return std::wstring();
    const size_t offset = word(8), length = word(10);
    if (length == 0 || length % 2 != 0 || names + offset + length > size)
        return std::wstring();
    std::wstring to;
    for (size_t at = names + offset; at < names + offset + length; at += 2)
        to += static_cast<wchar_t>(word(at));

    if (!relative)
    {
        if (to.compare(0, 4, L"\\??\\") != 0)
            return to;
        if (to.compare(4, 4, L"UNC\\") == 0)
            return L"\\\\" + to.substr(8);
        if (to.size() > 5 && to[5] == L':')
            return to.substr(4);
        return L"\\\\?\\" + to.substr(4); // a volume by its GUID
    }
    const size_t none = std::wstring::npos;
    if (to[0] == L'\\' || to[0] == L'/')
    {
        // The drive (C:), or the share of a network path (\\server\share).
        size_t root = none;
        if (link.size() > 1 && link[1] == L':')
            root = 2;
        else if (link.compare(0, 2, L"\\\\") == 0)
        {
            const size_t server = link.find_first_of(L"\\/", 2);
            root = server == none ? none : link.find_first_of(L"\\/", server + 1);
        }
        return root == none ? to : link.substr(0, root) + to;
    }
    const size_t folder = link.find_last_of(L"\\/");
    return folder == none ? to : link.substr(0, folder + 1) + to;
}

} // namespace fileio

#endif
