/*
 * Exercises the CSV layer and the plant exchange built on it by sending plants out to tables and
 * back, then comparing fields, messages and exact bytes. Two routes are held against each other:
 * one goes through PiantaRecord objects in a PianteArrayPtr, the other straight between a table
 * and catalogue bytes through a callback that takes each piece. The object route gives the
 * expected result, and the direct one must match its bytes, warnings and errors. Small helpers
 * build the sample plants, and catalogue files are written to a TempDir. The tests share no state,
 * so they can run in any order.
 */
#include "csv.h"
#include "exchange.h"

#include "tempdir.h"

#include "../core/filebytes.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

namespace {

// Returns a new plant for the caller to hand to an array. The note holds a comma, a semicolon,
// double quotes, a line break and accented letters, so it needs quoting under either separator and
// shows up a wrong text conversion. The dates include a leap day, 29 February 2024, and a day in
// 1931.
PiantaRecord* Sample(const char* name)
{
    auto* p = new PiantaRecord;
    p->SetNome(wxString::FromUTF8(name));
    p->SetGenere("Drosera");
    p->SetOsserv(wxString::FromUTF8("riga uno, \"citata\";\nriga due à è ×"));
    p->SetDataAcq(wxDateTime(5, wxDateTime::Mar, 2009));
    p->SetDataAgg(wxDateTime(29, wxDateTime::Feb, 2024));
    p->SetDataRinvaso(wxDateTime(1, wxDateTime::Jan, 1931));
    // The comma forces quoting in a second field. The other two photo paths stay as the
    // constructor leaves them, which the tests see as pi.jpg.
    p->SetPathFoto2("/home/g/foto, 2.jpg");
    return p;
}

// Appends n plants that differ only in the number ending their name, so their table rows are
// nearly the same length. The progress test relies on that when it compares bytes read with plants
// read.
void AddSamples(PianteArrayPtr& plants, int n)
{
    for (int i = 0; i < n; ++i)
        plants.Add(Sample(("Pianta " + std::to_string(i)).c_str()));
}

} // namespace

TEST(Csv, QuotingAndParsingRoundTrip)
{
    // One field for each quoting case: nothing special, either separator, inner quotes, a CR LF
    // pair, an empty field, a lone quote, and a text that already looks quoted and must not lose
    // its own quotes.
    const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\r\nlines", "",
                                             "x;y", "\"", "\"a\"\"b\""};
    for (char sep : {',', ';'})
    {
        std::string text;
        csv::AppendRow(text, fields, sep);
        // This row has six fields where the first has eight. csv::Parse takes rows of different
        // widths; comparing them with the header is left to the plant import, which reports it as
        // "1 field where the header has 2".
        csv::AppendRow(text, {"1", "2", "3", "4", "5", "6"}, sep);
        std::vector<csv::Row> rows;
        std::string error;
        ASSERT_TRUE(csv::Parse(text, sep, rows, error)) << error;
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].fields, fields);
        EXPECT_EQ(rows[1].line, 3u); // the quoted line break moved it down
        // The other separator also stands unquoted in the text: x;y is bare in the comma table and
        // a,b is bare in the semicolon one. Detection therefore cannot go by the mere presence of
        // a character.
        EXPECT_EQ(csv::DetectSeparator(text), sep);
    }
    // Only the separator in use calls for quotes, so the same text is left bare under a comma and
    // wrapped under a semicolon.
    EXPECT_EQ(csv::Quote("x;y", ','), "x;y");
    EXPECT_EQ(csv::Quote("x;y", ';'), "\"x;y\"");
}

TEST(Csv, MalformedInputNamesTheLine)
{
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"a,b\n1,\"open\n", "line 2: a quoted field is not closed"},
        {"a,b\n1,\"x\"y\n", "line 2: text after a closing quote"},
        {"a,b\n\n1,x\"y\n", "line 3: a quote inside an unquoted field"},
    };
    for (const Case& c : cases)
    {
        std::vector<csv::Row> rows;
        std::string error;
        EXPECT_FALSE(csv::Parse(c.text, ',', rows, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(Exchange, CsvAndJsonGiveBackEveryField)
{
    PianteArrayPtr plants;
    plants.Add(Sample("D1"));
    plants.Add(Sample("Nepenthe à"));
    // Clears one date on the second plant only, so that both a set and an unset repotting date go
    // through each format.
    plants[1]->SetDataRinvaso(wxInvalidDateTime);

    for (int format = 0; format < 3; ++format)
    {
        SCOPED_TRACE(format);
        // Format 0 is CSV with commas, 1 is CSV with semicolons and 2 is JSON. FromCsv is not told
        // which separator was used and has to find it in the text.
        const std::string text = format == 0   ? exchange::ToCsv(plants)
                                 : format == 1 ? exchange::ToCsv(plants, ';')
                                               : exchange::ToJson(plants);
        PianteArrayPtr back;
        const exchange::ImportResult r =
            format == 2 ? exchange::FromJson(text, back) : exchange::FromCsv(text, back);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.warnings.empty());
        ASSERT_EQ(back.GetCount(), 2u);
        EXPECT_EQ(back[1]->GetNome(), wxString::FromUTF8("Nepenthe à"));
        EXPECT_EQ(back[0]->GetOsserv(), plants[0]->GetOsserv());
        EXPECT_EQ(back[0]->GetPathFoto2(), "/home/g/foto, 2.jpg");
        EXPECT_EQ(back[0]->GetDataAgg(), wxDateTime(29, wxDateTime::Feb, 2024));
        // An unset date comes back unset, and the table is the same.
        EXPECT_FALSE(back[1]->GetDataRinvaso().IsValid());
        // Exporting the returned plants again compares every column at once, including those not
        // checked by name above.
        EXPECT_EQ(exchange::ToCsv(back), exchange::ToCsv(plants));
    }
}

TEST(Exchange, ExportShape)
{
    PianteArrayPtr plants;
    plants.Add(Sample("D1"));
    plants[0]->SetDataRinvaso(wxInvalidDateTime);
    const std::string csvText = exchange::ToCsv(plants);
    // Cuts out the first line. Plants with none of the grower's extra data give just these sixteen
    // columns, in this order; GrowersRecordsShape shows the longer header.
    EXPECT_EQ(csvText.substr(0, csvText.find("\r\n")),
              "Nome,Genere,Specie,Sottospecie,Varieta,Dimensioni,Condizione,DataAcq,DataAgg,"
              "DataRinvaso,Provenienza,Substrato,Osserv,PathFoto1,PathFoto2,PathFoto3");
    // The purchase and update dates come out as year-month-day, and the two commas at the end
    // enclose the empty repotting cell.
    EXPECT_NE(csvText.find(",2009-03-05,2024-02-29,,"), std::string::npos);

    const std::string json = exchange::ToJson(plants);
    EXPECT_NE(json.find("\"DataRinvaso\": null"), std::string::npos);
    EXPECT_NE(json.find("\"DataAcq\": \"2009-03-05\""), std::string::npos);
    EXPECT_LT(json.find("\"Nome\""), json.find("\"PathFoto3\""));
}

TEST(Exchange, ColumnsInAnyOrderMissingOrUnknown)
{
    PianteArrayPtr plants;
    // Vaso is no plant column: its cells are dropped and one warning names it, however many rows
    // carry a value. The columns also stand out of the usual order, so values must be placed by
    // header name.
    const exchange::ImportResult r = exchange::FromCsv(
        "Vaso;Genere;Nome;DataAcq\r\n12;Sarracenia;S1;\r\n3;Drosera;D2;2001-02-03\r\n", plants);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("Vaso"), std::string::npos);
    ASSERT_EQ(plants.GetCount(), 2u);
    EXPECT_EQ(plants[0]->GetNome(), "S1");
    EXPECT_EQ(plants[0]->GetGenere(), "Sarracenia");
    EXPECT_EQ(plants[0]->GetCondizione(), "Buona"); // missing column: a new plant's value
    EXPECT_EQ(plants[0]->GetPathFoto1(), "pi.jpg");
    EXPECT_EQ(plants[1]->GetDataAcq(), wxDateTime(3, wxDateTime::Feb, 2001));
}

// An empty date cell, or a JSON null or "", leaves the date unset, as a
// catalogue file holds it: nobody entered a date. So does a missing purchase
// or repotting column; a missing DataAgg is the moment of the import, as
// for a plant added in the window. Straight into a catalogue, the same.
TEST(Exchange, EmptyAndMissingDates)
{
    // The three flags tell which dates must be set after the import. The second case puts DataAgg
    // before DataAcq, so a reader going by position would set the wrong one. The last two leave
    // columns or keys out, which for DataAgg differs from leaving it empty.
    const struct
    {
        bool json;
        const char* text;
        bool acq, agg, rinvaso; // set?
    } cases[] = {
        {false, "Nome,DataAcq,DataAgg,DataRinvaso\r\nA,,,\r\n", false, false, false},
        {false, "Nome;DataAgg;DataAcq;DataRinvaso\r\nA;;2009-03-05;\r\n", true, false, false},
        {true, R"([{"Nome":"A","DataAcq":null,"DataAgg":"","DataRinvaso":null}])", false, false, false},
        {false, "Nome\r\nA\r\n", false, true, false},
        {true, R"([{"Nome":"A","DataAcq":"2009-03-05"}])", true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Taken before and after the import, so that a DataAgg filled with the current moment must
        // fall between the two whole-second readings.
        const time_t before = time(nullptr);
        PianteArrayPtr plants;
        const exchange::ImportResult r =
            c.json ? exchange::FromJson(c.text, plants) : exchange::FromCsv(c.text, plants);
        const time_t after = time(nullptr);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(plants.GetCount(), 1u);
        const PiantaRecord& p = *plants[0];
        EXPECT_EQ(p.GetDataAcq().IsValid(), c.acq);
        EXPECT_EQ(p.GetDataAgg().IsValid(), c.agg);
        EXPECT_EQ(p.GetDataRinvaso().IsValid(), c.rinvaso);
        if (c.acq)
            EXPECT_EQ(p.GetDataAcq(), wxDateTime(5, wxDateTime::Mar, 2009));
        // In these cases DataAgg is set only where its column or key is missing, so a set value
        // must be the import's own moment and can be checked against the two clock readings.
        if (c.agg)
        {
            EXPECT_GE(p.GetDataAgg().GetTicks(), before);
            EXPECT_LE(p.GetDataAgg().GetTicks(), after);
        }

        std::string expected, got;
        std::vector<size_t> changed;
        // The catalogue bytes of the plants just imported serve as the expected result. Catalogue
        // dates hold a day and no time, so the moment that passes between the two imports does not
        // show in them.
        EncodeCatalogue(plants, expected, changed);
        ASSERT_TRUE(exchange::ImportToCatalogue(c.text, c.json, false, [&](const char* d, size_t n) {
                        got.append(d, n);
                        return true;
                    }).ok);
        EXPECT_EQ(got, expected);
    }
}

// Every date a catalogue file's reader accepts, of any year it can hold,
// comes back through CSV and JSON to the same bytes. A year 0000 is no
// date: reported, and written back as the file holds it.
TEST(Exchange, EveryDateTheReaderAcceptsComesBack)
{
    // Each row gives the purchase, update and repotting dates. Both 01/01/2031 and 01/01/31 must
    // come back unchanged, so the short 31 has to mean another year than 2031, or the two would
    // merge in the table. 29/02/00 can only be 2000, since 1900 had no 29 February. The last row
    // mixes empty dates with a set one.
    const std::string dates[][3] = {
        {"01/01/0001", "31/12/0099", "01/03/0100"},
        {"28/02/1900", "31/12/30", "01/01/2031"},
        {"31/12/9999", "01/01/31", "29/02/00"},
        {"", "15/04/09", ""},
    };
    // The file is put together by hand instead of through the encoder, so the dates keep exactly
    // the spelling given above. Each record is sixteen texts, with the dates in the eighth to
    // tenth places.
    std::string file = Header(3);
    for (const auto& d : dates)
        file += Strs({"X", "Drosera", "", "", "", "", "Buona", d[0], d[1], d[2], "", "", "",
                      "pi.jpg", "pi.jpg", "pi.jpg"});
    TempDir dir;
    const wxString path = dir.File("anni.dat");
    {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the export opens the file. Binary mode keeps the bytes from being translated on
        // platforms that rewrite line ends.
        std::ofstream(path.ToStdString(), std::ios::binary) << file;
    }
    for (const bool json : {false, true})
    {
        SCOPED_TRACE(json ? "json" : "csv");
        CatalogueRead read;
        std::string table, back;
        ASSERT_TRUE(exchange::ExportCatalogueFile(path, read, json, ',', false,
                                                  [&](const char* d, size_t n) {
                                                      table.append(d, n);
                                                      return true;
                                                  }));
        EXPECT_TRUE(read.badDates.empty());
        // Years are padded to four digits in the table, so year 1 is written 0001. Without the
        // padding the date would not have the YYYY-MM-DD form the import asks for.
        EXPECT_NE(table.find("0001-01-01"), std::string::npos) << table;
        EXPECT_NE(table.find("9999-12-31"), std::string::npos) << table;
        const exchange::ImportResult r =
            exchange::ImportToCatalogue(table, json, false, [&](const char* d, size_t n) {
                back.append(d, n);
                return true;
            });
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(back, file);
    }

    // A record whose eighth text, the purchase date, is 01/01/0000. It has the shape of a date but
    // is reported as bad.
    const std::string zero = Header(3) + Strs({"Z", "", "", "", "", "", "", "01/01/0000", "",
                                               "", "", "", "", "", "", ""});
    CatalogueRead z;
    DecodeCatalogue(zero.data(), zero.size(), z);
    ASSERT_EQ(z.records.GetCount(), 1u);
    ASSERT_EQ(z.badDates.size(), 1u);
    EXPECT_EQ(z.badDates[0].text, "01/01/0000");
    std::string again;
    std::vector<size_t> changed;
    // The record must remember the original text of the bad date, because encoding it again has to
    // give the file's own bytes back instead of an empty date.
    EncodeCatalogue(z.records, again, changed);
    EXPECT_EQ(again, zero);
    // The table does not carry the bad date: only a catalogue file can hold that text, and the
    // import would refuse a year 0000.
    EXPECT_EQ(exchange::ToCsv(z.records).find("0000"), std::string::npos);
}

// A text the catalogue cannot hold (4 GiB or more; the limit lowered here)
// is refused with its place, counted in the catalogue's bytes, not UTF-8's.
TEST(Exchange, ImportRefusesATextTooLongForTheCatalogue)
{
    // Ten euro signs take three bytes each in UTF-8, 30 in all, but one byte each in the
    // catalogue's code page. With the limit at 10 they just fit, which a count of the UTF-8 bytes
    // would deny.
    const std::string tenEuros = "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                                 "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";
    const std::string why = "a text longer than a catalogue file can hold (at most 10 bytes)";
    const struct
    {
        bool json;
        std::string text;
        std::string error;
    } cases[] = {
        {false, "Nome,Osserv\r\nA," + tenEuros + "\r\nB,\"0123\n56789\"\r\n", ""},
        {false, "Nome,Osserv\r\nA,0123456789\r\nB,\"0123\n567890\"\r\nC,\r\n",
         "line 3, field Osserv: " + why},
        {true, R"([{"Nome":"A"},{"Osserv":"x","PathFoto2":"0123456789x"}])",
         "record 2, field PathFoto2: " + why},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        size_t bytes = 0;
        // The last argument lowers the limit to 10 bytes, so the refusal can be tested without a
        // text of 4 GiB.
        const exchange::ImportResult r = exchange::ImportToCatalogue(
            c.text, c.json, false,
            [&](const char*, size_t n) {
                bytes += n;
                return true;
            },
            10);
        EXPECT_EQ(r.ok, c.error.empty());
        EXPECT_EQ(r.error, c.error);
        // An accepted import puts out some bytes. With tables this small, a refused one has put
        // out none when the error is found.
        EXPECT_EQ(bytes > 0, r.ok);
    }
}

TEST(Exchange, BadInputIsRefusedWithItsPlace)
{
    // The error is the beginning of the expected message. Some cases give the whole of it, others
    // stop early, where the rest is a long list of allowed values or the parser's own wording.
    struct Case { bool json; std::string text; std::string error; };
    const Case cases[] = {
        {false, "Nome,DataAcq\na,2009-02-29\n", "line 2, field DataAcq: \"2009-02-29\" is not a date in the form YYYY-MM-DD"},
        {false, "Nome,DataAcq\na,5/3/2009\n", "line 2, field DataAcq"},
        {false, "Nome,Genere\na,b\nc\n", "line 3: 1 field where the header has 2"},
        {false, "Nome\nok\n\xC3\x28\n", "line 3: text that is not UTF-8"},
        {false, "Nome,Nome\na,b\n", "line 1: the column Nome appears twice"},
        {true, "[{\"Nome\": \"a\"}, {\"Nome\": 7}]", "record 2, field Nome: expected a text, found number"},
        {true, "[{\"DataAgg\": \"2024-13-01\"}]", "record 1, field DataAgg"},
        {true, "[{\"Nome\": \"a\"", "broken JSON"},
        {true, "{\"Nome\": \"a\"}", "the JSON text must be an array of plants"},
        {true, "[{\"Nome\": \"\xFF\"}]", "broken JSON"},
        {true, "[\n{\"Nome\": \"a\"},\n{\"Nome\": x}]", "broken JSON, line 3"},
        // Tables that hold none of the plant's keys are not catalogues.
        {false, "Data,Descrizione,Importo\r\n2024-01-01,pane,3\r\n2024-01-02,latte,1\r\n", "line 1: "},
        {false, "\r\n\r\nData;Importo\r\n1;2\r\n", "line 3: "},
        {true, R"([{"Nome":"A"},{"Data":"2024-01-01","Importo":3}])", "record 2: "},
        {true, R"([{}])", "record 1: "},
        {true, R"([{"Nome":"A","Nome":"B"}])", "record 1: the key Nome appears twice"},
        {true, R"([{"Nome":"A","x":1,"x":2}])", "record 1: the key x appears twice"},
        // The grower's records: values that are none of a field's.
        {false, "Nome,Stato\nA,Viva\n", "line 2, field Stato: \"Viva\" is not one of In collezione, Morta,"},
        {false, "Nome,Sesso\nA,Ermafrodita\n", "line 2, field Sesso: \"Ermafrodita\" is not one of Maschio, Femmina"},
        {false, "Nome,Propagazione\nA,Innesto\n", "line 2, field Propagazione: \"Innesto\" is not one of Sconosciuta,"},
        {false, "Nome,Quantita\nA,2.5\n", "line 2, field Quantita: \"2.5\" is not a whole number"},
        {false, "Nome,Quantita\nA,99999999999\n", "line 2, field Quantita: \"99999999999\" is not a whole number"},
        {false, "Nome,Prezzo\nA,1.234\n", "line 2, field Prezzo: \"1.234\" is not a price"},
        {false, "Nome,Prezzo\nA,dieci\n", "line 2, field Prezzo: \"dieci\" is not a price"},
        {false, "Nome,DataStato\nA,2023-02-29\n", "line 2, field DataStato: \"2023-02-29\" is not a date"},
        {false, "Nome,Id\nA,#xyz\n", "line 2, field Id: \"#xyz\" is not a plant's identity"},
        {false, "Nome,Id\nA,#0000000000000000\n", "line 2, field Id: \"#0000000000000000\" is not a plant's identity"},
        {false, "Nome,Id\nA,#00000000000000ab\nB,#ab\n", "line 3, field Id: #00000000000000ab is already another plant's identity"},
        {false, "Nome,Diario\nA,\"2024-01-01 Rinvaso\nPotatura: x\"\n", "line 2, field Diario: event 2: \"Potatura\" is not one of Rinvaso,"},
        {false, "Nome,Diario\nA,2024-02-30 Rinvaso\n", "line 2, field Diario: event 1: \"2024-02-30\" is not a date"},
        {true, R"([{"Nome":"A","Stato":"Viva"}])", "record 1, field Stato: \"Viva\" is not one of"},
        {true, R"([{"Nome":"A","Stato":3}])", "record 1, field Stato: expected a text, found number"},
        {true, R"([{"Nome":"A","Quantita":1.5}])", "record 1, field Quantita: expected a whole number, found number"},
        {true, R"([{"Nome":"A","Quantita":3000000000}])", "record 1, field Quantita: 3000000000 is not a number of plants"},
        {true, R"([{"Nome":"A","Quantita":"tre"}])", "record 1, field Quantita: \"tre\" is not a whole number"},
        {true, R"([{"Nome":"A"},{"Nome":"B","Diario":"2024-01-01 Rinvaso"}])", "record 2, field Diario: expected an array of events, found string"},
        {true, R"([{"Nome":"A","Diario":[{"Tipo":"Nota"},3]}])", "record 1, field Diario: event 2: not an object"},
        {true, R"([{"Nome":"A","Diario":[[]]}])", "record 1, field Diario: event 1: not an object"},
        {true, R"([{"Nome":"A","Diario":[{"Tipo":"Nota","Colore":"x"}]}])", "record 1, field Diario: event 1: unknown key Colore"},
        {true, R"([{"Nome":"A","Diario":[{"Tipo":"Nota","Tipo":"Nota"}]}])", "record 1, field Diario: event 1: the key Tipo appears twice"},
        {true, R"([{"Nome":"A","Diario":[{"Data":"2024-01-01"}]}])", "record 1, field Diario: event 1: no key Tipo"},
        {true, R"([{"Nome":"A","Diario":[{"Tipo":"Potatura"}]}])", "record 1, field Diario: event 1: Tipo: \"Potatura\" is not one of"},
        {true, R"([{"Nome":"A","Diario":[{"Tipo":"Nota","Data":"1.1.2024"}]}])", "record 1, field Diario: event 1: Data: \"1.1.2024\" is not a date"},
        {true, R"([{"Nome":"A","Diario":[{"Tipo":"Nota","Data":5}]}])", "record 1, field Diario: event 1: Data: expected a date text or null, found number"},
        {true, R"([{"Nome":"A","Diario":[{"Tipo":"Nota","Nota":{}}]}])", "record 1, field Diario: event 1: Nota: expected a text, found object"},
        {true, R"([{"Nome":"A","Diario":[{"Tipo":null}]}])", "record 1, field Diario: event 1: Tipo: expected a text, found null"},
        {true, R"([{"Nome":"A","Id":"#ab"},{"Id":"ab"}])", "record 2, field Id: #00000000000000ab is already another plant's identity"},
        {false, "\r\nNome,Genere,Nome\r\na,b,c\r\n", "line 2: the column Nome appears twice"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        PianteArrayPtr plants;
        const exchange::ImportResult r =
            c.json ? exchange::FromJson(c.text, plants) : exchange::FromCsv(c.text, plants);
        EXPECT_FALSE(r.ok);
        // Compares just as many characters as the case gives, so an expected text that stops early
        // still matches.
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(plants.GetCount(), 0u);
        // The direct route reads the same text with a callback that accepts everything, so the
        // failure can come only from the input. It must give the same message as the route through
        // plants.
        const exchange::ImportResult straight = exchange::ImportToCatalogue(
            c.text, c.json, false, [](const char*, size_t) { return true; });
        EXPECT_FALSE(straight.ok);
        EXPECT_EQ(straight.error, r.error);
    }
}

TEST(Exchange, IsoDates)
{
    // Day, month and year are the expected parts, and count only where ok is true. The month is
    // written 1 to 12 here.
    struct Case { const char* text; bool ok; int d, m, y; };
    // The form is strict: two digits for month and day, no leading space, and a day that exists.
    // 2024 is a leap year and 2100 is not, being a century not divisible by 400. Year 0000 is
    // refused, as in the catalogue reader.
    const Case cases[] = {
        {"2009-03-05", true, 5, 3, 2009}, {"2024-02-29", true, 29, 2, 2024},
        {"2100-02-29", false, 0, 0, 0},   {"2009-3-05", false, 0, 0, 0},
        {"2009-04-31", false, 0, 0, 0},   {"0000-01-01", false, 0, 0, 0},
        {" 2009-03-05", false, 0, 0, 0},  {"", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        wxDateTime d;
        ASSERT_EQ(exchange::ParseIsoDate(c.text, d), c.ok);
        // wxDateTime::Month counts from Jan = 0, so March, written 3 in the table, becomes 3 - 1 =
        // 2.
        if (c.ok)
            EXPECT_EQ(d, wxDateTime(c.d, wxDateTime::Month(c.m - 1), c.y));
    }
}

// Long runs of plain text are checked eight bytes at a time: a bad byte
// found wherever it falls, and a character across a run's edge accepted.
TEST(Exchange, FirstByteThatIsNotUtf8)
{
    const size_t none = std::string::npos;
    // The offset is that of the first byte of the bad sequence. In the second case the two bytes
    // of one character sit at 7 and 8, on either side of an eight-byte edge. Fifteen letters put
    // the bad lead byte at 15, the last of a run. A character cut off by the end of the text is
    // reported at its lead byte, 16. ED A0 80 encodes a surrogate, which UTF-8 does not allow. Two
    // literals are split because a hex escape would take in the letters that follow.
    const struct { std::string text; size_t at; } cases[] = {
        {"abcdefghij", none},
        {"abcdefg\xC3\xA9xyz", none},
        {"0123456789abcdef\xE2\x82\xAC", none},
        {"abcdefghijklmno\xC3\x28xyz", 15},
        {"abcdefgh\xFF" "abcdefgh", 8},
        {"0123456789abcdef\xE2\x82", 16},
        {"\xED\xA0\x80" "abcdefghij", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(exchange::FirstInvalidUtf8(c.text), c.at);
    }
}

// The escapes of a JSON text, byte for byte, around runs of plain text.
TEST(Exchange, JsonEscapes)
{
    PianteArrayPtr plants;
    plants.Add(new PiantaRecord);
    // Puts the characters JSON must escape next to plain letters, so a mistake where a plain run
    // stops or resumes would drop or double a neighbour.
    plants[0]->SetNome(wxString::FromUTF8("a\"b\\c\nd\re\tf\x01g “€”"));
    const std::string json = exchange::ToJson(plants);
    EXPECT_NE(json.find("\"Nome\": \"a\\\"b\\\\c\\nd\\re\\tf\\u0001g \xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D\""),
              std::string::npos)
        << json;
}

// What an unknown key holds is skipped whole, whatever its shape; known keys
// inside it never reach the plant.
TEST(Exchange, JsonUnknownKeysAreSkippedWhole)
{
    struct Case { const char* text; const char* nome; const char* genere; };
    // The unknown value stands before, between and after the known keys, as an empty object, an
    // empty array or a mixed nest. If the reader lost count of the depth, an inner Nome would
    // replace A, or the keys after the nest would be missed.
    const Case cases[] = {
        {R"([{"Nome":"A","meta":{"Genere":"HIJACK","Nome":"X"}}])", "A", ""},
        {R"([{"Nome":"A","x":{}}])", "A", ""},
        {R"([{"x":{},"Nome":"A"}])", "A", ""},
        {R"([{"x":[[{"Nome":"X"}],{"y":[1,null,"z"]}],"Genere":"Drosera","Nome":"A"}])", "A", "Drosera"},
        {R"([{"x":[],"Nome":"A","y":{"Nome":{"Nome":"X"}}}])", "A", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        PianteArrayPtr plants;
        const exchange::ImportResult r = exchange::FromJson(c.text, plants);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(plants.GetCount(), 1u);
        EXPECT_EQ(plants[0]->GetNome(), c.nome);
        EXPECT_EQ(plants[0]->GetGenere(), c.genere);
        // One warning is given even in the last case, which has two unknown keys, x and y.
        EXPECT_EQ(r.warnings.size(), 1u);
    }
}

// A deep nest inside an unknown key is refused at once, naming the record,
// and gives no flood of warnings.
TEST(Exchange, JsonDeepNestingIsRefusedQuickly)
{
    const int depth = 100000;
    // The first record is good and the second opens 100000 arrays before closing them. The text is
    // well formed, so the refusal is for depth and not for broken syntax. A reader that called
    // itself for each level could run out of stack here.
    const std::string text = R"([{"Nome":"A"},{"Nome":"B","x":)" + std::string(depth, '[') +
                             std::string(depth, ']') + "}]";
    PianteArrayPtr plants;
    const exchange::ImportResult r = exchange::FromJson(text, plants);
    EXPECT_FALSE(r.ok);
    // The first nine characters are exactly "record 2:", the number and its colon included.
    EXPECT_EQ(r.error.substr(0, 9), "record 2:") << r.error;
    EXPECT_LE(r.warnings.size(), 1u);
    // The first record had been read without error, but a refused text leaves nothing in the
    // array.
    EXPECT_EQ(plants.GetCount(), 0u);
}

// The unknown columns are named in one warning, however many there are.
TEST(Exchange, UnknownColumnsMakeOneWarning)
{
    // Builds a header of one known column and 100000 unknown ones, with no rows under it. A table
    // with only a header is still a valid import.
    std::string header = "Nome";
    for (int i = 0; i < 100000; ++i)
        header += ",c" + std::to_string(i);
    PianteArrayPtr plants;
    const exchange::ImportResult r = exchange::FromCsv(header + "\r\n", plants);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("\"c0\""), std::string::npos);
    // The warning names the first unknown columns and stays short. Listing 100000 names would make
    // a message nobody could show.
    EXPECT_LT(r.warnings[0].size(), 1000u);
}

// Texts a spreadsheet would run as formulas are exported behind a quote,
// and the quote is taken off again on import, so every text comes back.
TEST(Exchange, FormulasAreNeutralisedAndComeBack)
{
    // A text that starts with a formula character, tab and carriage return included, gets one
    // apostrophe in front. So does one where apostrophes lead up to such a character, or the
    // import could not tell them apart: =x goes out as '=x, and '=x as ''=x, and the import takes
    // one off each. 'Rosso Fuoco' and a lone apostrophe lead to no formula character and go out as
    // they are. In a=b the sign is not at the start.
    const char* texts[] = {"=HYPERLINK(\"http://x\",\"y\")", "+1+1", "-2", "@SUM(A1:A2)",
                           "=cmd|'/c calc'!A0", "\t=1+1", "\r=1", "'=x", "''+1",
                           "'Rosso Fuoco'", "'", "", "a=b", "=", "''"};
    PianteArrayPtr plants;
    // Each text goes into the first column and into one further on, so cells are tested both after
    // a line break and after a separator.
    for (const char* t : texts)
    {
        auto* p = new PiantaRecord;
        p->SetNome(t);
        p->SetOsserv(t);
        plants.Add(p);
    }
    const std::string text = exchange::ToCsv(plants);
    // These are the ways a dangerous cell could open: at the start of a row or after a comma, bare
    // or inside quotes. Tab and carriage return are looked for behind a quote at the start of a
    // row.
    for (const char* bad : {"\r\n=", "\r\n+", "\r\n-", "\r\n@", "\r\n\"\t", "\r\n\"\r", ",=", ",+", ",-", ",@", ",\"="})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad;
    // This text holds quotes and a comma as well, so both protections apply: the apostrophe goes
    // in first, inside the CSV quotes.
    EXPECT_NE(text.find("\r\n\"'=HYPERLINK"), std::string::npos);
    EXPECT_NE(text.find("\r\n''=x,"), std::string::npos);
    EXPECT_NE(text.find("\r\n'''+1,"), std::string::npos);
    EXPECT_NE(text.find("\r\n'Rosso Fuoco',"), std::string::npos);

    PianteArrayPtr back;
    const exchange::ImportResult r = exchange::FromCsv(text, back);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(back.GetCount(), plants.GetCount());
    for (size_t i = 0; i < back.GetCount(); ++i)
    {
        EXPECT_EQ(back[i]->GetNome(), plants[i]->GetNome());
        EXPECT_EQ(back[i]->GetOsserv(), plants[i]->GetOsserv());
    }
    // A second export must not add more apostrophes, so a table can go back and forth without
    // growing.
    EXPECT_EQ(exchange::ToCsv(back), text);
}

// The tool exports as it reads the file, without plants: the tables must be
// the very bytes the plants give, with every option, for every version, odd
// byte and bad date, and the read must report the same.
TEST(Exchange, ExportAsReadGivesThePlantsTables)
{
    TempDir dir;
    PianteArrayPtr plants;
    // The euro sign and the curly quotes take three bytes each in UTF-8, so exporting them from
    // the file's bytes tests the conversion from the code page.
    plants.Add(Sample("Dionaea \u20ac \u2018x\u2019"));
    for (const char* text : {"=1+1", "'=x", "''+1", "'Rosso Fuoco'", "\tcalc", "-3", "@SUM(A1)",
                             "a;b", "\"q\"", "x\\y\u0001"})
    {
        // Each text is used as the name and again as the species, which puts it in the first
        // column and in a later one.
        plants.Add(Sample(text));
        plants[plants.GetCount() - 1]->SetSpecie(wxString::FromUTF8(text));
    }
    plants[0]->SetDataAgg(wxDateTime()); // an unset date: "" or null
    ASSERT_TRUE(WriteCatalogueFile(dir.File("formulas.dat"), plants).ok);

    // The file written here is joined by stored catalogues of other versions and with odd content.
    // These reach cases that the current writer does not produce.
    std::vector<wxString> files = {dir.File("formulas.dat")};
    for (const char* name : {"worked-example.dat", "empty.dat", "version1.dat", "version2.dat",
                             "odd-bytes-and-dates.dat"})
        files.push_back(wxString(TEST_CATALOGUES_DIR "/") + name);
    struct Options { bool json; char sep; bool raw; };
    for (const wxString& file : files)
        for (const Options o : {Options{false, ',', false}, Options{false, ';', false},
                                Options{false, ',', true}, Options{true, ',', false}})
        {
            SCOPED_TRACE(std::string(file.utf8_str()) + (o.json ? " json" : " csv") + o.sep +
                         (o.raw ? " raw" : ""));
            CatalogueRead loaded;
            ReadCatalogueFile(file, loaded);
            ASSERT_EQ(loaded.status, CatalogueStatus::Ok);
            // The expected table comes from loading the whole file into plants and exporting
            // those, with the same separator and raw setting as the direct export below.
            const std::string expected = o.json ? exchange::ToJson(loaded.records)
                                                : exchange::ToCsv(loaded.records, o.sep, o.raw);
            CatalogueRead read;
            std::string got;
            size_t pieces = 0;
            EXPECT_TRUE(exchange::ExportCatalogueFile(file, read, o.json, o.sep, o.raw,
                                                      [&](const char* data, size_t size) {
                                                          got.append(data, size);
                                                          ++pieces;
                                                          return true;
                                                      }));
            EXPECT_EQ(got, expected);
            // Tables this small arrive in a single call of the callback. Pieces appear only with
            // larger ones, as ExportAsReadInPieces shows.
            EXPECT_EQ(pieces, 1u);
            EXPECT_EQ(read.status, CatalogueStatus::Ok);
            EXPECT_EQ(read.version, loaded.version);
            EXPECT_EQ(read.cutShort, loaded.cutShort);
            // The direct export fills in the status, version, cut-short flag and bad dates but
            // leaves the records empty, so a caller must not look for plants in this result.
            EXPECT_EQ(read.records.GetCount(), 0u);
            ASSERT_EQ(read.badDates.size(), loaded.badDates.size());
            for (size_t i = 0; i < read.badDates.size(); ++i)
            {
                EXPECT_EQ(read.badDates[i].record, loaded.badDates[i].record);
                EXPECT_EQ(read.badDates[i].field, loaded.badDates[i].field);
                EXPECT_EQ(read.badDates[i].text, loaded.badDates[i].text);
            }
        }
}

// A big table goes out a megabyte at a time; a failed write stops the
// reading; a file that is no catalogue gives nothing.
TEST(Exchange, ExportAsReadInPieces)
{
    TempDir dir;
    PianteArrayPtr plants;
    // The notes alone make 3000 x 600 x 2 = 3,600,000 bytes, more than the 3,145,728 of 3 MiB
    // checked below, so the table must leave in several pieces.
    for (int i = 0; i < 3000; ++i)
    {
        plants.Add(Sample("Sarracenia"));
        plants[i]->SetOsserv(wxString(wxUniChar(0x00E8), 600)); // two bytes each in UTF-8
    }
    const wxString file = dir.File("big.dat");
    ASSERT_TRUE(WriteCatalogueFile(file, plants).ok);
    const std::string expected = exchange::ToCsv(plants);
    ASSERT_GT(expected.size(), 3u << 20);

    std::string got;
    std::vector<size_t> sizes;
    CatalogueRead read;
    EXPECT_TRUE(exchange::ExportCatalogueFile(file, read, false, ',', false,
                                              [&](const char* data, size_t size) {
                                                  got.append(data, size);
                                                  sizes.push_back(size);
                                                  return true;
                                              }));
    EXPECT_EQ(got, expected);
    ASSERT_GE(sizes.size(), 3u);
    // Stops before the last piece, which is whatever remains. The bound is 2 MiB and not 1, since
    // a piece is only sent once the rows have filled it and can run over by part of a row.
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_LT(sizes[i], 2u << 20);

    // The callback accepts the first piece and refuses the second. A third call would mean that
    // the export went on after a failed write.
    size_t calls = 0;
    CatalogueRead failed;
    EXPECT_FALSE(exchange::ExportCatalogueFile(file, failed, true, ',', false,
                                               [&](const char*, size_t) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2u); // one refused piece ends it

    wxString error;
    ASSERT_TRUE(AtomicSave(dir.File("not.dat"), std::string("Nome,Genere\r\nA,B\r\n"), error));
    CatalogueRead notCatalogue;
    bool put = false;
    // The result is true although the file is no catalogue: it speaks of the writing, and nothing
    // failed there. A caller has to look at the status as well to know whether a table was made.
    EXPECT_TRUE(exchange::ExportCatalogueFile(dir.File("not.dat"), notCatalogue, false, ',', false,
                                              [&](const char*, size_t) { return put = true; }));
    EXPECT_EQ(notCatalogue.status, CatalogueStatus::NotCatalogue);
    EXPECT_FALSE(put);
}

// The tool imports straight into the catalogue's bytes, without plants: the
// same bytes as the plants give, the same texts named for a "?", and a
// failed write stops it.
TEST(Exchange, ImportStraightToTheCatalogue)
{
    PianteArrayPtr sample;
    sample.Add(Sample("Dionaea \u20ac \u2018x\u2019"));
    sample.Add(Sample("=1+1"));
    sample[1]->SetDataRinvaso(wxDateTime());
    sample.Add(Sample("huge"));
    // At 2 MiB this one text exceeds the size at which a piece goes out, so a single field has to
    // pass through the output buffer whole.
    sample[2]->SetOsserv(wxString('x', 2u << 20)); // bigger than a piece of output
    // Each case names the format, the raw setting that must match the one used for the export, and
    // the text. Beside the exported samples stand characters the catalogue cannot store, a NUL
    // inside a name, an unknown key with a Nome of its own, and tables with no plants at all.
    const struct { bool json; bool raw; std::string text; } cases[] = {
        {false, false, exchange::ToCsv(sample)},
        {false, false, exchange::ToCsv(sample, ';')},
        {false, true, exchange::ToCsv(sample, ',', true)},
        {true, false, exchange::ToJson(sample)},
        {false, false, "Nome,Genere\r\nA \xCE\xA9 \xE2\x82\xAC,Drosera\r\nB,\xF0\x9F\x8C\xB1\r\n"},
        {true, false, R"([{"Nome":"A\u0000B","Osserv":"\u03a9","x":{"Nome":1}},{"DataAcq":null,"Nome":"C"}])"},
        {false, false, "Nome\r\n"},
        {true, false, "[]"},
        {false, false, "Osserv,Nome\r\n\xCE\xA9,\xCE\xA9\r\n"}, // named in the fields' order
    };
    size_t named = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 200));
        PianteArrayPtr plants;
        const exchange::ImportResult viaPlants =
            c.json ? exchange::FromJson(c.text, plants) : exchange::FromCsv(c.text, plants, c.raw);
        ASSERT_TRUE(viaPlants.ok) << viaPlants.error;
        std::string expected;
        std::vector<size_t> changed;
        // EncodeCatalogue lists the plants whose text had to change. Asking UnstorableFields for
        // each gives pairs of plant index and field key, in plant order and then field order,
        // which is the order the direct import must report.
        EncodeCatalogue(plants, expected, changed);
        std::vector<std::pair<size_t, std::string>> unstorable;
        for (size_t i : changed)
            for (const std::string& key : exchange::UnstorableFields(*plants[i]))
                unstorable.emplace_back(i, key);

        std::string got;
        const exchange::ImportResult r =
            exchange::ImportToCatalogue(c.text, c.json, c.raw, [&](const char* data, size_t size) {
                got.append(data, size);
                return true;
            });
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(got, expected);
        EXPECT_EQ(r.warnings, viaPlants.warnings);
        EXPECT_EQ(r.unstorable, unstorable);
        named += r.unstorable.size();
    }
    EXPECT_EQ(named, 6u); // Ω and 🌱, NUL and Ω, Ω twice

    // A failed write stops the import with no message of its own, and the
    // warning about the unknown column still stands.
    const std::string note(600000, 'x');
    // One note of 600000 bytes stays below a megabyte and two pass it, so the first piece leaves
    // after the second plant and the third plant goes out with the last piece.
    const std::string table = "Nome,Vaso,Osserv\r\nA,1," + note + "\r\nB,2," + note +
                              "\r\nC,3," + note + "\r\n";
    // Refusing the first call tests a failure in the middle of reading; accepting it and refusing
    // the second tests a failure on the final piece, when the whole table has been read.
    for (const bool failsAtTheEnd : {false, true})
    {
        size_t calls = 0;
        const exchange::ImportResult stopped = exchange::ImportToCatalogue(
            table, false, false,
            [&](const char*, size_t) { return ++calls < (failsAtTheEnd ? 2u : 1u); });
        EXPECT_FALSE(stopped.ok);
        // An empty error with ok false means that the callback refused, so callers must test ok
        // and not whether there is a message. The reason for the failed write is known only to the
        // callback's owner.
        EXPECT_EQ(stopped.error, "");
        EXPECT_EQ(stopped.warnings.size(), 1u);
        EXPECT_EQ(calls, failsAtTheEnd ? 2u : 1u); // a piece after two plants, then the last
    }
}

// An import tells how far into the text it has read, the plants made so far
// in the array, and stops when asked: nothing of the table is kept.
TEST(Exchange, ImportReportsItsProgressAndStopsWhenAsked)
{
    PianteArrayPtr sample;
    AddSamples(sample, 1000);
    for (const bool json : {false, true})
    {
        SCOPED_TRACE(json ? "JSON" : "CSV");
        const std::string table = json ? exchange::ToJson(sample) : exchange::ToCsv(sample);
        // Hides the difference between the two readers so that the same checks run on both. The
        // CSV call passes false for raw, as the table was exported without it.
        const auto import = [&](PianteArrayPtr& plants, const WorkProgress& progress) {
            return json ? exchange::FromJson(table, plants, progress)
                        : exchange::FromCsv(table, plants, false, progress);
        };

        std::vector<std::pair<size_t, size_t>> calls;
        std::vector<size_t> madeAtCall;
        PianteArrayPtr whole;
        const exchange::ImportResult done = import(whole, [&](size_t d, size_t t) {
            calls.emplace_back(d, t);
            // Reads the array from inside the callback, which shows that plants are added as they
            // are read and not handed over at the end.
            madeAtCall.push_back(whole.GetCount());
            return true;
        });
        ASSERT_TRUE(done.ok) << done.error;
        EXPECT_FALSE(done.cancelled);
        EXPECT_EQ(whole.GetCount(), 1000u);
        // 1000 plants pass 256, 512 and 768, so there are three calls. There is none at the end,
        // and a progress bar must be completed by the caller.
        ASSERT_EQ(calls.size(), 3u); // every 256 plants
        for (size_t i = 0; i < calls.size(); ++i)
        {
            EXPECT_EQ(calls[i].second, table.size());
            EXPECT_EQ(madeAtCall[i], 256 * (i + 1));
            // Past the plants read, before the rest of the text.
            const double share = static_cast<double>(calls[i].first) / table.size();
            // The rows are nearly equal in length, so 256 of 1000 plants should lie about 25.6
            // percent into the text, then 51.2 and 76.8. The margin of 0.01 covers the header and
            // the growing length of the numbers in the names.
            EXPECT_NEAR(share, 0.256 * (i + 1), 0.01) << calls[i].first;
        }

        PianteArrayPtr stopped;
        size_t asked = 0;
        // Goes on at the first call and stops at the second, when 512 plants have been made. They
        // are taken out of the array again. The cancelled flag tells this stop from an error, as
        // the message is empty here too.
        const exchange::ImportResult cancelled =
            import(stopped, [&](size_t, size_t) { return ++asked < 2; });
        EXPECT_FALSE(cancelled.ok);
        EXPECT_TRUE(cancelled.cancelled);
        EXPECT_EQ(cancelled.error, "");
        EXPECT_EQ(asked, 2u);
        EXPECT_EQ(stopped.GetCount(), 0u);
    }
}

// An export tells how many plants it has written and stops when asked.
TEST(Exchange, ExportReportsItsProgressAndStopsWhenAsked)
{
    PianteArrayPtr sample;
    AddSamples(sample, 600);
    for (const bool json : {false, true})
    {
        SCOPED_TRACE(json ? "JSON" : "CSV");
        std::vector<std::pair<size_t, size_t>> calls;
        std::string table;
        // Unlike the import, the export makes its first call before any plant is written, so 600
        // plants give calls at 0, 256 and 512, with the total in plants and not in bytes.
        ASSERT_TRUE(exchange::ToTable(sample, json, ';', table, [&](size_t d, size_t t) {
            calls.emplace_back(d, t);
            return true;
        }));
        EXPECT_EQ(table, json ? exchange::ToJson(sample) : exchange::ToCsv(sample, ';'));
        EXPECT_EQ(calls, (std::vector<std::pair<size_t, size_t>>{{0, 600}, {256, 600}, {512, 600}}));

        size_t asked = 0;
        // A stopped export returns false, and what it leaves in the string is not checked, so it
        // should not be used as a table.
        EXPECT_FALSE(exchange::ToTable(sample, json, ',', table, [&](size_t, size_t) {
            return ++asked < 2;
        }));
        EXPECT_EQ(asked, 2u);
    }
}

namespace {

// Two plants with every record a grower keeps, the second the first's seed
// parent, texts that need quoting, escapes and characters outside the code
// page; a third with none.
void AddRecordedPlants(PianteArrayPtr& plants)
{
    plants.Add(Sample("Sarracenia \u2018\u014ckami\u2019"));
    plants.Add(Sample("Madre"));
    plants.Add(Sample("Senza dati"));
    // The identity has to exist before the first plant can name this one as its parent, as plants
    // get theirs only when asked.
    const PlantId mother = plants[1]->EnsureIdentity();

    PiantaExtra e;
    // Begins with a formula character and holds quotes, so in CSV it needs both the apostrophe and
    // the quoting.
    e.codice = "=A-12 \"x\"";
    e.luogo = wxString::FromUTF8("Serra 2; ripiano \u6e29\u5ba4");
    e.stato = StatoPianta::Venduta;
    e.dataStato = wxDateTime(1, wxDateTime::Mar, 2024);
    e.quantita = 3;
    // Prices are kept as whole cents: 1250 is written 12.50 in the tables, with no rounding on the
    // way.
    e.prezzoCentesimi = 1250;
    e.propagazione = Propagazione::ColturaInVitro;
    e.sesso = Sesso::Femmina;
    e.seedParent.plant = mother;
    // A parent text that begins with # would read back as a plant's identity. The export doubles
    // the sign, giving ##3, and the import has to undo that.
    e.pollenParent.text = "#3 di Bob, \"ibrido\"";
    // The note holds a real line break, a backslash followed by the letter n, and a carriage
    // return at its end. Diary events are separated by line breaks in a CSV cell, so these must be
    // escaped in a way that keeps the three apart.
    e.diario.push_back({wxDateTime(2, wxDateTime::Mar, 2024), TipoEvento::Rinvaso,
                        wxString::FromUTF8("vaso 12 cm; \"torba\"\nriga due \\n non \u00e8 a capo\r")});
    e.diario.push_back({wxDateTime(), TipoEvento::InizioDormienza, ""});
    // The note itself looks like the start of a diary entry, with a date, an event name and a
    // colon. Only the first part of the line may be taken as the event.
    e.diario.push_back({wxDateTime(31, wxDateTime::Dec, 2023), TipoEvento::Nota,
                        wxString::FromUTF8("Sarracenia '\u014ckami': 2024-01-01 Rinvaso: no")});
    plants[0]->SetExtra(e);

    // Starts from the data the plant already has and not from an empty PiantaExtra, so that
    // setting it back changes only the fields below.
    PiantaExtra m = plants[1]->GetExtra();
    // The value has no name in this program. It travels as the number 42 and must come back as 42,
    // so that reading and saving loses nothing.
    m.stato = static_cast<StatoPianta>(42); // a later program's
    // Negative numbers begin with a minus sign, which counts as a formula character, so in CSV
    // they are exported as '-2 and '-0.05.
    m.quantita = -2;
    m.prezzoCentesimi = -5;
    m.seedParent.text = "semplice";
    // A parent can hold both an identity and a text, written as the # form, a space and then the
    // text. With the two cases above, a parent is tested as plant only, text only and both.
    m.pollenParent.plant = 0x00ff00ff00ff00ffull;
    m.pollenParent.text = "con testo";
    plants[1]->SetExtra(m);
}

// The form numbers are 0 for commas, 1 for semicolons, 2 for raw CSV and 3 for JSON. FromTable
// must use the same numbers.
std::string TableOf(const PianteArrayPtr& plants, int form)
{
    return form == 0 ? exchange::ToCsv(plants) : form == 1 ? exchange::ToCsv(plants, ';')
         : form == 2 ? exchange::ToCsv(plants, ',', true) : exchange::ToJson(plants);
}

// Reads what TableOf wrote under the same form. Raw has to be passed for form 2, as the text does
// not say how it was written, while the separator is found from the text.
exchange::ImportResult FromTable(const std::string& text, int form, PianteArrayPtr& plants)
{
    return form == 3 ? exchange::FromJson(text, plants) : exchange::FromCsv(text, plants, form == 2);
}

} // namespace

// The grower's records go out and come back whole in every form of table,
// and straight into a catalogue file the same bytes as through plants.
TEST(Exchange, GrowersRecordsRoundTrip)
{
    PianteArrayPtr plants;
    AddRecordedPlants(plants);
    std::string file;
    std::vector<size_t> changed;
    // The encoded catalogue is the reference for the loop: both import routes, from each form of
    // table, must arrive at these same bytes.
    ASSERT_TRUE(EncodeCatalogue(plants, file, changed));
    for (int form = 0; form < 4; ++form)
    {
        SCOPED_TRACE(form);
        const std::string text = TableOf(plants, form);
        PianteArrayPtr back;
        const exchange::ImportResult r = FromTable(text, form, back);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.warnings.empty());
        ASSERT_EQ(back.GetCount(), plants.GetCount());
        for (size_t i = 0; i < plants.GetCount(); ++i)
        {
            EXPECT_EQ(back[i]->GetExtra(), plants[i]->GetExtra()) << i;
            EXPECT_EQ(back[i]->GetNome(), plants[i]->GetNome());
        }
        // The third plant shares the table's extra columns but has nothing in them, and must come
        // back without any extra data instead of with an empty set.
        EXPECT_EQ(back[2]->Extra(), nullptr);
        EXPECT_EQ(TableOf(back, form), text);
        std::string again;
        ASSERT_TRUE(EncodeCatalogue(back, again, changed));
        EXPECT_EQ(again, file);

        std::string straight;
        const exchange::ImportResult s = exchange::ImportToCatalogue(
            text, form == 3, form == 2, [&](const char* data, size_t size) {
                straight.append(data, size);
                return true;
            });
        ASSERT_TRUE(s.ok) << s.error;
        EXPECT_EQ(straight, file);
    }
}

TEST(Exchange, GrowersRecordsShape)
{
    PianteArrayPtr plants;
    AddRecordedPlants(plants);
    const std::string csvText = exchange::ToCsv(plants);
    // As soon as the array holds plants with the grower's data, twelve columns follow the sixteen,
    // for all rows alike.
    EXPECT_EQ(csvText.substr(0, csvText.find("\r\n")),
              "Nome,Genere,Specie,Sottospecie,Varieta,Dimensioni,Condizione,DataAcq,DataAgg,"
              "DataRinvaso,Provenienza,Substrato,Osserv,PathFoto1,PathFoto2,PathFoto3,Codice,Luogo,"
              "Stato,DataStato,Quantita,Prezzo,Propagazione,Sesso,Id,GenitoreSeme,GenitorePolline,"
              "Diario");
    // The identity is given at run time, so its text is built here: # and sixteen hexadecimal
    // digits with leading zeros. With the closing NUL that is 18 characters, which fits the 20 of
    // the buffer.
    const std::string mother = [&] {
        char hex[20];
        std::snprintf(hex, sizeof hex, "#%016llx",
                      static_cast<unsigned long long>(plants[1]->Identity()));
        return std::string(hex);
    }();
    // In the first plant's row the Id cell is empty, as nothing has asked for its identity, and
    // the mother's follows as seed parent. In its diary cell, events stand on lines of their own,
    // a break inside a note is written \n, a backslash is doubled, and an event without a date
    // starts with its type. The last row ends in twelve empty cells.
    for (const std::string& cell :
         {std::string(",\"'=A-12 \"\"x\"\"\","), std::string(",Venduta,2024-03-01,3,12.50,Coltura in vitro,Femmina,,") + mother +
              ",\"##3 di Bob, \"\"ibrido\"\"\",\"2024-03-02 Rinvaso: vaso 12 cm; \"\"torba\"\"\\nriga due "
              "\\\\n non \xC3\xA8 a capo\\r\nInizio dormienza\n2023-12-31 Nota: Sarracenia "
              "'\xC5\x8C" "kami': 2024-01-01 Rinvaso: no\"\r\n",
          std::string(",42,,'-2,'-0.05,,,") + mother + ",semplice,#00ff00ff00ff00ff con testo,\r\n",
          // No data: empty cells.
          std::string(",pi.jpg,,,,,,,,,,,,\r\n")})
        EXPECT_NE(csvText.find(cell), std::string::npos) << cell << "\n" << csvText;

    const std::string json = exchange::ToJson(plants);
    // In JSON the quantity is a number but the price a text, which keeps both decimals. The diary
    // is an array of objects, so its notes need only the usual JSON escapes, and a missing date is
    // null.
    for (const char* part :
         {"\"Quantita\": 3, \"Prezzo\": \"12.50\"",
          "\"Diario\": [{\"Data\": \"2024-03-02\", \"Tipo\": \"Rinvaso\", \"Nota\": \"vaso 12 cm; "
          "\\\"torba\\\"\\nriga due \\\\n non \xC3\xA8 a capo\\r\"}, {\"Data\": null, \"Tipo\": "
          "\"Inizio dormienza\", \"Nota\": \"\"}, {\"Data\": \"2023-12-31\"",
          "\"GenitorePolline\": \"##3 di Bob",
          // No data: no keys after the sixteen.
          "\"PathFoto3\": \"pi.jpg\"}\n]"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    // The second plant has extra data but no sex recorded. The key is left out, not written with
    // an empty text.
    EXPECT_EQ(json.find("\"Sesso\": \"\""), std::string::npos);
}

// A table made by hand in a spreadsheet: a byte-order mark, either
// separator, only some of the new columns in any order, names as a person
// types them; the tool's import straight into a file agrees.
TEST(Exchange, GrowersRecordsFromASpreadsheet)
{
    // Both tables describe the same three plants. The first starts with a byte-order mark, which
    // must not become part of the name Stato. State names are matched without regard to case or
    // surrounding spaces.
    const std::string tables[] = {
        "\xEF\xBB\xBFStato;Nome;Luogo;Genere;Codice\r\nmorta;A;Serra;Drosera;X-1\r\n"
        " IN COLLEZIONE ;B;;Nepenthes;\r\n;C;Davanzale;;\r\n",
        "Codice,Stato,Nome,Luogo\nX-1,MORTA,A,Serra\n,In collezione,B,\n,,C,Davanzale\n",
    };
    for (const std::string& text : tables)
    {
        SCOPED_TRACE(text);
        PianteArrayPtr plants;
        const exchange::ImportResult r = exchange::FromCsv(text, plants);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.warnings.empty());
        ASSERT_EQ(plants.GetCount(), 3u);
        // Extra() is null for a plant without extra data, so it has to be checked before it is
        // followed.
        ASSERT_NE(plants[0]->Extra(), nullptr);
        EXPECT_EQ(plants[0]->Extra()->stato, StatoPianta::Morta);
        EXPECT_EQ(plants[0]->Extra()->luogo, "Serra");
        EXPECT_EQ(plants[0]->Extra()->codice, "X-1");
        EXPECT_EQ(plants[0]->Identity(), 0u); // given when first needed
        EXPECT_EQ(plants[1]->Extra(), nullptr); // the default state is no data
        ASSERT_NE(plants[2]->Extra(), nullptr);
        EXPECT_EQ(plants[2]->Extra()->luogo, "Davanzale");

        std::string expected, got;
        std::vector<size_t> changed;
        EncodeCatalogue(plants, expected, changed);
        ASSERT_TRUE(exchange::ImportToCatalogue(text, false, false, [&](const char* d, size_t n) {
                        got.append(d, n);
                        return true;
                    }).ok);
        EXPECT_EQ(got, expected);
    }
    // Prices with either decimal mark, accents or none, other names.
    PianteArrayPtr plants;
    // The price 12,5 has a decimal comma, which works here because the separator is a semicolon,
    // and it becomes 1250 cents. The accented Quantità is taken as the column Quantita, spaces
    // around the 4 are dropped, and diary events may be separated by CR LF and have no space after
    // the colon.
    const exchange::ImportResult r = exchange::FromCsv(
        "Nome;Prezzo;Propagazione;Sesso;Quantit\xC3\xA0;Diario\r\n"
        "A;12,5;da SEME;maschio; 4 ;\"2024-01-02 fine DORMIENZA\r\nconcimazione:x\"\r\n",
        plants);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_NE(plants[0]->Extra(), nullptr);
    const PiantaExtra& e = *plants[0]->Extra();
    // The price is optional, so a plant with no price differs from one priced at zero.
    EXPECT_EQ(e.prezzoCentesimi, std::optional<int64_t>(1250));
    EXPECT_EQ(e.propagazione, Propagazione::DaSeme);
    EXPECT_EQ(e.sesso, Sesso::Maschio);
    EXPECT_EQ(e.quantita, 4);
    ASSERT_EQ(e.diario.size(), 2u);
    EXPECT_EQ(e.diario[0].type, TipoEvento::FineDormienza);
    EXPECT_EQ(e.diario[0].date, wxDateTime(2, wxDateTime::Jan, 2024));
    EXPECT_EQ(e.diario[1].type, TipoEvento::Concimazione);
    EXPECT_EQ(e.diario[1].note, "x");
}

// Empty values and nulls are the defaults of the grower's records.
TEST(Exchange, GrowersRecordsDefaults)
{
    PianteArrayPtr plants;
    // In the first record every extra key is null or empty, which leaves the plant with no extra
    // data. In the second, a diary event needs only its type and still counts as data, and the
    // quantity is accepted as a text, "-1", as well as a number.
    const exchange::ImportResult r = exchange::FromJson(
        R"([{"Nome":"A","Stato":null,"Quantita":null,"Diario":null,"Codice":"","Sesso":""},)"
        R"({"Nome":"B","Diario":[{"Data":null,"Tipo":"rinvaso","Nota":null}],"Quantita":"-1"}])",
        plants);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(plants[0]->Extra(), nullptr);
    ASSERT_NE(plants[1]->Extra(), nullptr);
    EXPECT_EQ(plants[1]->Extra()->quantita, -1);
    ASSERT_EQ(plants[1]->Extra()->diario.size(), 1u);
    EXPECT_FALSE(plants[1]->Extra()->diario[0].date.IsValid());
}

// A catalogue file is exported as its plants are: the new data from its
// trailer, texts outside the code page whole.
TEST(Exchange, ExportOfAnExtendedCatalogueFile)
{
    PianteArrayPtr plants;
    AddRecordedPlants(plants);
    TempDir dir;
    const wxString file = dir.File("records.dat");
    ASSERT_TRUE(WriteCatalogueFile(file, plants).ok);
    CatalogueRead loaded;
    ReadCatalogueFile(file, loaded);
    // Makes sure the extra data was really read from the trailer. Otherwise both exports could
    // agree simply because neither had it.
    ASSERT_EQ(loaded.trailer.state, TrailerState::Applied);
    for (const bool json : {false, true})
    {
        std::string got;
        CatalogueRead read;
        ASSERT_TRUE(exchange::ExportCatalogueFile(file, read, json, ';', false,
                                                  [&](const char* data, size_t size) {
                                                      got.append(data, size);
                                                      return true;
                                                  }));
        std::string expected;
        // The empty braces pass no progress callback.
        ASSERT_TRUE(exchange::ToTable(loaded.records, json, ';', expected, {}));
        EXPECT_EQ(got, expected);
        // This letter is outside the code page, so the plain record cannot hold it. Finding it
        // proves that the name came from the trailer.
        EXPECT_NE(got.find("\xC5\x8C" "kami"), std::string::npos);
        EXPECT_NE(got.find("Venduta"), std::string::npos);
    }
}

// A table imported into the catalogue it came from: the copies get
// identities of their own, their parents among the copies follow them, and
// a parent that is only in the catalogue stays its plant.
TEST(Exchange, ImportedCopiesGetIdentitiesOfTheirOwn)
{
    PianteArrayPtr catalogue;
    AddRecordedPlants(catalogue); // the first's seed parent is the second
    catalogue.Add(Sample("Altra"));
    const PlantId other = catalogue[3]->EnsureIdentity();
    // Gives the third plant a parent that will not be in the table, so its link points out of the
    // set being imported.
    PiantaExtra e = catalogue[2]->GetExtra();
    e.pollenParent.plant = other;
    catalogue[2]->SetExtra(e);
    // Borrows the catalogue's own pointers just to export three of the four plants. It must be
    // emptied before it goes out of scope, or the same plants would be deleted twice.
    PianteArrayPtr onlyThree;
    for (size_t i = 0; i < 3; ++i)
        onlyThree.Add(catalogue[i]);
    const std::string table = exchange::ToCsv(onlyThree);
    onlyThree.Entries().clear(); // the catalogue owns them

    PianteArrayPtr plants;
    ASSERT_TRUE(exchange::FromCsv(table, plants).ok);
    // Changes the imported plants and only consults the catalogue. It has to run before the two
    // are joined, while it is still clear which of them holds an identity first.
    exchange::RenewTakenIdentities(plants, catalogue);
    // A copy that came without an identity is not given one.
    EXPECT_EQ(plants[0]->Identity(), 0u);
    EXPECT_NE(plants[1]->Identity(), 0u);
    EXPECT_NE(plants[1]->Identity(), catalogue[1]->Identity());
    // The parent link has been moved to the new identity of the copy, so the imported pair stay
    // related to each other and not to the originals.
    EXPECT_EQ(plants[0]->Extra()->seedParent.plant, plants[1]->Identity());
    // This parent is only a text and names no plant, so it is left as it was.
    EXPECT_EQ(plants[0]->Extra()->pollenParent, catalogue[0]->Extra()->pollenParent);
    EXPECT_EQ(plants[2]->Extra()->pollenParent.plant, other);
    // Into another catalogue, the identities stay as the table has them.
    PianteArrayPtr again, empty;
    ASSERT_TRUE(exchange::FromCsv(table, again).ok);
    // With no plants in the target, no identity is taken. The plants and the links between them
    // keep the numbers from the table.
    exchange::RenewTakenIdentities(again, empty);
    EXPECT_EQ(again[1]->Identity(), catalogue[1]->Identity());
    EXPECT_EQ(again[0]->Extra()->seedParent.plant, catalogue[1]->Identity());
}
