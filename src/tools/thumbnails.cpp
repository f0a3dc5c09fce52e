/*
 * Turns photo files into small JPEG copies held in memory. MakeThumbnail reads a file whole, asks
 * the decoder for about the wanted size, shrinks what is still too large and encodes it; when a
 * step fails it returns an empty Thumbnail. MakeThumbnails shares the paths out among worker
 * threads through an atomic index, while the calling thread reports progress, and returns the
 * results in the order of the paths.
 */
#include "thumbnails.h"

#include "jpegheader.h"
#include "photogeometry.h"
#include "photoload.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a whole regular file into buf, which keeps its memory from one
// photo to the next: a fresh buffer for every photo cost more in page
// faults and zeroing than the copy itself.
bool ReadFileBytes(const std::string& path, std::vector<char>& buf, size_t& size)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before fstat could turn it down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size = 0;
    if (ok)
    {
        const size_t want = static_cast<size_t>(st.st_size);
        if (buf.size() < want)
            buf.resize(want);
        while (size < want)
        {
            const ssize_t n = ::read(fd, buf.data() + size, want - size);
            if (n <= 0)
                break;
            size += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

void ThumbnailSize(int width, int height, int longSide, int& outWidth, int& outHeight)
{
    FitInBox(width, height, longSide, longSide, Fit::ShrinkOnly, outWidth, outHeight);
}

Thumbnail MakeThumbnail(const std::string& path, int longSide)
{
    Thumbnail t;
    thread_local std::vector<char> bytes;
    size_t size;
    if (!ReadFileBytes(path, bytes, size) || size == 0)
        return t;
    // A photo that does not decode is counted, not reported.
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), size);
    // The size wanted from the decoder is the upright one.
    JpegInfo info;
    int tw, th;
    if (ReadJpegInfo(in, info))
    {
        // A 4000x3000 photo stored on its side is 3000x4000 upright, so with longSide 200 the
        // decoder is asked for 150x200.
        const bool swap = SwapsAxes(info.orientation);
        ThumbnailSize(swap ? info.height : info.width, swap ? info.width : info.height, longSide,
                      tw, th);
    }
    else
        tw = th = longSide;
    // Reading the header moved the stream and may have left it at its end; the decoder needs it
    // cleared and back at byte 0.
    in.Reset();
    in.SeekI(0);
    wxImage img = LoadPhoto(in, wxSize(tw, th));
    if (!img.IsOk())
        return t;
    ThumbnailSize(img.GetWidth(), img.GetHeight(), longSide, tw, th);
    if (tw != img.GetWidth() || th != img.GetHeight())
        img.Rescale(tw, th, wxIMAGE_QUALITY_HIGH);
    img.SetOption(wxIMAGE_OPTION_QUALITY, 85);
    wxMemoryOutputStream out;
    if (!img.SaveFile(out, wxBITMAP_TYPE_JPEG))
        return t;
    t.jpeg.resize(static_cast<size_t>(out.GetLength()));
    out.CopyTo(&t.jpeg[0], t.jpeg.size());
    t.width = tw;
    t.height = th;
    return t;
}

std::vector<Thumbnail> MakeThumbnails(const std::vector<std::string>& paths, int longSide,
                                      unsigned threads,
                                      const std::function<void(size_t done)>& onTick)
{
    std::vector<Thumbnail> result(paths.size());
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::mutex m;
    std::condition_variable progressed;
    auto work = [&] {
        // next++ hands each index to one thread and result already has its full size, so the slots
        // are written without a lock.
        for (size_t i; (i = next++) < paths.size();)
        {
            result[i] = MakeThumbnail(paths[i], longSide);
            ++done;
            progressed.notify_one();
        }
    };
    if (threads < 1)
        threads = 1;
    // 3 paths and 8 threads start 3 threads; with no paths none start and the wait below is
    // skipped.
    if (threads > paths.size())
        threads = static_cast<unsigned>(paths.size());
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(m);
        // Workers notify without taking m, so a wake-up can slip in between this test and the
        // wait; the 100 ms limit bounds the delay.
        while (done < paths.size())
        {
            progressed.wait_for(lock, std::chrono::milliseconds(100));
            if (onTick)
                onTick(done);
        }
    }
    // The last photo can be counted before its worker has left the lambda, which still uses this
    // function's locals.
    for (std::thread& t : pool)
        t.join();
    return result;
}
