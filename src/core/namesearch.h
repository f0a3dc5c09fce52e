#ifndef TARSENIO_NAMESEARCH_H
#define TARSENIO_NAMESEARCH_H

#include "piantarecord.h"

#include <wx/string.h>

#include <array>
#include <string>
#include <vector>

// Texts compared as a reader sees them: case and accents ignored, so that
// "varieta" matches "Varietà" and "erica" matches "Èrica". Latin letters
// lose their accents and become lower case ("Æ" gives "ae", "ß" gives "ss");
// combining accents are dropped; every other character stays as it is.
wxString FoldText(const wxString& text);

// FoldText(text) appended to out in UTF-8, without a wxString between: a
// filter folds every text of a hundred thousand plants at once.
void AppendFoldedUtf8(const wxString& text, std::string& out);
// True when text, folded, holds folded (a FoldText result) somewhere; an
// empty folded is in every text. Folds into a buffer of the thread's own,
// so that asking it of every plant makes no allocation.
bool FoldedContains(const wxString& text, const wxString& folded);
// True when text, folded, is folded.
bool FoldedEquals(const wxString& text, const wxString& folded);

// True when text, folded, begins with folded (a FoldText result).
bool FoldedStartsWith(const wxString& text, const wxString& folded);

// The first plant, from position start on and then from the top, whose name
// begins with prefix once both are folded; -1 when there is none. A start
// past the end counts from the top.
long FindPlantByName(const PianteArrayPtr& plants, const wxString& prefix, size_t start);

// The first letters of every name, folded, side by side: a search reads
// them instead of visiting each record, which on a big catalogue costs a
// trip to memory per plant. Built from a catalogue, it is right until the
// catalogue changes; Find then gives what FindPlantByName gives.
class FoldedNameIndex
{
public:
    void Build(const PianteArrayPtr& plants);
    void Clear() { m_heads.clear(); }
    // Built for a catalogue of this many plants (an empty index fits none).
    bool Fits(const PianteArrayPtr& plants) const
    {
        return !m_heads.empty() && m_heads.size() == plants.GetCount();
    }
    long Find(const PianteArrayPtr& plants, const wxString& prefix, size_t start) const;

private:
    static constexpr size_t kHead = 4;
    using Head = std::array<wchar_t, kHead>; // padded with 0
    std::vector<Head> m_heads;
};

#endif
