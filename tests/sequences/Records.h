#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The records as the model holds them: the significant content of every field, written
// from the published layouts (offsets and sizes below), not from the program's types.
// Texts hold the characters of the significant bytes; dates the stored day counts.
namespace seq {

struct MReader {
    QString FirstName;
    QString Surname;
    QString Pesel;
    uint8_t Gender = 0;
    QString City;
    QString Street;
    QString PostalCode;
    double BirthDate = 0;
    double EnrolDate = 0;
    bool Withdrawn = false;
    double WithdrawDate = 0;
    QString Phone;
    int32_t GgNumber = 0;
    QString SkypeName;
    QString Email;
    bool operator==(const MReader&) const = default;
};

struct MMember {
    int32_t ReaderNumber = 0;
    int32_t CardNumber = 0;
    uint8_t Occupation = 0;
    QString Workplace;
    uint8_t Age = 0;
    bool operator==(const MMember&) const = default;
};

struct MLoan {
    int32_t ReaderNumber = 0;
    double LoanDate = 0;
    double ReturnDate = 0;
    int32_t BookNumber = 0;
    bool operator==(const MLoan&) const = default;
};

struct MYear {
    uint16_t Year = 0;
    bool Active = false;
    bool operator==(const MYear&) const = default;
};

struct MYearData {
    std::vector<MMember> Members;
    std::vector<MLoan> Loans;
    bool operator==(const MYearData&) const = default;
    bool holdsRecords() const { return !Members.empty() || !Loans.empty(); }
};

constexpr int ReaderSize = 637;
constexpr int YearEntrySize = 3;
constexpr int MemberSize = 61;
constexpr int LoanSize = 24;

// Decoding: nullopt when the bytes do not have the layout's shape (sizes, counts).
MReader DecodeReader(QByteArrayView record);
std::optional<std::vector<MReader>> DecodeReaders(QByteArrayView file);
std::optional<std::vector<int32_t>> DecodeOrder(QByteArrayView file);
std::optional<std::vector<MYear>> DecodeYears(QByteArrayView file);
std::optional<MYearData> DecodeYearData(QByteArrayView file);
// The settings file's lines, an empty one (a GUS code left blank) included.
QStringList DecodeSettingsLines(QByteArrayView file);

// Encoding for the starting files. `filler` supplies the bytes that no field's meaning
// covers (after each text's length, the reserved bytes), so that the test sees them
// carried unchanged; it is cycled as needed.
QByteArray EncodeReader(const MReader& reader, QByteArrayView filler);
QByteArray EncodeOrder(const std::vector<int32_t>& order);
QByteArray EncodeYears(const std::vector<MYear>& years);
QByteArray EncodeYearData(const MYearData& data, QByteArrayView filler);

// Day counts since 1899-12-30: the date part is the integer part towards zero.
double DayCount(QDate date);
QDate DateOf(double dayCount);
// YYYY-MM-DD with at least four year digits.
QString DateText(double dayCount);

} // namespace seq
