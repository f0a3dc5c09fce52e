#ifndef TARSENIO_BULKCHANGE_H
#define TARSENIO_BULKCHANGE_H

#include "edithistory.h"
#include "piantarecord.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The same values given to many plants at once ("Modifica selezionate..."):
// only the fields set here change, every other value of each plant stays.
struct BulkChange
{
    struct Stato
    {
        StatoPianta stato = StatoPianta::InCollezione;
        wxDateTime data; // unset: not known
    };

    std::optional<wxString> luogo;
    std::optional<Stato> stato;
    std::optional<wxString> condizione;
    std::optional<wxString> substrato;
    std::optional<wxString> provenienza;
    // Added to each plant's diary; a later "Rinvaso" also moves the
    // repotting date, as it does when added in the detail dialog.
    std::optional<EventoDiario> evento;

    bool IsEmpty() const
    {
        return !luogo && !stato && !condizione && !substrato && !provenienza && !evento;
    }
};

// How many of the plants it alters (gives a value they do not have yet):
// what the dialog tells before OK.
size_t PlantsAltered(const std::vector<PiantaRecord*>& plants, const BulkChange& change);

// The change as one edit of the plants it alters, each of them with
// `updated` as its date of last update (as "Modifica..." gives it); the
// others are left untouched. Null when it alters none.
std::unique_ptr<DocumentEdit> MakeBulkChange(const std::vector<PiantaRecord*>& plants,
                                             const BulkChange& change, const wxDateTime& updated,
                                             const wxString& name);

#endif
