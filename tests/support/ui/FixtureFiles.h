#pragma once

#include "store/register/Records.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class Store;

// Small hand-made registers for window tests: records, and the data files of the
// current directory written by the program's own writers.

TReaderRecord ReaderRecord(
    const QString& surname, const QString& firstName, QDate birthDate = QDate(1980, 1, 1));
TYearMember MemberRecord(int32_t readerNumber, int32_t cardNumber);
TLoanRecord LoanRecord(int32_t readerNumber, QDate loanDate, int32_t bookNumber);

void WriteReaders(const std::vector<TReaderRecord>& readers);
void WriteReaderOrder(const std::vector<int32_t>& order);
void WriteYears(const std::vector<TYearEntry>& years);
void WriteYearFile(
    uint16_t year, const std::vector<TYearMember>& members, const std::vector<TLoanRecord>& loans);
// opc.dat with the defaults, changed by `change` (e.g. s.AutosaveMinutes = 15).
void WriteSettings(const std::function<void(Store&)>& change);
