/*
 * Redraws one line in place through a sink, by starting each drawing with a carriage return, and
 * ends it with a newline only if something was drawn.
 */
#include "progress.h"

#include <utility>

ProgressBar::ProgressBar(bool terminal, Sink sink, double delaySeconds)
    : mTerminal(terminal), mSink(std::move(sink)), mDelay(delaySeconds)
{
}

void ProgressBar::Update(size_t done, size_t total, double elapsed)
{
    // Stored before the early return, so Finish has the latest total even when this call draws
    // nothing.
    mTotal = total;
    if (!mTerminal || elapsed <= mDelay || (mShown && done == mLastDrawn))
        return;
    mSink("\r" + ProgressLine(done, mTotal));
    mShown = true;
    mLastDrawn = done;
}

void ProgressBar::Finish(size_t done)
{
    if (!mShown)
        return;
    mSink("\r" + ProgressLine(done, mTotal) + "\n");
}

std::string ProgressLine(size_t done, size_t total, int width)
{
    // Integer division rounds down: 25 of 100 at width 30 gives 750 / 100 = 7 marks. A total of
    // zero would divide by zero, so it counts as full.
    const size_t filled = total == 0 ? width : done * width / total;
    std::string line = "[";
    for (int i = 0; i < width; ++i)
        line += static_cast<size_t>(i) < filled ? '#' : ' ';
    return line + "] " + std::to_string(done) + "/" + std::to_string(total);
}
