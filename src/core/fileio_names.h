#ifndef TARSENIO_FILEIO_NAMES_H
#define TARSENIO_FILEIO_NAMES_H

// The names of a save's temporary files, shared by the system's two
// implementations of the save; String is std::string or std::wstring.

#include <algorithm>
#include <cstddef>
#include <cstring>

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

} // namespace fileio

#endif
