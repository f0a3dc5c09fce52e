#ifndef TARSENIO_CATALOGUE_H
#define TARSENIO_CATALOGUE_H

#include "fileio.h"
#include "piantarecord.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The catalogue file: "TRSave", a version, then records of length-prefixed
// Windows-1252 strings until the end of the file. Versions 1, 2 and 3 are
// read; 3 is written.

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
    std::vector<BadDateText> badDates;
    // Set before reading to skip the texts (the records keep a new plant's):
    // a check needs only the dates, and a note can be hundreds of MB.
    bool datesOnly = false;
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

// Writes the bytes of a version-3 file a record at a time, for records that
// are not plants (a table imported straight into a file). The bytes go to
// put a megabyte at a time, and a huge text goes on its own, never copied.
class CatalogueEncoder
{
public:
    explicit CatalogueEncoder(const ByteSink& put);
    ~CatalogueEncoder();
    CatalogueEncoder(const CatalogueEncoder&) = delete;
    CatalogueEncoder& operator=(const CatalogueEncoder&) = delete;

    // The record's texts, which must hold no zero byte, and its dates (the
    // dates' texts are not used). False once put has failed.
    bool Add(const FileRecord& record);
    // Hands over what is left; false when put failed, now or before.
    bool Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Records to the bytes of a version-3 file. changedRecords lists the records
// whose texts lost characters Windows-1252 cannot hold (written as "?").
void EncodeCatalogue(const PianteArrayPtr& records, std::string& bytes,
                     std::vector<size_t>& changedRecords);

struct CatalogueWrite
{
    bool ok = false;
    wxString error; // why the file could not be written
    bool readOnly = false; // not written because the file is read-only
    std::vector<size_t> changedRecords;
};

CatalogueWrite WriteCatalogueFile(const wxString& path, const PianteArrayPtr& records,
                                  const WriteFunction& write = WriteFunction());

// A file name typed without an extension, or ending in ".", gets ".dat";
// one with another extension stays as typed.
wxString CompleteCatalogueName(const wxString& path);

#endif
