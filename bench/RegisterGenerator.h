#pragma once

#include <QStringList>

#include <cstdint>

class Store;

// The size and seed of a generated register. The default is the large register the
// benchmarks run on: ten times a busy city branch.
struct RegisterShape {
    int readers = 100'000;
    int members = 20'000;
    int loans = 1'000'000;
    int years = 10;              // registry entries, the last one active
    uint16_t activeYear = 2024;
    uint64_t seed = 1;
};

// Fills the store with a register of that shape: readers in order of entry, the
// registry of years, and the active year's members and loans. The same shape and seed
// give the same bytes.
void GenerateRegister(Store& store, const RegisterShape& shape);

// Generates the register and writes it with the program's own writers into the current
// directory: czyt.dat, an alphabetical idx.dat, annal.dat, one file per registered year
// (the earlier years a tenth of the active one) and opc.dat. Returns the files that
// could not be written.
QStringList WriteRegister(Store& store, const RegisterShape& shape);
