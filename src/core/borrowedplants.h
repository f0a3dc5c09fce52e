#ifndef TARSENIO_BORROWEDPLANTS_H
#define TARSENIO_BORROWEDPLANTS_H

#include "piantarecord.h"

#include <vector>

// Some plants of a catalogue, in an order of their own, read by whatever
// reads a catalogue (the list, a table, a page) while the catalogue keeps
// owning them: nothing is freed when this goes.
class BorrowedPlants
{
public:
    BorrowedPlants() = default;
    explicit BorrowedPlants(const std::vector<PiantaRecord*>& plants) { Assign(plants); }
    ~BorrowedPlants() { m_plants.Entries().clear(); }
    BorrowedPlants(const BorrowedPlants&) = delete;
    BorrowedPlants& operator=(const BorrowedPlants&) = delete;

    void Assign(const std::vector<PiantaRecord*>& plants) { m_plants.Entries() = plants; }
    // The plants' list itself, to change in place.
    std::vector<PiantaRecord*>& Entries() { return m_plants.Entries(); }
    const PianteArrayPtr& Plants() const { return m_plants; }
    size_t GetCount() const { return m_plants.GetCount(); }

private:
    PianteArrayPtr m_plants;
};

#endif
