/*
 * Builds catalogues whose plants differ only by name, writes and rereads them with the program's
 * own file functions, and joins the names into one string to compare.
 */
#ifndef TARSENIO_TESTS_PLANTS_H
#define TARSENIO_TESTS_PLANTS_H

// Small catalogues for the window's tests, named plant by plant.
#include "catalogue.h"

#include <gtest/gtest.h>

#include <initializer_list>

inline PiantaRecord* Plant(const wxString& name)
{
    auto* p = new PiantaRecord;
    p->SetNome(name);
    p->SetGenere("Drosera");
    return p;
}

inline void Fill(PianteArrayPtr& plants, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        plants.Add(Plant(wxString::FromUTF8(n)));
}

// Plants A and B give "A,B"; an empty catalogue gives an empty string.
inline wxString Names(const PianteArrayPtr& plants)
{
    wxString s;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        s << (i ? "," : "") << plants[i]->GetNome();
    return s;
}

inline void WriteCatalogue(const wxString& path, std::initializer_list<const char*> names)
{
    PianteArrayPtr plants;
    Fill(plants, names);
    // A failed ASSERT_TRUE returns from this helper only: the calling test is marked failed but
    // runs on.
    ASSERT_TRUE(WriteCatalogueFile(path, plants).ok);
}

// The names in a catalogue file, or "unreadable".
inline wxString NamesInFile(const wxString& path)
{
    CatalogueRead r;
    ReadCatalogueFile(path, r);
    return r.status == CatalogueStatus::Ok ? Names(r.records) : wxString("unreadable");
}

#endif
