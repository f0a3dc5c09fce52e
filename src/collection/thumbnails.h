#ifndef TARSENIO_THUMBNAILS_H
#define TARSENIO_THUMBNAILS_H

#include "workprogress.h"

#include <cstddef>
#include <string>
#include <vector>

// Small JPEG copies of photos for the catalogue page.
struct Thumbnail
{
    std::string jpeg; // empty: the photo is missing or does not decode
    int width = 0;
    int height = 0;
};

// A file larger than this is no photo anyone took: it is counted as one
// that does not decode, unread.
constexpr size_t kLargestPhotoBytes = size_t(256) << 20;

// At most longSide pixels on the longer side, proportions kept; a smaller
// photo keeps its own size.
void ThumbnailSize(int width, int height, int longSide, int& outWidth, int& outHeight);

// One photo (a UTF-8 path), decoded as the detail dialog decodes it.
// Safe to call from several threads at once.
Thumbnail MakeThumbnail(const std::string& path, int longSide);
// The same, the file read into bytes: a thread making many keeps one room.
Thumbnail MakeThumbnail(const std::string& path, int longSide, std::vector<char>& bytes);

struct Thumbnails
{
    std::vector<Thumbnail> made; // one per path; all of them unless cancelled
    bool cancelled = false;
};

// Every photo, on `threads` threads. progress(done, total) is called on the
// calling thread as photos get done, and at least ten times a second; when it
// returns false, no photo is begun after the ones being decoded.
Thumbnails MakeThumbnails(const std::vector<std::string>& paths, int longSide, unsigned threads,
                          const WorkProgress& progress);

#endif
