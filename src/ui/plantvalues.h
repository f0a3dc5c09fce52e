#ifndef TARSENIO_PLANTVALUES_H
#define TARSENIO_PLANTVALUES_H

#include <wx/datetime.h>

class EntryDlg;
class PiantaRecord;

// A plant's values into the detail dialog, field by field.
void PlantToDialog(const PiantaRecord& p, EntryDlg& dlg);

// The dialog's values into a plant; the update instant is the caller's,
// never the dialog's. An edited plant (keepUnshown) keeps what the dialog
// could not show and the user did not replace: a genus or condition outside
// the lists, a photo path that does not load, an unset date (with the
// file's text for it).
void DialogToPlant(const EntryDlg& dlg, PiantaRecord& p, const wxDateTime& updated,
                   bool keepUnshown = false);

#endif
