#pragma once

#include "store/register/Records.h"

#include <QString>

#include <cstdint>
#include <vector>

class Store;

// No reader entered twice: the readers of the register a reader about to be stored seems to
// be. Texts are compared without regard to case (Polish letters too) or to the blanks around
// them; anonymised readers never match.

struct DuplicateReader {
    int32_t ReaderNumber = 0;
    bool SamePesel = false;            // the PESEL, not empty, is the same
    bool SameNameAndBirthDate = false; // surname, first name and date of birth all are
    friend bool operator==(const DuplicateReader&, const DuplicateReader&) = default;
};

// The readers `typed` matches, by number; `ownNumber` (a correction's own reader, 0 for a
// new one) is never among them.
std::vector<DuplicateReader> FindDuplicateReaders(const Store& store, const TReaderRecord& typed, int32_t ownNumber = 0);

// The librarian's part of the question naming each such reader and what matched (for
// StoreAnywayQuestion, beside the PESEL's doubts).
QString DuplicateReadersDoubts(const Store& store, const std::vector<DuplicateReader>& duplicates);
