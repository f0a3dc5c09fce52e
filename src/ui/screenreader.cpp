#include "screenreader.h"

#include "placeholder.h"
#include "screenreader_platform.h"

#include <wx/clntdata.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>

wxString PhotoSlotSpokenName(const wxString& slotName, const wxString& path, bool shown)
{
    if (path.empty() || IsPlaceholderPath(path))
        return wxString::Format(_("%s: nessuna foto"), slotName);
    // Either slash: a catalogue made on Windows keeps backslashes.
    const wxString file = wxFileName(path, wxPATH_WIN).GetFullName();
    if (!shown)
        return wxString::Format(_("%s: %s, immagine non leggibile"), slotName, file);
    return wxString::Format(_("%s: %s"), slotName, file);
}

void NamePhotoSlot(wxStaticBitmap* picture, const wxString& slotName, const wxString& path)
{
    picture->SetClientObject(new wxStringClientData(slotName));
    ReportPhotoToScreenReaders(picture, path, true);
}

void ReportPhotoToScreenReaders(wxStaticBitmap* picture, const wxString& path, bool shown)
{
    // Pictures outside a photo slot (the viewer's) have no slot to name.
    const auto* slot = dynamic_cast<wxStringClientData*>(picture->GetClientObject());
    if (slot)
        SetScreenReaderName(picture, PhotoSlotSpokenName(slot->GetData(), path, shown));
}

RowSpeech SpokenRow(const wxListCtrl& list, long row)
{
    RowSpeech speech;
    speech.name = list.GetItemText(row, 0);
    for (int column = 1; column < list.GetColumnCount(); ++column)
    {
        const wxString text = list.GetItemText(row, column);
        if (text.empty())
            continue;
        wxListItem heading;
        heading.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(column, heading);
        if (!speech.description.empty())
            speech.description += ", ";
        speech.description += wxString::Format(_("%s: %s"), heading.GetText(), text);
    }
    return speech;
}

void ReportFocusedRow(wxListCtrl* list, long row)
{
    if (row < 0 || row >= list->GetItemCount())
        return;
    AnnounceFocusedRow(list, row, SpokenRow(*list, row),
                       list->GetItemState(row, wxLIST_STATE_SELECTED) != 0);
}

void FollowFocusedRowForScreenReaders(wxListCtrl* list)
{
    PrepareListForRows(list);
    list->Bind(wxEVT_LIST_ITEM_FOCUSED, [list](wxListEvent& event) {
        event.Skip();
        ReportFocusedRow(list, event.GetIndex());
    });
    const auto selection = [list](wxListEvent& event) {
        event.Skip();
        const long row = event.GetIndex();
        // The row's own state: finding the focused row walks the whole list.
        if (row >= 0 && list->GetItemState(row, wxLIST_STATE_FOCUSED))
            AnnounceRowSelection(list, row, event.GetEventType() == wxEVT_LIST_ITEM_SELECTED);
    };
    list->Bind(wxEVT_LIST_ITEM_SELECTED, selection);
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, selection);
    // Coming back to the list, the cursor is where it was, or on the first
    // row once the list has put it there: said once the focus has settled.
    for (wxWindow* inner : list->GetChildren())
        inner->Bind(wxEVT_SET_FOCUS, [list](wxFocusEvent& event) {
            event.Skip();
            list->CallAfter([list] {
                ReportFocusedRow(list, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
            });
        });
}
