#ifndef TARSENIO_BOXPLACEMENT_H
#define TARSENIO_BOXPLACEMENT_H

#include <functional>

class wxWindow;

// Message boxes open centred on the window they belong to (their parent,
// or the window the toolkit gives them), not wherever the desktop puts a
// new window. Called once, at start; calling it again changes nothing.
void CentreBoxesOnTheirWindows();

// Runs then, from the event loop, once the shown top-level window stands
// where it stays: a window manager places a new window a moment after it is
// shown, and a box centred on it sooner opens where the window stood before
// (the screen's corner). At most two seconds later, placed or not.
void WhenPlaced(wxWindow* window, std::function<void()> then);

#endif
