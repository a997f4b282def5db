#pragma once

#include <QByteArray>

class Store;

// The overdue loans of the last arrears check as a CSV file for the spreadsheet programs
// of Polish offices: UTF-8 with a byte order mark, fields separated by semicolons, a
// decimal comma, lines ended by CR LF, a header row naming the columns in Polish. One row
// per overdue loan, in the order of the arrears report: the reader's name, card number
// in the working year, address, telephone, e-mail, then the book number, loan date, days
// overdue and fine.
QByteArray OverdueLoansCsv(const Store& store);
