// Makes the seed corpora of the fuzz targets with the program's own writers: a few small
// working directories (first start, a register with readers, members, loans and arrears,
// a stale reader order), packed as store inputs, and the same directories archived, both
// as the program archives them and stored uncompressed (so that mutations reach the
// archive header's names, kinds and sizes), plus stored archives the restore must refuse:
// paths, links, names that are no data files, a name twice, no data file at all.
//   make_seeds <store corpus folder> <archive corpus folder>

#include "CarvedDirectory.h"
#include "ScratchDirectory.h"
#include "StartedStore.h"

#include "archive/ArchiveWriter.h"
#include "archive/DataFileSet.h"
#include "archive/LibArchive.h"
#include "store/DateTexts.h"
#include "store/FileIo.h"
#include "store/PolishText.h"
#include "store/Store.h"

#include <QDir>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

void AddReader(Store& store, const char* surname, const char* firstName, QDate birth)
{
    store.BlankReader();
    store.CurrentReader.Surname.assign(ToCp1250(QString::fromUtf8(surname)));
    store.CurrentReader.FirstName.assign(ToCp1250(QString::fromUtf8(firstName)));
    store.CurrentReader.City.assign("KRAKÓW");
    store.CurrentReader.BirthDate = ToDateTime(birth);
    store.CurrentReader.Gender = 0;
    store.AppendReader();
    store.ReadersDirty = true;
}

void Enrol(Store& store, int32_t readerNumber)
{
    store.ChosenMember = TYearMember {};
    store.ChosenMember.ReaderNumber = readerNumber;
    store.ChosenMember.CardNumber = store.MemberCount() + 1;
    store.ChosenMember.Occupation = 2;
    store.ChosenMember.Workplace.assign("SZKOŁA");
    store.ChosenMember.Age = 30;
    store.Members.push_back(store.ChosenMember);
    store.YearDataDirty = true;
}

void Lend(Store& store, int32_t readerNumber, QDate lent, QDate returned, int32_t book)
{
    store.ClearCurrentLoan();
    store.CurrentLoan.ReaderNumber = readerNumber;
    store.CurrentLoan.LoanDate = ToDateTime(lent);
    store.CurrentLoan.ReturnDate = returned.isValid() ? ToDateTime(returned) : 0.0;
    store.CurrentLoan.BookNumber = book;
    store.AppendLoan();
    store.YearDataDirty = true;
}

// A register the way the window builds one: readers, two years, members and loans, some
// of them overdue on the fuzz clock's day.
void Register(Store& store)
{
    AddReader(store, "Żółkiewska", "Anna", QDate(1950, 4, 2));
    AddReader(store, "Nowak", "Jan", QDate(2001, 11, 30));
    AddReader(store, "Ąbel", "Łucja", QDate(1988, 1, 1));
    store.SortReaders();
    store.AppendYear();
    store.SortYears();
    Enrol(store, 2);
    Enrol(store, 1);
    Lend(store, 2, QDate(2011, 10, 1), QDate(), 17);
    Lend(store, 1, QDate(2012, 2, 20), QDate(), 3);
    Lend(store, 2, QDate(2011, 11, 5), QDate(2012, 1, 9), 18);
    Lend(store, 1, QDate(2011, 9, 1), QDate(), 4);
}

void NonDefaultSettings(Store& store)
{
    store.FinePerDay = 12000;
    store.LoanPeriodDays = 30;
    store.AutoCarryOver = true;
    store.ArchivePath = QStringLiteral("/srv/archiwum biblioteki");
    store.GusCode = QStringLiteral("1261011");
    store.UnitNumber = 3;
}

// Adds a reader after the order was written: the next load finds the order stale.
void StaleOrder(Store& store)
{
    Register(store);
    store.SaveAll();
    AddReader(store, "Wiśniewski", "Piotr", QDate(1975, 6, 15));
}

struct Example {
    const char* name;
    std::function<void(Store&)> build;
};

CarvedDirectory ReadCarved(uint16_t fallbackYear)
{
    CarvedDirectory carved;
    const QString names[CarvedFileCount] = { ReadersFileName, ReaderOrderFileName, YearsFileName,
                                             YearFileName(QString::number(fallbackYear)),
                                             SettingsFileName };
    for (int i = 0; i < CarvedFileCount; ++i) {
        if (FileExists(names[i]))
            carved.files[static_cast<size_t>(i)] = ReadWholeFile(names[i]);
    }
    // The year file goes under the registry's active year.
    const uint16_t active = CarvedActiveYear(carved, fallbackYear);
    if (active != fallbackYear)
        carved[CarvedFile::YearFile] = ReadWholeFile(YearFileName(QString::number(active)));
    return carved;
}

// The year file with its member count made one too many, negative and absurd: the
// damage the load must read without taking a loan for a member.
QList<std::pair<QString, CarvedDirectory>> WithDamagedMemberCount(const CarvedDirectory& carved)
{
    QList<std::pair<QString, CarvedDirectory>> damaged;
    const std::optional<QByteArray>& year = carved[CarvedFile::YearFile];
    if (!year || year->size() < qsizetype(sizeof(int32_t)))
        return damaged;
    int32_t members = 0;
    std::memcpy(&members, year->constData(), sizeof members);
    const std::pair<const char*, int32_t> counts[] = {
        { "one-member-too-many", members + 1 }, { "negative-members", -5 }, { "absurd-members", 0x7FFFFFFF } };
    for (const auto& [name, count] : counts) {
        CarvedDirectory variant = carved;
        variant[CarvedFile::YearFile]->replace(
            qsizetype(0), qsizetype(sizeof count), QByteArrayView(reinterpret_cast<const char*>(&count), sizeof count));
        damaged.append({ QString::fromLatin1(name), variant });
    }
    return damaged;
}

struct StoredEntry {
    QString name;
    QByteArray bytes;
    mode_t type = AE_IFREG;
};

// A 7z archive whose data and header are stored uncompressed.
QByteArray StoredArchive(const QList<StoredEntry>& entries)
{
    QByteArray out(1 << 20, '\0');
    size_t used = 0;
    ArchiveWriteHandle writer(archive_write_new());
    Require(archive_write_set_format_7zip(writer.get()) == ARCHIVE_OK
                && archive_write_set_options(writer.get(), "7zip:compression=store") == ARCHIVE_OK
                && archive_write_open_memory(writer.get(), out.data(), size_t(out.size()), &used) == ARCHIVE_OK,
            "opening a stored archive");
    for (const StoredEntry& stored : entries) {
        ArchiveEntryHandle entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), stored.name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), stored.type);
        archive_entry_set_perm(entry.get(), 0644);
        if (stored.type == AE_IFLNK)
            archive_entry_set_symlink(entry.get(), "/etc/passwd");
        archive_entry_set_size(entry.get(), stored.bytes.size());
        Require(archive_write_header(writer.get(), entry.get()) == ARCHIVE_OK, "a stored entry's header");
        Require(stored.bytes.isEmpty()
                    || archive_write_data(writer.get(), stored.bytes.constData(), size_t(stored.bytes.size()))
                        == stored.bytes.size(),
                "a stored entry's data");
    }
    Require(archive_write_close(writer.get()) == ARCHIVE_OK, "closing a stored archive");
    out.truncate(qsizetype(used));
    return out;
}

void WriteSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    Require(QDir().mkpath(folder), "making a corpus folder");
    Require(WriteWholeFile(QDir(folder).filePath(name), bytes), "writing a seed");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: make_seeds <store corpus folder> <archive corpus folder>\n", stderr);
        return 2;
    }
    const QString storeCorpus = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    const QString archiveCorpus = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2]));
    SetRegionalLocale(QStringLiteral("pl_PL"));
    ScratchDirectory scratch;
    FuzzClock clock;
    const uint16_t today = static_cast<uint16_t>(clock.now().date().year());

    const Example examples[] = {
        { "first-start", [](Store&) {} },
        { "register", Register },
        { "register-settings", [](Store& s) { Register(s); NonDefaultSettings(s); } },
        { "stale-order", StaleOrder },
    };
    for (const Example& example : examples) {
        const QString name = QString::fromLatin1(example.name);
        const QString folder = scratch.enterEmpty(name);
        Store store(clock);
        StartLikeTheProgram(store);
        example.build(store);
        Require(store.SaveAll().isEmpty(), "saving an example");
        Require(store.SaveSettings(), "saving an example's settings");
        const CarvedDirectory carved = ReadCarved(today);
        WriteSeed(storeCorpus, name, PackDirectory(carved));
        for (const auto& [damage, variant] : WithDamagedMemberCount(carved))
            WriteSeed(storeCorpus, name + QLatin1Char('-') + damage, PackDirectory(variant));

        const DataFileSet files = ReadDataFiles(folder);
        const ArchiveResult archived
            = MakeArchive(scratch.path(), clock.now(), files.files);
        Require(archived.ok(), "archiving an example");
        WriteSeed(archiveCorpus, name + QStringLiteral(".7z"), *ReadWholeFile(archived.archiveFile));
        Require(QFile::remove(archived.archiveFile), "removing an example archive");
        QList<StoredEntry> stored;
        for (const DataFile& file : files.files)
            stored.append({ file.name, file.bytes });
        WriteSeed(archiveCorpus, name + QStringLiteral("-stored.7z"), StoredArchive(stored));
    }
    WriteSeed(archiveCorpus, QStringLiteral("refused-path.7z"),
              StoredArchive({ { QStringLiteral("../czyt.dat"), QByteArrayLiteral("x") } }));
    WriteSeed(archiveCorpus, QStringLiteral("refused-link.7z"),
              StoredArchive({ { QStringLiteral("idx.dat"), QByteArray(), AE_IFLNK } }));
    WriteSeed(archiveCorpus, QStringLiteral("refused-not-data.7z"),
        StoredArchive({ { QStringLiteral("czyt.dat"), QByteArrayLiteral("x") },
            { QStringLiteral("welnarok.lock"), QByteArrayLiteral("1") } }));
    WriteSeed(archiveCorpus, QStringLiteral("refused-line-break.7z"),
        StoredArchive({ { QStringLiteral("a\nb.dat"), QByteArrayLiteral("x") } }));
    WriteSeed(archiveCorpus, QStringLiteral("refused-twice.7z"),
        StoredArchive({ { QStringLiteral("2012.dat"), QByteArray(8, '\0') },
            { QStringLiteral("2012.dat"), QByteArray(8, '\0') } }));
    WriteSeed(archiveCorpus, QStringLiteral("refused-empty.7z"), StoredArchive({}));
    return 0;
}
