/*
 * Carries out the undoable edits of the catalogue and keeps their history. An edit changes the
 * plants through CatalogueView and then calls PlantsChanged, so the window hears of each doing,
 * undoing and redoing. Edits refer to plants by pointer, which works because records are moved or
 * have their values swapped, never replaced by new objects. EditHistory compares the current
 * command with the one marked at the last save to tell whether anything is modified.
 */
#include "catalogueedits.h"

#include <wx/intl.h>
#include <wx/menu.h>

MovePlants::MovePlants(CatalogueView& view, Direction direction, std::vector<PiantaRecord*> records,
                       const wxString& name)
    : wxCommand(true, name), m_view(view), m_direction(direction),
      m_records(records.begin(), records.end()), m_inside(direction == Remove)
{
    // New records wait, as if taken out, to be put at the end.
    if (direction == Add)
        for (PiantaRecord* r : records)
            m_placed.push_back({static_cast<size_t>(-1), r});
}

// An undone Add or a done Remove still owns its records; in the other cases they belong to the
// catalogue and deleting them would leave it dangling pointers.
MovePlants::~MovePlants()
{
    if (!m_inside)
        for (const PianteArrayPtr::Placed& p : m_placed)
            delete p.record;
}

void MovePlants::PutIn(bool shown)
{
    m_view.Plants().Reattach(m_placed);
    m_placed.clear();
    m_inside = true;
    m_view.PlantsChanged(m_records, shown);
}

// Detach reports where each record was, which PutIn needs to put it back. No plants are passed as
// concerned, since those taken out can't be selected.
void MovePlants::TakeOut(bool shown)
{
    m_placed = m_view.Plants().Detach(m_records);
    m_inside = false;
    m_view.PlantsChanged({}, shown);
}

// Only the first call is a doing; later ones are redos and show their plants.
bool MovePlants::Do()
{
    const bool shown = m_doneOnce;
    m_doneOnce = true;
    if (m_direction == Add)
        PutIn(shown);
    else
        TakeOut(shown);
    return true;
}

bool MovePlants::Undo()
{
    if (m_direction == Add)
        TakeOut(true);
    else
        PutIn(true);
    return true;
}

ReplacePlants::ReplacePlants(CatalogueView& view, std::vector<Change> changes, const wxString& name)
    : wxCommand(true, name), m_view(view), m_changes(std::move(changes))
{
}

ReplacePlants::ReplacePlants(CatalogueView& view, PiantaRecord* plant,
                             std::unique_ptr<PiantaRecord> values, const wxString& name)
    : wxCommand(true, name), m_view(view)
{
    m_changes.emplace_back(plant, std::move(values));
}

// Swapping is its own reverse: with A in the plant and B kept, one call leaves B and A, the next A
// and B. Undo can therefore simply call this again.
bool ReplacePlants::Do()
{
    std::vector<const PiantaRecord*> concerned;
    for (Change& c : m_changes)
    {
        c.first->Swap(*c.second);
        concerned.push_back(c.first);
    }
    m_view.PlantsChanged(concerned, m_doneOnce);
    m_doneOnce = true;
    return true;
}

void EditHistory::MarkSaved()
{
    m_saved = GetCurrentCommand();
    m_savedReachable = true;
    MarkAsSaved();
}

bool EditHistory::IsDirty() const
{
    return !m_savedReachable || GetCurrentCommand() != m_saved;
}

// Clearing comes first: it leaves no current command, so MarkSaved records null, not a pointer to
// a deleted command.
void EditHistory::Restart()
{
    ClearCommands();
    MarkSaved();
    SetMenuStrings();
}

namespace {

wxString MenuLabel(const wxString& verb, const wxCommand* edit)
{
    return edit && !edit->GetName().empty() ? verb + " " + edit->GetName() : verb;
}

} // namespace

void EditHistory::SetMenuStrings()
{
    wxMenu* menu = GetEditMenu();
    if (!menu)
        return;
    // With no current command everything is undone, and the first in the list is the one to redo.
    const wxList::compatibility_iterator next =
        m_currentCommand ? m_currentCommand->GetNext() : GetCommands().GetFirst();
    const wxCommand* redo = next ? static_cast<const wxCommand*>(next->GetData()) : nullptr;
    menu->SetLabel(m_undoId, MenuLabel(_("Annulla"), GetCurrentCommand()) + GetUndoAccelerator());
    menu->Enable(m_undoId, CanUndo());
    menu->SetLabel(m_redoId, MenuLabel(_("Ripeti"), redo) + GetRedoAccelerator());
    menu->Enable(m_redoId, CanRedo());
}

// Saved after the third edit, undone to the first, then a new edit: the third is dropped and the
// catalogue stays modified until the next save. The search must precede the base call, which
// deletes those commands.
void EditHistory::Store(wxCommand* command)
{
    // Storing drops whatever could be redone; a saved state among it can no
    // longer be reached.
    if (m_saved && m_savedReachable)
    {
        bool afterCurrent = GetCurrentCommand() == nullptr;
        for (wxList::compatibility_iterator node = GetCommands().GetFirst(); node;
             node = node->GetNext())
        {
            const wxCommand* c = static_cast<const wxCommand*>(node->GetData());
            // Tested before afterCurrent is updated, so a save at the current command itself stays
            // reachable.
            if (afterCurrent && c == m_saved)
                m_savedReachable = false;
            if (c == GetCurrentCommand())
                afterCurrent = true;
        }
    }
    wxCommandProcessor::Store(command);
}
