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

// The tool's import straight into a catalogue file must agree with the
// import into plants: the same verdict and message, and the same bytes.
inline void CheckStraightImport(const std::string& text, bool json, bool raw,
                                const exchange::ImportResult& viaPlants,
                                const PianteArrayPtr& plants)
{
    std::string bytes;
    const exchange::ImportResult r =
        exchange::ImportToCatalogue(text, json, raw, [&bytes](const char* data, size_t size) {
            bytes.append(data, size);
            return true;
        });
    if (r.ok != viaPlants.ok || r.error != viaPlants.error ||
        (r.ok && bytes != CatalogueBytes(plants)))
        std::abort();
}

#endif
