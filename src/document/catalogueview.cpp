/*
 * Keeps the rows a list shows in step with the typed words, the rule and the catalogue. A new
 * filter goes through Refill, which walks the whole catalogue, or through Narrow, which only sifts
 * the rows already shown. Word tests read folded texts from an index made when first needed;
 * m_placedTexts and m_rowTexts hold pointers into it, so that reading them needs no lookup.
 * PlantsChanged has to be called once the catalogue has changed: it mends the index, marks the
 * kept plants and then refills.
 */
#include "catalogueview.h"

#include <algorithm>
#include <thread>

namespace {

// Which texts have every word, on several processors when they are many:
// reading the texts of a hundred thousand plants is the whole cost of a key.
std::vector<char> WithWords(const std::vector<const std::string*>& texts,
                            const std::vector<std::string>& words)
{
    // One char for each text, not vector<bool>: the threads write neighbouring entries at once,
    // and packed bits would share a byte.
    std::vector<char> found(texts.size());
    const auto run = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            found[i] = MatchesWords(*texts[i], words);
    };
    // hardware_concurrency may return 0, so at least one thread is counted.
    const size_t threads =
        texts.size() < 20000 ? 1 : std::min<size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
    if (threads == 1)
    {
        run(0, texts.size());
        return found;
    }
    std::vector<std::thread> workers;
    // Rounded up so that the shares cover every text: 20001 texts on 8 threads give a step of
    // 2501, seven workers start at 2501, 5002 and so on, and this thread takes the first 2501.
    const size_t step = (texts.size() + threads - 1) / threads;
    for (size_t from = step; from < texts.size(); from += step)
        workers.emplace_back(run, from, std::min(texts.size(), from + step));
    run(0, std::min(texts.size(), step));
    for (std::thread& t : workers)
        t.join();
    return found;
}

} // namespace

// Only a reference to the catalogue is kept, so the catalogue must outlive the view.
CatalogueView::CatalogueView(const PianteArrayPtr& catalogue) : m_catalogue(catalogue)
{
    Refill();
}

bool CatalogueView::SetWords(const wxString& typed)
{
    std::vector<std::string> words = QuickFilterWords(typed);
    if (words == m_words)
        return false;
    // Fewer plants can only have more words: those shown are enough to search.
    const bool narrower = !m_words.empty() && NarrowsWords(m_words, words);
    // The swap leaves the old words in the local variable, which is why narrower is worked out
    // before it. The kept marks go with the old filter: a plant shown only by its mark must now
    // pass like the others.
    m_words.swap(words);
    m_kept.clear();
    if (narrower)
        Narrow();
    else
        Refill();
    return true;
}

// A new rule may let in plants that are not shown now, so the rows are made from the whole
// catalogue.
void CatalogueView::SetRule(Rule rule)
{
    m_rule = std::move(rule);
    m_kept.clear();
    Refill();
}

long CatalogueView::RowOf(const PiantaRecord* plant) const
{
    const std::vector<PiantaRecord*>& rows = m_shown.Plants().Entries();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == plant)
            return static_cast<long>(i);
    return -1;
}

const PiantaRecord* CatalogueView::ById(PlantId id) const
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

// Makes or remakes one plant's text in its own map entry, so pointers to it stay valid. m_names
// must exist, and m_byId must already know the parents, since the text is made with what ById
// finds.
const std::string& CatalogueView::Index(const PiantaRecord& plant)
{
    std::string& text = m_texts[&plant];
    text = QuickFilterText(plant, [this](PlantId id) { return ById(id); }, *m_names);
    return text;
}

void CatalogueView::PrepareIndex()
{
    if (m_names)
        return;
    m_names.reset(new QuickFilterNames);
    m_texts.clear();
    m_byId.clear();
    m_texts.reserve(m_catalogue.GetCount());
    // The identities go in before the first text is made, since a parent may stand after its
    // offspring. A zero identity is left out.
    for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
        if (const PlantId id = m_catalogue[i]->Identity())
            m_byId[id] = m_catalogue[i];
    for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
        Index(*m_catalogue[i]);
    m_placed = false;
}

const std::string& CatalogueView::TextOf(const PiantaRecord& plant)
{
    PrepareIndex();
    const auto found = m_texts.find(&plant);
    return found != m_texts.end() ? found->second : Index(plant);
}

// The words are tested only when there are some, so a filter with a rule alone never makes the
// index.
bool CatalogueView::Passes(const PiantaRecord& plant, const std::string* text)
{
    if (!m_words.empty() && !MatchesWords(text ? *text : TextOf(plant), m_words))
        return false;
    return !m_rule || m_rule(plant);
}

void CatalogueView::PlaceTexts()
{
    // Typing reads the texts in the catalogue's order, not through the
    // index's hash at every key.
    if (m_placed && m_placedTexts.size() == m_catalogue.GetCount())
        return;
    PrepareIndex();
    m_placedTexts.resize(m_catalogue.GetCount());
    // These pointers survive later insertions: an unordered_map may rehash, but its elements do
    // not move.
    for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
        m_placedTexts[i] = &TextOf(*m_catalogue[i]);
    m_placed = true;
}

void CatalogueView::Refill()
{
    std::vector<PiantaRecord*>& rows = m_shown.Entries();
    m_rowTexts.clear();
    if (!IsFiltered())
    {
        rows = m_catalogue.Entries();
        return;
    }
    rows.clear();
    std::vector<char> found;
    if (!m_words.empty())
    {
        PlaceTexts();
        found = WithWords(m_placedTexts, m_words);
    }
    for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
    {
        PiantaRecord* p = m_catalogue[i];
        const bool words = m_words.empty() || found[i];
        // A kept plant goes in whatever the words and the rule say.
        if ((!m_kept.empty() && m_kept.count(p)) || (words && (!m_rule || m_rule(*p))))
        {
            rows.push_back(p);
            // Each row gets an entry, null when only a rule filters, so that the texts stay as
            // many as the rows.
            m_rowTexts.push_back(m_words.empty() ? nullptr : m_placedTexts[i]);
        }
    }
}

void CatalogueView::Narrow()
{
    std::vector<PiantaRecord*>& rows = m_shown.Entries();
    if (m_rowTexts.size() != rows.size())
    {
        Refill();
        return;
    }
    const std::vector<char> found = WithWords(m_rowTexts, m_words);
    // Rows that pass move down over those that do not: with found 1, 0, 1, 1 the third row goes to
    // place 1, the fourth to place 2, and three remain. kept never gets ahead of i, so no row is
    // overwritten before it is read.
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (found[i] && (!m_rule || m_rule(*rows[i])))
        {
            rows[kept] = rows[i];
            m_rowTexts[kept] = m_rowTexts[i];
            ++kept;
        }
    rows.resize(kept);
    m_rowTexts.resize(kept);
}

void CatalogueView::PlantsChanged(const std::vector<const PiantaRecord*>& concerned)
{
    m_placed = false;
    if (m_names)
    {
        // A parent's new name is found in its offspring's texts.
        std::unordered_set<PlantId> renamed;
        // Identities gone from the catalogue join the renamed ones, so that the offspring's texts
        // are made again without those parents.
        if (concerned.empty())
            ForgetPlantsTakenOut(renamed);
        // Identities first, texts after: two of the plants concerned may be parent and offspring.
        for (const PiantaRecord* p : concerned)
            if (const PlantId id = p->Identity())
            {
                m_byId[id] = p;
                renamed.insert(id);
            }
        for (const PiantaRecord* p : concerned)
            Index(*p);
        if (!renamed.empty())
            for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
                if (const PiantaExtra* e = m_catalogue[i]->Extra())
                    if (renamed.count(e->seedParent.plant) || renamed.count(e->pollenParent.plant))
                        Index(*m_catalogue[i]);
        // Plants taken out leave their texts behind; once they are most of
        // the index, it is made again when next needed.
        if (m_texts.size() > 2 * m_catalogue.GetCount() + 1024)
            DropIndex();
    }
    // A plant kept in view that passes again (an undo) is no longer marked.
    if (IsFiltered())
    {
        // This waits until the index is mended, because Passes reads the new texts.
        for (const PiantaRecord* p : concerned)
        {
            if (Passes(*p, nullptr))
                m_kept.erase(p);
            else
                m_kept.insert(p);
        }
    }
    // Refill comes last: it reads the marks just set, and replaces row texts that may point into
    // an index just dropped.
    Refill();
}

// Builds the identities afresh and compares the old ones with them. One counts as gone also when
// another record has it now, since the offspring's texts were made from the former record.
void CatalogueView::ForgetPlantsTakenOut(std::unordered_set<PlantId>& gone)
{
    // A plant taken out is no one's parent in the texts any more, and the
    // edit that holds its record may free it at any later change.
    std::unordered_map<PlantId, const PiantaRecord*> now;
    now.reserve(m_byId.size());
    for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
        if (const PlantId id = m_catalogue[i]->Identity())
            now[id] = m_catalogue[i];
    for (const auto& known : m_byId)
    {
        const auto found = now.find(known.first);
        if (found == now.end() || found->second != known.second)
            gone.insert(known.first);
    }
    m_byId.swap(now);
}

// The index is keyed by record, so a sort leaves it good; only the texts placed by position go
// stale.
void CatalogueView::Reordered()
{
    m_placed = false;
    Refill();
}

// A null m_names makes PrepareIndex start again. m_placedTexts points into m_texts, so it is
// emptied too.
void CatalogueView::DropIndex()
{
    m_names.reset();
    m_texts.clear();
    m_byId.clear();
    m_placed = false;
    m_placedTexts.clear();
}

// The index and the kept marks are both keyed by the old catalogue's records.
void CatalogueView::CatalogueReplaced()
{
    DropIndex();
    m_kept.clear();
}
