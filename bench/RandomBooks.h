#pragma once

#include "store/catalogue/Catalogue.h"

#include <cstdint>

class BenchRandom;

// A book as a catalogue of a Polish library would hold it: a Polish author, a title of one
// to five Polish words, a year, an ISBN and a shelf mark.
CatalogueBook RandomBook(BenchRandom& random, int32_t number);
// A catalogue of such books numbered 1 to `books`.
Catalogue RandomCatalogue(BenchRandom& random, int32_t books);
