/*
 * Builds a random starting data folder as a map from file name to bytes: a readers file, a reader
 * order, a year registry, year files and the settings. Each piece is encoded by the layout
 * encoders. Variations cover missing files, a stale order, a registry with no active year, and a
 * year file the registry does not name. All randomness comes from the given Random, so the same
 * generator state gives the same folder. describe decodes the map back into one summary line.
 */
#include "StartingFolder.h"

#include "Cp1250.h"
#include "Model.h"
#include "Random.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace seq {

namespace {

const QString ArchiveFolder = QStringLiteral("archiwum");

QByteArray Filler(Random& random)
{
    QByteArray filler;
    const int size = random.between(1, 40);
    for (int i = 0; i < size; ++i)
        filler += static_cast<char>(random.below(256));
    return filler;
}

MReader StartingReader(Random& random)
{
    MReader r;
    r.Surname = UpperAsStored(random.name().trimmed());
    r.FirstName = UpperAsStored(random.name().trimmed());
    r.Pesel = random.chance(0.8) ? random.digits(11) : QString();
    // 255 sits next to 0 and 1 so that an unset value is also read.
    r.Gender = static_cast<uint8_t>(random.pick(std::array<int, 3> { 0, 1, 255 }));
    r.City = random.chance(0.5) ? QStringLiteral("ŁÓDŹ") : QStringLiteral("KRAKÓW");
    r.Street = QStringLiteral("UL. ŚWIĘTEJ ANNY ") + QString::number(random.between(1, 99));
    r.PostalCode = QStringLiteral("00-") + random.digits(3);
    r.BirthDate = DayCount(random.dateBetween(QDate(1930, 1, 1), QDate(2012, 6, 30)));
    if (random.chance(0.1))
        r.BirthDate += 0.5; // a time of day some old registers carry
    r.EnrolDate = DayCount(random.dateBetween(QDate(2000, 1, 1), QDate(2012, 2, 28)));
    r.Withdrawn = random.chance(0.2);
    r.WithdrawDate = r.Withdrawn ? DayCount(random.dateBetween(QDate(2011, 1, 1), QDate(2012, 2, 28))) : 0;
    // Always 12 characters: nine digits and three spaces, or twelve spaces.
    r.Phone = random.chance(0.5) ? random.digits(9) + QStringLiteral("   ") : QString(12, QLatin1Char(' '));
    r.GgNumber = random.chance(0.5) ? random.between(1000, 9999999) : 0;
    r.SkypeName = random.chance(0.5) ? QStringLiteral("czytelnik.") + random.digits(3) : QString();
    r.Email = random.chance(0.5) ? random.digits(4) + QStringLiteral("@example.pl") : QString();
    return r;
}

MYearData StartingYear(Random& random, int readerCount, uint16_t year)
{
    MYearData data;
    // With no readers there is nothing for members to point to, so the year stays empty.
    if (readerCount == 0)
        return data;
    // At most five members, with reader numbers drawn from 1 to readerCount. Duplicates are
    // possible, while card numbers run 1, 2, 3 in order.
    const int members = random.between(0, std::min(readerCount, 5));
    for (int m = 1; m <= members; ++m) {
        MMember member;
        member.ReaderNumber = random.between(1, readerCount);
        member.CardNumber = m;
        member.Occupation = static_cast<uint8_t>(random.chance(0.9) ? random.below(9) : 255);
        member.Workplace = random.chance(0.5) ? QStringLiteral("SZKOŁA NR ") + random.digits(2) : QString();
        member.Age = static_cast<uint8_t>(random.between(5, 90));
        data.Members.push_back(member);
    }
    // Loans are drawn only when members exist, and each takes its reader number from a member, so
    // loans never name a reader outside the year.
    const int loans = members == 0 ? 0 : random.between(0, 6);
    for (int l = 0; l < loans; ++l) {
        MLoan loan;
        loan.ReaderNumber = data.Members[static_cast<size_t>(random.below(members))].ReaderNumber;
        loan.LoanDate = DayCount(random.dateBetween(QDate(year, 1, 1), QDate(year, 12, 31)));
        if (random.chance(0.2))
            loan.LoanDate += 0.618;
        // Returned loans come back 1 to 60 days after the loan date; the rest keep 0.0.
        loan.ReturnDate = random.chance(0.4) ? loan.LoanDate + random.between(1, 60) : 0.0;
        loan.BookNumber = random.between(1, 40);
        data.Loans.push_back(loan);
    }
    return data;
}

} // namespace

StartingFolder StartingFolder::make(Random& random)
{
    StartingFolder folder;
    // Zero readers still writes an empty readers file three times in ten; otherwise the file is
    // left out.
    const int readers = random.pick(std::array<int, 6> { 0, 1, 2, 3, 5, 8 });
    QByteArray readerFile;
    for (int n = 0; n < readers; ++n) {
        const MReader reader = StartingReader(random);
        readerFile += EncodeReader(reader, Filler(random));
    }
    if (readers > 0 || random.chance(0.3))
        folder.Files.insert(ReadersFile, readerFile);

    // The order: sorted by some earlier run, stale (readers added since), or missing.
    std::vector<int32_t> order(static_cast<size_t>(readers));
    std::iota(order.begin(), order.end(), 1);
    // The generator is seeded from Random, so the shuffle is reproducible; the result is a
    // permutation of 1 to readers.
    std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(random.below(1000))));
    // orderKind 1 drops the last number, leaving a stale order; 2 writes no order file; the other
    // three kinds write the full permutation.
    const int orderKind = random.below(5);
    if (orderKind == 1 && !order.empty())
        order.pop_back();
    if (orderKind != 2)
        folder.Files.insert(OrderFile, EncodeOrder(order));

    // The registry: one to three years, usually one active; now and then none active,
    // an empty registry, or none at all.
    std::vector<MYear> years;
    const std::vector<uint16_t> candidates = { 2010, 2011, 2012, 2013 };
    const int yearCount = random.between(1, 3);
    // first is chosen so the run of consecutive years fits in the four candidates; for example,
    // three years start at 2010 or 2011.
    const int first = random.between(0, 4 - yearCount);
    for (int i = 0; i < yearCount; ++i)
        years.push_back(MYear { candidates[static_cast<size_t>(first + i)], false });
    if (random.chance(0.5))
        std::reverse(years.begin(), years.end());
    // Kind 0 writes an empty registry, and kind 1 leaves no year active and writes the file only
    // half the time. The other ten kinds mark one year active.
    const int registryKind = random.below(12);
    if (registryKind > 1)
        years[static_cast<size_t>(random.below(yearCount))].Active = true;
    if (registryKind == 0)
        years.clear();
    if (registryKind != 1 || random.chance(0.5))
        folder.Files.insert(YearsFile, EncodeYears(years));
    // Year files, and now and then one the registry does not name.
    std::vector<uint16_t> withFiles;
    for (const MYear& entry : years) {
        if (random.chance(0.85))
            withFiles.push_back(entry.Year);
    }
    // 2014 is never among the candidates, so this file is never named by the registry.
    if (random.chance(0.2))
        withFiles.push_back(2014);
    for (const uint16_t year : withFiles) {
        const MYearData data = StartingYear(random, readers, year);
        folder.Files.insert(YearFileName(year), EncodeYearData(data, Filler(random)));
    }

    MSettings settings;
    settings.ArchivePath = ArchiveFolder;
    settings.LastArchiveDate = DayCount(QDate(2012, 2, 20));
    settings.LoanPeriodDays = static_cast<uint16_t>(random.pick(std::array<int, 3> { 0, 14, 60 }));
    settings.FinePerDay = random.pick(std::array<int64_t, 3> { 10000, 1250, 0 });
    // Each settings line, the last included, ends with CR LF, and the text is encoded as
    // Windows-1250.
    folder.Files.insert(SettingsFile, EncodeCp1250(settings.lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return folder;
}

QString StartingFolder::describe() const
{
    QStringList parts;
    // QMap iterates in sorted key order, so the summary is stable. Files that fail to decode are
    // shown as empty, and every name other than the four fixed files is treated as a year file.
    for (auto file = Files.cbegin(); file != Files.cend(); ++file) {
        const QString& name = file.key();
        const QByteArray& bytes = file.value();
        if (name == ReadersFile) {
            QStringList names;
            for (const MReader& r : DecodeReaders(bytes).value_or(std::vector<MReader> {}))
                names << r.Surname + QLatin1Char(' ') + r.FirstName + (r.Withdrawn ? QStringLiteral(" (wypisany)") : QString());
            parts << QStringLiteral("czyt.dat: %1").arg(names.isEmpty() ? QStringLiteral("empty") : names.join(QStringLiteral(", ")));
        } else if (name == OrderFile) {
            QStringList numbers;
            for (const int32_t n : DecodeOrder(bytes).value_or(std::vector<int32_t> {}))
                numbers << QString::number(n);
            parts << QStringLiteral("idx.dat: [%1]").arg(numbers.join(QLatin1Char(' ')));
        } else if (name == YearsFile) {
            QStringList years;
            for (const MYear& y : DecodeYears(bytes).value_or(std::vector<MYear> {}))
                years << QString::number(y.Year) + (y.Active ? QStringLiteral("*") : QString());
            parts << QStringLiteral("annal.dat: [%1]").arg(years.join(QLatin1Char(' ')));
        } else if (name != SettingsFile) {
            const MYearData data = DecodeYearData(bytes).value_or(MYearData {});
            parts << QStringLiteral("%1: %2 members, %3 loans").arg(name).arg(data.Members.size()).arg(data.Loans.size());
        }
    }
    if (!Files.contains(YearsFile))
        parts << QStringLiteral("no annal.dat");
    return parts.join(QStringLiteral("; "));
}

} // namespace seq
