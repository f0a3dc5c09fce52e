#ifndef TARSENIO_PHOTOGEOMETRY_H
#define TARSENIO_PHOTOGEOMETRY_H

// Where a photo's pixels go when it is shown: its size in a frame, and its
// pixels turned upright.

enum class Fit
{
    Always,     // larger or smaller, the photo fills the box one way
    ShrinkOnly, // a photo that fits already keeps its own size
};

// The largest size in the proportions of width x height that fits in the
// box: the limiting side takes the box's, the other is rounded to the
// nearest pixel, never below 1. A size that is not positive stays as it is.
void FitInBox(int width, int height, int boxWidth, int boxHeight, Fit fit, int& outWidth,
              int& outHeight);

// EXIF orientations 5 to 8 turn the picture by a quarter: width and height
// swap. Anything but 1 to 8 counts as 1, upright.
bool SwapsAxes(int orientation);

// The upright picture of pixels stored as a camera held them: src is width x
// height pixels of `channels` bytes, rows from the top; dst receives as many
// bytes, height x width pixels when SwapsAxes(orientation).
void OrientPixels(const unsigned char* src, int width, int height, int channels, int orientation,
                  unsigned char* dst);

#endif
