#include "photogeometry.h"

#include <gtest/gtest.h>

#include <string>

TEST(PhotoGeometry, FitInBoxKeepsProportions)
{
    struct Row
    {
        int w, h, boxW, boxH;
        Fit fit;
        int outW, outH;
    };
    const Row rows[] = {
        {800, 600, 200, 200, Fit::Always, 200, 150},     // landscape: bands above and below
        {600, 800, 200, 200, Fit::Always, 150, 200},     // portrait
        {3000, 1000, 200, 200, Fit::Always, 200, 67},    // panorama, 66.7 rounded
        {100, 50, 200, 200, Fit::Always, 200, 100},      // enlarged
        {200, 200, 200, 200, Fit::Always, 200, 200},
        {8000, 10, 200, 200, Fit::Always, 200, 1},       // never below one pixel
        {1000, 100, 800, 600, Fit::ShrinkOnly, 800, 80},
        {100, 1000, 800, 600, Fit::ShrinkOnly, 60, 600},
        {1600, 1200, 800, 600, Fit::ShrinkOnly, 800, 600},
        {801, 600, 800, 600, Fit::ShrinkOnly, 800, 599}, // 599.25
        {640, 480, 800, 600, Fit::ShrinkOnly, 640, 480}, // fits: its own size
        {4000, 3000, 160, 160, Fit::ShrinkOnly, 160, 120},
        {1000, 333, 160, 160, Fit::ShrinkOnly, 160, 53},
        {0, 0, 200, 200, Fit::Always, 0, 0},             // nothing loaded
    };
    for (const Row& r : rows)
    {
        int w = -1, h = -1;
        FitInBox(r.w, r.h, r.boxW, r.boxH, r.fit, w, h);
        EXPECT_EQ(w, r.outW) << r.w << "x" << r.h << " in " << r.boxW << "x" << r.boxH;
        EXPECT_EQ(h, r.outH) << r.w << "x" << r.h << " in " << r.boxW << "x" << r.boxH;
    }
}

TEST(PhotoGeometry, EveryExifOrientationComesOutUpright)
{
    // A camera stores what its sensor saw. The picture, upright, is
    //   a b c
    //   d e f
    // Each row gives what a camera held that way stored, row by row.
    struct Row
    {
        int orientation;
        int w, h;
        const char* stored;
    };
    const Row rows[] = {
        {1, 3, 2, "abcdef"},
        {2, 3, 2, "cbafed"}, // mirrored
        {3, 3, 2, "fedcba"}, // upside down
        {4, 3, 2, "defabc"}, // mirrored upside down
        {5, 2, 3, "adbecf"}, // transposed
        {6, 2, 3, "cfbead"}, // shown turned a quarter clockwise (a phone held upright)
        {7, 2, 3, "fcebda"}, // transversed
        {8, 2, 3, "daebfc"}, // shown turned a quarter anticlockwise
        {0, 3, 2, "abcdef"}, // out of range: as stored
        {9, 3, 2, "abcdef"},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(SwapsAxes(r.orientation), r.w == 2) << r.orientation;
        std::string upright(6, '?');
        OrientPixels(reinterpret_cast<const unsigned char*>(r.stored), r.w, r.h, 1,
                     r.orientation, reinterpret_cast<unsigned char*>(&upright[0]));
        EXPECT_EQ(upright, "abcdef") << "orientation " << r.orientation;
    }

    // Pixels of several bytes move whole.
    const unsigned char stored[] = {1, 2, 3, 4, 5, 6}; // 1x2 pixels of three bytes
    unsigned char upright[6] = {};
    OrientPixels(stored, 1, 2, 3, 6, upright);       // 2x1 upright
    const unsigned char expected[] = {4, 5, 6, 1, 2, 3};
    EXPECT_EQ(std::string(upright, upright + 6), std::string(expected, expected + 6));
}
