/*
 * Finds plants by words typed into a single box. QuickFilterText gathers a plant's searchable
 * texts into one folded UTF-8 string, and QuickFilterWords splits and folds what was typed in the
 * same way, so MatchesWords can compare plain bytes. NarrowsWords tells whether a new set of words
 * can only shrink the earlier result.
 */
#include "quickfilter.h"

#include "namesearch.h"
#include "placeholder.h"

#include <wx/translation.h>

std::vector<std::string> QuickFilterWords(const wxString& typed)
{
    std::vector<std::string> words;
    wxString word;
    const auto end = [&] {
        // Blanks in a row, or at either end, call this with nothing collected and must not add an
        // empty word, which would be found in every text.
        if (!word.empty())
        {
            const wxString folded = FoldText(word);
            words.push_back(std::string(folded.utf8_str()));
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
    // The last word has no blank after it to close it.
    end();
    return words;
}

namespace {

void AddLine(std::string& out, const wxString& text)
{
    if (text.empty())
        return;
    const wxString folded = FoldText(text); // the bytes below live in it
    const wxScopedCharBuffer bytes = folded.utf8_str();
    out.append(bytes.data(), bytes.length());
    // Words are split at line breaks, so this one keeps a word from matching across the end of one
    // text and the start of the next.
    out += '\n';
}

// A name the program gives (a state, a diary type): found by the word the
// grower reads, whichever language that is.
void AddName(std::string& out, const char* italian)
{
    if (!italian || !*italian)
        return;
    const wxString source = wxString::FromUTF8(italian);
    AddLine(out, source);
    const wxString shown = wxGetTranslation(source);
    if (shown != source)
        AddLine(out, shown);
}

void AddParent(std::string& out, const Genitore& parent, const PlantById& parentOf)
{
    // Both the linked plant's name and the typed text are added. The name is copied in, so
    // renaming a parent leaves its offspring's text out of date until it is built again.
    if (parent.plant != 0 && parentOf)
        if (const PiantaRecord* p = parentOf(parent.plant))
            AddLine(out, p->Nome());
    AddLine(out, parent.text);
}

} // namespace

std::string QuickFilterText(const PiantaRecord& plant, const PlantById& parentOf)
{
    std::string out;
    for (const wxString* text :
         {&plant.Nome(), &plant.Genere(), &plant.Specie(), &plant.Sottospecie(), &plant.Varieta(),
          &plant.Dimensioni(), &plant.Condizione(), &plant.Provenienza(), &plant.Substrato(),
          &plant.Osserv()})
        AddLine(out, *text);
    // Otherwise typing "pi" would find every plant whose photo slot holds the placeholder.
    for (const wxString* photo : {&plant.PathFoto1(), &plant.PathFoto2(), &plant.PathFoto3()})
        if (!IsPlaceholderPath(*photo))
            AddLine(out, *photo);
    // Every plant has a state, "In collezione" unless recorded otherwise;
    // an unknown propagation is no word to find a plant by.
    const PiantaExtra* extra = plant.Extra();
    AddName(out, StatoText(extra ? extra->stato : StatoPianta::InCollezione));
    if (!extra)
        return out;
    AddLine(out, extra->codice);
    AddLine(out, extra->luogo);
    if (extra->propagazione != Propagazione::Sconosciuta)
        AddName(out, PropagazioneText(extra->propagazione));
    AddName(out, SessoText(extra->sesso));
    AddParent(out, extra->seedParent, parentOf);
    AddParent(out, extra->pollenParent, parentOf);
    for (const EventoDiario& e : extra->diario)
    {
        AddName(out, TipoEventoText(e.type));
        AddLine(out, e.note);
    }
    return out;
}

// Each word may be found anywhere, even inside a longer one, and in a different field from the
// others. No words match every plant.
bool MatchesWords(const std::string& text, const std::vector<std::string>& words)
{
    for (const std::string& w : words)
        if (text.find(w) == std::string::npos)
            return false;
    return true;
}

// True when each old word lies inside some new one: going from "ros" to "rosa alb" narrows, since
// a text with "rosa" has "ros" too. The reverse gives false, and plants already left out must be
// looked at again.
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
