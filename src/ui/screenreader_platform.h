#ifndef TARSENIO_SCREENREADER_PLATFORM_H
#define TARSENIO_SCREENREADER_PLATFORM_H

#include "screenreader.h"

// The part of screenreader.h that each platform does its own way
// (screenreader_gtk.cpp, screenreader_other.cpp).

// The list is read as a list, whose rows AnnounceFocusedRow reports.
void PrepareListForRows(wxListCtrl* list);
// The row under the list's cursor is now `row`, read out as `speech`.
void AnnounceFocusedRow(wxListCtrl* list, long row, const RowSpeech& speech, bool selected);
// The row under the cursor was selected or deselected where it stands.
void AnnounceRowSelection(wxListCtrl* list, long row, bool selected);

#endif
