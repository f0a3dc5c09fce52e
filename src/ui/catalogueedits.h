#ifndef TARSENIO_CATALOGUEEDITS_H
#define TARSENIO_CATALOGUEEDITS_H

#include "piantarecord.h"

#include <wx/cmdproc.h>

#include <memory>
#include <utility>
#include <vector>

// What an edit acts on: the window's catalogue and its list.
class CatalogueView
{
public:
    virtual ~CatalogueView() = default;
    virtual PianteArrayPtr& Plants() = 0;
    // The catalogue changed. After an undo or a redo (`shown`), the list
    // shows the plants concerned selected; a first doing selects nothing.
    virtual void PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool shown) = 0;
};

// Plants entering or leaving the catalogue: New and an imported table add,
// Delete removes. The records are moved, never copied: while they are out
// of the catalogue the edit owns them.
class MovePlants : public wxCommand
{
public:
    enum Direction { Add, Remove };
    // For Add, `records` are new and become the edit's; for Remove they
    // must be in the catalogue.
    MovePlants(CatalogueView& view, Direction direction, std::vector<PiantaRecord*> records,
               const wxString& name);
    ~MovePlants() override;
    bool Do() override;
    bool Undo() override;

private:
    void PutIn(bool shown);
    void TakeOut(bool shown);

    CatalogueView& m_view;
    const Direction m_direction;
    std::vector<const PiantaRecord*> m_records;
    std::vector<PianteArrayPtr::Placed> m_placed; // where they were, while out
    bool m_inside;
    bool m_doneOnce = false;
};

// Plants' values replaced ("Modifica...", photos found again): the edit
// keeps the other values and exchanges them with the plants' at each doing
// and undoing.
class ReplacePlants : public wxCommand
{
public:
    using Change = std::pair<PiantaRecord*, std::unique_ptr<PiantaRecord>>;
    ReplacePlants(CatalogueView& view, std::vector<Change> changes, const wxString& name);
    ReplacePlants(CatalogueView& view, PiantaRecord* plant, std::unique_ptr<PiantaRecord> values,
                  const wxString& name);
    bool Do() override;
    bool Undo() override { return Do(); }

private:
    CatalogueView& m_view;
    std::vector<Change> m_changes;
    bool m_doneOnce = false;
};

// The window's history of edits. It knows which point of the history was
// last saved or opened: only there is the catalogue unmodified.
class EditHistory : public wxCommandProcessor
{
public:
    // The ids of the edit menu's "Annulla" and "Ripeti".
    EditHistory(int undoId, int redoId) : m_undoId(undoId), m_redoId(redoId) {}
    // The present state is the file's (a save, an open, a new catalogue).
    void MarkSaved();
    bool IsDirty() const override;
    // A new history: nothing to undo, and the present state is the file's.
    void Restart();
    // "Annulla Cancella", "Ripeti Modifica": our own texts, in the
    // interface's language.
    void SetMenuStrings() override;

protected:
    void Store(wxCommand* command) override;

private:
    const int m_undoId, m_redoId;
    const wxCommand* m_saved = nullptr; // null: before the first edit
    bool m_savedReachable = true;
};

#endif
