#ifndef TARSENIO_QUICKFILTER_H
#define TARSENIO_QUICKFILTER_H

#include "piantarecord.h"

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

// Folded texts are kept in UTF-8: a hundred thousand plants' texts take a
// quarter of the memory of wide characters, and a byte search of one UTF-8
// text inside another finds whole characters only.

// The words typed in the filter field, folded (case and accents ignored),
// in the order typed; blanks only separate them.
std::vector<std::string> QuickFilterWords(const wxString& typed);

// Finds a plant of the catalogue by its identity (a parent), or null.
using PlantById = std::function<const PiantaRecord*(PlantId)>;

// Every text a grower may look a plant up by, folded, one field a line:
// the thirteen texts but a placeholder photo, code, place, state, a known
// propagation and sex (in Italian and in the interface's language), the
// parents (a plant of the catalogue by its name) and the diary's types and
// notes. Dates are not texts: "09" would find every plant of 2009.
std::string QuickFilterText(const PiantaRecord& plant, const PlantById& parentOf);

// True when every word occurs somewhere in text (a QuickFilterText). A
// word never holds a line break, so no word matches across two fields.
bool MatchesWords(const std::string& text, const std::vector<std::string>& words);

// Whether every plant that has the words `narrower` also has `wider`: each
// word of wider lies inside some word of narrower. A filter narrowed so
// only needs to look at the plants it already shows.
bool NarrowsWords(const std::vector<std::string>& wider, const std::vector<std::string>& narrower);

#endif
