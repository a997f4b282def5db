#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class Store;

// One overdue book of a reminder letter, its texts as the letter shows them.
struct ReminderBook {
    QString BookNumber;
    QString LoanDate;       // YYYY-MM-DD
    QString OverdueDays;
    QString Fine;           // money text, as in the arrears report
    QString Caption;        // the catalogue's author and title (BookCaption); empty when unknown
};

// The text of one reminder letter; how it is laid on paper is the printing's business.
struct ReminderLetter {
    QStringList Sender;     // the library's name, street, postal code and town (lines present)
    QString PlaceAndDate;   // "Wąbrzeźno, 1 marca 2012 r."
    QStringList Addressee;  // the reader's name, street, postal code and town (lines present)
    QString Heading;
    QString Salutation;
    QString Opening;        // before the table of books
    std::vector<ReminderBook> Books;
    QString Total;          // "Łączna kwota kary: " and the money text of the fines' sum
    QString Closing;        // after the table
    QString Farewell;
    QString Signature;      // the library's name
};

// Column headings of the letters' table of books.
extern const QStringList ReminderBookColumns;

// One letter per reader with overdue loans of the last arrears check, in the order of the
// arrears report; a reader of the report's list with no overdue loan gets none.
std::vector<ReminderLetter> ReminderLetters(const Store& store);
