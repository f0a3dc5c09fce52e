#include "catalogue.h"
#include "cp1252.h"
#include "filebytes.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace {

// Address space with no memory behind it, null when there is none to have.
const void* Reserve(size_t size)
{
#ifdef _WIN32
    return VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
#else
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
#endif
}

void Release(const void* p, size_t size)
{
#ifdef _WIN32
    (void)size;
    VirtualFree(const_cast<void*>(p), 0, MEM_RELEASE);
#else
    munmap(const_cast<void*>(p), size);
#endif
}

CatalogueStatus Decode(const std::string& bytes, CatalogueRead& r)
{
    DecodeCatalogue(bytes.data(), bytes.size(), r);
    return r.status;
}

std::string Encode(const PianteArrayPtr& plants, std::vector<size_t>* changed = nullptr)
{
    std::string bytes;
    std::vector<size_t> c;
    EncodeCatalogue(plants, bytes, c);
    if (changed)
        *changed = c;
    return bytes;
}

wxDateTime Midnight(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y);
}

PiantaRecord* WorkedExampleRecord()
{
    auto* p = new PiantaRecord;
    p->SetNome("D1");
    p->SetGenere("Drosera");
    p->SetSpecie("capensis");
    // The time of day is not stored.
    const wxDateTime when(15, wxDateTime::Apr, 2009, 17, 42, 5);
    p->SetDataAcq(when);
    p->SetDataAgg(when);
    p->SetDataRinvaso(when);
    return p;
}

std::string FromHex(const char* hex)
{
    std::string out;
    unsigned v;
    for (const char* p = hex; *p;)
    {
        if (*p == ' ')
        {
            ++p;
            continue;
        }
        sscanf(p, "%2x", &v);
        out.push_back(static_cast<char>(v));
        p += 2;
    }
    return out;
}

} // namespace

TEST(Catalogue, WorkedExampleIsExactlyItsBytesAndReadsBack)
{
    const std::string expected = FromHex(
        "06000000 545253617665 03000000"
        "02000000 4431"
        "07000000 44726F73657261"
        "08000000 63617065 6E736973"
        "00000000 00000000 00000000"
        "05000000 42756F6E61"
        "08000000 31352F30342F3039"
        "08000000 31352F30342F3039"
        "08000000 31352F30342F3039"
        "00000000 00000000 00000000"
        "06000000 70692E6A7067"
        "06000000 70692E6A7067"
        "06000000 70692E6A7067");
    ASSERT_EQ(expected.size(), 142u);

    PianteArrayPtr plants;
    plants.Add(WorkedExampleRecord());
    std::vector<size_t> changed;
    EXPECT_EQ(Encode(plants, &changed), expected);
    EXPECT_TRUE(changed.empty());

    CatalogueRead r;
    ASSERT_EQ(Decode(expected, r), CatalogueStatus::Ok);
    EXPECT_EQ(r.version, 3);
    EXPECT_FALSE(r.cutShort);
    EXPECT_TRUE(r.badDates.empty());
    ASSERT_EQ(r.records.GetCount(), 1u);
    const PiantaRecord& p = *r.records[0];
    EXPECT_EQ(p.GetNome(), "D1");
    EXPECT_EQ(p.GetGenere(), "Drosera");
    EXPECT_EQ(p.GetSpecie(), "capensis");
    EXPECT_EQ(p.GetCondizione(), "Buona");
    for (const wxString& s : {p.GetSottospecie(), p.GetVarieta(), p.GetDimensioni(),
                              p.GetProvenienza(), p.GetSubstrato(), p.GetOsserv()})
        EXPECT_EQ(s, "");
    for (const wxString& s : {p.GetPathFoto1(), p.GetPathFoto2(), p.GetPathFoto3()})
        EXPECT_EQ(s, "pi.jpg");
    for (const wxDateTime& d : {p.GetDataAcq(), p.GetDataAgg(), p.GetDataRinvaso()})
        EXPECT_EQ(d, Midnight(15, wxDateTime::Apr, 2009));
    EXPECT_EQ(Encode(r.records), expected);
}

// Each older layout puts its fields where they belong and leaves the fields
// it lacks at a new record's values.
TEST(Catalogue, ReadsEveryVersionsLayout)
{
    const std::string v3 = Header(3) + Strs({"nome", "genere", "specie", "sottosp", "varieta",
                                              "dim", "cond", "01/02/03", "04/05/06", "07/08/09",
                                              "prov", "sub", "oss", "f1", "f2", "f3"});
    const std::string v2 = Header(2) + Strs({"nome", "genere", "specie", "sottosp", "varieta",
                                              "cond", "01/02/03", "04/05/06", "07/08/09", "prov",
                                              "sub", "oss", "f1", "f2", "f3"});
    const std::string v1 = Header(1) + Strs({"nome", "genere", "varieta", "cond", "01/02/03",
                                              "04/05/06", "07/08/09", "prov", "sub", "oss", "f1"});
    struct Row
    {
        const std::string* bytes;
        int version;
        const char *specie, *sottospecie, *dimensioni, *foto2, *foto3;
    } rows[] = {
        {&v3, 3, "specie", "sottosp", "dim", "f2", "f3"},
        {&v2, 2, "specie", "sottosp", "", "f2", "f3"},
        {&v1, 1, "", "", "", "pi.jpg", "pi.jpg"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.version);
        // Two records, to show that each version's record ends where it should.
        CatalogueRead r;
        const std::string body = row.bytes->substr(14);
        ASSERT_EQ(Decode(*row.bytes + body, r), CatalogueStatus::Ok);
        EXPECT_EQ(r.version, row.version);
        ASSERT_EQ(r.records.GetCount(), 2u);
        EXPECT_FALSE(r.cutShort);
        const PiantaRecord& p = *r.records[1];
        EXPECT_EQ(p.GetNome(), "nome");
        EXPECT_EQ(p.GetGenere(), "genere");
        EXPECT_EQ(p.GetVarieta(), "varieta");
        EXPECT_EQ(p.GetCondizione(), "cond");
        EXPECT_EQ(p.GetDataAcq(), Midnight(1, wxDateTime::Feb, 2003));
        EXPECT_EQ(p.GetDataAgg(), Midnight(4, wxDateTime::May, 2006));
        EXPECT_EQ(p.GetDataRinvaso(), Midnight(7, wxDateTime::Aug, 2009));
        EXPECT_EQ(p.GetProvenienza(), "prov");
        EXPECT_EQ(p.GetSubstrato(), "sub");
        EXPECT_EQ(p.GetOsserv(), "oss");
        EXPECT_EQ(p.GetPathFoto1(), "f1");
        EXPECT_EQ(p.GetSpecie(), row.specie);
        EXPECT_EQ(p.GetSottospecie(), row.sottospecie);
        EXPECT_EQ(p.GetDimensioni(), row.dimensioni);
        EXPECT_EQ(p.GetPathFoto2(), row.foto2);
        EXPECT_EQ(p.GetPathFoto3(), row.foto3);
    }
}

TEST(Catalogue, HeaderChecks)
{
    const std::string huge = "\xFF\xFF\xFF\x7F";
    struct Row
    {
        const char* what;
        std::string bytes;
        CatalogueStatus status;
    } rows[] = {
        {"empty file", "", CatalogueStatus::NotCatalogue},
        {"magic only", Header(3), CatalogueStatus::Ok},
        {"magic in other case", Str("trsave") + U32(3), CatalogueStatus::NotCatalogue},
        {"other magic", Str("TRSav") + U32(3), CatalogueStatus::NotCatalogue},
        {"a photo", "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", CatalogueStatus::NotCatalogue},
        {"magic length beyond the file", huge + "TRSave", CatalogueStatus::NotCatalogue},
        {"no version", Str("TRSave"), CatalogueStatus::BadVersion},
        {"version cut short", Str("TRSave") + "\x03\x00", CatalogueStatus::BadVersion},
        {"version 0", Header(0), CatalogueStatus::BadVersion},
        {"version 4", Header(4), CatalogueStatus::BadVersion},
        {"version -1", Header(0xFFFFFFFF), CatalogueStatus::BadVersion},
        {"version 1", Header(1), CatalogueStatus::Ok},
        {"version 2", Header(2), CatalogueStatus::Ok},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CatalogueRead r;
        EXPECT_EQ(Decode(row.bytes, r), row.status);
        EXPECT_EQ(r.records.GetCount(), 0u);
        EXPECT_FALSE(r.cutShort);
    }
}

// A damaged length must read as a short record, never as a request for
// gigabytes (the fuzz run, whose malloc limit is 512 MB, would catch one).
TEST(Catalogue, HugeStringLengthInARecordIsACutRecord)
{
    PianteArrayPtr plants;
    plants.Add(WorkedExampleRecord());
    const std::string good = Encode(plants);
    CatalogueRead r;
    ASSERT_EQ(Decode(good + U32(2) + "D2" + "\xFF\xFF\xFF\xFF" + "Drosera", r),
              CatalogueStatus::Ok);
    EXPECT_EQ(r.records.GetCount(), 1u);
    EXPECT_TRUE(r.cutShort);
}

TEST(Catalogue, TwoRecordFileCutAtEveryOffset)
{
    PianteArrayPtr plants;
    plants.Add(WorkedExampleRecord());
    plants.Add(WorkedExampleRecord());
    plants[1]->SetNome("D2");
    plants[1]->SetOsserv("righe\nsotto");
    const std::string full = Encode(plants);
    const size_t firstEnd = 142;
    for (size_t cut = 0; cut <= full.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        CatalogueRead r;
        Decode(full.substr(0, cut), r);
        if (cut < 10)
        {
            EXPECT_EQ(r.status, CatalogueStatus::NotCatalogue);
            continue;
        }
        if (cut < 14)
        {
            EXPECT_EQ(r.status, CatalogueStatus::BadVersion);
            continue;
        }
        ASSERT_EQ(r.status, CatalogueStatus::Ok);
        const size_t complete = cut == full.size() ? 2 : cut >= firstEnd ? 1 : 0;
        ASSERT_EQ(r.records.GetCount(), complete);
        EXPECT_EQ(r.cutShort, cut != 14 && cut != firstEnd && cut != full.size());
        if (complete > 0)
            EXPECT_EQ(r.records[0]->GetNome(), "D1");
        if (complete > 1)
            EXPECT_EQ(r.records[1]->GetOsserv(), "righe\nsotto");
    }
}

// Every byte but zero survives a load and a save, the five bytes the code
// page leaves undefined included; a zero byte ends the text.
TEST(Catalogue, EveryByteOfAStringSurvivesLoadAndSave)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string file = Header(3) + Strs({all, "G", "", "", "", "", "", "", "", "", "", "",
                                               "ab\r\ncd", "", "", ""});
    CatalogueRead r;
    ASSERT_EQ(Decode(file, r), CatalogueStatus::Ok);
    ASSERT_EQ(r.records.GetCount(), 1u);
    EXPECT_EQ(r.records[0]->GetNome().length(), 255u);
    EXPECT_EQ(Encode(r.records), file);

    CatalogueRead z;
    ASSERT_EQ(Decode(Header(1) + Strs({std::string("ab\0cd", 5), "", "", "", "", "", "", "", "",
                                      "", ""}),
                     z),
              CatalogueStatus::Ok);
    ASSERT_EQ(z.records.GetCount(), 1u);
    EXPECT_EQ(z.records[0]->GetNome(), "ab");
}

TEST(Catalogue, TextsAndTheirBytes)
{
    struct Row
    {
        const char* utf8;
        std::string bytes;
        bool exact;
    } rows[] = {
        {"à", "\xE0", true},
        {"è", "\xE8", true},
        {"×", "\xD7", true},
        {"€ – “ok”", "\x80 \x96 \x93ok\x94", true},
        {"Š ž Ÿ ‰ ƒ", "\x8A \x9E \x9F \x89 \x83", true},
        {"riga 1\nriga 2\r\n3/4", "riga 1\nriga 2\r\n3/4", true},
        {"ok ✓", "ok ?", false},
        {"日本 x", "?? x", false},
        {"\xC2\x80", "?", false}, // U+0080: a control character, not the euro
        // Longer texts go by blocks: other characters on either side of a
        // block's edge, and in the last, shorter piece.
        {"0123456789abcdeà“0123456789abcd”€ ok", "0123456789abcde\xE0\x93" "0123456789abcd\x94\x80 ok",
         true},
        {"0123456789abcdef0123456789abcdef✓", "0123456789abcdef0123456789abcdef?", false},
        {"0123456789abcde✓0123456789abcdef", "0123456789abcde?0123456789abcdef", false},
        // Beyond U+FFFF: one character, one '?', also where it is two
        // wchar_t (Windows) across a block's edge.
        {"seme 🌱", "seme ?", false},
        {"🌱🌱", "??", false},
        {"0123456789abcde🌱xyz", "0123456789abcde?xyz", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.utf8);
        const wxString text = wxString::FromUTF8(row.utf8);
        std::string bytes;
        EXPECT_EQ(Cp1252AppendEncoded(text, bytes), row.exact);
        EXPECT_EQ(bytes, row.bytes);
        if (row.exact)
            EXPECT_EQ(Cp1252Decode(bytes.data(), bytes.size()), text);
        // Straight from UTF-8, as an import does: the same bytes.
        std::string inPlace = row.utf8;
        EXPECT_EQ(Cp1252FromUtf8InPlace(inPlace), row.exact);
        EXPECT_EQ(inPlace, row.bytes);
    }
    std::string zero;
    EXPECT_FALSE(Cp1252AppendEncoded(wxString(L"a\0b", 3), zero));
    EXPECT_EQ(zero, "a?b");
    // A zero byte ends a text on reading: never written, also inside a run
    // of plain ASCII.
    std::string zeroInRun("abcdefgh01\0" "3456789", 18);
    EXPECT_FALSE(Cp1252FromUtf8InPlace(zeroInRun));
    EXPECT_EQ(zeroInRun, "abcdefgh01?3456789");
}

// Only the plants that lost characters are reported, and the rest of their
// fields is written as it stands.
TEST(Catalogue, WritingReportsThePlantsWithReplacedCharacters)
{
    PianteArrayPtr plants;
    for (const char* name : {"Drosera ✓", "pulita", "Nepenthes"})
    {
        plants.Add(WorkedExampleRecord());
        plants[plants.GetCount() - 1]->SetNome(wxString::FromUTF8(name));
    }
    plants[2]->SetOsserv(wxString::FromUTF8("foglie → rosse"));
    std::vector<size_t> changed;
    const std::string bytes = Encode(plants, &changed);
    EXPECT_EQ(changed, (std::vector<size_t>{0, 2}));
    CatalogueRead r;
    ASSERT_EQ(Decode(bytes, r), CatalogueStatus::Ok);
    ASSERT_EQ(r.records.GetCount(), 3u);
    // The records hold "?" for what the code page lacks; the extended data
    // after them gives this program the whole texts back.
    EXPECT_NE(bytes.find("\x09\0\0\0Drosera ?", 0, 13), std::string::npos);
    EXPECT_NE(bytes.find("\x0E\0\0\0foglie ? rosse", 0, 18), std::string::npos);
    EXPECT_EQ(r.records[0]->GetNome(), wxString::FromUTF8("Drosera ✓"));
    EXPECT_EQ(r.records[0]->GetGenere(), "Drosera");
    EXPECT_EQ(r.records[2]->GetOsserv(), wxString::FromUTF8("foglie → rosse"));
    EXPECT_EQ(r.records[2]->GetPathFoto3(), "pi.jpg");
}

// An unset date is written as the empty text and read back unset; a text
// that is no date gives an unset date and is reported; neither disturbs the
// rest of the record.
TEST(Catalogue, UnsetAndUnreadableDates)
{
    PianteArrayPtr plants;
    plants.Add(WorkedExampleRecord());
    plants[0]->SetDataAgg(wxDateTime());
    const std::string bytes = Encode(plants);
    EXPECT_EQ(bytes.size(), 142u - 8u);
    CatalogueRead r;
    ASSERT_EQ(Decode(bytes, r), CatalogueStatus::Ok);
    ASSERT_EQ(r.records.GetCount(), 1u);
    EXPECT_FALSE(r.records[0]->GetDataAgg().IsValid());
    EXPECT_EQ(r.records[0]->GetDataRinvaso(), Midnight(15, wxDateTime::Apr, 2009));
    EXPECT_EQ(r.records[0]->GetPathFoto3(), "pi.jpg");
    EXPECT_TRUE(r.badDates.empty());

    const std::string bad = Header(3) + Strs({"A", "", "", "", "", "", "", "15/04/09", "", "",
                                              "", "", "", "", "", ""}) +
                            Strs({"B", "", "", "", "", "", "", "31/04/09", "ieri", " 1/1/1", "",
                                  "", "oss", "", "", ""});
    CatalogueRead b;
    ASSERT_EQ(Decode(bad, b), CatalogueStatus::Ok);
    ASSERT_EQ(b.records.GetCount(), 2u);
    for (const wxDateTime& d : {b.records[1]->GetDataAcq(), b.records[1]->GetDataAgg(),
                                b.records[1]->GetDataRinvaso()})
        EXPECT_FALSE(d.IsValid());
    EXPECT_EQ(b.records[1]->GetOsserv(), "oss");
    ASSERT_EQ(b.badDates.size(), 3u);
    EXPECT_EQ(b.badDates[0].record, 1u);
    EXPECT_EQ(b.badDates[0].field, "dtDataAcq");
    EXPECT_EQ(b.badDates[0].text, "31/04/09");
    EXPECT_EQ(b.badDates[1].field, "dtDataAgg");
    EXPECT_EQ(b.badDates[2].field, "dtDataRinvaso");
    EXPECT_EQ(b.badDates[2].text, " 1/1/1");
}

// A date text that is no date is written back byte for byte (a Windows-1252
// letter included) until the date is set; a date set and then unset again
// is written as the empty text.
TEST(Catalogue, UnreadableDateTextsAreWrittenBack)
{
    const std::string bytes = Header(3) + Strs({"A", "", "", "", "", "", "", "primavera 2009",
                                                "15/04/09", "\xe8 ieri", "", "", ""}) +
                              Strs({"", "", ""});
    CatalogueRead r;
    ASSERT_EQ(Decode(bytes, r), CatalogueStatus::Ok);
    ASSERT_EQ(r.records.GetCount(), 1u);
    PiantaRecord& p = *r.records[0];
    EXPECT_FALSE(p.GetDataAcq().IsValid());
    EXPECT_EQ(p.UnreadDateText(PiantaRecord::UnreadDate::Acq), "primavera 2009");
    EXPECT_EQ(p.UnreadDateText(PiantaRecord::UnreadDate::Agg), "");
    EXPECT_EQ(Encode(r.records), bytes);

    p.SetDataAcq(Midnight(1, wxDateTime::May, 2010));
    p.SetDataRinvaso(wxDateTime());
    const std::string changed = Header(3) + Strs({"A", "", "", "", "", "", "", "01/05/10",
                                                  "15/04/09", "", "", "", ""}) +
                                Strs({"", "", ""});
    EXPECT_EQ(Encode(r.records), changed);
    EXPECT_EQ(p.UnreadDateText(PiantaRecord::UnreadDate::Acq), "");
}

TEST(Catalogue, EmptyCatalogueIsTheFourteenByteFile)
{
    PianteArrayPtr none;
    EXPECT_EQ(Encode(none), Header(3));
}

TEST(Catalogue, FileNameCompletion)
{
    const char* const rows[][2] = {
        {"/home/a/piante", "/home/a/piante.dat"},
        {"/home/a/piante.", "/home/a/piante.dat"},
        {"/home/a/piante.bak", "/home/a/piante.bak"},
        {"/home/a/piante.dat", "/home/a/piante.dat"},
        {"/home/a.b/piante", "/home/a.b/piante.dat"},
        {"/home/a/.piante", "/home/a/.piante.dat"},
        {"piante", "piante.dat"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CompleteCatalogueName(row[0]), row[1]) << row[0];
}

// A text's length takes four bytes in the file: 2^32 bytes or more would
// be written with its length cut, and the rest read as garbage. The encoder
// refuses it before any of its record is written. The text is address space
// that is never touched, so the real limit is tried without 4 GiB of memory.
TEST(Catalogue, EncoderRefusesATextOf4GiB)
{
    EXPECT_EQ(kLongestCatalogueText, (uint64_t(1) << 32) - 1);
    const size_t size = size_t(1) << 32;
    const void* huge = Reserve(size);
    if (!huge)
        GTEST_SKIP() << "no 4 GiB of address space";

    std::string out;
    CatalogueEncoder encoder([&out](const char* data, size_t n) {
        out.append(data, n);
        return true;
    });
    FileRecord record;
    record.fields[0] = "D1";
    ASSERT_TRUE(encoder.Add(record));
    EXPECT_EQ(encoder.TooLong(), nullptr);
    record.fields[0] = "D2";
    record.fields[12] = std::string_view(static_cast<const char*>(huge), size); // Osserv
    EXPECT_FALSE(encoder.Add(record));
    ASSERT_NE(encoder.TooLong(), nullptr);
    EXPECT_EQ(encoder.TooLong()->record, 1u);
    EXPECT_EQ(encoder.TooLong()->field, "strOsserv");
    EXPECT_EQ(encoder.TooLong()->longest, kLongestCatalogueText);
    Release(huge, size);
    // It stays failed: the file is not to be used.
    record.fields[12] = "";
    EXPECT_FALSE(encoder.Add(record));
    EXPECT_FALSE(encoder.Finish());
    EXPECT_LT(out.size(), 1000u);
}
