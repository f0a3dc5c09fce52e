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

// The names the program gives (states, propagations, sexes, diary events),
// folded, each in Italian and in the interface's language, as a line of a
// plant's text: made once for a whole catalogue.
class QuickFilterNames
{
public:
    QuickFilterNames(); // in the language of the moment
    const std::string& Stato(StatoPianta s) const { return Of(m_stato, uint8_t(s)); }
    const std::string& Propagazione(enum Propagazione p) const { return Of(m_propagazione, uint8_t(p)); }
    const std::string& Sesso(enum Sesso s) const { return Of(m_sesso, uint8_t(s)); }
    const std::string& Evento(TipoEvento t) const { return Of(m_evento, uint8_t(t)); }

private:
    static const std::string& Of(const std::vector<std::string>& names, uint8_t code);
    std::vector<std::string> m_stato, m_propagazione, m_sesso, m_evento;
};

// Every text a grower may look a plant up by, folded, one field a line:
// the thirteen texts but a placeholder photo, code, place, the state, the
// propagation and the sex when recorded (not the defaults: "in collezione"
// would make every "n" find every plant), the parents (a plant of the
// catalogue by its name) and the diary's types and notes. Dates are not
// texts: "09" would find every plant of 2009.
std::string QuickFilterText(const PiantaRecord& plant, const PlantById& parentOf,
                            const QuickFilterNames& names);

// True when every word occurs somewhere in text (a QuickFilterText). A
// word never holds a line break, so no word matches across two fields.
bool MatchesWords(const std::string& text, const std::vector<std::string>& words);

// Whether every plant that has the words `narrower` also has `wider`: each
// word of wider lies inside some word of narrower. A filter narrowed so
// only needs to look at the plants it already shows.
bool NarrowsWords(const std::vector<std::string>& wider, const std::vector<std::string>& narrower);

#endif
