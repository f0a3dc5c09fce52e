#ifndef TARSENIO_THUMBNAILS_H
#define TARSENIO_THUMBNAILS_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Small JPEG copies of photos for the catalogue page.
struct Thumbnail
{
    std::string jpeg; // empty: the photo is missing or does not decode
    int width = 0;
    int height = 0;
};

// At most longSide pixels on the longer side, proportions kept; a smaller
// photo keeps its own size.
void ThumbnailSize(int width, int height, int longSide, int& outWidth, int& outHeight);

// One photo (a UTF-8 path), decoded as the detail dialog decodes it.
// Safe to call from several threads at once.
Thumbnail MakeThumbnail(const std::string& path, int longSide);

// Every photo, on `threads` threads. onTick(done) is called on the calling
// thread as photos get done, and at least ten times a second.
std::vector<Thumbnail> MakeThumbnails(const std::vector<std::string>& paths, int longSide,
                                      unsigned threads,
                                      const std::function<void(size_t done)>& onTick);

#endif
