#ifndef TARSENIO_SORTORDER_H
#define TARSENIO_SORTORDER_H

#include "piantarecord.h"

// The catalogue list's sortable columns, as the list shows them.
constexpr int kSortColumns = 8;

// Compares two plants by the key of a list column (0..7): negative, zero or
// positive. Texts compare by character code (wxString::Cmp), dates as
// moments to the millisecond; an unset date comes before every valid date.
int ComparePlants(const PiantaRecord& a, const PiantaRecord& b, int column);

// Puts the catalogue in the order of a column, ascending or descending, as
// ComparePlants defines it. Plants with equal keys keep their relative
// order, so the result is the one a neighbour-exchange sort gives. Returns false, changing nothing, for
// an empty catalogue or a column outside 0..7.
bool SortPlants(PianteArrayPtr& plants, int column, bool ascending);

#endif
