// Feeds arbitrary bytes to the CSV import. Besides crashes, leaks and
// undefined behaviour, it checks that every table it accepts comes back
// through an export and a second import as the same catalogue file, with
// the formula quotes and without them (--raw), and that the import straight
// into a catalogue file agrees with the import into plants.
#include "roundtrip.h"

#include <wx/init.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer wx;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool raw : {false, true})
    {
        PianteArrayPtr plants;
        const exchange::ImportResult r = exchange::FromCsv(text, plants, raw);
        CheckStraightImport(text, false, raw, r, plants);
        if (!r.ok)
            continue;
        for (const char sep : {',', ';'})
            CheckRoundTrip(
                plants, [&](const PianteArrayPtr& p) { return exchange::ToCsv(p, sep, raw); },
                [&](const std::string& t, PianteArrayPtr& p) { return exchange::FromCsv(t, p, raw); });
    }
    return 0;
}
