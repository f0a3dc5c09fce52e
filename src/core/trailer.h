#ifndef TARSENIO_TRAILER_H
#define TARSENIO_TRAILER_H

#include "piantarecord.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The catalogue file's extended data: one item after the last record,
// shaped as a string whose count is one more than the bytes that follow, so
// that a reader of the plain format comes up short on it and stops there.
// docs/catalogue-format.md describes it byte by byte.

constexpr uint32_t kTrailerVersion = 1;
// The saved filters' section: the catalogue's own, not tied to the records,
// held among the kept sections (filterbytes.h) and written back by every save.
constexpr uint32_t kSavedFiltersSection = 2;

// FNV-1a, 64 bits, over the bytes of the file before the trailer: how a
// trailer knows it still belongs to the records in front of it.
constexpr uint64_t kTrailerHashStart = 0xcbf29ce484222325ull;
uint64_t TrailerHash(uint64_t hash, const char* data, size_t size);

// TrailerHash of bytes handed over a piece at a time, made on another
// thread while they are written: each piece is copied (far cheaper than
// the hash, which takes a step for every byte) and hashed in order.
class BackgroundHash
{
public:
    BackgroundHash();
    ~BackgroundHash();
    BackgroundHash(const BackgroundHash&) = delete;
    BackgroundHash& operator=(const BackgroundHash&) = delete;
    void Add(const char* data, size_t size);
    // The hash of every byte added, from kTrailerHashStart.
    uint64_t Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

enum class TrailerState
{
    None,           // the file has none
    Applied,        // read and given to the plants
    SetAside,       // not for these records (or damaged): not applied
    UnknownVersion, // written by a later program: kept for the next save
};

struct TrailerReport
{
    TrailerState state = TrailerState::None;
    uint32_t version = 0;
    uint32_t records = 0; // the records it describes
    size_t plants = 0;    // plants with data of their own
    size_t events = 0;    // diary events in all
    size_t unknownSections = 0; // kept for the next save
    size_t savedFilters = 0;    // filters saved with the catalogue
    // The whole item (count included) when set aside, to be kept beside
    // the catalogue.
    std::string setAside;
    wxString why; // why it was set aside
};

// One plant's data as a trailer holds it, for a reader that makes no
// plants: its record's place, its data, and its texts that the code page
// lacks, whole (empty where the record's own text is whole).
struct TrailerPlant
{
    size_t index = 0;
    PiantaExtra extra;
    wxString whole[16];
};

// Whether the bytes left after the last whole record are a trailer.
bool IsTrailer(const char* data, size_t size);
// The same from the first `have` of them (at least 12 are needed), when
// `left` remain in the file.
bool IsTrailerStart(const char* data, size_t have, uint64_t left);

// A trailer item's bytes in order, so that a large one is never held
// whole while it is read.
class TrailerInput
{
public:
    virtual ~TrailerInput() = default;
    // The next n bytes, in one piece until the next call; null when fewer
    // are left.
    virtual const char* Next(size_t n) = 0;
    virtual size_t Left() const = 0;
    // The whole item, count included, from its start: what a trailer set
    // aside keeps.
    virtual std::string Whole() = 0;
};

// An item that is in memory.
class TrailerBytes : public TrailerInput
{
public:
    TrailerBytes(const char* item, size_t size) : m_item(item), m_size(size) {}
    const char* Next(size_t n) override;
    size_t Left() const override { return m_size - m_at; }
    std::string Whole() override { return std::string(m_item, m_size); }

private:
    const char* m_item;
    size_t m_size;
    size_t m_at = 0;
};

// Reads the trailer item found after `recordCount` records; recordsHash
// gives the hash of the file's bytes before it, and is asked on another
// thread while the item is read. When records is not null, its plants get
// their data and its collection what must be kept (and lose them again
// should the item prove damaged or not theirs); otherwise only the report
// is made, and plantsOut, when given, gets the plants' data of a trailer
// that applies, in ascending order.
void ReadTrailer(TrailerInput& item, const std::function<uint64_t()>& recordsHash,
                 size_t recordCount, PianteArrayPtr* records, TrailerReport& report,
                 std::vector<TrailerPlant>* plantsOut = nullptr);

// The trailer item for records whose file bytes before it hash to
// recordsHash; empty when the catalogue has nothing to put in one.
// inexact lists, ascending, the records whose texts lost characters in the
// code page. False when the data would not fit one item.
bool MakeTrailer(const PianteArrayPtr& records, const std::vector<size_t>& inexact,
                 uint64_t recordsHash, std::string& item);

// The plants' part of a save's trailer, made on another thread while the
// records are encoded and written (it needs nothing of theirs but their
// texts the code page lacks, which are rare: when there are any, it is made
// again once they are known). The records must not change meanwhile.
class EarlyTrailer
{
public:
    explicit EarlyTrailer(const PianteArrayPtr& records);
    ~EarlyTrailer();
    EarlyTrailer(const EarlyTrailer&) = delete;
    EarlyTrailer& operator=(const EarlyTrailer&) = delete;
    // As MakeTrailer.
    bool Make(const std::vector<size_t>& inexact, uint64_t recordsHash, std::string& item);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// A trailer made a plant at a time, for a writer that holds no catalogue
// (a table imported straight into a file): each record that has data of its
// own or texts the code page lacks is added in ascending order, then the
// item is made once the records' hash is known.
class TrailerBuilder
{
public:
    // wholeUtf8: the sixteen places of a record, each the UTF-8 of a text
    // the code page lacks, or null; null for none.
    void Add(size_t index, const PiantaExtra* extra, const std::string* const* wholeUtf8);
    bool Empty() const { return m_count == 0; }
    // As MakeTrailer, for recordCount records and what a catalogue kept.
    bool Make(size_t recordCount, const KeptTrailer* kept, uint64_t recordsHash,
              std::string& item) const;

private:
    std::string m_plants; // the plants section's entries
    size_t m_count = 0;
};

// Whether a save must write a trailer beyond the plants' inexact texts:
// a plant has data of its own, or the catalogue kept something.
bool HasTrailerData(const PianteArrayPtr& records);

// Keeps a set-aside trailer in a file beside the catalogue, named after it
// ("piante.dat" gives "piante.dat.trailer", then "piante.dat.trailer-2"...),
// never over an existing file; a copy already there with the same bytes
// is the one kept.
bool KeepSetAsideTrailer(const wxString& cataloguePath, const std::string& item,
                         wxString& keptPath, wxString& error);

#endif
