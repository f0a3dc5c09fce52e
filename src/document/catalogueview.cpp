#include "catalogueview.h"

#include "quickfilter.h"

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
    m_words.swap(words);
    m_kept.clear();
    if (narrower)
        Narrow();
    else
        Refill();
    return true;
}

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

const PiantaRecord* CatalogueView::ById(PlantId id)
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

void CatalogueView::Index(const PiantaRecord& plant)
{
    m_texts[&plant] = QuickFilterText(plant, [this](PlantId id) { return ById(id); });
}

void CatalogueView::PrepareIndex()
{
    if (m_indexed)
        return;
    m_texts.clear();
    m_byId.clear();
    m_texts.reserve(m_catalogue.GetCount());
    for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
        if (const PlantId id = m_catalogue[i]->Identity())
            m_byId[id] = m_catalogue[i];
    for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
        Index(*m_catalogue[i]);
    m_indexed = true;
}

const std::string& CatalogueView::TextOf(const PiantaRecord& plant)
{
    PrepareIndex();
    const auto found = m_texts.find(&plant);
    if (found != m_texts.end())
        return found->second;
    Index(plant);
    return m_texts[&plant];
}

bool CatalogueView::Passes(const PiantaRecord& plant)
{
    if (!m_words.empty() && !MatchesWords(TextOf(plant), m_words))
        return false;
    return !m_rule || m_rule(plant);
}

void CatalogueView::Refill()
{
    std::vector<PiantaRecord*>& rows = m_shown.Entries();
    if (!IsFiltered())
    {
        rows = m_catalogue.Entries();
        return;
    }
    rows.clear();
    for (size_t i = 0; i < m_catalogue.GetCount(); ++i)
    {
        PiantaRecord* p = m_catalogue[i];
        if ((!m_kept.empty() && m_kept.count(p)) || Passes(*p))
            rows.push_back(p);
    }
}

void CatalogueView::Narrow()
{
    std::vector<PiantaRecord*>& rows = m_shown.Entries();
    size_t kept = 0;
    for (PiantaRecord* p : rows)
        if (Passes(*p))
            rows[kept++] = p;
    rows.resize(kept);
}

void CatalogueView::PlantsChanged(const std::vector<const PiantaRecord*>& concerned)
{
    if (m_indexed)
    {
        // A parent's new name is found in its offspring's texts.
        std::unordered_set<PlantId> renamed;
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
    if (IsFiltered())
        for (const PiantaRecord* p : concerned)
            if (!Passes(*p))
                m_kept.insert(p);
    Refill();
}

void CatalogueView::DropIndex()
{
    m_indexed = false;
    m_texts.clear();
    m_byId.clear();
}

void CatalogueView::CatalogueReplaced()
{
    DropIndex();
    m_kept.clear();
}
