#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <vector>

class Store;

// "Najczęściej wypożyczane": the working year's books by the number of their loans, what a
// library reports for the public lending right.

struct LentBook {
    int32_t Number = 0;
    int Loans = 0;
    friend bool operator==(const LentBook&, const LentBook&) = default;
};

// Each book lent in the working year (a loan of the year as the year's statistics count it)
// once, most loans first, books lent equally often by number.
std::vector<LentBook> MostLentBooks(const Store& store);

// For the text viewer, in fixed-width columns: a heading, then a line per book (its loans,
// its number and, where the catalogue names it, its author and title), then the totals.
QStringList MostLentLines(const Store& store);

// The same books as a CSV file (CsvText.h): loans, book number, author, title.
QByteArray MostLentCsv(const Store& store);
