#include "benchplants.h"

namespace {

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
        p->SetSpecie(kSpecies[(i / 8) % 8]);
        p->SetSottospecie(i % 3 ? "" : "typica");
        p->SetVarieta(i % 5 ? "" : wxString::FromUTF8("'Rosso Fuoco'"));
        p->SetDimensioni("10 cm");
        p->SetCondizione(kConditions[i % 5]);
        p->SetDataAcq(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + i % 28),
                                 wxDateTime::Month(i % 12), 1995 + i % 30));
        p->SetDataAgg(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + i % 27),
                                 wxDateTime::Month((i + 3) % 12), 2024));
        p->SetDataRinvaso(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + i % 26),
                                     wxDateTime::Month((i + 5) % 12), 2020 + i % 5));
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
