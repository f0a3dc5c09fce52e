// Feeds arbitrary bytes to the JSON import. Besides crashes, leaks and
// undefined behaviour, it checks every text it accepts two ways: an export
// and a second import give the same catalogue file, and the plants hold
// what the JSON library's own document parse of the text says they hold.
// The import straight into a catalogue file must agree with both. On every
// text, accepted or not, the quick reader and nlohmann's make the same calls
// (or the quick one leaves the text to the other), also when the reader's
// user stops them part way.
#include "roundtrip.h"
#include "saxtrace.h"

#include <nlohmann/json.hpp>
#include <wx/init.h>

#include <cstdint>
#include <cstdio>

namespace {

using nlohmann::json;

// A plant's sixteen values as the export writes them.
json Values(PiantaRecord* plant)
{
    PianteArrayPtr one;
    one.Add(plant);
    const json doc = json::parse(exchange::ToJson(one));
    one.Entries().clear(); // the caller still owns the plant
    return doc.at(0);
}

// Each known key of each object against the plant made from it: a text is
// the same text, a date the same date, null or "" as a date an unset date;
// a text the object lacks leaves a new plant's value.
void CompareWithDocument(const std::string& text, const PianteArrayPtr& plants)
{
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array() || doc.size() != plants.GetCount())
        std::abort();
    PiantaRecord fresh;
    const json defaults = Values(&fresh);
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        const json& object = doc[i];
        if (!object.is_object())
            std::abort();
        const json values = Values(plants[i]);
        for (const std::string& key : exchange::Keys())
        {
            const bool date = key.compare(0, 4, "Data") == 0;
            const auto given = object.find(key);
            if (given == object.end())
            {
                // A missing text is a new plant's; a missing date is unset,
                // but for the update date, which the import sets.
                if (!date && values.at(key) != defaults.at(key))
                    std::abort();
                if (date && values.at(key).is_null() != (key != "DataAgg"))
                    std::abort();
            }
            else if (given->is_null() || (date && *given == ""))
            {
                if (!date || !values.at(key).is_null())
                    std::abort();
            }
            else if (!given->is_string() || *given != values.at(key))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer wx;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string disagreement = QuickAndCarefulDisagree(text);
    if (!disagreement.empty())
    {
        std::fputs(disagreement.c_str(), stderr);
        std::abort();
    }
    const size_t stopAt = 1 + (size > 0 ? data[size / 2] : 0u);
    if (!QuickAndCarefulDisagree(text, stopAt).empty())
        std::abort();
    PianteArrayPtr plants;
    const exchange::ImportResult r = exchange::FromJson(text, plants);
    CheckStraightImport(text, true, false, r, plants);
    if (!r.ok)
        return 0;
    CheckRoundTrip(
        plants, [](const PianteArrayPtr& p) { return exchange::ToJson(p); },
        [](const std::string& t, PianteArrayPtr& p) { return exchange::FromJson(t, p); });
    CompareWithDocument(text, plants);
    return 0;
}
