/*
 * Stateless conversions between kept values and what controls hold; a value FindChoice matched
 * through its stored text comes back from ChoiceValue as the choice's own text.
 */
#include "fieldrules.h"

int FindChoice(const wxArrayString& choices, const wxString& value,
               const wxArrayString& stored)
{
    if (value.empty())
        return wxNOT_FOUND;
    // A shorter stored list is fine: choices past its end match by their own text only.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].CmpNoCase(value) == 0 ||
            (i < stored.size() && stored[i].CmpNoCase(value) == 0))
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

wxString ChoiceValue(const wxArrayString& choices, int selection)
{
    // wxNOT_FOUND is -1, so the sign is tested before the cast would make it huge.
    if (selection < 0 || static_cast<size_t>(selection) >= choices.size())
        return wxString();
    return choices[static_cast<size_t>(selection)];
}

wxDateTime PickerDay(const wxDateTime& date)
{
    if (!date.IsValid())
        return wxDateTime();
    return date.GetDateOnly();
}

wxString WithLineFeeds(const wxString& text)
{
    if (text.find('\r') == wxString::npos)
        return text;
    wxString out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        if (*it == '\r')
        {
            out += '\n';
            // The LF of a pair is stepped over, its break being already written: CR CR LF gives
            // two line feeds.
            wxString::const_iterator next = it + 1;
            if (next != text.end() && *next == '\n')
                it = next;
        }
        else
            out += *it;
    }
    return out;
}
