#ifndef TARSENIO_PROGRESS_H
#define TARSENIO_PROGRESS_H

#include <cstddef>
#include <functional>
#include <string>

// A progress bar on one terminal line. It appears only on a terminal and
// only once the work has gone on longer than a delay, so short runs and
// redirected output stay clean.
class ProgressBar
{
public:
    using Sink = std::function<void(const std::string&)>;

    ProgressBar(bool terminal, Sink sink, double delaySeconds = 1.0);

    // done items of total after `elapsed` seconds of work.
    void Update(size_t done, size_t total, double elapsed);
    // Ends the line if the bar was drawn.
    void Finish(size_t done);

private:
    size_t mTotal = 0;
    bool mTerminal;
    Sink mSink;
    double mDelay;
    bool mShown = false;
    size_t mLastDrawn = 0;
};

// "[#####               ] 25/100"
std::string ProgressLine(size_t done, size_t total, int width = 30);

#endif
