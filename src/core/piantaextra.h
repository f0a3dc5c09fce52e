#ifndef TARSENIO_PIANTAEXTRA_H
#define TARSENIO_PIANTAEXTRA_H

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a grower records about a plant beyond its sixteen fields. The
// enumerations' values are the codes the catalogue file stores: never
// renumber them, only add at the end. A code this program does not know
// (written by a later one) is kept as it is.

enum class StatoPianta : uint8_t
{
    InCollezione = 0, // "In collezione"
    Morta = 1,        // "Morta"
    Venduta = 2,      // "Venduta"
    Scambiata = 3,    // "Scambiata"
    Regalata = 4,     // "Regalata"
    Desiderata = 5,   // "Desiderata"
};

enum class Propagazione : uint8_t
{
    Sconosciuta = 0,    // "Sconosciuta"
    DaSeme = 1,         // "Da seme"
    ColturaInVitro = 2, // "Coltura in vitro"
    Talea = 3,          // "Talea"
    Divisione = 4,      // "Divisione"
};

enum class Sesso : uint8_t
{
    Nessuno = 0,
    Maschio = 1, // "Maschio"
    Femmina = 2, // "Femmina"
};

enum class TipoEvento : uint8_t
{
    Rinvaso = 0,         // "Rinvaso"
    Divisione = 1,       // "Divisione"
    Fioritura = 2,       // "Fioritura"
    Impollinazione = 3,  // "Impollinazione"
    Semina = 4,          // "Semina"
    InizioDormienza = 5, // "Inizio dormienza"
    FineDormienza = 6,   // "Fine dormienza"
    Trattamento = 7,     // "Trattamento"
    Concimazione = 8,    // "Concimazione"
    Nota = 9,            // "Nota"
};

// The name of a known code as the message catalogue knows it (show it
// through wxGetTranslation); null for a code this program does not know.
const char* StatoText(StatoPianta s);
const char* PropagazioneText(Propagazione p);
const char* SessoText(Sesso s); // "" for Nessuno
const char* TipoEventoText(TipoEvento t);

// Whether two dates fall on one calendar day, or are both unset: how the
// records' dates compare.
bool SameDayOrUnset(const wxDateTime& a, const wxDateTime& b);

// A plant's identity: never 0, kept by the plant for good.
using PlantId = uint64_t;
// A fresh identity, random so that plants made by two programs or two
// sessions do not meet.
PlantId NewPlantId();

// A text kept as its UTF-8 bytes: a diary holds a million notes, a
// catalogue a code and a place for each plant, and a wxString costs 48
// bytes of its own and four for each character. It reads
// as a wxString wherever one is wanted.
class Utf8Text
{
public:
    Utf8Text() = default;
    Utf8Text(const char* utf8) : m_bytes(utf8) {}
    Utf8Text(const wxString& text) { *this = text; }
    Utf8Text& operator=(const char* utf8)
    {
        m_bytes = utf8;
        return *this;
    }
    Utf8Text& operator=(const wxString& text)
    {
        const wxScopedCharBuffer bytes = text.utf8_str();
        m_bytes.assign(bytes.data(), bytes.length());
        return *this;
    }
    static Utf8Text FromBytes(const char* data, size_t size)
    {
        Utf8Text t;
        t.m_bytes.assign(data, size);
        return t;
    }

    operator wxString() const { return wxString::FromUTF8(m_bytes.data(), m_bytes.size()); }
    wxString Text() const { return *this; }
    const std::string& Bytes() const { return m_bytes; }
    bool empty() const { return m_bytes.empty(); }
    bool IsEmpty() const { return m_bytes.empty(); }
    bool operator==(const Utf8Text& o) const { return m_bytes == o.m_bytes; }
    bool operator!=(const Utf8Text& o) const { return m_bytes != o.m_bytes; }
    // Exact overloads: otherwise a comparison with a wxString or a literal
    // could convert either side.
    friend bool operator==(const Utf8Text& a, const wxString& b) { return a.Text() == b; }
    friend bool operator==(const wxString& a, const Utf8Text& b) { return a == b.Text(); }
    friend bool operator==(const Utf8Text& a, const char* b) { return a.m_bytes == b; }
    friend bool operator!=(const Utf8Text& a, const wxString& b) { return !(a == b); }
    friend bool operator!=(const wxString& a, const Utf8Text& b) { return !(a == b); }
    friend bool operator!=(const Utf8Text& a, const char* b) { return !(a == b); }

private:
    std::string m_bytes;
};

// A parent of a plant: one of this catalogue (its identity) or a free text
// (a plant the grower does not keep). Both empty: unknown.
struct Genitore
{
    PlantId plant = 0;
    Utf8Text text;

    bool IsEmpty() const { return plant == 0 && text.empty(); }
    bool operator==(const Genitore& o) const { return plant == o.plant && text == o.text; }
};

struct EventoDiario
{
    wxDateTime date; // the calendar day counts; unset is allowed
    TipoEvento type = TipoEvento::Nota;
    Utf8Text note;

    bool operator==(const EventoDiario& o) const;
};

struct PiantaExtra
{
    PlantId id = 0; // 0 until the plant is given one
    Utf8Text codice;
    Utf8Text luogo;
    StatoPianta stato = StatoPianta::InCollezione;
    wxDateTime dataStato; // unset: not known
    int32_t quantita = 1;
    std::optional<int64_t> prezzoCentesimi; // a price in cents; none: not known
    Propagazione propagazione = Propagazione::Sconosciuta;
    Sesso sesso = Sesso::Nessuno;
    Genitore seedParent;
    Genitore pollenParent;
    std::vector<EventoDiario> diario;
    // A plant's fields in the file that this program does not know (a later
    // one wrote them), kept byte for byte for the next save.
    std::string unknownFields;

    // Nothing recorded: a plant with this costs no trailer.
    bool IsEmpty() const;
    bool operator==(const PiantaExtra& o) const;
    bool operator!=(const PiantaExtra& o) const { return !(*this == o); }
};

// A price as the grower types it: "12,50", "12.5", "3" are 1250, 1250 and
// 300 cents; false for anything else (more than two decimals, letters).
bool ParsePrezzo(const wxString& text, int64_t& cents);
// Cents as "12,50".
wxString PrezzoText(int64_t cents);

// The repotting date once a diary event is added or edited: a "Rinvaso"
// later than it moves it to that day, so that readers of the sixteen fields
// still see the last repotting. Any other event leaves it.
wxDateTime RinvasoDopoEvento(const wxDateTime& dataRinvaso, const EventoDiario& evento);

// The diary as the grower reads it: newest first, undated events last, and
// events of one day in the order they had.
void OrdinaDiario(std::vector<EventoDiario>& diario);
// Whether a comes before b in that order.
bool PrimaNelDiario(const EventoDiario& a, const EventoDiario& b);

#endif
