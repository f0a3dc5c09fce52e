#ifndef TARSENIO_CATALOGUEVIEW_H
#define TARSENIO_CATALOGUEVIEW_H

#include "borrowedplants.h"
#include "piantarecord.h"
#include "quickfilter.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The plants a list shows, in the catalogue's order: all of them, or those
// that have every word typed in the filter and pass a rule. Row i of the
// list is the view's plant i.
//
// No plant vanishes under the user's hands: a plant added or changed while
// a filter is on stays shown, marked as kept, until the filter changes.
//
// Each plant's folded texts are kept beside the catalogue, made the first
// time a filter needs them and remade for the plants a change concerns.
class CatalogueView
{
public:
    using Rule = std::function<bool(const PiantaRecord&)>;

    explicit CatalogueView(const PianteArrayPtr& catalogue);

    // The words typed; false when they ask for what is shown already.
    bool SetWords(const wxString& typed);
    // The rule every plant shown must pass too; empty: none.
    void SetRule(Rule rule);
    bool IsFiltered() const { return !m_words.empty() || m_rule; }

    const PianteArrayPtr& Shown() const { return m_shown.Plants(); }
    size_t Count() const { return m_shown.GetCount(); }
    PiantaRecord* Row(size_t row) const { return m_shown.Plants()[row]; }
    // The row of a plant, -1 when it is not shown.
    long RowOf(const PiantaRecord* plant) const;
    // A plant shown although it does not pass the filter.
    bool IsKept(size_t row) const { return !m_kept.empty() && m_kept.count(Row(row)); }

    // The catalogue changed: the plants concerned were added or changed
    // (none when plants were taken out). The rows follow.
    void PlantsChanged(const std::vector<const PiantaRecord*>& concerned);
    // Other plants altogether (a file opened): the filter stays.
    void CatalogueReplaced();
    // The same plants in another order.
    void Reordered();

    // Makes every plant's folded texts now, rather than at the first key.
    void PrepareIndex();

private:
    // text: the plant's folded texts when at hand.
    bool Passes(const PiantaRecord& plant, const std::string* text);
    const std::string& TextOf(const PiantaRecord& plant);
    const std::string& Index(const PiantaRecord& plant);
    void DropIndex();
    void PlaceTexts();
    void Refill();
    void Narrow();
    const PiantaRecord* ById(PlantId id) const;
    // Plants were taken out: the identities no plant has now go, into gone.
    void ForgetPlantsTakenOut(std::unordered_set<PlantId>& gone);

    const PianteArrayPtr& m_catalogue;
    std::vector<std::string> m_words;
    Rule m_rule;
    std::unordered_set<const PiantaRecord*> m_kept;
    BorrowedPlants m_shown;
    std::vector<const std::string*> m_rowTexts; // beside m_shown's rows, while words filter
    // The index: null names until it is made.
    std::unique_ptr<QuickFilterNames> m_names;
    std::unordered_map<const PiantaRecord*, std::string> m_texts;
    // Identities of the catalogue's plants, for their offspring's texts.
    std::unordered_map<PlantId, const PiantaRecord*> m_byId;
    // The texts in the catalogue's order, until it changes.
    std::vector<const std::string*> m_placedTexts;
    bool m_placed = false;
};

#endif
