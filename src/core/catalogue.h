#ifndef TARSENIO_CATALOGUE_H
#define TARSENIO_CATALOGUE_H

#include "fileio.h"
#include "piantarecord.h"
#include "trailer.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The catalogue file: "TRSave", a version, then records of length-prefixed
// Windows-1252 strings until the end of the file. Versions 1, 2 and 3 are
// read; 3 is written, followed by the extended data (trailer.h) when the
// catalogue has any.

enum class CatalogueStatus
{
    Ok,
    NotCatalogue, // unreadable, empty, or the first string is not the magic
    BadVersion,   // the version is missing or not 1, 2 or 3
};

// A date text of the file that is not a date; the record got an unset date.
struct BadDateText
{
    size_t record;  // index among the records loaded
    wxString field; // "dtDataAcq", "dtDataAgg" or "dtDataRinvaso"
    wxString text;
};

struct CatalogueRead
{
    CatalogueStatus status = CatalogueStatus::NotCatalogue;
    wxString ioError; // why the file could not be read; empty when it was
    int32_t version = 0;
    PianteArrayPtr records;
    bool cutShort = false; // the file ended inside a record, which was dropped
    // The extended data after the records, if any (not "cut short").
    TrailerReport trailer;
    std::vector<BadDateText> badDates;
    // Set before reading to skip the texts (the records keep a new plant's):
    // a check needs only the dates, and a note can be hundreds of MB.
    bool datesOnly = false;
    // Set before a visit (which keeps no records) to get here the data of
    // a trailer that applies, plant by plant.
    std::vector<TrailerPlant>* trailerPlants = nullptr;
};

// Bytes to records. result must be freshly made.
void DecodeCatalogue(const char* data, size_t size, CatalogueRead& result);
// Reads the file piece by piece; pieceSize only sets the buffer's size.
void ReadCatalogueFile(const wxString& path, CatalogueRead& result,
                       size_t pieceSize = 256 * 1024);

// One record as the file holds it, valid only while it is handed over: a
// catalogue can be read through without making plants, so that a huge one
// never exists as records.
struct FileRecord
{
    // Each field's Windows-1252 bytes in the order of a version-3 record,
    // Nome to PathFoto3; a text an older version lacks holds a new plant's.
    // The dates' entries hold the file's own texts.
    std::string_view fields[16];
    // DataAcq, DataAgg, DataRinvaso; unset when the text is empty or no date.
    wxDateTime dates[3];
};
using RecordVisitor = std::function<bool(const FileRecord& record)>;

// Reads like ReadCatalogueFile, but hands each record to visit instead of
// keeping it; visit returns false to stop. result gets all but the records.
void VisitCatalogueFile(const wxString& path, CatalogueRead& result, const RecordVisitor& visit,
                        size_t pieceSize = 256 * 1024);

// The longest text a catalogue file can hold: its length takes four bytes.
constexpr uint64_t kLongestCatalogueText = 0xFFFFFFFFu;

// A text too long for the file: the save was refused, nothing replaced.
struct TooLongText
{
    size_t record;    // index among the records written
    wxString field;   // "strNome" ... "strPathFoto3", or a date's "dtDataAcq"
    uint64_t longest; // the most a text may hold
};

// "a text longer than a catalogue file can hold (at most N bytes)"
std::string TooLongTextWhy(const TooLongText& t);

// A field as the exported tables name it: "Osserv" for "strOsserv",
// "DataAcq" for "dtDataAcq".
std::string FieldKey(const wxString& field);

// Writes the bytes of a version-3 file a record at a time, for records that
// are not plants (a table imported straight into a file). The bytes go to
// put a megabyte at a time, and a huge text goes on its own, never copied.
class CatalogueEncoder
{
public:
    // longestText is lowered only by tests, to reach the refusal of a
    // text too long without gigabytes of memory.
    explicit CatalogueEncoder(const ByteSink& put,
                              uint64_t longestText = kLongestCatalogueText);
    ~CatalogueEncoder();
    CatalogueEncoder(const CatalogueEncoder&) = delete;
    CatalogueEncoder& operator=(const CatalogueEncoder&) = delete;

    // The record's texts, which must hold no zero byte, and its dates (the
    // dates' texts are not used). False once put has failed, and for a
    // record with a text longer than longestText: nothing of it is written,
    // TooLong() names it, and the encoder stays failed. extra and wholeUtf8
    // (as TrailerBuilder::Add) are what the trailer keeps of the record:
    // its data, and the texts the code page lacks.
    bool Add(const FileRecord& record, const PiantaExtra* extra = nullptr,
             const std::string* const* wholeUtf8 = nullptr);
    // Hands over what is left, and the trailer when a record needs one;
    // false when put or a record failed. recordsHash: the hash of the
    // bytes, when they went out unhashed (NeedsHash).
    bool Finish(const uint64_t* recordsHash = nullptr);
    // Hashing every byte costs a fifth of an import: a writer that knows no
    // trailer can follow turns it off before the first record, and on
    // again (HashAll) once it knows better, before anything went out.
    void HashNothing();
    void HashAll();
    // A record needs a trailer, but the bytes went out unhashed: Finish
    // wants their hash, from another encoder given the same records.
    bool NeedsHash() const;
    // The hash of the bytes so far, hashed as they went (what is left is
    // added and dropped: this is for an encoder whose output counts for
    // nothing).
    uint64_t Hash();
    // The text that stopped the encoder, or null.
    const TooLongText* TooLong() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Records to the bytes of a version-3 file. changedRecords lists the records
// whose texts lost characters Windows-1252 cannot hold (written as "?").
// False, with bytes no catalogue, when a text is too long for the file.
bool EncodeCatalogue(const PianteArrayPtr& records, std::string& bytes,
                     std::vector<size_t>& changedRecords);

// A whole version-3 file as pieces: the header, then each record's own
// bytes (PiantaRecord::FileBytes), made now for the records that have none
// and kept with them. Only a record that changed is encoded again, so a
// large catalogue costs little more than the pointers. False for a text too
// long for a file.
using FilePieces = std::vector<std::shared_ptr<const std::string>>;
bool CataloguePieces(const PianteArrayPtr& records, FilePieces& pieces);
// Makes the file bytes of at most `budget` records that have none, looking
// from index `next` on (which it moves); true once every record has them.
// Lets the window ready a copy in small steps while it is idle.
bool PrepareFileBytes(const PianteArrayPtr& records, size_t& next, size_t budget);

struct CatalogueWrite
{
    bool ok = false;
    wxString error; // why the file could not be written
    bool readOnly = false; // not written because the file is read-only
    // Not written because the target is no regular file (a FIFO, a device).
    bool notRegularFile = false;
    // Not written because this text is too long for the file (4 GiB or more).
    std::optional<TooLongText> tooLong;
    std::vector<size_t> changedRecords;
};

// longestText as for CatalogueEncoder.
CatalogueWrite WriteCatalogueFile(const wxString& path, const PianteArrayPtr& records,
                                  const WriteFunction& write = WriteFunction(),
                                  uint64_t longestText = kLongestCatalogueText);

// A file name typed without an extension, or ending in ".", gets ".dat";
// one with another extension stays as typed.
wxString CompleteCatalogueName(const wxString& path);

#endif
