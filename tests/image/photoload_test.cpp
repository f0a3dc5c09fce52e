// Photos as every part of the program decodes them: upright, and fitted.
#include "photoload.h"

#include "../exifsegment.h"
#include "../ui/testimages.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <string>

namespace {

const wxColour kBlue(0, 0, 255), kYellow(255, 255, 0), kGrey(90, 91, 92);

class Photos : public testing::Test
{
protected:
    static void SetUpTestSuite() { wxInitAllImageHandlers(); }
};

// Stored landscape, left half blue and right half yellow: held upright
// (orientation 6) it shows blue above yellow.
wxImage Halves(int w, int h)
{
    return MakeImage(w, h, [w](int x, int) { return x < w / 2 ? kBlue : kYellow; });
}

} // namespace

TEST_F(Photos, LoadedUprightAsTheCameraWasHeld)
{
    TempFolder dir;
    const std::string plain = JpegBytes(Halves(1600, 800));
    struct Row
    {
        int orientation;
        bool bigEndian;
        wxSize size; // upright, after the decoder's reduction by 4
        wxColour topLeft, bottomRight;
    };
    const Row rows[] = {
        {1, false, {400, 200}, kBlue, kYellow},
        {6, false, {200, 400}, kBlue, kYellow}, // turned clockwise: the left half on top
        {8, true, {200, 400}, kYellow, kBlue},  // anticlockwise: the right half on top
        {3, false, {400, 200}, kYellow, kBlue}, // upside down
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "orientation " << row.orientation);
        const std::string bytes = WithOrientation(plain, row.orientation, row.bigEndian);
        const wxString path = WriteBytes(dir / "p.jpg", bytes);
        const wxImage img = LoadPhoto(path, wxSize(200, 200));
        ASSERT_EQ(img.GetSize(), row.size);
        const int w = img.GetWidth(), h = img.GetHeight();
        EXPECT_TRUE(Near(img, w / 4, h / 4, row.topLeft, 8));
        EXPECT_TRUE(Near(img, 3 * w / 4, 3 * h / 4, row.bottomRight, 8));

        // From memory, as the catalogue page reads, the same.
        wxMemoryInputStream in(bytes.data(), bytes.size());
        const wxImage fromStream = LoadPhoto(in, wxSize(200, 200));
        ASSERT_EQ(fromStream.GetSize(), row.size);
        EXPECT_EQ(memcmp(fromStream.GetData(), img.GetData(), 3 * w * h), 0);
    }
}

TEST_F(Photos, ATurnedPhotoIsReducedOnlyAsFarAsItsUprightSizeAllows)
{
    TempFolder dir;
    // Stored 1600x400, shown 400x1600: the wanted upright width limits the
    // stored height, and the height the stored width.
    const wxString path =
        WriteBytes(dir / "tall.jpg", WithOrientation(JpegBytes(Halves(1600, 400)), 6));
    EXPECT_EQ(LoadPhoto(path, wxSize(150, 400)).GetSize(), wxSize(200, 800));
    EXPECT_EQ(LoadPhoto(path, wxSize(101, 200)).GetSize(), wxSize(200, 800));
    EXPECT_EQ(LoadPhoto(path, wxSize(100, 200)).GetSize(), wxSize(100, 400));
}

TEST_F(Photos, OrientKeepsTransparency)
{
    wxImage stored(2, 1);
    stored.SetRGB(0, 0, 255, 0, 0);
    stored.SetRGB(1, 0, 0, 255, 0);
    stored.InitAlpha();
    stored.SetAlpha(0, 0, 10);
    stored.SetAlpha(1, 0, 200);
    const wxImage upright = OrientPhoto(stored, 6);
    ASSERT_EQ(upright.GetSize(), wxSize(1, 2));
    ASSERT_TRUE(upright.HasAlpha());
    EXPECT_EQ(upright.GetRed(0, 0), 255);
    EXPECT_EQ(upright.GetAlpha(0, 0), 10);
    EXPECT_EQ(upright.GetGreen(0, 1), 255);
    EXPECT_EQ(upright.GetAlpha(0, 1), 200);
    EXPECT_TRUE(OrientPhoto(wxImage(), 6).IsOk() == false);
}

TEST_F(Photos, FramedInItsProportionsOnTheBackground)
{
    const wxSize box(200, 200);
    struct Row
    {
        wxSize photo;
        wxRect inside; // where the photo lands; the rest is background
    };
    const Row rows[] = {
        {{800, 600}, {0, 25, 200, 150}},
        {{600, 800}, {25, 0, 150, 200}},
        {{3000, 1000}, {0, 66, 200, 67}}, // a panorama's circle stays round
        {{100, 50}, {0, 50, 200, 100}},   // enlarged
        {{200, 200}, {0, 0, 200, 200}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.photo.x << "x" << row.photo.y);
        wxImage red(row.photo);
        red.SetRGB(wxRect(row.photo), 255, 0, 0);
        const wxImage framed = FramePhoto(red, box, kGrey, wxIMAGE_QUALITY_NORMAL);
        ASSERT_EQ(framed.GetSize(), box);
        int wrong = 0;
        for (int y = 0; y < box.y; ++y)
            for (int x = 0; x < box.x; ++x)
                wrong += !Near(framed, x, y, row.inside.Contains(x, y) ? *wxRED : kGrey, 0);
        EXPECT_EQ(wrong, 0);
    }

    // A transparent part shows the background; half transparent, half of it.
    wxImage glass(200, 200);
    glass.SetRGB(wxRect(0, 0, 200, 200), 255, 255, 255);
    glass.InitAlpha();
    glass.SetAlpha(0, 0, 0);
    glass.SetAlpha(1, 0, 128);
    const wxImage framed = FramePhoto(glass, box, kGrey, wxIMAGE_QUALITY_NORMAL);
    EXPECT_FALSE(framed.HasAlpha());
    EXPECT_TRUE(Near(framed, 0, 0, kGrey, 0));
    EXPECT_TRUE(Near(framed, 1, 0, wxColour(173, 173, 174), 1));
    EXPECT_TRUE(Near(framed, 2, 0, *wxWHITE, 0));
    EXPECT_FALSE(FramePhoto(wxImage(), box, kGrey, wxIMAGE_QUALITY_NORMAL).IsOk());
}
