/*
 * Changes the catalogue's plants and saved filters so that each change can be undone and done
 * again. An edit holds whatever is out of the catalogue at the moment (records, values or filter
 * bytes); Do and Undo trade it with what is there, then tell the target. The two must alternate,
 * starting with Do.
 */
#include "edits.h"

#include "filterbytes.h"


MovePlants::MovePlants(Direction direction, std::vector<PiantaRecord*> records, const wxString& name)
    : DocumentEdit(name), m_direction(direction), m_records(records.begin(), records.end()),
      m_inside(direction == Remove)
{
    // New records wait, as if taken out, to be put at the end.
    if (direction == Add)
        for (PiantaRecord* r : records)
            m_placed.push_back({static_cast<size_t>(-1), r});
}

MovePlants::~MovePlants()
{
    // A removal never done deletes nothing, as m_inside starts true for it; an addition never done
    // deletes its new records.
    if (!m_inside)
        for (const PianteArrayPtr::Placed& p : m_placed)
            delete p.record;
}

void MovePlants::PutIn(EditTarget& doc, bool shown)
{
    doc.Plants().Reattach(m_placed);
    m_placed.clear();
    m_inside = true;
    doc.PlantsChanged(m_records, shown);
}

void MovePlants::TakeOut(EditTarget& doc, bool shown)
{
    m_placed = doc.Plants().Detach(m_records);
    m_inside = false;
    // The empty list stands for plants taken out; naming them would make the view index plants the
    // catalogue no longer has.
    doc.PlantsChanged({}, shown);
}

void MovePlants::Do(EditTarget& doc, bool again)
{
    if (m_direction == Add)
        PutIn(doc, again);
    else
        TakeOut(doc, again);
}

void MovePlants::Undo(EditTarget& doc)
{
    if (m_direction == Add)
        TakeOut(doc, true);
    else
        PutIn(doc, true);
}

ReplacePlants::ReplacePlants(std::vector<Change> changes, const wxString& name)
    : DocumentEdit(name), m_changes(std::move(changes))
{
}

ReplacePlants::ReplacePlants(PiantaRecord* plant, std::unique_ptr<PiantaRecord> values,
                             const wxString& name)
    : DocumentEdit(name)
{
    m_changes.emplace_back(plant, std::move(values));
}

void ReplacePlants::Do(EditTarget& doc, bool again)
{
    std::vector<const PiantaRecord*> concerned;
    for (Change& c : m_changes)
    {
        // Only values are exchanged, so the record keeps its address and pointers to it stay good.
        // Undo runs this loop in the same order, so a plant may appear only once among the
        // changes.
        c.first->Swap(*c.second);
        concerned.push_back(c.first);
    }
    doc.PlantsChanged(concerned, again);
}

ReplaceSavedFilters::ReplaceSavedFilters(std::string bytes, const wxString& name)
    : DocumentEdit(name), m_bytes(std::move(bytes))
{
}

void ReplaceSavedFilters::Do(EditTarget& doc, bool)
{
    // The present bytes are read before they are overwritten, and kept for the next exchange.
    std::string other = SavedFiltersBytes(doc.Plants());
    SetSavedFiltersBytes(doc.Plants(), m_bytes);
    m_bytes.swap(other);
    doc.FiltersChanged();
}

EditSteps::EditSteps(std::vector<std::unique_ptr<DocumentEdit>> steps, const wxString& name)
    : DocumentEdit(name), m_steps(std::move(steps))
{
}

void EditSteps::Do(EditTarget& doc, bool again)
{
    for (auto& step : m_steps)
        step->Do(doc, again);
}

// The last step goes back first, so that each one finds the catalogue as it left it.
void EditSteps::Undo(EditTarget& doc)
{
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
        (*step)->Undo(doc);
}
