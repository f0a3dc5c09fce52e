/*
 * Builds synthetic plants for the benchmarks from the position number alone, with no random
 * source, so the same count gives the same catalogue on each run. Fill appends new plants to the
 * list it is given, and AddRecords then walks whatever the list holds and sets extended data on
 * each plant. Fill therefore has to come first: on an empty list AddRecords does nothing.
 */
#include "benchplants.h"

#include "piantaextra.h"

namespace {

// Fill indexes this table and kSpecies with a literal % 8, so a change in their length must be
// made there too.
const char* const kGenera[] = {"Drosera", "Nepenthes", "Sarracenia", "Pinguicula",
                               "Dionaea", "Utricularia", "Heliamphora", "Cephalotus"};
const char* const kSpecies[] = {"capensis", "alata", "purpurea", "moranensis",
                                "muscipula", "livida", "nutans", "follicularis"};
const char* const kConditions[] = {"Ottima", "Buona", "Discreta", "Sufficiente", "Scarsa"};

} // namespace

void Fill(PianteArrayPtr& plants, int n, bool full)
{
    for (int i = 0; i < n; ++i)
    {
        auto* p = new PiantaRecord;
        p->SetNome(wxString::Format("%s %d", kGenera[i % 8], i));
        p->SetGenere(kGenera[i % 8]);
        // The species moves on once per eight plants, so 64 genus and species pairs come up before
        // one repeats: plant 9 is Nepenthes (9 % 8 = 1) alata (9 / 8 = 1).
        p->SetSpecie(kSpecies[(i / 8) % 8]);
        p->SetSottospecie(i % 3 ? "" : "typica");
        p->SetVarieta(i % 5 ? "" : wxString::FromUTF8("'Rosso Fuoco'"));
        p->SetDimensioni("10 cm");
        p->SetCondizione(kConditions[i % 5]);
        // Days stop at 28, so each one exists in February too.
        p->SetDataAcq(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + i % 28),
                                 wxDateTime::Month(i % 12), 1995 + i % 30));
        p->SetDataAgg(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + i % 27),
                                 wxDateTime::Month((i + 3) % 12), 2024));
        p->SetDataRinvaso(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + i % 26),
                                     wxDateTime::Month((i + 5) % 12), 2020 + i % 5));
        // The short shape is added here and skips the long texts and the second photo below.
        if (!full)
        {
            p->SetOsserv(wxString::FromUTF8("Fiorita a maggio."));
            p->SetPathFoto1(wxString::Format("%06d.jpg", i));
            plants.Add(p);
            continue;
        }
        p->SetProvenienza(wxString::FromUTF8("Vivaio “Le Carnivore”, Verona"));
        p->SetSubstrato(wxString::FromUTF8("torba e perlite 2:1, acqua di osmosi"));
        p->SetOsserv(wxString::FromUTF8(
            "Fioritura a maggio, semi raccolti a luglio.\n"
            "Foglie più rosse in pieno sole; trappole attive.\n"
            "Rinvasata dopo il riposo invernale a 5 °C; pagata 12 € ‘in offerta’."));
        p->SetPathFoto1(wxString::Format("/home/utente/Immagini/piante/%06d_1.jpg", i));
        p->SetPathFoto2(i % 2 ? wxString("pi.jpg") :
                                wxString::Format("/home/utente/Immagini/piante/%06d_2.jpg", i));
        plants.Add(p);
    }
}

void AddRecords(PianteArrayPtr& plants)
{
    const TipoEvento kinds[] = {TipoEvento::Rinvaso, TipoEvento::Fioritura, TipoEvento::Concimazione,
                                TipoEvento::InizioDormienza, TipoEvento::FineDormienza};
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        PiantaExtra e;
        e.id = 0x5EED000000000000ull + i + 1;
        // 10000 and 97 share no factor, so codes repeat only after 970,000 plants: plant 10000
        // gets BE-0000.09, not the BE-0000.00 of plant 0.
        e.codice = wxString::Format("BE-%04zu.%02zu", i % 10000, i % 97);
        e.luogo = wxString::Format("Serra %zu, bancale %zu", i % 3 + 1, i % 12 + 1);
        e.stato = i % 20 ? StatoPianta::InCollezione : StatoPianta::Morta;
        e.dataStato = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + i % 28), wxDateTime::Month(i % 12),
                                 2010 + static_cast<int>(i % 15));
        e.prezzoCentesimi = static_cast<int64_t>(500 + i % 4000);
        if (i % 10 == 1)
        {
            // Identities are the base plus i + 1, so base plus i names the previous plant; i % 10
            // == 1 rules out plant 0, which has none.
            e.seedParent.plant = 0x5EED000000000000ull + i; // the plant before
            e.pollenParent.text = wxString::FromUTF8("S. flava 'Maxima' (vivaio)");
        }
        // Month and year both rise with k, so the diary runs in date order from January 2015 to
        // October 2024, each kind occurring twice.
        for (int k = 0; k < 10; ++k)
            e.diario.push_back({wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + (i + k) % 28),
                                           wxDateTime::Month(k), 2015 + k),
                                kinds[k % 5], k % 2 ? "torba e perlite" : ""});
        plants[i]->SetExtra(e);
    }
}
