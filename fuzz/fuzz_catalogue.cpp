// Feeds arbitrary bytes to the catalogue reader. Besides crashes, leaks and
// undefined behaviour, it checks that what was read writes back to bytes
// that read back to the same records and the same extended data: a load and
// a save lose nothing more. The seeds (tests/data/catalogues) include a
// trailer.
#include "catalogue.h"
#include "datetext.h"

#include <wx/init.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Encode(const CatalogueRead& read)
{
    std::string bytes;
    std::vector<size_t> changed;
    EncodeCatalogue(read.records, bytes, changed);
    // Every text read from the records fits the code page again; only the
    // whole texts of a trailer may not.
    if (!changed.empty() && read.trailer.state != TrailerState::Applied)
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
    const std::string once = Encode(read);
    CatalogueRead again;
    DecodeCatalogue(once.data(), once.size(), again);
    // A trailer written is a trailer read, applied or (of a later version)
    // kept, never set aside nor taken for a cut.
    if (again.status != CatalogueStatus::Ok || again.cutShort ||
        again.trailer.state == TrailerState::SetAside ||
        again.records.GetCount() != read.records.GetCount() || Encode(again) != once)
        std::abort();
    for (size_t i = 0; i < read.records.GetCount(); ++i)
        if (again.records[i]->GetExtra() != read.records[i]->GetExtra())
            std::abort();
    return 0;
}
