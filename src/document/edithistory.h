#ifndef TARSENIO_EDITHISTORY_H
#define TARSENIO_EDITHISTORY_H

#include <wx/string.h>

#include <memory>
#include <vector>

#include "piantarecord.h"

// What an edit acts on: the open catalogue's plants, and whoever must know
// that they changed.
class EditTarget
{
public:
    virtual ~EditTarget() = default;
    virtual PianteArrayPtr& Plants() = 0;
    // After an undo or a redo (`shown`) the plants concerned are the ones
    // to show selected; a first doing selects nothing.
    virtual void PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool shown) = 0;
    // The saved filters changed.
    virtual void FiltersChanged() {}
};

// One change of the open catalogue that can be undone and done again.
class DocumentEdit
{
public:
    explicit DocumentEdit(const wxString& name) : m_name(name) {}
    virtual ~DocumentEdit() = default;
    DocumentEdit(const DocumentEdit&) = delete;
    DocumentEdit& operator=(const DocumentEdit&) = delete;

    // `again` is false the first time: the user has just made the change
    // and sees it; after an undo the window shows what came back.
    virtual void Do(EditTarget& doc, bool again) = 0;
    virtual void Undo(EditTarget& doc) = 0;
    // "Nuova", "Modifica": what the edit menu names.
    const wxString& Name() const { return m_name; }

private:
    const wxString m_name;
};

// The edits done, in order, with the point reached. It knows which point
// matches the catalogue's file, if any: only there is the catalogue
// unmodified. Work taken in from elsewhere (a recovery copy, a kept
// version) matches no point until it is saved.
class EditHistory
{
public:
    // Records an edit already done; what could be redone is dropped.
    void Add(std::unique_ptr<DocumentEdit> edit);
    DocumentEdit* ToUndo() const { return m_done ? m_edits[m_done - 1].get() : nullptr; }
    DocumentEdit* ToRedo() const { return m_done < m_edits.size() ? m_edits[m_done].get() : nullptr; }
    void SteppedBack() { --m_done; }
    void SteppedForward() { ++m_done; }

    // The present point is the file's (opened, saved).
    void MarkSaved() { m_saved = static_cast<long>(m_done); }
    // No point is the file's: the plants are in no file.
    void MarkUnsaved() { m_saved = -1; }
    bool AtSaved() const { return m_saved == static_cast<long>(m_done); }
    // A new history: nothing to undo; saved says whether the plants are the file's.
    void Restart(bool saved);

private:
    std::vector<std::unique_ptr<DocumentEdit>> m_edits;
    size_t m_done = 0;
    long m_saved = 0;
};

#endif
