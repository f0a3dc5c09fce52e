/*
 * Runs SaveCollectionPage on real files in a temporary folder, once to the end and once cancelled
 * at the first progress call. Fill supplies the plants, and the results are judged by the returned
 * SavedPage, the progress numbers and what is left on disk.
 */
#include "collectionpage.h"

#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <fstream>
#include <iterator>

namespace {

// Read in binary, so the text is compared byte for byte with no line-end conversion.
std::string Contents(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plants whose first photos are real JPEGs, and one that is missing.
void Fill(PianteArrayPtr& plants, const TempDir& dir, int count)
{
    // The array ends with count + 1 plants: the last one names a file that is never written. A
    // failed ASSERT leaves only this function, and the calling test goes on with fewer plants.
    wxImage img(64, 48);
    img.SetRGB(wxRect(0, 0, 64, 48), 30, 120, 40);
    for (int i = 0; i < count; ++i)
    {
        const wxString photo = dir.File(("p" + std::to_string(i) + ".jpg").c_str());
        ASSERT_TRUE(img.SaveFile(photo, wxBITMAP_TYPE_JPEG));
        auto* p = new PiantaRecord;
        p->SetNome(wxString::Format("Pianta %d", i));
        p->SetPathFoto1(photo);
        plants.Add(p);
    }
    auto* gone = new PiantaRecord;
    gone->SetNome("Persa");
    gone->SetPathFoto1(dir.File("gone.jpg"));
    plants.Add(gone);
}

} // namespace

TEST(CollectionPage, SavedWithProgressToTheEnd)
{
    // The JPEG handler must be registered before Fill, or SaveFile cannot write the sample photos.
    wxInitAllImageHandlers();
    TempDir dir;
    PianteArrayPtr plants;
    Fill(plants, dir, 4);
    size_t lastDone = 0, lastTotal = 0;
    const SavedPage saved =
        SaveCollectionPage(plants, "Serra", dir.File("page.html"),
                           [&](size_t done, size_t total) {
                               lastDone = done;
                               lastTotal = total;
                               return true;
                           },
                           2);
    ASSERT_TRUE(saved.saved) << saved.error;
    EXPECT_FALSE(saved.cancelled);
    // Four photos and the missing one: a photo that cannot be found still counts as done.
    EXPECT_EQ(lastDone, 5u);
    EXPECT_EQ(lastTotal, 5u);
    const std::string html = Contents(dir.path / "page.html");
    EXPECT_NE(html.find("<title>Serra</title>"), std::string::npos);
    EXPECT_NE(html.find("Foto mancanti: 1"), std::string::npos);
    EXPECT_NE(html.find("data:image/jpeg;base64,"), std::string::npos);
    EXPECT_EQ(DefaultPageTitle("/home/anna/piante.dat"), "piante.dat");
}

TEST(CollectionPage, CancelledWritesNothing)
{
    wxInitAllImageHandlers();
    TempDir dir;
    PianteArrayPtr plants;
    Fill(plants, dir, 40);
    const std::filesystem::path old = dir.path / "old.html";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // save starts.
    std::ofstream(old) << "the page of last year";

    // One target does not exist yet and the other does: a cancel must neither create the first nor
    // touch the second.
    for (const char* name : {"new.html", "old.html"})
    {
        size_t asked = 0;
        const SavedPage saved = SaveCollectionPage(plants, "Serra", dir.File(name),
                                                   [&](size_t, size_t) {
                                                       ++asked;
                                                       return false;
                                                   },
                                                   1);
        EXPECT_TRUE(saved.cancelled);
        EXPECT_FALSE(saved.saved);
        EXPECT_EQ(asked, 1u) << "asked again after the cancel";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "new.html"));
    EXPECT_EQ(Contents(old), "the page of last year");
    EXPECT_EQ(dir.Entries(), 41u) << "a temporary file was left"; // 40 photos, old.html
}
