/*
 * Turns catalogue books and skipped import records into Qt lists that QCOMPARE compares and
 * prints.
 */
#pragma once

#include "store/catalogue/CatalogueImport.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <vector>

// The catalogue's books and an import's skipped records as lists a QCOMPARE shows.

inline QList<CatalogueBook> BookList(const std::vector<CatalogueBook>& books)
{
    return QList<CatalogueBook>(books.begin(), books.end());
}

inline QStringList SkippedTexts(const std::vector<SkippedRecord>& skipped)
{
    QStringList texts;
    for (const SkippedRecord& record : skipped)
        texts << record.Text;
    return texts;
}

// QTest finds this overload to print a differing book, its fields joined by |.
inline char* toString(const CatalogueBook& book)
{
    return QTest::toString(QStringList { QString::number(book.Number), book.Author, book.Title,
        book.Year, book.Isbn, book.Note }.join(u'|'));
}
