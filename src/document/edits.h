#ifndef TARSENIO_EDITS_H
#define TARSENIO_EDITS_H

#include "edithistory.h"
#include "piantarecord.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Plants entering or leaving the catalogue: New and an imported table add,
// Delete removes. The records are moved, never copied: while they are out
// of the catalogue the edit owns them.
class MovePlants : public DocumentEdit
{
public:
    enum Direction { Add, Remove };
    // For Add, `records` are new and become the edit's; for Remove they
    // must be in the catalogue.
    MovePlants(Direction direction, std::vector<PiantaRecord*> records, const wxString& name);
    ~MovePlants() override;
    void Do(EditTarget& doc, bool again) override;
    void Undo(EditTarget& doc) override;

private:
    void PutIn(EditTarget& doc, bool shown);
    void TakeOut(EditTarget& doc, bool shown);

    const Direction m_direction;
    std::vector<const PiantaRecord*> m_records;
    std::vector<PianteArrayPtr::Placed> m_placed; // where they were, while out
    bool m_inside;
};

// Plants' values replaced ("Modifica...", photos found again): the edit
// keeps the other values and exchanges them with the plants' at each doing
// and undoing.
class ReplacePlants : public DocumentEdit
{
public:
    using Change = std::pair<PiantaRecord*, std::unique_ptr<PiantaRecord>>;
    ReplacePlants(std::vector<Change> changes, const wxString& name);
    ReplacePlants(PiantaRecord* plant, std::unique_ptr<PiantaRecord> values, const wxString& name);
    void Do(EditTarget& doc, bool again) override;
    void Undo(EditTarget& doc) override { Do(doc, true); }

private:
    std::vector<Change> m_changes;
};

// The catalogue's saved filters replaced: the edit keeps the other list's
// bytes and exchanges them at each doing and undoing.
class ReplaceSavedFilters : public DocumentEdit
{
public:
    ReplaceSavedFilters(std::string bytes, const wxString& name);
    void Do(EditTarget& doc, bool again) override;
    void Undo(EditTarget& doc) override { Do(doc, true); }

private:
    std::string m_bytes;
};

// Several edits made as one change: done in order, undone backwards.
class EditSteps : public DocumentEdit
{
public:
    EditSteps(std::vector<std::unique_ptr<DocumentEdit>> steps, const wxString& name);
    void Do(EditTarget& doc, bool again) override;
    void Undo(EditTarget& doc) override;

private:
    std::vector<std::unique_ptr<DocumentEdit>> m_steps;
};

#endif
