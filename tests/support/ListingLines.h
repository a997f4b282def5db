#pragma once

#include "store/circulation/LoanTexts.h"

// The lines of the loan listings, each with its caption, as a test compares them.

inline QStringList BookSearchLines(const Store& store, int32_t bookNumber)
{
    return BookSearchListing(store, bookNumber).joined();
}

inline QStringList YearListingLines(const Store& store)
{
    return YearListing(store).joined();
}

inline QStringList NotReturnedLines(const Store& store)
{
    return NotReturnedListing(store).joined();
}

inline QStringList SurnameSearchLines(const Store& store, const QString& typedText)
{
    return SurnameSearchListing(store, typedText).joined();
}
