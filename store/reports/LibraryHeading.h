#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Store;

// The head of a document the library sends or hands out: who sends it, where and when.
struct LibraryHeading {
    QStringList Sender;     // the library's name, street, postal code and town (lines present)
    QString PlaceAndDate;   // "Wąbrzeźno, 1 marca 2012 r."
};

LibraryHeading LibraryHeadingOf(const Store& store);

// A date as a letter writes it: "1 marca 2012 r.".
QString LetterDate(QDate date);

// The lines of an address that hold something, each with its blanks simplified: blank
// fields (a new reader's are spaces) leave no empty line.
QStringList AddressLines(const QStringList& lines);
