#include "quickfilter.h"

#include "namesearch.h"
#include "placeholder.h"

#include <wx/translation.h>

#include <bitset>

std::vector<std::string> QuickFilterWords(const wxString& typed)
{
    std::vector<std::string> words;
    wxString word;
    const auto end = [&] {
        if (!word.empty())
        {
            std::string folded;
            AppendFoldedUtf8(word, folded);
            words.push_back(folded);
        }
        word.clear();
    };
    for (wxString::const_iterator it = typed.begin(); it != typed.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0)
            end();
        else
            word += c;
    }
    end();
    return words;
}

namespace {

void AddLine(std::string& out, const wxString& text)
{
    if (text.empty())
        return;
    AppendFoldedUtf8(text, out);
    out += '\n';
}

// A name the program gives: found by the word the grower reads, whichever
// language that is.
std::string NameLines(const char* italian)
{
    std::string lines;
    if (!italian || !*italian)
        return lines;
    const wxString source = wxString::FromUTF8(italian);
    AddLine(lines, source);
    const wxString shown = wxGetTranslation(source);
    if (shown != source)
        AddLine(lines, shown);
    return lines;
}

template <class Code, class Text>
std::vector<std::string> AllNames(Text text)
{
    std::vector<std::string> names;
    for (unsigned code = 0; code < 256; ++code)
    {
        const char* name = text(static_cast<Code>(code));
        if (!name)
            break;
        names.push_back(NameLines(name));
    }
    return names;
}

// A diary holds a million notes: one in plain ASCII is folded from its
// bytes, without a wxString.
void AddNote(std::string& out, const Utf8Text& note)
{
    const std::string& bytes = note.Bytes();
    if (bytes.empty())
        return;
    for (unsigned char c : bytes)
        if (c >= 0x80)
        {
            AddLine(out, note);
            return;
        }
    for (char c : bytes)
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    out += '\n';
}

void AddParent(std::string& out, const Genitore& parent, const PlantById& parentOf)
{
    if (parent.plant != 0 && parentOf)
        if (const PiantaRecord* p = parentOf(parent.plant))
            AddLine(out, p->Nome());
    AddLine(out, parent.text);
}

} // namespace

QuickFilterNames::QuickFilterNames()
    : m_stato(AllNames<StatoPianta>(StatoText)),
      m_propagazione(AllNames<enum Propagazione>(PropagazioneText)),
      m_sesso(AllNames<enum Sesso>(SessoText)), m_evento(AllNames<TipoEvento>(TipoEventoText))
{
}

const std::string& QuickFilterNames::Of(const std::vector<std::string>& names, uint8_t code)
{
    static const std::string unknown; // a code of a later program
    return code < names.size() ? names[code] : unknown;
}

std::string QuickFilterText(const PiantaRecord& plant, const PlantById& parentOf,
                            const QuickFilterNames& names)
{
    std::string out;
    for (const wxString* text :
         {&plant.Nome(), &plant.Genere(), &plant.Specie(), &plant.Sottospecie(), &plant.Varieta(),
          &plant.Dimensioni(), &plant.Condizione(), &plant.Provenienza(), &plant.Substrato(),
          &plant.Osserv()})
        AddLine(out, *text);
    for (const wxString* photo : {&plant.PathFoto1(), &plant.PathFoto2(), &plant.PathFoto3()})
        if (!IsPlaceholderPath(*photo))
            AddLine(out, *photo);
    const PiantaExtra* extra = plant.Extra();
    if (!extra)
        return out;
    AddLine(out, extra->codice);
    AddLine(out, extra->luogo);
    if (extra->stato != StatoPianta::InCollezione)
        out += names.Stato(extra->stato);
    if (extra->propagazione != Propagazione::Sconosciuta)
        out += names.Propagazione(extra->propagazione);
    out += names.Sesso(extra->sesso);
    AddParent(out, extra->seedParent, parentOf);
    AddParent(out, extra->pollenParent, parentOf);
    // Each type and each note once: a diary repeats them, and every key
    // reads every byte.
    std::bitset<256> types;
    const std::vector<EventoDiario>& diary = extra->diario;
    for (size_t i = 0; i < diary.size(); ++i)
    {
        const EventoDiario& e = diary[i];
        if (!types.test(uint8_t(e.type)))
        {
            types.set(uint8_t(e.type));
            out += names.Evento(e.type);
        }
        bool again = false;
        for (size_t j = i < 16 ? 0 : i; j < i && !again; ++j) // a long diary is not searched
            again = diary[j].note == e.note;
        if (!again)
            AddNote(out, e.note);
    }
    return out;
}

bool MatchesWords(const std::string& text, const std::vector<std::string>& words)
{
    for (const std::string& w : words)
        if (text.find(w) == std::string::npos)
            return false;
    return true;
}

bool NarrowsWords(const std::vector<std::string>& wider, const std::vector<std::string>& narrower)
{
    for (const std::string& w : wider)
    {
        bool inside = false;
        for (const std::string& n : narrower)
            if (n.find(w) != std::string::npos)
            {
                inside = true;
                break;
            }
        if (!inside)
            return false;
    }
    return true;
}
