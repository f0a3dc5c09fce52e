#ifndef TARSENIO_BENCH_BENCHPLANTS_H
#define TARSENIO_BENCH_BENCHPLANTS_H

#include "piantarecord.h"

// Two shapes of plant: "full" (about 400 bytes in the file: three lines of
// observations with accents, a euro and curly quotes, absolute photo paths,
// provenance and substrate) and "short"
// (about 150 bytes: one short line, photos by name only), the size the
// catalogue's speed goal assumes for 100,000 plants (about 15 MB).
void Fill(PianteArrayPtr& plants, int n, bool full = true);

// What a grower records beyond the sixteen fields, for every plant: a code,
// a place, a state with its date, a price, an identity, both parents for
// one plant in ten (another plant and a free text), and ten diary events.
void AddRecords(PianteArrayPtr& plants);

#endif
