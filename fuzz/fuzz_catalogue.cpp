// Feeds arbitrary bytes to the catalogue reader. Besides crashes, leaks and
// undefined behaviour, it checks that what was read writes back to bytes
// that read back to the same records: a load and a save lose nothing more.
#include "catalogue.h"
#include "datetext.h"

#include <wx/init.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Encode(const PianteArrayPtr& records)
{
    std::string bytes;
    std::vector<size_t> changed;
    EncodeCatalogue(records, bytes, changed);
    // Every text read from a file fits the code page again.
    if (!changed.empty())
        std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer wx;
    const char* bytes = reinterpret_cast<const char*>(data);

    wxDateTime date;
    ParseFileDate(wxString(bytes, wxConvISO8859_1, size), date);

    CatalogueRead read;
    DecodeCatalogue(bytes, size, read);
    if (read.status != CatalogueStatus::Ok)
        return 0;
    const std::string once = Encode(read.records);
    CatalogueRead again;
    DecodeCatalogue(once.data(), once.size(), again);
    if (again.status != CatalogueStatus::Ok || again.cutShort ||
        again.records.GetCount() != read.records.GetCount() || Encode(again.records) != once)
        std::abort();
    return 0;
}
