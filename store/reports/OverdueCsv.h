#pragma once

#include <QByteArray>

class Store;

// The overdue loans of the last arrears check as a CSV file (CsvText.h) with a header row
// naming the columns in Polish and amounts with a decimal comma. One row per overdue loan,
// in the order of the arrears report: the reader's name, card number in the working year,
// address, telephone, e-mail, then the book number, loan date, days overdue and fine; when
// there is a catalogue (the store's Books), the book's author and title last.
QByteArray OverdueLoansCsv(const Store& store);
