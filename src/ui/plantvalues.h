#ifndef TARSENIO_PLANTVALUES_H
#define TARSENIO_PLANTVALUES_H

#include "AltriDatiDlg.h"

#include <wx/datetime.h>

#include <utility>
#include <vector>

class EntryDlg;
class PiantaRecord;
class PianteArrayPtr;

// A plant's values into the detail dialog, field by field.
void PlantToDialog(const PiantaRecord& p, EntryDlg& dlg);

// The dialog's values into a plant; the update instant is the caller's,
// never the dialog's. An edited plant (keepUnshown) keeps what the dialog
// could not show and the user did not replace: a genus or condition outside
// the lists, a photo path that does not load, an unset date (with the
// file's text for it).
void DialogToPlant(const EntryDlg& dlg, PiantaRecord& p, const wxDateTime& updated,
                   bool keepUnshown = false);

// What the dialog shows of the catalogue around `self` (none for a new
// plant): the other plants to pick a parent from, the places in use, and
// the plants it is a parent of.
PlantContext ContextFor(const PianteArrayPtr& plants, const PiantaRecord* self);

// The places the catalogue's plants are in, each once, in order.
wxArrayString PlacesInUse(const PianteArrayPtr& plants);

// The plants that the dialog picked as parents of `chosen` while they had
// no identity, each with the identity it is to get.
std::vector<std::pair<PiantaRecord*, PlantId>> IdentitiesToGive(const PianteArrayPtr& plants,
                                                                const PlantContext& context,
                                                                const PiantaExtra& chosen);

#endif
