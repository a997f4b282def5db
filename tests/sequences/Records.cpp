/*
 * Converts the library data files between their byte layouts and the model's structs. Each Decode
 * function checks that the byte count fits the layout's shape, returning nullopt otherwise, then
 * cuts the bytes into fixed-size records; each Encode function writes records back at the same
 * offsets. A text is one length byte followed by up to a fixed capacity of CP1250 bytes, numbers
 * are little-endian, and dates are doubles holding day counts from Epoch. Bytes that no field
 * covers come from the caller's filler, so a round trip shows whether the program carries them
 * unchanged.
 */
#include "Records.h"

#include "Cp1250.h"

#include <QDate>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace seq {

namespace {

const QDate Epoch(1899, 12, 30);

// Field offsets of the 637-byte reader record.
enum ReaderOffset : int {
    // Each text takes one length byte plus its capacity, which sets the next offset: first name 0
    // + 1 + 55 = 56, surname 56 + 1 + 100 = 157. The 14 bytes from ReservedAt to PhoneAt are never
    // decoded, and the email ends at 536 + 1 + 100 = 637, the record size.
    FirstNameAt = 0, SurnameAt = 56, PeselAt = 157, GenderAt = 169, CityAt = 170, StreetAt = 321,
    PostalCodeAt = 372, BirthDateAt = 379, EnrolDateAt = 387, WithdrawnAt = 395,
    WithdrawDateAt = 396, ReservedAt = 404, PhoneAt = 418, GgNumberAt = 431, SkypeNameAt = 435,
    EmailAt = 536,
};

QString TextAt(QByteArrayView bytes, int at, int capacity)
{
    // A stored length larger than the field, say 200 in a 55-byte field, reads only 55 bytes, so a
    // read never runs into the next field.
    const int length = std::min<int>(static_cast<uint8_t>(bytes[at]), capacity);
    return DecodeCp1250(bytes.sliced(at + 1, length));
}

template <typename T> T NumberAt(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<T>(bytes.data() + at);
}

double DoubleAt(QByteArrayView bytes, int at)
{
    // The eight bytes are read as an integer and their bit pattern is copied into the double, so
    // the stored value is kept exactly rather than converted.
    const uint64_t bits = NumberAt<uint64_t>(bytes, at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutText(QByteArray& bytes, int at, int capacity, const QString& text)
{
    // The encoded bytes are cut, not the characters, so the length byte never exceeds the
    // capacity, and the capacities here are at most 150, so it fits in one byte; bytes past the
    // written length keep what the record held.
    const QByteArray encoded = EncodeCp1250(text).left(capacity);
    bytes[at] = static_cast<char>(encoded.size());
    std::memcpy(bytes.data() + at + 1, encoded.constData(), static_cast<size_t>(encoded.size()));
}

template <typename T> void PutNumber(QByteArray& bytes, int at, T value)
{
    qToLittleEndian<T>(value, bytes.data() + at);
}

void PutDouble(QByteArray& bytes, int at, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutNumber<uint64_t>(bytes, at, bits);
}

// Repeats the filler over the whole record: size 5 with filler "ab" gives "ababa"; an empty filler
// leaves zeros.
QByteArray Filled(int size, QByteArrayView filler)
{
    QByteArray bytes(size, '\0');
    if (!filler.isEmpty()) {
        for (int i = 0; i < size; ++i)
            bytes[i] = filler[i % filler.size()];
    }
    return bytes;
}

int32_t CountAt(QByteArrayView file, int at)
{
    return NumberAt<int32_t>(file, at);
}

MMember DecodeMember(QByteArrayView r)
{
    return MMember { NumberAt<int32_t>(r, 0), NumberAt<int32_t>(r, 4), static_cast<uint8_t>(r[8]),
        TextAt(r, 9, 50), static_cast<uint8_t>(r[60]) };
}

MLoan DecodeLoan(QByteArrayView r)
{
    return MLoan { NumberAt<int32_t>(r, 0), DoubleAt(r, 4), DoubleAt(r, 12), NumberAt<int32_t>(r, 20) };
}

} // namespace

MReader DecodeReader(QByteArrayView r)
{
    MReader reader;
    reader.FirstName = TextAt(r, FirstNameAt, 55);
    reader.Surname = TextAt(r, SurnameAt, 100);
    reader.Pesel = TextAt(r, PeselAt, 11);
    reader.Gender = static_cast<uint8_t>(r[GenderAt]);
    reader.City = TextAt(r, CityAt, 150);
    reader.Street = TextAt(r, StreetAt, 50);
    reader.PostalCode = TextAt(r, PostalCodeAt, 6);
    reader.BirthDate = DoubleAt(r, BirthDateAt);
    reader.EnrolDate = DoubleAt(r, EnrolDateAt);
    reader.Withdrawn = r[WithdrawnAt] != 0;
    reader.WithdrawDate = DoubleAt(r, WithdrawDateAt);
    reader.Phone = TextAt(r, PhoneAt, 12);
    reader.GgNumber = NumberAt<int32_t>(r, GgNumberAt);
    reader.SkypeName = TextAt(r, SkypeNameAt, 100);
    reader.Email = TextAt(r, EmailAt, 100);
    return reader;
}

std::optional<std::vector<MReader>> DecodeReaders(QByteArrayView file)
{
    // An empty file passes and yields no readers; a size that is not a whole number of records,
    // such as 638 bytes, is refused.
    if (file.size() % ReaderSize != 0)
        return std::nullopt;
    std::vector<MReader> readers;
    for (qsizetype at = 0; at < file.size(); at += ReaderSize)
        readers.push_back(DecodeReader(file.sliced(at, ReaderSize)));
    return readers;
}

// The whole file is decoded as CP1250 and split at CRLF, keeping empty lines in the middle:
// "a\r\n\r\nb\r\n" gives "a", "", "b".
QStringList DecodeSettingsLines(QByteArrayView file)
{
    // Only the last line's end opens no line.
    QStringList lines = DecodeCp1250(file).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<std::vector<int32_t>> DecodeOrder(QByteArrayView file)
{
    // A count header followed by that many int32 entries: a count of 3 needs exactly 16 bytes,
    // while a negative count or any other size is refused.
    if (file.size() < 4 || CountAt(file, 0) < 0 || file.size() != 4 + 4 * qsizetype(CountAt(file, 0)))
        return std::nullopt;
    std::vector<int32_t> order;
    for (qsizetype at = 4; at < file.size(); at += 4)
        order.push_back(NumberAt<int32_t>(file, static_cast<int>(at)));
    return order;
}

std::optional<std::vector<MYear>> DecodeYears(QByteArrayView file)
{
    if (file.size() % YearEntrySize != 0)
        return std::nullopt;
    std::vector<MYear> years;
    for (qsizetype at = 0; at < file.size(); at += YearEntrySize)
        years.push_back(MYear { NumberAt<uint16_t>(file, static_cast<int>(at)), file[at + 2] != 0 });
    return years;
}

std::optional<MYearData> DecodeYearData(QByteArrayView file)
{
    if (file.size() < 8)
        return std::nullopt;
    const int32_t members = CountAt(file, 0);
    const int32_t loans = CountAt(file, 4);
    // Sizes are computed as qsizetype so that large counts cannot overflow int; 2 members and 1
    // loan need 8 + 2 * 61 + 24 = 154 bytes.
    if (members < 0 || loans < 0
        || file.size() != 8 + qsizetype(members) * MemberSize + qsizetype(loans) * LoanSize)
        return std::nullopt;
    MYearData data;
    // `at` carries on from the member loop into the loan loop, so loans begin right after the last
    // member.
    qsizetype at = 8;
    for (int32_t m = 0; m < members; ++m, at += MemberSize)
        data.Members.push_back(DecodeMember(file.sliced(at, MemberSize)));
    for (int32_t l = 0; l < loans; ++l, at += LoanSize)
        data.Loans.push_back(DecodeLoan(file.sliced(at, LoanSize)));
    return data;
}

QByteArray EncodeReader(const MReader& reader, QByteArrayView filler)
{
    // Starting from a record made entirely of filler leaves the reserved bytes, and those after
    // each text's length, holding filler.
    QByteArray r = Filled(ReaderSize, filler);
    PutText(r, FirstNameAt, 55, reader.FirstName);
    PutText(r, SurnameAt, 100, reader.Surname);
    PutText(r, PeselAt, 11, reader.Pesel);
    r[GenderAt] = static_cast<char>(reader.Gender);
    PutText(r, CityAt, 150, reader.City);
    PutText(r, StreetAt, 50, reader.Street);
    PutText(r, PostalCodeAt, 6, reader.PostalCode);
    PutDouble(r, BirthDateAt, reader.BirthDate);
    PutDouble(r, EnrolDateAt, reader.EnrolDate);
    r[WithdrawnAt] = reader.Withdrawn ? 1 : 0;
    PutDouble(r, WithdrawDateAt, reader.WithdrawDate);
    PutText(r, PhoneAt, 12, reader.Phone);
    PutNumber<int32_t>(r, GgNumberAt, reader.GgNumber);
    PutText(r, SkypeNameAt, 100, reader.SkypeName);
    PutText(r, EmailAt, 100, reader.Email);
    return r;
}

QByteArray EncodeOrder(const std::vector<int32_t>& order)
{
    QByteArray file(4 + 4 * static_cast<int>(order.size()), '\0');
    PutNumber<int32_t>(file, 0, static_cast<int32_t>(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        PutNumber<int32_t>(file, 4 + 4 * static_cast<int>(i), order[i]);
    return file;
}

QByteArray EncodeYears(const std::vector<MYear>& years)
{
    QByteArray file(YearEntrySize * static_cast<int>(years.size()), '\0');
    for (size_t i = 0; i < years.size(); ++i) {
        PutNumber<uint16_t>(file, YearEntrySize * static_cast<int>(i), years[i].Year);
        file[YearEntrySize * static_cast<int>(i) + 2] = years[i].Active ? 1 : 0;
    }
    return file;
}

QByteArray EncodeYearData(const MYearData& data, QByteArrayView filler)
{
    QByteArray file(8, '\0');
    PutNumber<int32_t>(file, 0, static_cast<int32_t>(data.Members.size()));
    PutNumber<int32_t>(file, 4, static_cast<int32_t>(data.Loans.size()));
    for (const MMember& m : data.Members) {
        // Only member records get filler, seen between the workplace's length and byte 60; loan
        // records have no text and are built from zeros.
        QByteArray r = Filled(MemberSize, filler);
        PutNumber<int32_t>(r, 0, m.ReaderNumber);
        PutNumber<int32_t>(r, 4, m.CardNumber);
        r[8] = static_cast<char>(m.Occupation);
        PutText(r, 9, 50, m.Workplace);
        r[60] = static_cast<char>(m.Age);
        file += r;
    }
    for (const MLoan& l : data.Loans) {
        QByteArray r(LoanSize, '\0');
        PutNumber<int32_t>(r, 0, l.ReaderNumber);
        PutDouble(r, 4, l.LoanDate);
        PutDouble(r, 12, l.ReturnDate);
        PutNumber<int32_t>(r, 20, l.BookNumber);
        file += r;
    }
    return file;
}

double DayCount(QDate date)
{
    return static_cast<double>(Epoch.daysTo(date));
}

QDate DateOf(double dayCount)
{
    // The fraction is dropped toward zero: 2.75 and 2.0 give the same date, and -1.5 gives one day
    // before Epoch.
    return Epoch.addDays(static_cast<qint64>(std::trunc(dayCount)));
}

// Each part is padded with zeros to its width, so year 999 prints as 0999 and month 3 as 03; a
// five-digit year keeps all five digits.
QString DateText(double dayCount)
{
    const QDate date = DateOf(dayCount);
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace seq
