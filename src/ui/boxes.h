#ifndef TARSENIO_BOXES_H
#define TARSENIO_BOXES_H

#include "catalogue.h"
#include "cataloguelock.h"
#include "piantarecord.h"
#include "recovery.h"

#include <wx/string.h>

#include <vector>

class wxWindow;

// The main window's message boxes and their texts, in one place.

// A modal box centred on parent (none: on the screen); details go below
// the message.
int ShowBox(const wxString& message, const wxString& caption, long style,
            const wxString& details = wxString(), wxWindow* parent = nullptr);

// The system's words in a file error ("write: No space left on device"),
// which the C library gives in the user's language.
wxString SystemReason(const wxString& error);

// Why a catalogue could not be read.
wxString ReadFailure(CatalogueStatus status, int32_t version, const wxString& ioError);

// One line a plant, at most 15 of them, then how many more there are.
wxString PlantLines(const std::vector<wxString>& lines);

// The plant's name, or its number when it has none.
wxString PlantName(const PianteArrayPtr& plants, size_t i);

// Tells the user once which plants had characters the file cannot hold.
void TellChangedPlants(const PianteArrayPtr& plants, const std::vector<size_t>& changed);

// Tells the user once, after a file is read, which dates of which plants
// are texts that are no dates: they stay as they are, unset on screen.
void TellUnreadDates(const PianteArrayPtr& plants, const std::vector<BadDateText>& dates);

// Another program holds the catalogue: "Apri in sola lettura" (wxID_YES),
// "Apri comunque" (wxID_NO) or "Annulla".
int AskCatalogueInUse(const wxString& path, const LockFileInfo& holder, wxWindow* parent);

// A save would lose what someone else did: "Sovrascrivi" (wxID_YES),
// "Salva con nome..." (wxID_NO) or "Annulla". changedOnDisk: another
// program changed the file; otherwise it took the catalogue over.
int AskOverwrite(const wxString& path, bool changedOnDisk, const LockFileInfo& holder);

// "Salva con nome..." onto a catalogue another program holds: wxID_YES to
// replace it.
int AskReplaceHeldCatalogue(const wxString& path, const LockFileInfo& holder);

// A job's output or a save as would replace a file: wxID_YES to replace.
// ontoCatalogue when it is the open catalogue's own file.
int AskReplaceFile(const wxString& path, bool ontoCatalogue);

// The file changed on disk while nothing is unsaved: wxID_YES to reload.
int AskReload(const wxString& path, wxWindow* parent);

// Another program took the catalogue over; said once.
void TellTakenOver(const wxString& path, const LockFileInfo& holder, wxWindow* parent);

// A copy of unsaved work an ended program left: "Recupera" (wxID_YES),
// "Scarta" (wxID_NO) or "Più tardi".
int AskRecover(const RecoveryInfo& info, wxWindow* parent);

// A catalogue or copy that cannot be read; a file that cannot be written.
void TellCannotRead(const wxString& path, const wxString& reason);
void TellCannotWrite(const wxString& path, const wxString& reason);

// A version of the catalogue could not be kept; the save went on.
void TellVersionNotKept(const wxString& error);

// The catalogue is open read-only: Salva writes nothing.
void TellReadOnly(const wxString& path);

// Several plants are about to be deleted: "Sì" (wxID_YES) deletes them,
// "No" is the default.
wxString DeletePlantsQuestion(size_t count);
int AskDeletePlants(size_t count, wxWindow* parent);

// The file ended inside a record: only `plants` were read.
void TellCutShort(const wxString& path, size_t plants);
// The extended data after the records was not applied: set aside (kept
// beside the file, or not) or written by a later version (kept).
void TellExtendedData(const wxString& path, TrailerState state, const wxString& why,
                      const wxString& keptPath, const wxString& keepError);

#endif
