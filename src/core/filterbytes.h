#ifndef TARSENIO_FILTERBYTES_H
#define TARSENIO_FILTERBYTES_H

#include "plantfilter.h"

#include <cstddef>
#include <string>
#include <vector>

// Saved filters as bytes, the form docs/catalogue-format.md describes
// (the catalogue keeps them in its extended data). A later version's
// filters, rules and details are kept byte for byte.
std::string EncodeFilters(const std::vector<PlantFilter>& filters);
// False for damaged bytes; filters then holds those read whole before the
// damage.
bool DecodeFilters(const char* data, size_t size, std::vector<PlantFilter>& filters);

// How many filters the bytes hold whole.
size_t CountFilters(const char* data, size_t size);

// The saved filters of a catalogue, held with what its file's extended
// data keeps, so that every save, recovery copy and kept version carries
// them whatever becomes of the plants. Bytes as EncodeFilters makes them;
// "" for none.
std::string SavedFiltersBytes(const PianteArrayPtr& plants);
// "" takes them away: a catalogue with nothing else to keep is written
// without extended data again.
void SetSavedFiltersBytes(PianteArrayPtr& plants, const std::string& bytes);
// The saved filters decoded; damaged says whether some were lost.
std::vector<PlantFilter> SavedFilters(const PianteArrayPtr& plants, bool* damaged = nullptr);

#endif
