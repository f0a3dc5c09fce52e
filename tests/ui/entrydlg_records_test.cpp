// The detail dialog's page of the grower's records: values in and out, the
// diary and the repotting date, and the edits they make in the window.
#include "AltriDatiDlg.h"
#include "EntryDlg.h"
#include "EventoDlg.h"
#include "dialogs.h"
#include "entrydlg_expect.h"
#include "pick.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/numformatter.h>
#include <wx/spinctrl.h>
#include <wx/testing.h>

#include <functional>

// One showing of the page: the test's work on its controls, then "Chiudi".
template <>
class wxExpectModal<AltriDatiDlg> : public wxExpectModalBase<AltriDatiDlg>
{
public:
    explicit wxExpectModal(std::function<void(AltriDatiDlg&)> work) : m_work(std::move(work)) {}

protected:
    int OnInvoked(AltriDatiDlg* dlg) const override
    {
        dlg->InitDialog();
        m_work(*dlg);
        wxWindow* close = dlg->FindWindow(wxID_OK);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(close);
        close->GetEventHandler()->ProcessEvent(click);
        return wxID_OK;
    }

private:
    std::function<void(AltriDatiDlg&)> m_work;
};

// One diary event entered in its editor and confirmed.
template <>
class wxExpectModal<EventoDlg> : public wxExpectModalBase<EventoDlg>
{
public:
    wxExpectModal(const wxDateTime& date, TipoEvento type, const wxString& note)
        : m_date(date), m_type(type), m_note(note)
    {
    }

protected:
    int OnInvoked(EventoDlg* dlg) const override
    {
        dlg->InitDialog();
        dlg->date->SetValue(m_date);
        dlg->type->SetSelection(static_cast<int>(m_type));
        dlg->note->SetValue(m_note);
        EXPECT_TRUE(dlg->TransferDataFromWindow());
        return wxID_OK;
    }

private:
    wxDateTime m_date;
    TipoEvento m_type;
    wxString m_note;
};

namespace {

const wxDateTime kMarch(5, wxDateTime::Mar, 2024);
const wxDateTime kApril(9, wxDateTime::Apr, 2024);
const wxDateTime kMay(20, wxDateTime::May, 2024);

EventoDiario Evento(const wxDateTime& date, TipoEvento type, const char* note)
{
    EventoDiario e;
    e.date = date;
    e.type = type;
    e.note = wxString::FromUTF8(note);
    return e;
}

void OpenPage(EntryDlg& dlg, std::function<void(AltriDatiDlg&)> work)
{
    wxCommandEvent click(wxEVT_BUTTON, EntryDlg::ID_WXBTNALTRIDATI);
    click.SetEventObject(dlg.WxBtnAltriDati);
    wxTEST_DIALOG(dlg.WxBtnAltriDati->GetEventHandler()->ProcessEvent(click),
                  wxExpectModal<AltriDatiDlg>(std::move(work)));
}

wxString Rows(const AltriDatiDlg& page)
{
    wxString rows;
    for (long r = 0; r < page.DiaryRows(); ++r)
        rows << (r ? "|" : "") << page.DiaryRow(r).note;
    return rows;
}

} // namespace

TEST(EntryDlgRecords, ValuesShownOnThePageAndReadBack)
{
    PiantaExtra extra;
    extra.id = 77;
    extra.codice = wxString::FromUTF8("DM-01 ✿");
    extra.luogo = "Serra";
    extra.stato = StatoPianta::Venduta;
    extra.dataStato = kApril;
    extra.quantita = 3;
    extra.prezzoCentesimi = 1250;
    extra.propagazione = Propagazione::Talea;
    extra.sesso = Sesso::Femmina;
    extra.seedParent.text = "Pianta di Marco";
    extra.pollenParent.plant = 42;
    extra.diario = {Evento(kMarch, TipoEvento::Semina, "vecchio"),
                    Evento(wxInvalidDateTime, TipoEvento::Nota, "senza data"),
                    Evento(kMay, TipoEvento::Fioritura, "nuovo")};
    extra.unknownFields = std::string("\x09\x01z", 3);

    PlantContext context;
    context.parents = {{0, 0, "Alfa (Drosera)"}, {2, 42, "Beta (Drosera)"}};
    context.places.Add("Davanzale");
    context.places.Add("Serra");
    context.offspring.Add("Figlia (Drosera)");

    EntryDlg dlg(nullptr);
    dlg.SetExtra(extra);
    dlg.SetContext(context);
    const wxString sep(wxNumberFormatter::GetDecimalSeparator());
    wxTEST_DIALOG(dlg.ShowModal(), wxExpectModal<EntryDlg>([&](EntryDlg& d) {
        OpenPage(d, [&](AltriDatiDlg& page) {
            EXPECT_EQ(page.codice->GetValue(), extra.codice);
            EXPECT_EQ(page.luogo->GetValue(), "Serra");
            EXPECT_EQ(page.luogo->GetCount(), 2u);
            EXPECT_EQ(page.stato->GetValue(), "Venduta");
            EXPECT_TRUE(page.dataStato->GetValue().IsSameDate(kApril));
            EXPECT_EQ(page.quantita->GetValue(), 3);
            EXPECT_EQ(page.prezzo->GetValue(), "12" + sep + "50");
            EXPECT_EQ(page.propagazione->GetValue(), "Talea");
            EXPECT_EQ(page.sesso->GetValue(), "Femmina");
            EXPECT_EQ(page.seedPlant->GetSelection(), 0);
            EXPECT_EQ(page.seedText->GetValue(), "Pianta di Marco");
            EXPECT_EQ(page.pollenPlant->GetValue(), "Beta (Drosera)");
            EXPECT_EQ(page.pollenText->GetValue(), "");
            ASSERT_EQ(page.offspring->GetCount(), 1u);
            EXPECT_EQ(page.offspring->GetString(0), "Figlia (Drosera)");
            EXPECT_EQ(Rows(page), "nuovo|vecchio|senza data");
            EXPECT_EQ(page.diary->GetItemText(0, 1), "Fioritura");

            page.codice->SetValue("CL-7");
            page.luogo->SetValue("Davanzale");
            page.stato->SetSelection(static_cast<int>(StatoPianta::Morta));
            page.quantita->SetValue(0);
            page.prezzo->SetValue("3.5");
            page.sesso->SetSelection(0); // none
            Pick(page.seedPlant, 1);     // "Alfa", which has no identity yet
            EXPECT_EQ(page.seedText->GetValue(), ""); // a picked plant replaces the text
            page.pollenText->SetValue("Da un amico");
            EXPECT_EQ(page.pollenPlant->GetSelection(), 0); // and a text the plant
            page.RemoveEvent(1); // "vecchio"
        });
    }));

    const PiantaExtra out = dlg.GetExtra();
    EXPECT_EQ(out.id, 77u);
    EXPECT_EQ(out.codice, "CL-7");
    EXPECT_EQ(out.luogo, "Davanzale");
    EXPECT_EQ(out.stato, StatoPianta::Morta);
    EXPECT_TRUE(out.dataStato.IsSameDate(kApril));
    EXPECT_EQ(out.quantita, 0);
    EXPECT_EQ(out.prezzoCentesimi, std::optional<int64_t>(350));
    EXPECT_EQ(out.propagazione, Propagazione::Talea);
    EXPECT_EQ(out.sesso, Sesso::Nessuno);
    // The picked plant got an identity, which the caller will give it.
    const PlantId alfa = dlg.GetContext().parents[0].id;
    EXPECT_NE(alfa, 0u);
    EXPECT_EQ(out.seedParent, (Genitore{alfa, ""}));
    EXPECT_EQ(out.pollenParent, (Genitore{0, "Da un amico"}));
    ASSERT_EQ(out.diario.size(), 2u);
    EXPECT_EQ(out.diario[0].note, "senza data"); // the diary keeps its own order
    EXPECT_EQ(out.diario[1].note, "nuovo");
    EXPECT_EQ(out.unknownFields, extra.unknownFields);
}

// Codes a later program wrote, a parent gone from the catalogue and a price
// left alone all come back as they were; only an amount is a price.
TEST(EntryDlgRecords, WhatThePageCannotShowIsKeptAndABadPriceIsRefused)
{
    PiantaExtra extra;
    extra.stato = static_cast<StatoPianta>(40);
    extra.propagazione = static_cast<Propagazione>(41);
    extra.seedParent.plant = 999; // deleted since
    extra.prezzoCentesimi = 99;
    EntryDlg dlg(nullptr);
    dlg.SetExtra(extra);
    wxTEST_DIALOG(dlg.ShowModal(), wxExpectModal<EntryDlg>([&](EntryDlg& d) {
        OpenPage(d, [](AltriDatiDlg& page) {
            EXPECT_EQ(page.stato->GetSelection(), wxNOT_FOUND);
            for (const char* bad : {"12,345", "dodici", "1.2.3"})
            {
                page.prezzo->SetValue(bad);
                wxTEST_DIALOG(EXPECT_FALSE(page.Validate()),
                              ExpectBox("Altri dati della pianta", "non è un prezzo", {}));
            }
            page.prezzo->SetValue(" 7 ");
        });
    }));
    PiantaExtra expected = extra;
    expected.prezzoCentesimi = 700;
    EXPECT_EQ(dlg.GetExtra(), expected);

    // Emptied, the price is not known.
    wxTEST_DIALOG(dlg.ShowModal(), wxExpectModal<EntryDlg>([&](EntryDlg& d) {
        OpenPage(d, [](AltriDatiDlg& page) { page.prezzo->SetValue(""); });
    }));
    EXPECT_FALSE(dlg.GetExtra().prezzoCentesimi.has_value());
}

// A repotting in the diary later than the repotting date moves the date,
// and the first page's picker shows it while the page is still open.
TEST(EntryDlgRecords, ALaterRepottingInTheDiaryMovesTheRepottingDate)
{
    EntryDlg dlg(nullptr);
    dlg.SetM_dataRinvaso(kApril);
    wxTEST_DIALOG(dlg.ShowModal(), wxExpectModal<EntryDlg>([&](EntryDlg& d) {
        OpenPage(d, [&](AltriDatiDlg& page) {
            wxTEST_DIALOG(page.AddEvent(),
                          wxExpectModal<EventoDlg>(kMarch, TipoEvento::Rinvaso, "prima"));
            EXPECT_TRUE(d.WxDPCDataRinvaso->GetValue().IsSameDate(kApril));
            wxTEST_DIALOG(page.AddEvent(),
                          wxExpectModal<EventoDlg>(kMay, TipoEvento::Fioritura, "fiori"));
            EXPECT_TRUE(d.WxDPCDataRinvaso->GetValue().IsSameDate(kApril));
            wxTEST_DIALOG(page.AddEvent(),
                          wxExpectModal<EventoDlg>(kMay, TipoEvento::Rinvaso, "dopo"));
            EXPECT_TRUE(d.WxDPCDataRinvaso->GetValue().IsSameDate(kMay));
            // Of one day, the event entered last comes first.
            EXPECT_EQ(Rows(page), "dopo|fiori|prima");
            EXPECT_EQ(page.diary->GetItemText(0, 1), "Rinvaso");
            // Editing "prima" into a later repotting moves the date again.
            const wxDateTime june(1, wxDateTime::Jun, 2024);
            wxTEST_DIALOG(page.EditEvent(2),
                          wxExpectModal<EventoDlg>(june, TipoEvento::Rinvaso, "prima"));
            EXPECT_TRUE(d.WxDPCDataRinvaso->GetValue().IsSameDate(june));
            EXPECT_EQ(Rows(page), "prima|dopo|fiori");
        });
    }));
    EXPECT_TRUE(dlg.GetM_dataRinvaso().IsSameDate(wxDateTime(1, wxDateTime::Jun, 2024)));
    EXPECT_TRUE(dlg.DataRinvasoChanged());
    EXPECT_EQ(dlg.GetExtra().diario.size(), 3u);
}

// Only the records changed: the close box asks, as for the first page.
TEST(EntryDlgRecords, ARecordChangedIsAChangeOfTheDialog)
{
    EntryDlg dlg(nullptr);
    dlg.InitDialog();
    EXPECT_FALSE(dlg.HasChanges());
    OpenPage(dlg, [](AltriDatiDlg& page) { page.codice->SetValue("X"); });
    EXPECT_TRUE(dlg.HasChanges());
}

namespace {

struct Window
{
    WindowPtr<LunerbaFrm> frm = MakeMainWindow();
    LunerbaFrmProbe probe{*frm};

    void Modify(long row, std::function<void(AltriDatiDlg&)> work)
    {
        probe.SelectOnly(row);
        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_WXBMOD, wxEVT_BUTTON),
                      wxExpectModal<EntryDlg>([&](EntryDlg& d) { OpenPage(d, work); }));
    }
    // A catalogue of these plants, written in dir and opened.
    wxString Open(const TempDir& dir, std::initializer_list<const char*> names)
    {
        const wxString file = dir.File("piante.dat");
        WriteCatalogue(file, names);
        EXPECT_TRUE(frm->OpenCatalogue(file));
        return file;
    }
    void Undo() { SendCommand(frm.get(), LunerbaFrm::ID_MNU_ANNULLA); }
    void Redo() { SendCommand(frm.get(), LunerbaFrm::ID_MNU_RIPETI); }
    PiantaRecord& Plant(size_t i) { return *probe.Collezione()[i]; }
};

// The choice of a plant in the parents' lists: by the label shown.
int Choice(wxComboBox* list, const char* start)
{
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->GetString(i).StartsWith(start))
            return static_cast<int>(i);
    ADD_FAILURE() << start;
    return 0;
}

} // namespace

// The parent picked gets its identity in the same change as the plant's
// edit: one undo takes both back, one redo brings both.
TEST(EntryDlgRecords, APickedParentGetsItsIdentityInTheSameChange)
{
    TempDir dir;
    Window w;
    const wxString file = w.Open(dir, {"madre", "figlia", "altra"});

    w.Modify(1, [](AltriDatiDlg& page) {
        EXPECT_EQ(page.seedPlant->GetCount(), 3u); // none, and the two others
        Pick(page.seedPlant, Choice(page.seedPlant, "madre"));
        page.codice->SetValue("F1");
    });
    const PlantId id = w.Plant(0).Identity();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(w.Plant(1).GetExtra().seedParent.plant, id);
    EXPECT_EQ(w.Plant(1).GetExtra().codice, "F1");
    EXPECT_EQ(w.Plant(2).Extra(), nullptr); // no identity for the plants not picked

    // The parent's page shows its offspring.
    w.Modify(0, [](AltriDatiDlg& page) {
        ASSERT_EQ(page.offspring->GetCount(), 1u);
        EXPECT_TRUE(page.offspring->GetString(0).StartsWith("figlia")) << page.offspring->GetString(0);
    });

    w.Undo(); // the look at the parent
    w.Undo();
    EXPECT_EQ(w.Plant(0).Extra(), nullptr);
    EXPECT_EQ(w.Plant(1).Extra(), nullptr);
    EXPECT_FALSE(w.probe.modified());

    w.Redo();
    EXPECT_EQ(w.Plant(0).Identity(), id);
    EXPECT_EQ(w.Plant(1).GetExtra().seedParent.plant, id);

    // Saved and opened again, the lineage holds.
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_SALVA_1008);
    Window again;
    ASSERT_TRUE(again.frm->OpenCatalogue(file));
    EXPECT_EQ(again.Plant(0).Identity(), id);
    EXPECT_EQ(again.Plant(1).GetExtra().seedParent.plant, id);
    EXPECT_EQ(again.Plant(2).Extra(), nullptr);
}

// A new plant's parent too: adding the plant and the parent's identity are
// one change.
TEST(EntryDlgRecords, ANewPlantsParentGetsItsIdentityWithTheNewPlant)
{
    TempDir dir;
    Window w;
    w.Open(dir, {"madre"});
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_WXBNUOVA, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([](EntryDlg& d) {
                      d.WxEditNome->SetValue("seme");
                      d.WxComboBoxGenere->SetSelection(5);
                      OpenPage(d, [](AltriDatiDlg& page) {
                          Pick(page.pollenPlant, Choice(page.pollenPlant, "madre"));
                          wxTEST_DIALOG(page.AddEvent(),
                                        wxExpectModal<EventoDlg>(kMarch, TipoEvento::Semina,
                                                                 "seminata"));
                      });
                  }));
    ASSERT_EQ(Names(w.probe.Collezione()), "madre,seme");
    const PlantId id = w.Plant(0).Identity();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(w.Plant(1).GetExtra().pollenParent.plant, id);
    ASSERT_EQ(w.Plant(1).GetExtra().diario.size(), 1u);

    w.Undo();
    EXPECT_EQ(Names(w.probe.Collezione()), "madre");
    EXPECT_EQ(w.Plant(0).Extra(), nullptr);
    w.Redo();
    EXPECT_EQ(Names(w.probe.Collezione()), "madre,seme");
    EXPECT_EQ(w.Plant(0).Identity(), id);
}

// An edit of the records alone is one change like any Modify, and undo
// brings every record back.
TEST(EntryDlgRecords, AnEditOfTheRecordsIsUndone)
{
    TempDir dir;
    Window w;
    w.Open(dir, {"a"});
    const wxDateTime before = w.Plant(0).GetDataRinvaso();
    const wxDateTime later = before.GetDateOnly() + wxDateSpan::Days(3);
    w.Modify(0, [later](AltriDatiDlg& page) {
        page.luogo->SetValue("Serra");
        page.quantita->SetValue(4);
        wxTEST_DIALOG(page.AddEvent(), wxExpectModal<EventoDlg>(later, TipoEvento::Rinvaso, ""));
    });
    EXPECT_EQ(w.Plant(0).GetExtra().luogo, "Serra");
    EXPECT_EQ(w.Plant(0).GetExtra().quantita, 4);
    EXPECT_TRUE(w.Plant(0).GetDataRinvaso().IsSameDate(later));
    EXPECT_TRUE(w.probe.modified());
    w.Undo();
    EXPECT_EQ(w.Plant(0).Extra(), nullptr);
    EXPECT_EQ(w.Plant(0).GetDataRinvaso(), before);
    EXPECT_FALSE(w.probe.modified());

    // The places in use are offered to the next plant.
    w.Redo();
    w.Modify(0, [](AltriDatiDlg& page) {
        ASSERT_EQ(page.luogo->GetCount(), 1u);
        EXPECT_EQ(page.luogo->GetString(0), "Serra");
    });
}
