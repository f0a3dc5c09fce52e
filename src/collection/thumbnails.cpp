#include "thumbnails.h"

#include "fileio.h"
#include "jpegheader.h"
#include "photogeometry.h"
#include "photoload.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Reads a whole regular file of a sane size into buf, which keeps its memory
// from one photo to the next: a fresh buffer for every photo cost more in
// page faults and zeroing than the copy itself.
bool ReadPhotoBytes(const std::string& path, std::vector<char>& buf, size_t& size)
{
    size = 0;
    InputFile file;
    wxString error;
    if (!file.Open(wxString::FromUTF8(path), error) || file.Size() > kLargestPhotoBytes)
        return false;
    const size_t want = file.Size();
    if (buf.size() < want)
        buf.resize(want);
    while (size < want)
    {
        size_t got = 0;
        if (!file.Read(buf.data() + size, want - size, got, error) || got == 0)
            break;
        size += got;
    }
    return true;
}

} // namespace

void ThumbnailSize(int width, int height, int longSide, int& outWidth, int& outHeight)
{
    FitInBox(width, height, longSide, longSide, Fit::ShrinkOnly, outWidth, outHeight);
}

Thumbnail MakeThumbnail(const std::string& path, int longSide)
{
    std::vector<char> bytes;
    return MakeThumbnail(path, longSide, bytes);
}

Thumbnail MakeThumbnail(const std::string& path, int longSide, std::vector<char>& bytes)
{
    Thumbnail t;
    size_t size;
    if (!ReadPhotoBytes(path, bytes, size) || size == 0)
        return t;
    // A photo that does not decode is counted, not reported.
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), size);
    // The size wanted from the decoder is the upright one.
    JpegInfo info;
    int tw, th;
    if (ReadJpegInfo(in, info))
    {
        const bool swap = SwapsAxes(info.orientation);
        ThumbnailSize(swap ? info.height : info.width, swap ? info.width : info.height, longSide,
                      tw, th);
    }
    else
        tw = th = longSide;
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

Thumbnails MakeThumbnails(const std::vector<std::string>& paths, int longSide, unsigned threads,
                          const WorkProgress& progress)
{
    Thumbnails result;
    // Asked once before any work and once at the end, so that even a quick
    // run can be cancelled and shows its whole count.
    if (!GoOn(progress, 0, paths.size()))
    {
        result.cancelled = true;
        return result;
    }
    result.made.resize(paths.size());
    if (paths.empty())
        return result;
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex m;
    std::condition_variable progressed;
    // Nothing may leave a worker: an exception there ends the program, and
    // in the window that would lose the user's unsaved work.
    auto work = [&] {
        std::vector<char> bytes; // each photo's room, reused
        for (size_t i; !stop && (i = next++) < paths.size();)
        {
            try
            {
                result.made[i] = MakeThumbnail(paths[i], longSide, bytes);
            }
            catch (...)
            {
                result.made[i] = Thumbnail();
            }
            {
                // Under the lock, so the wait below cannot miss the last one.
                std::lock_guard<std::mutex> lock(m);
                ++done;
            }
            progressed.notify_one();
        }
    };
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(paths.size())));
    std::vector<std::thread> pool;
    try
    {
        for (unsigned i = 0; i < threads; ++i)
            pool.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // Fewer threads than asked; with none, this one does the work.
    }
    if (pool.empty())
        work();

    std::exception_ptr failure;
    size_t reported = 0;
    auto report = [&](size_t now) {
        try
        {
            reported = now;
            if (!GoOn(progress, now, paths.size()))
                stop = true;
        }
        catch (...)
        {
            failure = std::current_exception();
            stop = true;
        }
    };
    {
        std::unique_lock<std::mutex> lock(m);
        while (done < paths.size() && !stop)
        {
            progressed.wait_for(lock, std::chrono::milliseconds(100));
            const size_t now = done;
            lock.unlock();
            report(now);
            lock.lock();
        }
    }
    for (std::thread& t : pool)
        t.join();
    if (!stop && reported != paths.size())
        report(paths.size());
    // The workers are gone: what the caller's function threw may go on.
    if (failure)
        std::rethrow_exception(failure);
    result.cancelled = stop;
    if (result.cancelled)
        result.made.clear();
    return result;
}
