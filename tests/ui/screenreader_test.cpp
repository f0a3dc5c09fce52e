// What a screen reader is told of a photo slot and of a list's row.
#include "screenreader.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

TEST(ScreenReader, PhotoSlotSaysWhatItHolds)
{
    const struct
    {
        const char* slot;
        const char* path;
        bool shown;
        const char* spoken;
    } cases[] = {
        {"Foto 1", "/opt/tarsenio/pi.jpg", true, "Foto 1: nessuna foto"},
        {"Foto 2", "pi.jpg", true, "Foto 2: nessuna foto"}, // a record's own placeholder
        {"Foto 3", "", false, "Foto 3: nessuna foto"},
        {"Foto 1", "/home/me/piante/IMG_0001.jpg", true, "Foto 1: IMG_0001.jpg"},
        {"Foto 2", "C:\\Piante\\IMG_0002.JPG", true, "Foto 2: IMG_0002.JPG"},
        {"Foto 3", "/home/me/note.txt", false, "Foto 3: note.txt, immagine non leggibile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoSlotSpokenName(c.slot, c.path, c.shown), wxString::FromUTF8(c.spoken))
            << c.path;
}

// The name cell first, then the others under their headings; an empty cell
// is not read out.
TEST(ScreenReader, RowIsReadWithItsHeadings)
{
    wxFrame frame(nullptr, wxID_ANY, "list");
    auto* list = new wxListCtrl(&frame, wxID_ANY, wxDefaultPosition, wxSize(400, 200), wxLC_REPORT);
    for (const char* heading : {"Nome", "Genere", "Specie", "Condizione"})
        list->AppendColumn(heading);
    const char* rows[][4] = {
        {"Drosera capensis", "Drosera", "", "Buona"},
        {"", "Nepenthes", "alata", ""},
    };
    for (const auto& cells : rows)
    {
        const long row = list->InsertItem(list->GetItemCount(), cells[0]);
        for (int c = 1; c < 4; ++c)
            list->SetItem(row, c, cells[c]);
    }
    RowSpeech first = SpokenRow(*list, 0);
    EXPECT_EQ(first.name, "Drosera capensis");
    EXPECT_EQ(first.description, "Genere: Drosera, Condizione: Buona");
    RowSpeech second = SpokenRow(*list, 1);
    EXPECT_EQ(second.name, "");
    EXPECT_EQ(second.description, "Genere: Nepenthes, Specie: alata");
}
