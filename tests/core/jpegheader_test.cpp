#include "jpegheader.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <string>

namespace {

// Builds a JPEG head from hex bytes; spaces are ignored.
std::string Bytes(const char* hex)
{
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
        wxMemoryInputStream in(data.data(), data.size());
        int w = -1, h = -1;
        EXPECT_EQ(ReadJpegSize(in, w, h), row.ok);
        if (row.ok)
        {
            EXPECT_EQ(w, row.width);
            EXPECT_EQ(h, row.height);
        }
    }
}

TEST(JpegHeader, ReductionKeepsAtLeastTheTarget)
{
    EXPECT_EQ(JpegReduction(4000, 3000, 200, 200), 8);
    EXPECT_EQ(JpegReduction(4000, 3000, 800, 600), 4);
    EXPECT_EQ(JpegReduction(1599, 1200, 200, 200), 4); // 1599 / 8 < 200
    EXPECT_EQ(JpegReduction(4000, 100, 200, 200), 1);  // too low to reduce at all
    EXPECT_EQ(JpegReduction(400, 400, 200, 200), 2);
    EXPECT_EQ(JpegReduction(399, 4000, 200, 200), 1);
    EXPECT_EQ(JpegReduction(0, 0, 200, 200), 1);
}
