#ifndef TARSENIO_TESTS_TESTIMAGES_H
#define TARSENIO_TESTS_TESTIMAGES_H

#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/statbmp.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

// A folder of its own for one test, removed with everything in it.
class TempFolder
{
public:
    TempFolder() : mPath(wxString::FromUTF8(mDir.path.u8string())) {}
    wxString operator/(const wxString& name) const { return mPath + "/" + name; }
    const wxString& Path() const { return mPath; }

private:
    TempDir mDir;
    wxString mPath;
};

using PixelFn = std::function<wxColour(int x, int y)>;

inline wxImage MakeImage(int w, int h, const PixelFn& colour)
{
    wxImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const wxColour c = colour(x, y);
            img.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    return img;
}

// 1x1 cells of black and light grey: averaging 2x2 blocks gives one grey.
inline wxColour Checker(int x, int y)
{
    return (x + y) % 2 ? wxColour(200, 200, 200) : wxColour(0, 0, 0);
}

// Four flat quarters: red, green / blue, white.
inline PixelFn Quarters(int w, int h)
{
    return [w, h](int x, int y) {
        const bool right = x >= w / 2, low = y >= h / 2;
        if (!low)
            return right ? wxColour(0, 255, 0) : wxColour(255, 0, 0);
        return right ? wxColour(255, 255, 255) : wxColour(0, 0, 255);
    };
}

inline wxString Save(const wxImage& img, const wxString& path, wxBitmapType type)
{
    EXPECT_TRUE(img.SaveFile(path, type)) << path;
    return path;
}

// Writes bytes to a file as they are.
inline wxString WriteBytes(const wxString& path, const void* data, size_t n)
{
    wxFFile f(path, "wb");
    EXPECT_TRUE(f.IsOpened() && f.Write(data, n) == n && f.Close()) << path;
    return path;
}

inline wxString WriteBytes(const wxString& path, const std::string& bytes)
{
    return WriteBytes(path, bytes.data(), bytes.size());
}

// The bytes of an image saved as a JPEG.
inline std::string JpegBytes(const wxImage& img)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(img.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// What a picture shows; an invalid image when it is empty.
inline wxImage ShownImage(const wxStaticBitmap* picture)
{
    const wxBitmap bmp = picture->GetBitmap();
    return bmp.IsOk() ? bmp.ConvertToImage() : wxImage();
}

inline bool Near(const wxImage& img, int x, int y, const wxColour& c, int tolerance)
{
    return std::abs(img.GetRed(x, y) - c.Red()) <= tolerance &&
           std::abs(img.GetGreen(x, y) - c.Green()) <= tolerance &&
           std::abs(img.GetBlue(x, y) - c.Blue()) <= tolerance;
}

inline bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           memcmp(a.GetData(), b.GetData(), 3 * a.GetWidth() * a.GetHeight()) == 0;
}

#endif
