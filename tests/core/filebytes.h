/*
 * Composes byte strings from little-endian 32-bit numbers and texts prefixed with their length in
 * bytes.
 */
#ifndef TARSENIO_TESTS_FILEBYTES_H
#define TARSENIO_TESTS_FILEBYTES_H

// Builds catalogue bytes by hand, so fixtures show what they hold.
#include <cstdint>
#include <initializer_list>
#include <string>

inline std::string U32(uint32_t v)
{
    // Lowest byte first on every machine: 300 (0x12C) becomes 2C 01 00 00.
    return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                       char(v >> 24 & 0xFF)};
}

inline std::string Str(const std::string& bytes)
{
    return U32(static_cast<uint32_t>(bytes.size())) + bytes;
}

inline std::string Header(uint32_t version = 3)
{
    // Fourteen bytes: four of length, six of text, four of version.
    return Str("TRSave") + U32(version);
}

inline std::string Strs(std::initializer_list<std::string> texts)
{
    std::string out;
    for (const std::string& t : texts)
        out += Str(t);
    return out;
}

#endif
