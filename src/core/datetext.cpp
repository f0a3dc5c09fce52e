#include "datetext.h"

#include "daycache.h"

#include <unordered_map>

#include <wx/intl.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

wxString ScreenFormatFor(const wxString& localeFormat, const wxString& fallback)
{
    wxString out;
    wxString seen; // the conversions met, in order
    for (size_t i = 0; i < localeFormat.length(); ++i)
    {
        const wxUniChar c = localeFormat[i];
        if (c != '%')
        {
            out += c;
            continue;
        }
        if (++i == localeFormat.length())
            return fallback;
        wxUniChar field = localeFormat[i];
        if (field == 'e')
            field = 'd'; // day without its leading zero: ours keeps it
        else if (field == 'Y')
            field = 'y';
        if (field == '%')
        {
            out += "%%";
            continue;
        }
        if ((field != 'd' && field != 'm' && field != 'y') || seen.Find(field) != wxNOT_FOUND)
            return fallback;
        seen += field;
        out << '%' << field;
    }
    return seen.length() == 3 ? out : fallback;
}

wxString ScreenDateFormat()
{
    // The date pickers take their order from the locale and cannot be told
    // otherwise: every date on screen takes the same order. Without a
    // locale (the C one) the translation of the format decides.
    const wxUILocale& locale = wxUILocale::GetCurrent();
    const wxString name = locale.GetName();
    const wxString fallback = _("%d/%m/%y");
    if (name.empty() || name == "C" || name == "POSIX" || name.StartsWith("C."))
        return fallback;
    return ScreenFormatFor(locale.GetInfo(wxLOCALE_SHORT_DATE_FMT), fallback);
}

wxString ScreenDateText(const wxDateTime& date)
{
    if (!date.IsValid())
        return wxString();
    return date.Format(ScreenDateFormat(), wxDateTime::Local);
}

namespace {

void AppendDigits(std::string& out, int value, int width)
{
    char buf[8];
    for (int i = width - 1; i >= 0; --i)
    {
        buf[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buf, static_cast<size_t>(width));
}

} // namespace

bool AppendFileDateText(const wxDateTime& date, std::string& out)
{
    if (!date.IsValid())
        return true;
    const wxDateTime::Tm tm = date.GetTm(wxDateTime::Local);
    if (tm.year < 1 || tm.year > 9999)
        return false;
    AppendDigits(out, tm.mday, 2);
    out.push_back('/');
    AppendDigits(out, tm.mon + 1, 2);
    out.push_back('/');
    // Two digits as always where they read back as the same year, so files
    // of such dates stay byte for byte what they were.
    if (tm.year >= 1931 && tm.year <= 2030)
        AppendDigits(out, tm.year % 100, 2);
    else
        AppendDigits(out, tm.year, 4);
    return true;
}

wxDateTime LocalMidnight(int day, wxDateTime::Month month, int year)
{
    // Called on the threads of a load, which end.
    thread_local DayCache<long long, wxDateTime> made;
    const long long key = (static_cast<long long>(year) * 16 + month) * 32 + day;
    auto& slot = made.For(key);
    if (slot.used && slot.key == key)
        return slot.value;
    const wxDateTime d(static_cast<wxDateTime::wxDateTime_t>(day), month, year);
    slot.key = key;
    slot.value = d;
    slot.used = true;
    return d;
}

void AppendIsoDate(const wxDateTime& date, std::string& out)
{
    if (!date.IsValid())
        return;
    // A catalogue repeats few instants many times, and each local-time
    // lookup asks the C library for the time zone again.
    thread_local std::unordered_map<long long, std::string> made;
    const long long key = date.GetValue().GetValue();
    const auto found = made.find(key);
    if (found != made.end())
    {
        out += found->second;
        return;
    }
    const wxDateTime::Tm tm = date.GetTm(wxDateTime::Local);
    std::string text;
    AppendDigits(text, tm.year, 4);
    text.push_back('-');
    AppendDigits(text, tm.mon + 1, 2);
    text.push_back('-');
    AppendDigits(text, tm.mday, 2);
    if (made.size() > 100000)
        made.clear();
    out += text;
    made.emplace(key, std::move(text));
}

wxString FileDateText(const wxDateTime& date)
{
    std::string s;
    AppendFileDateText(date, s);
    return wxString::FromAscii(s.c_str());
}

bool ParseFileDate(const wxString& text, wxDateTime& date)
{
    const size_t len = text.length();
    size_t pos = 0;
    auto digitAt = [&](size_t i) { return i < len && text[i] >= '0' && text[i] <= '9'; };
    // Up to `most` digits; -1 when there is none.
    auto number = [&](size_t most) {
        if (!digitAt(pos))
            return -1;
        int v = 0;
        for (size_t n = 0; n < most && digitAt(pos); ++n, ++pos)
            v = v * 10 + static_cast<int>(text[pos].GetValue() - '0');
        return v;
    };
    auto slash = [&]() {
        if (pos < len && text[pos] == '/')
        {
            ++pos;
            return true;
        }
        return false;
    };

    const int day = number(2);
    if (day < 1 || day > 31 || !slash())
        return false;
    const int month = number(2);
    if (month < 1 || month > 12 || !slash())
        return false;
    size_t yearDigits = 0;
    while (digitAt(pos + yearDigits))
        ++yearDigits;
    if (yearDigits == 0)
        return false;
    int year = number(yearDigits >= 4 ? 4 : 2);
    if (yearDigits < 4)
        year += year <= 30 ? 2000 : 1900;
    // Year 0000 is no year the tables can carry (theirs start at 0001): such
    // a text stays a text that is no date, and is written back as it was.
    else if (year == 0)
        return false;

    const auto mon = static_cast<wxDateTime::Month>(month - 1);
    if (day > wxDateTime::GetNumberOfDays(mon, year))
        return false;
    const wxDateTime parsed = LocalMidnight(day, mon, year);
    if (!parsed.IsValid())
        return false;
    date = parsed;
    return true;
}
