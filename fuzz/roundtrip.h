// What the import fuzzers check on every table they accept.
#ifndef TARSENIO_FUZZ_ROUNDTRIP_H
#define TARSENIO_FUZZ_ROUNDTRIP_H

#include "catalogue.h"
#include "exchange.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// The bytes a catalogue file of these plants holds.
inline std::string CatalogueBytes(const PianteArrayPtr& plants)
{
    std::string bytes;
    std::vector<size_t> changed;
    EncodeCatalogue(plants, bytes, changed);
    return bytes;
}

// Export, then import again: the catalogue file must not change by a byte.
inline void CheckRoundTrip(const PianteArrayPtr& plants,
                           const std::function<std::string(const PianteArrayPtr&)>& exportText,
                           const std::function<exchange::ImportResult(const std::string&, PianteArrayPtr&)>& importText)
{
    PianteArrayPtr again;
    const exchange::ImportResult r = importText(exportText(plants), again);
    if (!r.ok || CatalogueBytes(again) != CatalogueBytes(plants))
        std::abort();
}

#endif
