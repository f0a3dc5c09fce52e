#ifndef TARSENIO_DATETEXT_H
#define TARSENIO_DATETEXT_H

#include <wx/datetime.h>
#include <wx/string.h>

#include <string>

// The date as the screen shows it, in local time. An unset date shows as an
// empty text.
wxString ScreenDateText(const wxDateTime& date);

// The screen format itself, looked up now: the order of the locale's short
// date format with a two-digit year; under no locale (C), the translation of
// "%d/%m/%y".
wxString ScreenDateFormat();

// A locale's short date format as the screen's: its order and separators,
// the year in two digits, the day in two. The fallback for a format that is
// not day, month and year in digits, each once.
wxString ScreenFormatFor(const wxString& localeFormat, const wxString& fallback);

// The date as the catalogue file stores it: always "%d/%m/%y" whatever the
// language, computed in local time. A year two digits cannot carry back
// (outside 1931..2030) is written with four ("%d/%m/%Y"). An unset date is
// the empty text. Returns false, and appends nothing, for a year that four
// digits cannot hold either, and for years before 1.
bool AppendFileDateText(const wxDateTime& date, std::string& out);
wxString FileDateText(const wxDateTime& date);

// Local midnight of a calendar day that exists. Remembers the days it has
// made: a catalogue holds few distinct days, and each new one costs the C
// library a look at the time zone file.
wxDateTime LocalMidnight(int day, wxDateTime::Month month, int year);

// The date as "YYYY-MM-DD" in local time, for the open table formats; an
// unset date appends nothing.
void AppendIsoDate(const wxDateTime& date, std::string& out);

// Reads a file date text: day and month of one or two digits, "/" between
// them, then the year: one or two digits mean 2000..2030 (00..30) or
// 1931..1999 (31..99), four or more digits give the year of the first four,
// which must not be 0000.
// Three digits keep the old reading, the first two as a two-digit year.
// Whatever follows the year is ignored. The day must exist in that month;
// the result is local midnight. Returns false, leaving date alone, otherwise.
bool ParseFileDate(const wxString& text, wxDateTime& date);

#endif
