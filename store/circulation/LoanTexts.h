#pragma once

#include "store/register/Records.h"
#include "store/reports/CaptionColumn.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class Store;

// The texts of loans: the rows of a member's loan list, the lines of the year's
// listings and searches, and which loans each of them takes.

// Returned for the loan row: a return date after the epoch. Not returned for the
// "not returned" lists: a return date of exactly 0.
bool IsReturned(const TLoanRecord& loan);
bool IsNotReturned(const TLoanRecord& loan);

// The book number right-aligned in 10 characters, then " O " and the return date when
// returned, otherwise " W " and the loan date. A longer number is not cut.
QString FormatLoanRow(const TLoanRecord& loan);

// The reader's surname, a space and first name, padded with spaces to 40 characters
// (a longer name is not cut); "?" padded for a number that names no reader.
QString PaddedReaderName(const Store& store, int32_t readerNumber);

// One line of each listing. Where the catalogue (the store's Books) names the book, its
// author and title follow, in one column down the listing; otherwise the line ends as ever.
QString BookSearchLine(const Store& store, const TLoanRecord& loan);
QString YearListingLine(const Store& store, const TLoanRecord& loan);
QString NotReturnedLine(const Store& store, const TLoanRecord& loan);

// The loan numbers of one reader's loans in storage order, all or only those not returned.
std::vector<int32_t> ReaderLoanNumbers(
    const Store& store, int32_t readerNumber, bool notReturnedOnly);

// Whole listings over the loans of the active year, in storage order, each as its lines
// with the captions beside them (what the viewer takes; joined() puts each after its line).
// Every loan of the book, each after an empty line.
CaptionedLines BookSearchListing(const Store& store, int32_t bookNumber);
// Loans dated on or after 1 January of the active year (no upper bound).
CaptionedLines YearListing(const Store& store);
// Loans whose return date is exactly 0, whatever their date.
CaptionedLines NotReturnedListing(const Store& store);
// Loans of the readers whose surname the reader search by surname finds for the typed
// text, in year-listing lines, grouped by reader: readers in the order of their first
// loan, each reader's loans in storage order.
CaptionedLines SurnameSearchListing(const Store& store, const QString& typedText);
