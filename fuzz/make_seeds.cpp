// Makes the seed corpora of the fuzz targets with the program's own writers: a few small
// working directories (first start, a register with readers, members, loans and arrears,
// a stale reader order, a catalogue and the program's settings), packed as store inputs
// with damaged variants (counts, a catalogue's odd lines, a junk registry), and the same
// directories archived, both as the program archives them and stored uncompressed (so that
// mutations reach the archive header's names, kinds and sizes), plus stored archives the
// restore must refuse: paths, links, names that are no data files, a name twice, no data
// file at all. The imports' seeds are CSV files as spreadsheets and the program write them
// and MARC records in ISO 2709 and MARCXML, written by YAZ as other systems' exports are.
//   make_seeds <store corpus> <archive corpus> <csv corpus> <marc corpus>

#include "CarvedDirectory.h"
#include "ScratchDirectory.h"
#include "StartedStore.h"
#include "store/register/FolderStart.h"

#include "archive/ArchiveWriter.h"
#include "archive/DataFileSet.h"
#include "archive/LibArchive.h"
#include "store/catalogue/CatalogueFile.h"
#include "store/register/FileIo.h"
#include "store/register/Store.h"
#include "store/text/CsvText.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <QDir>

#include <yaz/marcdisp.h>
#include <yaz/wrbuf.h>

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

// A catalogue of a few books, a loan limit and a retention of the program's own settings.
void CatalogueAndProgramSettings(Store& store)
{
    Register(store);
    store.Books.add({ 17, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), QStringLiteral("1890"),
        QStringLiteral("83-01-00001-7"), QStringLiteral("II 45/3") });
    store.Books.add({ 3, {}, QStringLiteral("Żółw i zając"), {}, {}, {} });
    store.CatalogueDirty = true;
    store.LoanLimit = 5;
    store.RetentionYears = 3;
    Require(store.SaveProgramSettings(), "saving the program's settings");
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
    for (int i = 0; i < CarvedFileCount; ++i) {
        const QString name = CarvedFileName(static_cast<CarvedFile>(i), fallbackYear);
        if (FileExists(name))
            carved.files[static_cast<size_t>(i)] = ReadWholeFile(name);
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

// Files the program did not write itself: a catalogue a spreadsheet saved with lines that
// cannot be read or are read in another form, and a registry of junk.
QList<std::pair<QString, CarvedDirectory>> WithForeignFiles(const CarvedDirectory& carved)
{
    CarvedDirectory catalogue = carved;
    catalogue[CarvedFile::Catalogue] = QByteArrayLiteral(
        "\xEF\xBB\xBFNumer\tAutor\tTytu\xC5\x82\tRok wydania\tISBN\tUwagi\r\n+5007\tNowak\tPie\xC5\x9Bni\r\n"
        "\r\nK-12\tbez numeru\r\n17\tPrus\tLal\x01ka\t\t\t\t\t\r\n17\tdrugi raz\r\n\xFF\xFE\r\n3");
    CarvedDirectory registry = carved;
    registry[CarvedFile::Years] = QByteArrayLiteral("\x1A\x00\x01\xFF\xFE\x01\xD8\x07\x01\xD8\x07\x01\x00\x00");
    return { { QStringLiteral("foreign-catalogue"), catalogue }, { QStringLiteral("junk-registry"), registry } };
}

// CSV files of books: as the program writes its own (a byte order mark, semicolons, quoted
// fields, CR LF), as spreadsheets export them in Windows-1250 with tabs, and the catalogue's
// own file.
QList<std::pair<QString, QByteArray>> CsvSeeds()
{
    const QList<QStringList> rows { { QStringLiteral("Nr inw."), QStringLiteral("Tytuł"), QStringLiteral("Autor"),
                                        QStringLiteral("Rok wydania"), QStringLiteral("ISBN"), QStringLiteral("Uwagi") },
        { QStringLiteral("13394"), QStringLiteral("Ślub; powieść \"ostatnia\""), QStringLiteral("Świątek, Michał"),
            QStringLiteral("1999"), QStringLiteral("83-01-00001-7"), QStringLiteral("=A 1") },
        { QStringLiteral("K-12"), QStringLiteral("Pieśni\nwybrane"), {}, {}, {}, {} } };
    QString tabs;
    for (const QStringList& row : rows)
        tabs += row.join(u'\t') + u'\n';
    Catalogue books;
    books.add({ 17, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), QStringLiteral("1890"), {}, {} });
    return { { QStringLiteral("program.csv"), CsvFileBytes(rows) },
        { QStringLiteral("spreadsheet-1250.csv"), ToCp1250(tabs) },
        { QStringLiteral("katalog.csv"), CatalogueFileBytes(books) } };
}

// Records in YAZ's line format, the way the tests describe another system's export.
const char* const MarcLines
    = "00000nam a2200000 a 4500\n001 r1\n020    $a 83-01-00001-7\n100 1  $a Prus, Bolesław.\n"
      "245 10 $a Lalka /\n260    $c 1890.\n952    $a GŁÓWNA $i 13394 $i 13395\n\n"
      "00000nam a2200000 a 4500\n001 r2\n245 10 $a Żółw i zając\n952    $i K-12\n\n";

int NextLineByte(void* text)
{
    const char*& at = *static_cast<const char**>(text);
    return *at ? static_cast<unsigned char>(*at++) : EOF;
}

void PutLineByteBack(int, void* text)
{
    --*static_cast<const char**>(text);
}

// The records of MarcLines written by YAZ in the given mode (YAZ_MARC_ISO2709, _MARCXML).
QByteArray MarcFileOf(int mode)
{
    yaz_marc_t marc = yaz_marc_create();
    yaz_marc_xml(marc, mode);
    if (mode == YAZ_MARC_MARCXML)
        yaz_marc_enable_collection(marc);   // the records in one <collection>
    WRBUF out = wrbuf_alloc();
    const char* at = MarcLines;
    while (*at && yaz_marc_read_line(marc, NextLineByte, PutLineByteBack, &at) == 0)
        Require(yaz_marc_write_mode(marc, out) == 0, "writing a MARC record");
    yaz_marc_write_trailer(marc, out);
    QByteArray bytes(wrbuf_buf(out), qsizetype(wrbuf_len(out)));
    wrbuf_destroy(out);
    yaz_marc_destroy(marc);
    Require(!bytes.isEmpty(), "MARC records written");
    return bytes;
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
    if (argc != 5) {
        std::fputs("usage: make_seeds <store corpus> <archive corpus> <csv corpus> <marc corpus>\n", stderr);
        return 2;
    }
    // Taken before the examples' scratch folders become current.
    const auto corpus = [argv](int n) { return QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[n])); };
    const QString storeCorpus = corpus(1);
    const QString archiveCorpus = corpus(2);
    const QString csvCorpus = corpus(3);
    const QString marcCorpus = corpus(4);
    SetRegionalLocale(QStringLiteral("pl_PL"));
    ScratchDirectory scratch;
    FuzzClock clock;
    const uint16_t today = static_cast<uint16_t>(clock.now().date().year());

    const Example examples[] = {
        { "first-start", [](Store&) {} },
        { "register", Register },
        { "register-settings", [](Store& s) { Register(s); NonDefaultSettings(s); } },
        { "stale-order", StaleOrder },
        { "catalogue", CatalogueAndProgramSettings },
    };
    for (const Example& example : examples) {
        const QString name = QString::fromLatin1(example.name);
        const QString folder = scratch.enterEmpty(name);
        Store store(clock);
        StartInFolder(store);
        example.build(store);
        Require(store.SaveAll().isEmpty(), "saving an example");
        Require(store.SaveSettings(), "saving an example's settings");
        const CarvedDirectory carved = ReadCarved(today);
        WriteSeed(storeCorpus, name, PackDirectory(carved));
        for (const auto& [damage, variant] : WithDamagedMemberCount(carved) + WithForeignFiles(carved))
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
    for (const auto& [name, bytes] : CsvSeeds())
        WriteSeed(csvCorpus, name, bytes);
    WriteSeed(marcCorpus, QStringLiteral("records.mrc"), MarcFileOf(YAZ_MARC_ISO2709));
    WriteSeed(marcCorpus, QStringLiteral("records.xml"), MarcFileOf(YAZ_MARC_MARCXML));
    return 0;
}
