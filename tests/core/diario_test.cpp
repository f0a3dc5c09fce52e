/*
 * Checks two rules for diary events: when an event moves a repotting date, and how a list of
 * events is sorted. RinvasoDopoEvento takes the current date and one event and returns the
 * resulting date, while OrdinaDiario reorders the vector in place. Both tests build their input
 * with the same small helpers, where a date is at midnight unless an hour is given.
 */
#include "piantaextra.h"

#include <gtest/gtest.h>

namespace {

wxDateTime Day(int d, wxDateTime::Month m, int y, int hour = 0)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y,
                      static_cast<wxDateTime::wxDateTime_t>(hour));
}

EventoDiario Evento(const wxDateTime& date, TipoEvento type, const char* note = "")
{
    EventoDiario e;
    e.date = date;
    e.type = type;
    e.note = note;
    return e;
}

} // namespace

TEST(Diario, ARepottingEventLaterThanTheRepottingDateMovesIt)
{
    const wxDateTime march = Day(5, wxDateTime::Mar, 2024);
    const wxDateTime april = Day(9, wxDateTime::Apr, 2024);
    // The event's hour never shows in the result: 9 April at 15:00 moves 5 March to 9 April at
    // 00:00. Types other than Rinvaso leave the date alone, even when the event is later.
    const struct
    {
        const char* what;
        wxDateTime rinvaso;
        EventoDiario evento;
        wxDateTime expected;
    } cases[] = {
        {"later repotting", march, Evento(april, TipoEvento::Rinvaso), april},
        {"later repotting, with a time of day", march,
         Evento(Day(9, wxDateTime::Apr, 2024, 15), TipoEvento::Rinvaso), april},
        {"no repotting date yet", wxInvalidDateTime, Evento(april, TipoEvento::Rinvaso), april},
        {"earlier repotting", april, Evento(march, TipoEvento::Rinvaso), april},
        {"same day, the date keeps its time", Day(9, wxDateTime::Apr, 2024, 0),
         Evento(Day(9, wxDateTime::Apr, 2024, 18), TipoEvento::Rinvaso), april},
        {"repotting without a date", march, Evento(wxInvalidDateTime, TipoEvento::Rinvaso),
         march},
        {"later flowering", march, Evento(april, TipoEvento::Fioritura), march},
        {"later division", march, Evento(april, TipoEvento::Divisione), march},
        {"an unknown code", march, Evento(april, static_cast<TipoEvento>(200)), march},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxDateTime got = RinvasoDopoEvento(c.rinvaso, c.evento);
        // Every expected date in the table is valid, so an invalid result ends the test here,
        // before it could be compared or formatted.
        ASSERT_EQ(got.IsValid(), c.expected.IsValid());
        if (got.IsValid())
            EXPECT_EQ(got, c.expected) << got.FormatISOCombined().utf8_str();
    }
}

TEST(Diario, NewestFirstUndatedLastSameDayInOrder)
{
    const wxDateTime d1 = Day(1, wxDateTime::Jan, 2023);
    const wxDateTime d2 = Day(2, wxDateTime::Feb, 2024);
    // The one-letter notes label the events, so the sorted order can be read as one string.
    std::vector<EventoDiario> diario = {
        Evento(d1, TipoEvento::Semina, "a"),
        Evento(wxInvalidDateTime, TipoEvento::Nota, "b"),
        Evento(d2, TipoEvento::Fioritura, "c"),
        Evento(Day(2, wxDateTime::Feb, 2024, 20), TipoEvento::Nota, "d"),
        Evento(d2, TipoEvento::Rinvaso, "e"),
        Evento(wxInvalidDateTime, TipoEvento::Nota, "f"),
    };
    OrdinaDiario(diario);
    wxString order;
    for (const EventoDiario& e : diario)
        order += e.note;
    // The events c, d and e share a day and keep their given order, although d at 20:00 is the
    // latest by the clock. The undated b and f keep theirs too, after the older a.
    EXPECT_EQ(order, "cdeabf");
}
