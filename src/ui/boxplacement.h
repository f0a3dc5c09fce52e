#ifndef TARSENIO_BOXPLACEMENT_H
#define TARSENIO_BOXPLACEMENT_H

// Message boxes open centred on the window they belong to (their parent,
// or the window the toolkit gives them), not wherever the desktop puts a
// new window. Called once, at start; calling it again changes nothing.
void CentreBoxesOnTheirWindows();

#endif
