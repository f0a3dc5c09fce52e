#ifndef TARSENIO_TESTS_EXIFSEGMENT_H
#define TARSENIO_TESTS_EXIFSEGMENT_H

#include <string>

// The APP1 segment a camera writes, reduced to one IFD0 entry: the
// orientation, a SHORT, in either byte order. A tag other than 0x0112 makes
// an EXIF block without an orientation.
inline std::string ExifSegment(int orientation, bool bigEndian = false, unsigned tag = 0x0112)
{
    auto u16 = [bigEndian](unsigned v) {
        return bigEndian ? std::string{char(v >> 8), char(v & 0xFF)}
                         : std::string{char(v & 0xFF), char(v >> 8)};
    };
    auto u32 = [&](unsigned v) {
        return bigEndian ? u16(v >> 16) + u16(v & 0xFFFF) : u16(v & 0xFFFF) + u16(v >> 16);
    };
    std::string tiff = bigEndian ? "MM" : "II";
    tiff += u16(42) + u32(8);                         // header, IFD0 right after it
    tiff += u16(1);                                   // one entry
    tiff += u16(tag) + u16(3) + u32(1) + u16(orientation) + u16(0); // SHORT, count 1
    tiff += u32(0);                                   // no next IFD
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    const unsigned length = static_cast<unsigned>(payload.size() + 2);
    return std::string("\xFF\xE1") + char(length >> 8) + char(length & 0xFF) + payload;
}

// A JPEG file's bytes with an EXIF orientation put in right after its start.
inline std::string WithOrientation(const std::string& jpeg, int orientation,
                                   bool bigEndian = false)
{
    return jpeg.substr(0, 2) + ExifSegment(orientation, bigEndian) + jpeg.substr(2);
}

#endif
