/*
 * Checks what a progress bar sends to its sink: nothing off a terminal or for work that ends
 * early, otherwise one line redrawn from its start.
 */
#include "progress.h"

#include <gtest/gtest.h>

TEST(ProgressBar, OnlyOnATerminalAfterADelay)
{
    std::string shown;
    auto sink = [&](const std::string& s) { shown += s; };

    ProgressBar quiet(false, sink);
    quiet.Update(5, 10, 3.0);
    quiet.Finish(10);
    EXPECT_EQ(shown, "");

    ProgressBar bar(true, sink);
    bar.Update(2, 10, 0.5);
    EXPECT_EQ(shown, "");
    bar.Update(5, 10, 1.5);
    // 5 of 10 fills 15 of the 30 cells.
    EXPECT_EQ(shown, "\r[###############               ] 5/10");
    bar.Finish(10);
    EXPECT_EQ(shown.substr(shown.rfind('\r')), "\r[##############################] 10/10\n");

    shown.clear();
    ProgressBar fast(true, sink);
    fast.Update(10, 10, 0.2);
    fast.Finish(10);
    EXPECT_EQ(shown, "");
}
