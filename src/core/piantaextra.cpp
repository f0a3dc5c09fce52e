/*
 * Converts the codes, prices and dates recorded beside a plant to and from text, compares them,
 * and draws identities. The comparisons rest on each other: emptiness is equality with a
 * default-built value, which in turn compares parents, diary and dates, so a field added to the
 * struct must join operator== as well. Dates count by calendar day in equality, in the diary's
 * order and in the repotting rule.
 */
#include "piantaextra.h"

#include <wx/translation.h>

#include <algorithm>
#include <mutex>
#include <random>

namespace {

// N comes from the array itself, so a name added to a table widens the accepted range. With six
// names, code 5 gives the last and code 6 gives null.
template <size_t N>
const char* Named(const char* const (&names)[N], uint8_t code)
{
    return code < N ? names[code] : nullptr;
}

} // namespace

bool SameDayOrUnset(const wxDateTime& a, const wxDateTime& b)
{
    // One date set and one unset differ; only valid dates reach IsSameDate.
    if (!a.IsValid() || !b.IsValid())
        return a.IsValid() == b.IsValid();
    return a.IsSameDate(b);
}

const char* StatoText(StatoPianta s)
{
    // Names stand in the order of the enumeration's values, which index them. wxTRANSLATE only
    // marks a text for the message catalogue and leaves it untranslated.
    static const char* const names[] = {
        wxTRANSLATE("In collezione"), wxTRANSLATE("Morta"),    wxTRANSLATE("Venduta"),
        wxTRANSLATE("Scambiata"),     wxTRANSLATE("Regalata"), wxTRANSLATE("Desiderata")};
    return Named(names, static_cast<uint8_t>(s));
}

const char* PropagazioneText(Propagazione p)
{
    static const char* const names[] = {
        wxTRANSLATE("Sconosciuta"), wxTRANSLATE("Da seme"), wxTRANSLATE("Coltura in vitro"),
        wxTRANSLATE("Talea"), wxTRANSLATE("Divisione")};
    return Named(names, static_cast<uint8_t>(p));
}

const char* SessoText(Sesso s)
{
    static const char* const names[] = {"", wxTRANSLATE("Maschio"), wxTRANSLATE("Femmina")};
    return Named(names, static_cast<uint8_t>(s));
}

const char* TipoEventoText(TipoEvento t)
{
    static const char* const names[] = {
        wxTRANSLATE("Rinvaso"),     wxTRANSLATE("Divisione"),        wxTRANSLATE("Fioritura"),
        wxTRANSLATE("Impollinazione"), wxTRANSLATE("Semina"),        wxTRANSLATE("Inizio dormienza"),
        wxTRANSLATE("Fine dormienza"), wxTRANSLATE("Trattamento"),   wxTRANSLATE("Concimazione"),
        wxTRANSLATE("Nota")};
    return Named(names, static_cast<uint8_t>(t));
}

PlantId NewPlantId()
{
    // Drawing changes the generator's state, so threads must take turns.
    static std::mutex lock;
    static std::mt19937_64 random([] {
        std::random_device device;
        return (uint64_t(device()) << 32) ^ device() ^
               uint64_t(wxDateTime::UNow().GetValue().GetValue());
    }());
    const std::lock_guard<std::mutex> hold(lock);
    PlantId id;
    // 0 means "no identity", so it is drawn again.
    do
        id = random();
    while (id == 0);
    return id;
}

bool EventoDiario::operator==(const EventoDiario& o) const
{
    return type == o.type && note == o.note && SameDayOrUnset(date, o.date);
}

bool PiantaExtra::IsEmpty() const
{
    // The default quantity is 1, so a quantity of 0 counts as data, as does an identity alone.
    return *this == PiantaExtra();
}

bool PiantaExtra::operator==(const PiantaExtra& o) const
{
    return id == o.id && codice == o.codice && luogo == o.luogo && stato == o.stato &&
           SameDayOrUnset(dataStato, o.dataStato) && quantita == o.quantita &&
           prezzoCentesimi == o.prezzoCentesimi && propagazione == o.propagazione &&
           sesso == o.sesso && seedParent == o.seedParent && pollenParent == o.pollenParent &&
           diario == o.diario && unknownFields == o.unknownFields;
}

bool ParsePrezzo(const wxString& text, int64_t& cents)
{
    const wxString t = wxString(text).Trim(true).Trim(false);
    int64_t whole = 0;
    int decimals = -1; // -1: no separator yet
    int64_t fraction = 0;
    bool digits = false;
    for (const wxUniChar c : t)
    {
        // Only the first separator is taken here. A second one fails the digit test below, so
        // "1,2,3" is refused.
        if ((c == ',' || c == '.') && decimals < 0)
        {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        digits = true;
        const int d = static_cast<int>(c.GetValue() - '0');
        if (decimals < 0)
        {
            // Far beyond any price, and short of an overflow.
            if (whole > 1000000000000LL)
                return false;
            // whole was at most 10^12, so it stays near 10^13 and the later product with 100 fits
            // in 64 bits.
            whole = whole * 10 + d;
        }
        else if (++decimals > 2)
            return false;
        else
            fraction = fraction * 10 + d;
    }
    // Refuses an empty text or a lone separator; ",5" passes as 50 cents. On failure cents keeps
    // its value.
    if (!digits)
        return false;
    // One decimal means tenths: "12,5" has fraction 5, made 50, giving 1250. "12,05" has two and
    // stays 5, giving 1205.
    if (decimals == 1)
        fraction *= 10;
    cents = whole * 100 + fraction;
    return true;
}

wxString PrezzoText(int64_t cents)
{
    const bool negative = cents < 0;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart. The sign is
    // printed apart, so -5 gives "-0,05".
    const uint64_t abs = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    return wxString::Format("%s%llu,%02llu", negative ? "-" : "",
                            static_cast<unsigned long long>(abs / 100),
                            static_cast<unsigned long long>(abs % 100));
}

wxDateTime RinvasoDopoEvento(const wxDateTime& dataRinvaso, const EventoDiario& evento)
{
    if (evento.type != TipoEvento::Rinvaso || !evento.date.IsValid())
        return dataRinvaso;
    // A date on or after the event's midnight is of its day or later.
    const wxDateTime day = evento.date.GetDateOnly();
    // A repotting date at 15:00 of the event's day is kept, time included; an unset one takes the
    // event's day.
    if (dataRinvaso.IsValid() && day <= dataRinvaso)
        return dataRinvaso;
    return day;
}

bool PrimaNelDiario(const EventoDiario& a, const EventoDiario& b)
{
    // Two undated events give false both ways, so they tie, as a sort's ordering requires.
    if (!a.date.IsValid() || !b.date.IsValid())
        return a.date.IsValid() && !b.date.IsValid();
    return a.date.GetDateOnly() > b.date.GetDateOnly();
}

void OrdinaDiario(std::vector<EventoDiario>& diario)
{
    // Events of one day compare as ties, and only a stable sort keeps their order.
    std::stable_sort(diario.begin(), diario.end(), PrimaNelDiario);
}
