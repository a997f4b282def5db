#pragma once

#include "store/register/Records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

// The copies of data files the program itself leaves in the data folder: a damaged file's
// original ("czyt.dat.uszkodzony-…"), a save's temporary file a crash left ("czyt.dat.Ab12Cd"),
// an old data file an interrupted restore moved aside without saying which
// ("sprzed-przywracania-….kopia"). Forgetting a reader reaches them too.

// A reader being forgotten, with the record as the register held it before it was blanked:
// what tells the reader in a copy.
struct ForgottenReader {
    int32_t Number = 0;
    TReaderRecord Record {};
};

struct ScrubbedCopies {
    QStringList Scrubbed;      // rewritten without their personal data
    // Copies that may still hold some of it: one that could not be read whole (the reader's
    // record or a year's members cut short), a restore's copy of a file not known, one that
    // could not be rewritten.
    QStringList MayHoldThem;
};

// In every copy of the reader file, each reader's record, when it is whole and the reader's
// (the same PESEL, or the same surname and first name), is blanked as the register's is;
// in every copy of a year file, their workplaces. Everything else in the copies stays.
ScrubbedCopies ScrubKeptCopies(const QString& folder, std::span<const ForgottenReader> readers, TDateTime today);
