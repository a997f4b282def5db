#pragma once

#include "store/register/FolderStart.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QString>

#include <functional>
#include <vector>

// A small register written as its files, for tests that read year files beside the store.

template <typename Record>
QByteArray RecordBytes(const std::vector<Record>& records)
{
    return QByteArray(reinterpret_cast<const char*>(records.data()),
        static_cast<qsizetype>(records.size() * sizeof(Record)));
}

inline TDateTime Day(int year, int month, int day)
{
    return ToDateTime(QDate(year, month, day));
}

inline TReaderRecord Reader(const QString& surname, const QString& firstName, TDateTime birthDate = 0.0)
{
    TReaderRecord r {};
    r.Surname.assign(ToCp1250(surname));
    r.FirstName.assign(ToCp1250(firstName));
    r.BirthDate = birthDate;
    return r;
}

inline TYearMember Member(int32_t reader, int32_t card, uint8_t occupation = 3,
    const QString& workplace = QString(), uint8_t age = 30)
{
    TYearMember m {};
    m.ReaderNumber = reader;
    m.CardNumber = card;
    m.Occupation = occupation;
    m.Workplace.assign(ToCp1250(workplace));
    m.Age = age;
    return m;
}

inline TLoanRecord Loan(int32_t reader, int32_t book, TDateTime loanDate, TDateTime returnDate = 0.0)
{
    return TLoanRecord { reader, loanDate, returnDate, book };
}

inline void WriteReaders(const std::vector<TReaderRecord>& readers)
{
    WorkDir::write(ReadersFileName, RecordBytes(readers));
}

inline void WriteYear(int year, const std::vector<TYearMember>& members, const std::vector<TLoanRecord>& loans = {})
{
    WorkDir::write(YearFileName(QString::number(year)), Store::YearFileBytes(members, loans));
}

// The registry: the years given, the last one active.
inline void WriteRegistry(const std::vector<uint16_t>& years)
{
    std::vector<TYearEntry> entries;
    for (const uint16_t year : years)
        entries.push_back({ year, uint8_t(year == years.back() ? 1 : 0) });
    WorkDir::write(YearsFileName, RecordBytes(entries));
}

// The store started and loaded over the files, as the program starts.
inline void Load(Store& store)
{
    StartInFolder(store);
}

// A register `write` puts into a fresh working directory, loaded as at start, on a test clock
// standing at 1 March 2012, 10:00.
class LoadedRegister final {
public:
    explicit LoadedRegister(const std::function<void()>& write)
        : Data(Clock)
    {
        write();
        Load(Data);
    }

    TestClock Clock;
    WorkDir Dir;
    Store Data;
};
