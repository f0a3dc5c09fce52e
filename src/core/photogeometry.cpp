/*
 * Computes display sizes in whole pixels and rearranges stored pixels into an upright picture.
 * OrientPixels takes its output shape from SwapsAxes, so a caller sizing the destination with
 * SwapsAxes gets the same shape. No state is kept and no memory is allocated: results go to the
 * caller's variables and buffer.
 */
#include "photogeometry.h"

#include <cstddef>
#include <cstring>

void FitInBox(int width, int height, int boxWidth, int boxHeight, Fit fit, int& outWidth,
              int& outHeight)
{
    // Set first, so that both early returns below hand back the size unchanged.
    outWidth = width;
    outHeight = height;
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return;
    if (fit == Fit::ShrinkOnly && width <= boxWidth && height <= boxHeight)
        return;
    // s * box / l, rounded half up.
    auto scaled = [](long long s, long long box, long long l) {
        // Adding l before dividing by 2l does the rounding: 3000 x 2000 in a 400 x 400 box gives a
        // height of (2000 * 400 * 2 + 3000) / 6000 = 267.
        const long long v = (s * box * 2 + l) / (2 * l);
        return v < 1 ? 1 : static_cast<int>(v);
    };
    // Compares the proportions by cross-multiplying, in 64 bits because the products can exceed an
    // int. On a tie, the computed height is exactly the box's.
    if (static_cast<long long>(width) * boxHeight >= static_cast<long long>(height) * boxWidth)
    {
        outWidth = boxWidth;
        outHeight = scaled(height, boxWidth, width);
    }
    else
    {
        outHeight = boxHeight;
        outWidth = scaled(width, boxHeight, height);
    }
}

bool SwapsAxes(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

void OrientPixels(const unsigned char* src, int width, int height, int channels, int orientation,
                  unsigned char* dst)
{
    // The stored pixel that lands at (x, y) of the upright picture, as
    // sx = a0 + ax x + ay y, sy = b0 + bx x + by y.
    const int w1 = width - 1, h1 = height - 1;
    int a0 = 0, ax = 1, ay = 0, b0 = 0, bx = 0, by = 1;
    switch (orientation)
    {
        case 2: a0 = w1, ax = -1; break;                                  // mirrored
        case 3: a0 = w1, ax = -1, b0 = h1, by = -1; break;                // upside down
        case 4: b0 = h1, by = -1; break;                                  // mirrored, upside down
        case 5: ax = 0, ay = 1, bx = 1, by = 0; break;                    // transposed
        case 6: ax = 0, ay = 1, b0 = h1, bx = -1, by = 0; break;          // a quarter clockwise
        case 7: a0 = w1, ax = 0, ay = -1, b0 = h1, bx = -1, by = 0; break; // transversed
        case 8: a0 = w1, ax = 0, ay = -1, bx = 1, by = 0; break;          // a quarter anticlockwise
        default: break;
    }
    const bool swap = SwapsAxes(orientation);
    const int outWidth = swap ? height : width, outHeight = swap ? width : height;
    // A step in the output becomes a fixed byte offset in src. With orientation 6, 4 x 3 pixels
    // and 3 channels, stepX is -12 (one row up), stepY is 3 (one pixel right) and row starts at
    // byte 24, the bottom left pixel.
    const std::ptrdiff_t stepX = (static_cast<std::ptrdiff_t>(bx) * width + ax) * channels;
    const std::ptrdiff_t stepY = (static_cast<std::ptrdiff_t>(by) * width + ay) * channels;
    const unsigned char* row = src + (static_cast<std::ptrdiff_t>(b0) * width + a0) * channels;
    for (int y = 0; y < outHeight; ++y, row += stepY)
    {
        const unsigned char* s = row;
        // dst advances without gaps between rows, and must not overlap src, which is still being
        // read in another order.
        for (int x = 0; x < outWidth; ++x, s += stepX, dst += channels)
            std::memcpy(dst, s, static_cast<size_t>(channels));
    }
}
