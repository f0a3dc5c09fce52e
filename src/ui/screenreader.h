#ifndef TARSENIO_SCREENREADER_H
#define TARSENIO_SCREENREADER_H

#include <wx/string.h>

class wxListCtrl;
class wxStaticBitmap;
class wxWindow;

// What a screen reader says for controls the toolkit leaves unnamed. GTK gets
// the names through ATK (wx's own accessibility is off in Debian's wxGTK),
// Windows through wxAccessible; elsewhere nothing happens.

// Names the control, or the part of it that takes the keyboard (the text of
// a date picker or a choice list). A label, when given, is tied to it too.
void SetScreenReaderName(wxWindow* control, const wxString& name, wxWindow* label = nullptr);

// A picture of a photo slot: "Foto 1" with what it holds. The slot's name is
// kept with the picture, so each later ReportPhotoToScreenReaders needs none.
void NamePhotoSlot(wxStaticBitmap* picture, const wxString& slotName, const wxString& path);
void ReportPhotoToScreenReaders(wxStaticBitmap* picture, const wxString& path, bool shown);
// "Foto 1: nessuna foto", "Foto 1: IMG_0001.jpg", or that the file does not show.
wxString PhotoSlotSpokenName(const wxString& slotName, const wxString& path, bool shown);

// A row as it is read out: the plant's name, then the other cells under
// their headings (empty cells left out).
struct RowSpeech
{
    wxString name;
    wxString description;
};
RowSpeech SpokenRow(const wxListCtrl& list, long row);

// GTK's report list is drawn by wx itself and shows the screen reader no
// rows: from now on, each move of its cursor tells the screen reader the row
// it is on. Windows' list speaks for itself.
void FollowFocusedRowForScreenReaders(wxListCtrl* list);
void ReportFocusedRow(wxListCtrl* list, long row);

#endif
