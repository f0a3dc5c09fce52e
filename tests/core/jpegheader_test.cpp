/*
 * Checks how the picture size and orientation are read from the start of a JPEG, and how far a
 * picture may be reduced for a target size. Small JPEG heads are assembled in memory from hex text
 * and EXIF segments, then read through a memory stream, so no picture files are needed. Damaged
 * EXIF data is also handed straight to the orientation parser, without the segment around it.
 */
#include "jpegheader.h"

#include "../exifsegment.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <string>

namespace {

// Builds a JPEG head from hex bytes; spaces are ignored.
std::string Bytes(const char* hex)
{
    // Digits are paired only after the spaces are gone, so the grouping in the tables is free:
    // "FFFFFF C0" gives four bytes. A last unpaired digit is dropped.
    std::string out;
    std::string digits;
    for (const char* p = hex; *p; ++p)
        if (*p != ' ')
            digits += *p;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

struct Row
{
    const char* what;
    const char* hex;
    bool ok;
    int width, height;
};

} // namespace

TEST(JpegHeader, SizeFromTheFrameHeader)
{
    // A segment's length counts its own two bytes, so 0004 is followed by two bytes of data and
    // 0001 is impossible. In a frame header the height comes before the width: 0BB8 0FA0 is 3000
    // high and 4000 wide. The good rows stop soon after these fields, short of the stated length,
    // and must still be accepted.
    const Row rows[] = {
        {"baseline frame", "FFD8 FFC0 0011 08 0BB8 0FA0 03", true, 4000, 3000},
        {"progressive frame after other segments",
         "FFD8 FFE0 0004 AAAA FFE1 0006 45786966 FFDB 0003 00 FFC4 0003 00 FFC2 000B 08 0064 00C8 01",
         true, 200, 100},
        {"fill bytes before a marker", "FFD8 FFFFFF C0 000B 08 0001 0001 01", true, 1, 1},
        {"not a JPEG", "89504E47 0D0A1A0A", false, 0, 0},
        {"scan before any frame header", "FFD8 FFDA 0002", false, 0, 0},
        {"height given later", "FFD8 FFC0 000B 08 0000 0010 01", false, 0, 0},
        {"cut inside a segment", "FFD8 FFE1 0100 0000", false, 0, 0},
        {"cut inside the frame header", "FFD8 FFC0 000B 08 00", false, 0, 0},
        {"garbage between segments", "FFD8 00 FFC0 000B 08 0001 0001 01", false, 0, 0},
        {"length below its own size", "FFD8 FFE0 0001", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::string data = Bytes(row.hex);
        // The stream reads from data without copying it, so the string has to outlive the stream.
        wxMemoryInputStream in(data.data(), data.size());
        JpegInfo info;
        EXPECT_EQ(ReadJpegInfo(in, info), row.ok);
        if (row.ok)
        {
            EXPECT_EQ(info.width, row.width);
            EXPECT_EQ(info.height, row.height);
            // No row carries a usable orientation, so the default of 1 is expected.
            EXPECT_EQ(info.orientation, 1);
        }
    }
}

TEST(JpegHeader, ReductionKeepsAtLeastTheTarget)
{
    // Both sides must still reach the target: 4000 / 8 = 500 and 3000 / 8 = 375 cover 200 x 200.
    // For 800 x 600 a reduction by 8 is too much, while 4 leaves 1000 x 750. Reaching the target
    // exactly is enough, as 400 / 2 = 200 shows.
    EXPECT_EQ(JpegReduction(4000, 3000, 200, 200), 8);
    EXPECT_EQ(JpegReduction(4000, 3000, 800, 600), 4);
    EXPECT_EQ(JpegReduction(1599, 1200, 200, 200), 4); // 1599 / 8 < 200
    EXPECT_EQ(JpegReduction(4000, 100, 200, 200), 1);  // too low to reduce at all
    EXPECT_EQ(JpegReduction(400, 400, 200, 200), 2);
    EXPECT_EQ(JpegReduction(399, 4000, 200, 200), 1);
    EXPECT_EQ(JpegReduction(0, 0, 200, 200), 1);
}

TEST(JpegHeader, OrientationFromExifBeforeTheFrameHeader)
{
    const std::string frame = Bytes("FFC0 0011 08 0BB8 0FA0 03");
    const std::string xmp = Bytes("FFE1 0010") + "http://ns.adob"; // 14 bytes of an XMP head
    // Hides the outer Row. The segments are std::string because they are joined with + and may
    // contain zero bytes, which would end a plain C string.
    struct Row
    {
        const char* what;
        std::string segments;
        int orientation;
    };
    const Row rows[] = {
        {"no EXIF", "", 1},
        {"little-endian 6", ExifSegment(6), 6},
        {"big-endian 8", ExifSegment(8, true), 8},
        {"each value", ExifSegment(3), 3},
        {"out of range", ExifSegment(9), 1},
        {"zero", ExifSegment(0), 1},
        {"EXIF without an orientation", ExifSegment(6, false, 0x0110), 1},
        {"XMP first, then EXIF", xmp + ExifSegment(5), 5},
        {"only the first EXIF counts", ExifSegment(6) + ExifSegment(3), 6},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::string data = Bytes("FFD8") + row.segments + frame;
        wxMemoryInputStream in(data.data(), data.size());
        JpegInfo info;
        // Fatal, so that the fields below are not compared after a failed read.
        ASSERT_TRUE(ReadJpegInfo(in, info));
        EXPECT_EQ(info.width, 4000);
        EXPECT_EQ(info.height, 3000);
        EXPECT_EQ(info.orientation, row.orientation);
    }

    // An EXIF block cut short, or pointing outside itself, says nothing.
    const std::string cut = ExifSegment(6);
    // The first 4 bytes, marker and length, are skipped. What follows is 6 bytes of EXIF
    // identifier, 8 of TIFF header, 2 of entry count and 12 of entry. So 10 ends inside the
    // header, 16 just before the entry and 27 one byte short.
    for (size_t keep : {10, 16, 27}) // 28 bytes hold the whole entry
    {
        const std::string payload = cut.substr(4, keep);
        EXPECT_EQ(ExifOrientation(reinterpret_cast<const unsigned char*>(payload.data()),
                                  payload.size()),
                  1)
            << keep;
    }
    std::string wild = ExifSegment(6);
    wild[4 + 6 + 4] = '\x7F'; // IFD0 offset far beyond the block
    const std::string payload = wild.substr(4);
    EXPECT_EQ(ExifOrientation(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()),
              1);
    // A segment that ends before its stated length: not a readable JPEG.
    const std::string truncated = Bytes("FFD8") + ExifSegment(6).substr(0, 12);
    wxMemoryInputStream in(truncated.data(), truncated.size());
    JpegInfo info;
    EXPECT_FALSE(ReadJpegInfo(in, info));
}
