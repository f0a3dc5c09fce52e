// "Statistiche...": one window that follows the list, and what it saves.
#include "dialogs.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"
#include "../collection/statrows.h"

#include "StatisticheFrm.h"
#include "chartdraw.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/image.h>

#include <fstream>
#include <sstream>

namespace {

// Reads in binary so that the "\r\n" line ends of an export reach the comparison unchanged. A file
// that cannot be opened gives an empty string, so a missing export shows up as a failed
// comparison.
std::string Read(const wxString& path)
{
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<StatisticheFrm*> StatisticsWindows()
{
    std::vector<StatisticheFrm*> found;
    // A closed window stays among the top-level ones until idle time deletes it, so those already
    // waiting for deletion are left out.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* s = dynamic_cast<StatisticheFrm*>(w))
            if (!wxPendingDelete.Member(s))
                found.push_back(s);
    return found;
}

PiantaRecord* PlantIn(const char* name, const char* genus)
{
    PiantaRecord* p = Plant(name);
    p->SetGenere(genus);
    return p;
}

// Answers the file chooser in place of a user: it checks the parent and the title, then cancels.
// The class passes itself as the second template argument because the base copies the expectation
// by that type.
class CancelChooserOver : public wxExpectModalBase<wxFileDialog, CancelChooserOver>
{
public:
    CancelChooserOver(wxWindow* over, const wxString& message) : m_over(over), m_message(message) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which a function
        // returning int does not allow.
        EXPECT_EQ(dlg->GetParent(), m_over);
        EXPECT_EQ(dlg->GetMessage(), m_message);
        return wxID_CANCEL;
    }
    wxWindow* m_over;
    wxString m_message;
};

// Until the window's recount after a change has run.
void Settle()
{
    // Handling one event may queue another, so a single round might stop short; the fixed count
    // keeps the wait bounded.
    for (int i = 0; i < 5; ++i)
    {
        wxYield();
        wxTheApp->ProcessPendingEvents();
    }
}

} // namespace

TEST(Statistics, OneWindowFollowsTheListAndFitsTheScreen)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(PlantIn("a", "Drosera"));
    probe.Collezione().Add(PlantIn("b", "Nepenthes"));
    probe.Collezione().Add(PlantIn("c", "Drosera"));
    frm->AggiornaLista();

    SendCommand(frm.get(), LunerbaFrm::ID_MNU_STATISTICHE);
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_STATISTICHE); // brought forward, not a second one
    // ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(StatisticsWindows().size(), 1u);
    StatisticheFrm* stats = StatisticsWindows().front();
    EXPECT_TRUE(stats->IsShown());
    EXPECT_EQ(stats->GetParent(), frm.get());
    // Measured in DIPs, so the limits hold on a scaled display too: at 200%, 2400 pixels count as
    // 1200.
    const wxSize size = stats->ToDIP(stats->GetSize());
    EXPECT_LE(size.x, 1260);
    EXPECT_LE(size.y, 640);
    EXPECT_EQ(Rows(stats->Table()), "Drosera=2;Nepenthes=1");
    EXPECT_EQ(stats->CountText(), "3 piante mostrate nella lista");

    // A change of the list, through the document as any edit makes one.
    probe.Apply(new MovePlants(MovePlants::Add, {PlantIn("d", "Nepenthes"), PlantIn("e", "Heliamphora")},
                               "Nuova"));
    Settle();
    // "d" raises Nepenthes from 1 to 2 and "e" brings in Heliamphora with 1. Heliamphora comes
    // last although its name precedes Nepenthes, so the larger counts go first.
    EXPECT_EQ(Rows(stats->Table()), "Drosera=2;Nepenthes=2;Heliamphora=1");
    // Both plants were added by one command, so a single undo takes both away.
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_ANNULLA);
    Settle();
    EXPECT_EQ(Rows(stats->Table()), "Drosera=2;Nepenthes=1");

    // The new table is expected at once, with no Settle() between. The three plants share one
    // state, hence one row and one bar.
    stats->Choose(Statistica::PerStato);
    EXPECT_EQ(Rows(stats->Table()), "In collezione=3");
    EXPECT_EQ(stats->Drawing().bars.size(), 1u);

    // Closed, it is gone: the list's next change reaches no window.
    stats->Close();
    // Close() only schedules the deletion and the idle pass carries it out; stats must not be used
    // after this.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(StatisticsWindows().empty());
    // Nothing is checked after this edit: the test passes if the change and its pending events run
    // without reaching the deleted window.
    probe.Edit(0, "nuovo nome");
    Settle();
}

TEST(Statistics, ExportsTheShownStatisticAsCsvPngAndSvg)
{
    TempDir dir;
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(PlantIn("a", "Drosera; capensis"));
    probe.Collezione().Add(PlantIn("b", "Nepenthes"));
    frm->AggiornaLista();
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_STATISTICHE);
    ASSERT_EQ(StatisticsWindows().size(), 1u);
    StatisticheFrm* stats = StatisticsWindows().front();

    // The second filter: ";" between fields. The ending is added.
    wxTEST_DIALOG(SendCommand(stats, StatisticheFrm::ID_CSV, wxEVT_BUTTON),
                  ExpectChooser(dir.File("generi"), 1));
    // Only the genus that contains the separator is quoted; Nepenthes stays bare.
    EXPECT_EQ(Read(dir.File("generi.csv")),
              "Genere;Piante\r\n\"Drosera; capensis\";1\r\nNepenthes;1\r\n");

    wxTEST_DIALOG(SendCommand(stats, StatisticheFrm::ID_PNG, wxEVT_BUTTON),
                  ExpectChooser(dir.File("generi.png")));
    wxImage png;
    ASSERT_TRUE(png.LoadFile(dir.File("generi.png"), wxBITMAP_TYPE_PNG));
    // The height grows with the bars: two genera, two rows between the top and bottom margins.
    EXPECT_EQ(png.GetSize(), wxSize(kChartWidth, kChartTop + 2 * kChartRowHeight + kChartBottom));
    // The middle of the first bar is the bars' colour, the corner is white.
    const ChartBar& bar = stats->Drawing().bars.front();
    const wxImage drawn = ChartImage(stats->Drawing());
    // PNG is lossless, so the colours can be compared exactly, without a tolerance.
    EXPECT_EQ(png.GetRed(bar.x + bar.width / 2, bar.y + bar.height / 2), 0x3f);
    EXPECT_EQ(png.GetGreen(bar.x + bar.width / 2, bar.y + bar.height / 2), 0x7d);
    EXPECT_EQ(png.GetBlue(bar.x + bar.width / 2, bar.y + bar.height / 2), 0x4e);
    EXPECT_EQ(png.GetRed(1, png.GetHeight() - 2), 255);
    EXPECT_EQ(drawn.GetSize(), png.GetSize());

    wxTEST_DIALOG(SendCommand(stats, StatisticheFrm::ID_SVG, wxEVT_BUTTON),
                  ExpectChooser(dir.File("generi")));
    // Rendering the window's current drawing again must give the very text that was saved.
    EXPECT_EQ(Read(dir.File("generi.svg")), ChartSvg(stats->Drawing(), true));

    // Over the statistics' window; cancelled, nothing is written.
    wxTEST_DIALOG(SendCommand(stats, StatisticheFrm::ID_CSV, wxEVT_BUTTON),
                  CancelChooserOver(stats, "Esporta la tabella"));
    wxArrayString files;
    // The csv, the png and the svg make three; a fourth file would mean the cancelled export wrote
    // one.
    EXPECT_EQ(wxDir::GetAllFiles(dir.path.string(), &files), 3u);
}
