#include "catalogue.h"
#include "fileio.h"
#include "filebytes.h"
#include "filterbytes.h"
#include "trailer.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <algorithm>
#include <functional>

namespace {

// A reader that knows only the plain format, read by its rules to the
// letter: the magic, the version, then records of 16 length-prefixed
// strings until a read comes up short; the record being read then is
// dropped. It notes the largest string it was asked to make room for.
struct LiteralRead
{
    bool ok = false;
    std::vector<std::vector<std::string>> records;
    uint64_t largestCount = 0;
    size_t tail = 0; // bytes left when the read that came up short began its record
};

LiteralRead ReadLiterally(const std::string& file)
{
    LiteralRead out;
    size_t at = 0;
    bool shortRead = false;
    auto readU32 = [&](uint32_t& v) {
        if (file.size() - at < 4)
        {
            at = file.size();
            shortRead = true;
            return;
        }
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(static_cast<unsigned char>(file[at + i])) << (8 * i);
        at += 4;
    };
    auto readString = [&]() {
        uint32_t n = 0;
        readU32(n);
        if (shortRead)
            return std::string();
        out.largestCount = std::max<uint64_t>(out.largestCount, n);
        const size_t take = std::min<size_t>(n, file.size() - at);
        std::string s = file.substr(at, take);
        at += take;
        if (take < n)
            shortRead = true;
        return s.substr(0, s.find('\0'));
    };
    if (readString() != "TRSave")
        return out;
    uint32_t version = 0;
    readU32(version);
    if (shortRead || version != 3)
        return out;
    out.ok = true;
    while (!shortRead)
    {
        out.tail = file.size() - at;
        std::vector<std::string> record;
        for (int i = 0; i < 16; ++i)
            record.push_back(readString());
        if (!shortRead)
            out.records.push_back(record);
    }
    return out;
}

std::string Encode(const PianteArrayPtr& plants)
{
    std::string bytes;
    std::vector<size_t> changed;
    EncodeCatalogue(plants, bytes, changed);
    return bytes;
}

PiantaRecord* Plant(const char* nome)
{
    auto* p = new PiantaRecord;
    p->SetNome(wxString::FromUTF8(nome));
    p->SetGenere("Drosera");
    const wxDateTime day(15, wxDateTime::Apr, 2009);
    p->SetDataAcq(day);
    p->SetDataAgg(day);
    p->SetDataRinvaso(day);
    return p;
}

wxDateTime Day(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y);
}

// Every kind of data a grower records, in one plant.
PiantaExtra FullExtra(PlantId parent)
{
    PiantaExtra e;
    e.codice = "BCP-07";
    e.luogo = wxString::FromUTF8("Serra nord, ripiano 2 — vaso 3");
    e.stato = StatoPianta::Scambiata;
    e.dataStato = Day(2, wxDateTime::Mar, 2024);
    e.quantita = 4;
    e.prezzoCentesimi = 1250;
    e.propagazione = Propagazione::ColturaInVitro;
    e.sesso = Sesso::Femmina;
    e.seedParent.plant = parent;
    e.pollenParent.text = wxString::FromUTF8("N. rajah «Kinabalu»");
    e.diario = {{Day(1, wxDateTime::Feb, 2024), TipoEvento::Rinvaso, "torba e perlite"},
                {Day(29, wxDateTime::Feb, 2024), TipoEvento::Fioritura, ""},
                {wxDateTime(), TipoEvento::Nota, wxString::FromUTF8("foglie → rosse\nsotto")}};
    return e;
}

// The catalogue the tests extend: three plants, the second with every new
// field (its seed parent is the first), the third with a name the code
// page lacks.
void ExtendedCatalogue(PianteArrayPtr& plants)
{
    plants.Add(Plant("Madre"));
    plants.Add(Plant("Figlia"));
    plants.Add(Plant("seme 🌱 ✓"));
    plants[1]->SetExtra(FullExtra(plants[0]->EnsureIdentity()));
}

void ExpectSixteen(const std::vector<std::string>& literal, const PiantaRecord& plant)
{
    PianteArrayPtr one;
    auto* copy = new PiantaRecord;
    copy->CopyFrom(plant);
    copy->SetExtra(PiantaExtra());
    copy->DropIdentity();
    one.Add(copy);
    const LiteralRead alone = ReadLiterally(Encode(one));
    ASSERT_EQ(alone.records.size(), 1u);
    EXPECT_EQ(literal, alone.records[0]);
}

} // namespace

// What a reader of the plain format sees of an extended catalogue: every
// plant with its sixteen values ("?" for what the code page lacks), no plant
// more, and no room asked for beyond the trailer's own bytes.
TEST(Trailer, AReaderOfThePlainFormatSeesEveryPlantAndNothingMore)
{
    PianteArrayPtr plants;
    ExtendedCatalogue(plants);
    const std::string file = Encode(plants);
    const std::string plain = [&] {
        PianteArrayPtr none;
        for (size_t i = 0; i < plants.GetCount(); ++i)
        {
            auto* p = new PiantaRecord;
            p->CopyFrom(*plants[i]);
            p->SetExtra(PiantaExtra());
            p->DropIdentity();
            none.Add(p);
        }
        return Encode(none);
    }();

    const LiteralRead read = ReadLiterally(file);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[2][0], "seme ? ?");
    EXPECT_EQ(read.records[1][1], "Drosera");
    for (size_t i = 0; i < 3; ++i)
        ExpectSixteen(read.records[i], *plants[i]);
    // The records' bytes are the same as without the new data.
    const size_t plainEnd = plain.size() - ReadLiterally(plain).tail;
    EXPECT_EQ(file.substr(0, plainEnd), plain.substr(0, plainEnd));
    EXPECT_EQ(read.tail, file.size() - plainEnd);
    EXPECT_EQ(read.largestCount, read.tail - 4 + 1);
}

// Saved filters alone make a trailer, which a plain reader passes over and
// which stays with the catalogue whatever becomes of its plants.
TEST(Trailer, SavedFiltersAloneAreInvisibleToAPlainReader)
{
    PianteArrayPtr plants;
    plants.Add(Plant("uno"));
    plants.Add(Plant("due"));
    const std::string plain = Encode(plants);
    PlantFilter filter;
    filter.name = wxString::FromUTF8("In serra ✓");
    FilterRule rule;
    rule.field = FilterField::Luogo;
    rule.value = "serra";
    filter.rules = {rule};
    SetSavedFiltersBytes(plants, EncodeFilters({filter}));
    const std::string file = Encode(plants);
    ASSERT_GT(file.size(), plain.size());
    EXPECT_EQ(file.substr(0, plain.size()), plain);

    const LiteralRead literal = ReadLiterally(file);
    ASSERT_TRUE(literal.ok);
    ASSERT_EQ(literal.records.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        ExpectSixteen(literal.records[i], *plants[i]);
    EXPECT_EQ(literal.tail, file.size() - plain.size());

    CatalogueRead read;
    DecodeCatalogue(file.data(), file.size(), read);
    EXPECT_FALSE(read.cutShort);
    EXPECT_EQ(read.trailer.state, TrailerState::Applied);
    EXPECT_EQ(read.trailer.unknownSections, 0u);
    EXPECT_EQ(read.trailer.savedFilters, 1u);
    EXPECT_EQ(SavedFilters(read.records), std::vector<PlantFilter>{filter});

    // Plants changed, added and sorted: the filters stay.
    read.records[0]->SetNome("cambiato");
    read.records.Add(Plant("tre"));
    std::swap(read.records.Entries()[0], read.records.Entries()[2]);
    const std::string changed = Encode(read.records);
    CatalogueRead again;
    DecodeCatalogue(changed.data(), changed.size(), again);
    EXPECT_EQ(again.trailer.state, TrailerState::Applied);
    EXPECT_EQ(SavedFilters(again.records), std::vector<PlantFilter>{filter});
    EXPECT_EQ(ReadLiterally(changed).records.size(), 3u);
}

// Each kind of data comes back as it was written; texts the code page
// lacks come back whole.
TEST(Trailer, EveryNewFieldSurvivesASaveAndALoad)
{
    struct Row
    {
        const char* what;
        std::function<void(PiantaRecord&)> set;
    } rows[] = {
        {"codice", [](PiantaRecord& p) { PiantaExtra e; e.codice = "C1"; p.SetExtra(e); }},
        {"luogo", [](PiantaRecord& p) { PiantaExtra e; e.luogo = wxString::FromUTF8("davanzale ☀"); p.SetExtra(e); }},
        {"stato and its date", [](PiantaRecord& p) {
             PiantaExtra e;
             e.stato = StatoPianta::Morta;
             e.dataStato = Day(31, wxDateTime::Dec, 1999);
             p.SetExtra(e);
         }},
        {"a state this program does not know", [](PiantaRecord& p) {
             PiantaExtra e;
             e.stato = static_cast<StatoPianta>(77);
             p.SetExtra(e);
         }},
        {"quantita", [](PiantaRecord& p) { PiantaExtra e; e.quantita = 0; p.SetExtra(e); }},
        {"negative quantita", [](PiantaRecord& p) { PiantaExtra e; e.quantita = -3; p.SetExtra(e); }},
        {"prezzo zero", [](PiantaRecord& p) { PiantaExtra e; e.prezzoCentesimi = 0; p.SetExtra(e); }},
        {"large prezzo", [](PiantaRecord& p) { PiantaExtra e; e.prezzoCentesimi = 9007199254740993LL; p.SetExtra(e); }},
        {"propagazione", [](PiantaRecord& p) { PiantaExtra e; e.propagazione = Propagazione::Talea; p.SetExtra(e); }},
        {"sesso", [](PiantaRecord& p) { PiantaExtra e; e.sesso = Sesso::Maschio; p.SetExtra(e); }},
        {"parents as texts", [](PiantaRecord& p) {
             PiantaExtra e;
             e.seedParent.text = "ignoto";
             e.pollenParent.text = wxString::FromUTF8("N. × ventrata");
             p.SetExtra(e);
         }},
        {"identity only", [](PiantaRecord& p) { p.EnsureIdentity(); }},
        {"every field", [](PiantaRecord& p) { p.SetExtra(FullExtra(12345)); }},
        {"a diary with a long note", [](PiantaRecord& p) {
             PiantaExtra e;
             e.diario.push_back({Day(1, wxDateTime::Jan, 2030), TipoEvento::Concimazione,
                                 wxString(L'x', 70000)});
             e.diario.push_back({Day(2, wxDateTime::Jan, 1900), TipoEvento::Trattamento, "rame"});
             p.SetExtra(e);
         }},
        {"zero characters in a note and a whole text", [](PiantaRecord& p) {
             PiantaExtra e;
             e.diario.push_back({wxDateTime(), TipoEvento::Nota, wxString(L"a\0b", 3)});
             p.SetExtra(e);
             p.SetPathFoto3(wxString(L"\x03\0\0", 3));
         }},
        {"every old text outside the code page", [](PiantaRecord& p) {
             const wxString t = wxString::FromUTF8("✓ 日本 🌱");
             p.SetNome(t + "n");
             p.SetGenere(t + "g");
             p.SetSpecie(t + "s");
             p.SetSottospecie(t + "ss");
             p.SetVarieta(t + "v");
             p.SetDimensioni(t + "d");
             p.SetCondizione(t + "c");
             p.SetProvenienza(t + "p");
             p.SetSubstrato(t + "sub");
             p.SetOsserv(t + "\no");
             p.SetPathFoto1(t + "/1.jpg");
             p.SetPathFoto2(t + "/2.jpg");
             p.SetPathFoto3(t + "/3.jpg");
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        PianteArrayPtr plants;
        plants.Add(Plant("prima"));
        plants.Add(Plant("seconda"));
        plants.Add(Plant("terza"));
        row.set(*plants[1]);
        const std::string file = Encode(plants);
        CatalogueRead r;
        DecodeCatalogue(file.data(), file.size(), r);
        ASSERT_EQ(r.status, CatalogueStatus::Ok);
        EXPECT_FALSE(r.cutShort);
        EXPECT_EQ(r.trailer.state, TrailerState::Applied);
        ASSERT_EQ(r.records.GetCount(), 3u);
        EXPECT_EQ(r.records[1]->GetExtra(), plants[1]->GetExtra());
        for (const size_t i : {0, 2})
            EXPECT_EQ(r.records[i]->Extra(), nullptr);
        for (const auto view : {&PiantaRecord::Nome, &PiantaRecord::Genere, &PiantaRecord::Specie,
                                &PiantaRecord::Sottospecie, &PiantaRecord::Varieta,
                                &PiantaRecord::Dimensioni, &PiantaRecord::Condizione,
                                &PiantaRecord::Provenienza, &PiantaRecord::Substrato,
                                &PiantaRecord::Osserv, &PiantaRecord::PathFoto1,
                                &PiantaRecord::PathFoto2, &PiantaRecord::PathFoto3})
            EXPECT_EQ((r.records[1]->*view)(), (plants[1]->*view)());
        // Written again, the same bytes.
        EXPECT_EQ(Encode(r.records), file);
    }
}

// A catalogue with nothing new is written as before: no trailer, and each
// catalogue of the test data reads back to what it was.
TEST(Trailer, ACatalogueWithNothingNewHasNoTrailer)
{
    wxArrayString files;
    wxDir::GetAllFiles(TEST_CATALOGUES_DIR, &files, "*.dat");
    ASSERT_GE(files.size(), 5u);
    for (const wxString& path : files)
    {
        SCOPED_TRACE(path.utf8_string());
        std::string original;
        wxString error;
        ASSERT_TRUE(ReadWholeFile(path, original, error));
        CatalogueRead r;
        ReadCatalogueFile(path, r);
        ASSERT_EQ(r.status, CatalogueStatus::Ok);
        const std::string written = Encode(r.records);
        // The two that carry a grower's records, and nothing else.
        if (path.EndsWith("with-trailer.dat") || path.EndsWith("whole-names.dat"))
        {
            EXPECT_EQ(r.trailer.state, TrailerState::Applied);
            EXPECT_EQ(written, original);
            continue;
        }
        EXPECT_EQ(r.trailer.state, TrailerState::None);
        if (r.version == 3 && !r.cutShort)
            EXPECT_EQ(written, original);
        // Every byte is a record's: a reader of the plain format ends
        // exactly at the end.
        const LiteralRead literal = ReadLiterally(written);
        ASSERT_TRUE(literal.ok);
        EXPECT_EQ(literal.records.size(), r.records.GetCount());
        EXPECT_EQ(literal.tail, 0u);
    }
    // Data emptied again writes the plain bytes again.
    PianteArrayPtr plants;
    plants.Add(Plant("a"));
    const std::string plain = Encode(plants);
    plants[0]->SetExtra(FullExtra(0));
    EXPECT_NE(Encode(plants), plain);
    plants[0]->SetExtra(PiantaExtra());
    plants[0]->DropIdentity();
    EXPECT_EQ(plants[0]->Extra(), nullptr);
    EXPECT_EQ(Encode(plants), plain);
}

// Records another program changed (or a trailer that came apart) are never
// given the trailer's data: it is set aside whole, with a reason.
TEST(Trailer, ATrailerThatNoLongerMatchesItsRecordsIsSetAside)
{
    PianteArrayPtr plants;
    ExtendedCatalogue(plants);
    const std::string file = Encode(plants);
    const LiteralRead literal = ReadLiterally(file);
    const size_t recordsEnd = file.size() - literal.tail;
    const std::string trailer = file.substr(recordsEnd);
    const std::string head = file.substr(0, recordsEnd);
    const size_t firstRecord = 14;
    const size_t secondRecord = head.find("Figlia") - 4;

    struct Row
    {
        const char* what;
        std::string bytes;
        size_t records;
    } rows[] = {
        // Same length, one letter changed: only the hash tells.
        {"a name changed", [&] {
             std::string b = file;
             b[head.find("Madre")] = 'P';
             return b;
         }(), 3},
        {"the first plant removed",
         head.substr(0, firstRecord) + head.substr(secondRecord) + trailer, 2},
        {"two plants swapped", [&] {
             const std::string first = head.substr(firstRecord, secondRecord - firstRecord);
             return head.substr(0, firstRecord) + head.substr(secondRecord) + first + trailer;
         }(), 3},
        {"a damaged section", [&] {
             std::string b = file;
             // The plants section's length, made larger than the trailer.
             const size_t at = recordsEnd + 4 + 24 + 4;
             b[at + 3] = '\x7F';
             return b;
         }(), 3},
    };
    TempDir dir;
    const wxString path = dir.File("cambiato.dat");
    // From memory, and from a file a piece at a time: the file reader gives
    // the plants their data as it reads, and must take it back.
    for (const Row& row : rows)
        for (const size_t piece : {size_t(0), size_t(64), size_t(256 * 1024)})
        {
            SCOPED_TRACE(row.what);
            SCOPED_TRACE(piece);
            CatalogueRead r;
            if (piece == 0)
                DecodeCatalogue(row.bytes.data(), row.bytes.size(), r);
            else
            {
                wxString error;
                ASSERT_TRUE(AtomicSave(path, row.bytes, error)) << error;
                ReadCatalogueFile(path, r, piece);
            }
            ASSERT_EQ(r.status, CatalogueStatus::Ok);
            EXPECT_FALSE(r.cutShort);
            ASSERT_EQ(r.records.GetCount(), row.records);
            EXPECT_EQ(r.trailer.state, TrailerState::SetAside);
            EXPECT_FALSE(r.trailer.why.empty());
            EXPECT_EQ(r.trailer.setAside, row.bytes.substr(row.bytes.size() - trailer.size()));
            for (size_t i = 0; i < r.records.GetCount(); ++i)
                EXPECT_EQ(r.records[i]->Extra(), nullptr);
            EXPECT_EQ(r.records.Kept(), nullptr);
            // "seme ? ?" stays as the records have it.
            EXPECT_EQ(r.records[r.records.GetCount() - 1]->Nome().Find(wxString::FromUTF8("🌱")),
                      wxNOT_FOUND);
        }

    // Kept beside the catalogue, byte for byte, never over another copy.
    const wxString catalogue = dir.File("piante.dat");
    wxString kept, error;
    ASSERT_TRUE(KeepSetAsideTrailer(catalogue, trailer, kept, error)) << error;
    EXPECT_EQ(kept, catalogue + ".trailer");
    wxString second;
    ASSERT_TRUE(KeepSetAsideTrailer(catalogue, "altro", second, error)) << error;
    EXPECT_EQ(second, catalogue + ".trailer-2");
    std::string back;
    ASSERT_TRUE(ReadWholeFile(kept, back, error));
    EXPECT_EQ(back, trailer);
    // The same trailer again (the file opened twice) makes no third copy.
    wxString again;
    ASSERT_TRUE(KeepSetAsideTrailer(catalogue, trailer, again, error)) << error;
    EXPECT_EQ(again, kept);
    EXPECT_FALSE(wxFileExists(catalogue + ".trailer-3"));
}

// A trailer of a later version, or sections this version does not know,
// are not lost by a load and a save; a section tied to the records is
// dropped once the records change, an independent one stays.
TEST(Trailer, WhatALaterProgramWroteIsKeptByteForByte)
{
    PianteArrayPtr plants;
    plants.Add(Plant("uno"));
    plants.Add(Plant("due"));
    const std::string plain = Encode(plants);
    const uint64_t hash = TrailerHash(kTrailerHashStart, plain.data(), plain.size());
    auto item = [](const std::string& data) { return U32(uint32_t(data.size() + 1)) + data; };
    auto u64 = [](uint64_t v) { return U32(uint32_t(v)) + U32(uint32_t(v >> 32)); };
    const std::string magic("TREx" "tra\0", 8);

    // Version 9: nothing of it is understood, all of it kept.
    const std::string later = plain + item(magic + U32(9) + "whatever a later program wants");
    CatalogueRead r;
    DecodeCatalogue(later.data(), later.size(), r);
    EXPECT_FALSE(r.cutShort);
    EXPECT_EQ(r.trailer.state, TrailerState::UnknownVersion);
    EXPECT_EQ(r.trailer.version, 9u);
    ASSERT_EQ(r.records.GetCount(), 2u);
    EXPECT_EQ(Encode(r.records), later);
    FilePieces pieces;
    ASSERT_TRUE(CataloguePieces(r.records, pieces));
    std::string joined;
    for (const auto& p : pieces)
        joined += *p;
    EXPECT_EQ(joined, later);

    // Version 1 with an unknown independent section (tag 3), an unknown
    // tied one, and a plant with a field of an unknown key.
    const std::string loose = U32(3) + U32(5) + "filtr";
    const std::string tied = U32(0x80000007u) + U32(3) + "abc";
    const std::string plantField = std::string(1, char(200)) + U32(2) + "zz";
    const std::string plantsSection =
        U32(0x80000001u) + U32(8 + uint32_t(plantField.size())) + U32(1) +
        U32(uint32_t(plantField.size())) + plantField;
    const std::string extended =
        plain + item(magic + U32(1) + U32(2) + u64(hash) + plantsSection + loose + tied);
    CatalogueRead k;
    DecodeCatalogue(extended.data(), extended.size(), k);
    ASSERT_EQ(k.trailer.state, TrailerState::Applied);
    EXPECT_EQ(k.trailer.unknownSections, 2u);
    ASSERT_EQ(k.records.GetCount(), 2u);
    ASSERT_NE(k.records[1]->Extra(), nullptr);
    EXPECT_EQ(k.records[1]->Extra()->unknownFields, plantField);
    EXPECT_EQ(Encode(k.records), extended);

    k.records[0]->SetNome("cambiato");
    const std::string changed = Encode(k.records);
    CatalogueRead c;
    DecodeCatalogue(changed.data(), changed.size(), c);
    ASSERT_EQ(c.trailer.state, TrailerState::Applied);
    EXPECT_EQ(c.trailer.unknownSections, 1u);
    EXPECT_NE(changed.find("filtr"), std::string::npos);
    EXPECT_EQ(changed.find("abc"), std::string::npos);
    EXPECT_EQ(c.records[1]->Extra()->unknownFields, plantField);
}

// A file cut inside a record, or inside its trailer, is still a cut: the
// whole records before it load, nothing of the trailer is applied.
TEST(Trailer, ACutIsStillACut)
{
    PianteArrayPtr plants;
    ExtendedCatalogue(plants);
    const std::string file = Encode(plants);
    const LiteralRead literal = ReadLiterally(file);
    const size_t recordsEnd = file.size() - literal.tail;
    for (const size_t cut : {recordsEnd - 1, recordsEnd - 30, recordsEnd + 2, recordsEnd + 12,
                             file.size() - 1})
    {
        SCOPED_TRACE(cut);
        CatalogueRead r;
        DecodeCatalogue(file.data(), cut, r);
        ASSERT_EQ(r.status, CatalogueStatus::Ok);
        EXPECT_TRUE(r.cutShort);
        EXPECT_EQ(r.trailer.state, TrailerState::None);
        EXPECT_EQ(r.records.GetCount(), cut < recordsEnd ? 2u : 3u);
        for (size_t i = 0; i < r.records.GetCount(); ++i)
            EXPECT_EQ(r.records[i]->Extra(), nullptr);
    }
    // A byte more after a whole trailer: no longer one.
    const std::string longer = file + "x";
    CatalogueRead r;
    DecodeCatalogue(longer.data(), longer.size(), r);
    EXPECT_TRUE(r.cutShort);
    EXPECT_EQ(r.trailer.state, TrailerState::None);
}

// The file reader (which no longer holds the records' bytes when it meets
// the trailer) and the tool's read without plants agree with the bytes'.
TEST(Trailer, TheFileReaderAppliesItAsTheBytesReaderDoes)
{
    PianteArrayPtr plants;
    ExtendedCatalogue(plants);
    for (int i = 0; i < 40; ++i)
        plants.Add(Plant("riempitivo"));
    TempDir dir;
    const wxString path = dir.File("piante.dat");
    const CatalogueWrite w = WriteCatalogueFile(path, plants);
    ASSERT_TRUE(w.ok) << w.error;
    std::string bytes;
    wxString error;
    ASSERT_TRUE(ReadWholeFile(path, bytes, error));
    EXPECT_EQ(bytes, Encode(plants));
    for (const size_t piece : {size_t(64), size_t(1000), size_t(1) << 20})
    {
        SCOPED_TRACE(piece);
        CatalogueRead r;
        ReadCatalogueFile(path, r, piece);
        EXPECT_FALSE(r.cutShort);
        ASSERT_EQ(r.trailer.state, TrailerState::Applied);
        EXPECT_EQ(r.trailer.plants, 3u);
        EXPECT_EQ(r.trailer.events, 3u);
        ASSERT_EQ(r.records.GetCount(), plants.GetCount());
        EXPECT_EQ(r.records[1]->GetExtra(), plants[1]->GetExtra());
        EXPECT_EQ(r.records[1]->GetExtra().seedParent.plant, r.records[0]->Identity());
        EXPECT_EQ(r.records[2]->GetNome(), wxString::FromUTF8("seme 🌱 ✓"));

        CatalogueRead v;
        size_t seen = 0;
        VisitCatalogueFile(path, v, [&](const FileRecord&) { return ++seen, true; }, piece);
        EXPECT_EQ(seen, plants.GetCount());
        EXPECT_FALSE(v.cutShort);
        EXPECT_EQ(v.trailer.state, TrailerState::Applied);
        EXPECT_EQ(v.trailer.events, 3u);
    }
}

// A trailer of thousands of plants is read in batches on several threads:
// each plant gets its own data, a text the code page lacks comes back whole,
// and a trailer found not theirs or damaged only at its end is taken back
// from every plant.
TEST(Trailer, ALargeTrailerIsGivenToEveryPlantOrToNone)
{
    PianteArrayPtr plants;
    for (int i = 0; i < 3000; ++i)
    {
        plants.Add(Plant(i % 500 ? "pianta" : "seme 🌱"));
        PiantaExtra e;
        e.codice = wxString::Format("C-%d", i);
        e.luogo = i % 2 ? "Serra calda, bancale lungo" : "Davanzale";
        for (int k = 0; k < 10; ++k)
            e.diario.push_back({Day(1 + (i + k) % 28, wxDateTime::Month(k), 2020),
                                TipoEvento(k % 10), k % 3 ? "una nota più lunga di quindici" : ""});
        plants[i]->SetExtra(e);
    }
    const std::string file = Encode(plants);
    const size_t recordsEnd = file.size() - ReadLiterally(file).tail;
    ASSERT_GT(file.size() - recordsEnd, size_t(768) * 1024); // several batches

    TempDir dir;
    const wxString path = dir.File("grande.dat");
    wxString error;
    ASSERT_TRUE(AtomicSave(path, file, error)) << error;
    CatalogueRead r;
    ReadCatalogueFile(path, r);
    ASSERT_EQ(r.trailer.state, TrailerState::Applied);
    EXPECT_EQ(r.trailer.plants, 3000u);
    EXPECT_EQ(r.trailer.events, 30000u);
    ASSERT_EQ(r.records.GetCount(), plants.GetCount());
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        ASSERT_EQ(r.records[i]->GetExtra(), plants[i]->GetExtra()) << i;
        ASSERT_EQ(r.records[i]->Nome(), plants[i]->Nome()) << i;
    }

    std::string otherName = file, cutAtTheEnd = file;
    otherName[otherName.find("pianta")] = 'P';
    cutAtTheEnd[recordsEnd + 4 + 24 + 4 + 3] = '\x7F'; // the plants' section runs past the end
    for (const std::string* bytes : {&otherName, &cutAtTheEnd})
    {
        ASSERT_TRUE(AtomicSave(path, *bytes, error)) << error;
        CatalogueRead bad;
        ReadCatalogueFile(path, bad);
        EXPECT_EQ(bad.trailer.state, TrailerState::SetAside);
        EXPECT_EQ(bad.trailer.setAside, bytes->substr(recordsEnd));
        ASSERT_EQ(bad.records.GetCount(), plants.GetCount());
        size_t given = 0, whole = 0;
        for (size_t i = 0; i < bad.records.GetCount(); ++i)
        {
            given += bad.records[i]->Extra() != nullptr;
            whole += bad.records[i]->Nome().Find(wxString::FromUTF8("🌱")) != wxNOT_FOUND;
        }
        EXPECT_EQ(given, 0u);
        EXPECT_EQ(whole, 0u);
    }
}

// The recovery copy and kept versions are made of the records' own bytes:
// they carry the trailer too, the same as a save.
TEST(Trailer, PiecesCarryTheTrailer)
{
    PianteArrayPtr plants;
    ExtendedCatalogue(plants);
    plants.Add(Plant("ultima"));
    auto join = [&] {
        FilePieces pieces;
        EXPECT_TRUE(CataloguePieces(plants, pieces));
        std::string all;
        for (const auto& p : pieces)
            all += *p;
        return all;
    };
    EXPECT_EQ(join(), Encode(plants));
    // Once made, the bytes of an unchanged record are reused; the trailer
    // follows a change of the data alone.
    const auto before = plants[0]->FileBytes();
    ASSERT_TRUE(before);
    PiantaExtra e = plants[3]->GetExtra();
    e.luogo = "cantina";
    plants[3]->SetExtra(e);
    EXPECT_EQ(plants[3]->FileBytes(), nullptr);
    EXPECT_EQ(join(), Encode(plants));
    EXPECT_EQ(plants[0]->FileBytes(), before);
    // A sort moves the data with its plant.
    std::reverse(plants.Entries().begin(), plants.Entries().end());
    const std::string sorted = join();
    EXPECT_EQ(sorted, Encode(plants));
    CatalogueRead r;
    DecodeCatalogue(sorted.data(), sorted.size(), r);
    ASSERT_EQ(r.trailer.state, TrailerState::Applied);
    EXPECT_EQ(r.records[0]->GetExtra().luogo, "cantina");
    EXPECT_EQ(r.records[2]->GetExtra(), plants[2]->GetExtra());
    EXPECT_EQ(r.records[3]->Identity(), plants[3]->Identity());
}

// The worked example of docs/catalogue-format.md, byte for byte: what
// another program reading the format by that description must find.
TEST(Trailer, TheDocumentedExample)
{
    const wxString path = TEST_CATALOGUES_DIR "/with-trailer.dat";
    std::string bytes;
    wxString error;
    ASSERT_TRUE(ReadWholeFile(path, bytes, error));
    ASSERT_EQ(bytes.size(), 267u);
    CatalogueRead r;
    ReadCatalogueFile(path, r);
    ASSERT_EQ(r.trailer.state, TrailerState::Applied);
    EXPECT_EQ(r.trailer.version, 1u);
    EXPECT_EQ(r.trailer.records, 1u);
    EXPECT_EQ(r.trailer.plants, 1u);
    EXPECT_EQ(r.trailer.events, 1u);
    ASSERT_EQ(r.records.GetCount(), 1u);
    EXPECT_EQ(r.records[0]->GetNome(), "D1");
    PiantaExtra expected;
    expected.id = 0x0123456789ABCDEFull;
    expected.codice = "BCP-07";
    expected.stato = StatoPianta::Venduta;
    expected.dataStato = Day(2, wxDateTime::Mar, 2024);
    expected.quantita = 3;
    expected.prezzoCentesimi = 1250;
    expected.diario.push_back(
        {Day(10, wxDateTime::May, 2024), TipoEvento::Fioritura, wxString::FromUTF8("bianca ✿")});
    EXPECT_EQ(r.records[0]->GetExtra(), expected);
    EXPECT_EQ(TrailerHash(kTrailerHashStart, bytes.data(), 142), 0xc09162c8a4b5b3d8ull);

    PianteArrayPtr plants;
    auto* p = new PiantaRecord;
    p->CopyFrom(*r.records[0]);
    plants.Add(p);
    EXPECT_EQ(Encode(plants), bytes);
}

namespace {

void PutU32(std::string& s, size_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i) & 0xFF);
}

// A field of a plant's entry, as a trailer holds it.
std::string EntryField(uint8_t key, const std::string& value)
{
    std::string f(1, static_cast<char>(key));
    PutU32(f, value.size());
    return f + value;
}

// A catalogue of one plant named nome whose trailer holds one entry made by
// hand; with the records' own hash unless told otherwise.
std::string OnePlantWithEntry(const char* nome, const std::string& entry, bool ownHash = true)
{
    PianteArrayPtr plants;
    plants.Add(Plant(nome));
    const std::string file = Encode(plants);
    const std::string records = file.substr(0, file.size() - ReadLiterally(file).tail);
    const uint64_t hash =
        ownHash ? TrailerHash(kTrailerHashStart, records.data(), records.size()) : 0;
    std::string data("TRExtra", 8);
    PutU32(data, 1); // version
    PutU32(data, 1); // records
    PutU32(data, static_cast<uint32_t>(hash));
    PutU32(data, static_cast<uint32_t>(hash >> 32));
    PutU32(data, 0x80000001u); // the plants
    PutU32(data, 8 + entry.size());
    PutU32(data, 0);
    PutU32(data, entry.size());
    data += entry;
    std::string bytes = records;
    PutU32(bytes, data.size() + 1);
    return bytes + data;
}

std::string DayValue(uint32_t day)
{
    std::string v;
    PutU32(v, day);
    return v;
}

} // namespace

// A trailer that gives one text of a plant twice, found not theirs: the
// plant keeps the text its record holds, not either of the trailer's.
TEST(Trailer, ATextGivenTwiceIsTakenBack)
{
    const std::string bytes =
        OnePlantWithEntry("seme 🌱", EntryField(32, "uno 🌱") + EntryField(32, "due 🌱"), false);
    CatalogueRead plain;
    const std::string records = bytes.substr(0, bytes.size() - ReadLiterally(bytes).tail);
    DecodeCatalogue(records.data(), records.size(), plain);
    ASSERT_EQ(plain.records.GetCount(), 1u);
    TempDir dir;
    const wxString path = dir.File("due.dat");
    wxString error;
    ASSERT_TRUE(AtomicSave(path, bytes, error)) << error;
    for (const bool fromFile : {false, true})
    {
        SCOPED_TRACE(fromFile);
        CatalogueRead r;
        if (fromFile)
            ReadCatalogueFile(path, r, 64);
        else
            DecodeCatalogue(bytes.data(), bytes.size(), r);
        ASSERT_EQ(r.records.GetCount(), 1u);
        EXPECT_EQ(r.trailer.state, TrailerState::SetAside);
        EXPECT_EQ(r.records[0]->Nome(), plain.records[0]->Nome());
    }
}

// Fields another program wrote oddly: bytes that are no UTF-8 make an empty
// text, in a diary note as in every other text, and a field of a known key
// but an unknown size is kept as it is, leaving what the plant has. Either
// way a save and a load give the same data again.
TEST(Trailer, OddFieldsReadAsTheyWillBeWrittenBack)
{
    const std::string bad = "a\xFF\xFE";
    const std::string entry =
        EntryField(2, bad) + EntryField(14, std::string(1, '\x09') + DayValue(20240301) + bad) +
        EntryField(5, DayValue(20240330)) + EntryField(5, std::string(8, '\x01'));
    const std::string bytes = OnePlantWithEntry("Drosera", entry);
    CatalogueRead r;
    DecodeCatalogue(bytes.data(), bytes.size(), r);
    ASSERT_EQ(r.trailer.state, TrailerState::Applied);
    ASSERT_EQ(r.records.GetCount(), 1u);
    const PiantaExtra e = r.records[0]->GetExtra();
    EXPECT_TRUE(e.codice.empty());
    ASSERT_EQ(e.diario.size(), 1u);
    EXPECT_EQ(e.diario[0].type, TipoEvento::Nota);
    EXPECT_TRUE(e.diario[0].note.empty()) << e.diario[0].note.Bytes();
    EXPECT_TRUE(SameDayOrUnset(e.dataStato, Day(30, wxDateTime::Mar, 2024)));
    EXPECT_EQ(e.unknownFields, EntryField(5, std::string(8, '\x01')));

    const std::string saved = Encode(r.records);
    CatalogueRead again;
    DecodeCatalogue(saved.data(), saved.size(), again);
    ASSERT_EQ(again.trailer.state, TrailerState::Applied);
    EXPECT_EQ(again.records[0]->GetExtra(), e);
}
