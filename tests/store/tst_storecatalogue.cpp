/*
 * Tests how Store carries the book catalogue through LoadAll and SaveAll in a scratch working
 * directory. A missing catalogue loads as empty and is created only once a book is added. Lines
 * that cannot be read are named in CatalogueNotice and written back unchanged. A file that cannot
 * be used, or that is over the size limit, is never overwritten. Each case writes the file with
 * WorkDir, loads it, adds a book, sets CatalogueDirty by hand and checks the bytes saved. SaveAll
 * returns the names of the files it could not write, and an empty list when every write went
 * through.
 */
#include "store/catalogue/CatalogueFile.h"
#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include "CatalogueLists.h"
#include "LargeFile.h"
#include "TestClock.h"
#include "WorkDir.h"

#include <QTest>

// The catalogue as the store holds it beside the register: read with the data files,
// written with them when it changed.

namespace {

// The header SaveAll writes before the books. It has six tab-separated columns, in the same order
// as the fields of CatalogueBook below.
const QByteArray Header = QByteArrayLiteral("Numer\tAutor\tTytuł\tRok wydania\tISBN\tUwagi\n");
const QByteArray LalkaLine = QByteArrayLiteral("13394\tPrus, Bolesław\tLalka\t1890\t\tII 45/3\n");
// Has only three fields and a number that is not numeric, so the load cannot read it as a book and
// keeps the line as it stands.
const QByteArray BrokenLine = QByteArrayLiteral("K-12\tNowak\tBez numeru\n");
const CatalogueBook Lalka { 13394, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"),
    QStringLiteral("1890"), QString(), QStringLiteral("II 45/3") };
// Has only a number, an author and a title. When saved, it becomes a line ending in three empty
// columns.
const CatalogueBook Zolw { 7, QStringLiteral("Żółkiewski, Jan"), QStringLiteral("Żółw"), {}, {}, {} };

// What "Wczytaj" and a restore do with the store: everything in memory dropped, then read.
void Reload(Store& store)
{
    // ClearStore leaves the dirty flags set, so they are cleared before LoadAll. Otherwise the
    // reloaded store would still count as unsaved.
    store.ClearStore();
    store.ClearChangeFlags();
    store.LoadAll();
}

} // namespace

class TestStoreCatalogue final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    // With no catalogue file, the load gives empty Books and no notice, and a save with nothing
    // flagged creates no file.
    void missingCatalogueIsEmptyAndWrittenOnlyOnceABookIsAdded()
    {
        WorkDir dir;
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadAll();
        QVERIFY(store.Books.isEmpty());
        QVERIFY(store.CatalogueNotice.isEmpty());
        QCOMPARE(store.SaveAll(), QStringList());
        // No file appears, because CatalogueDirty was never set.
        QVERIFY(!QFileInfo::exists(CatalogueFileName));

        QVERIFY(store.Books.add(Zolw));
        store.CatalogueDirty = true;
        QVERIFY(store.anyDirty());   // the unsaved mark follows the catalogue's flag
        QCOMPARE(store.SaveAll(), QStringList());
        QVERIFY(!store.anyDirty());
        // The new file is the header plus the one book, with its empty fields written as empty
        // columns.
        QCOMPARE(WorkDir::read(CatalogueFileName), Header + "7\tŻółkiewski, Jan\tŻółw\t\t\t\n");
    }

    void reloadReadsTheSavedCatalogueAndKeepsUnreadableLines()
    {
        WorkDir dir;
        WorkDir::write(CatalogueFileName, Header + LalkaLine + BrokenLine);
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadAll();
        QCOMPARE(BookList(store.Books.books()), QList<CatalogueBook> { Lalka });
        QVERIFY2(store.CatalogueNotice.contains(u"wiersz 3: "), qPrintable(store.CatalogueNotice));
        QVERIFY(!store.anyDirty());

        QVERIFY(store.Books.add(Zolw));
        store.CatalogueDirty = true;
        QCOMPARE(store.SaveAll(), QStringList());
        // The new book goes after the book already read. The unreadable line is written after all
        // books, byte for byte.
        QCOMPARE(WorkDir::read(CatalogueFileName),
            Header + LalkaLine + "7\tŻółkiewski, Jan\tŻółw\t\t\t\n" + BrokenLine);

        // A change not saved is dropped by a reload; what was saved comes back.
        QVERIFY(store.Books.remove(13394));
        store.CatalogueDirty = true;
        // The unsaved removal is dropped, because the reload reads the file written by the save
        // above.
        Reload(store);
        QVERIFY(!store.anyDirty());
        QCOMPARE(BookList(store.Books.books()), (QList<CatalogueBook> { Lalka, Zolw }));
        // The broken line is kept once more and is now the fourth line of the file, so the notice
        // names 4.
        QCOMPARE(store.Books.keptLines().size(), size_t(1));
        QVERIFY(store.CatalogueNotice.contains(u"wiersz 4: "));
    }

    // The catalogue path is made a directory, so it cannot be read as a file. The load names it in
    // UnusableFiles and the save reports it as not written, leaving the directory's content as it
    // was.
    void catalogueThatCannotBeUsedIsNeverWrittenOver()
    {
        WorkDir dir;
        QVERIFY(QDir().mkdir(CatalogueFileName));
        WorkDir::write(CatalogueFileName + QStringLiteral("/kept"), "kept");
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadAll();
        QCOMPARE(store.UnusableFiles, QStringList { CatalogueFileName });
        QVERIFY(store.Books.isEmpty());

        QVERIFY(store.Books.add(Zolw));
        store.CatalogueDirty = true;
        QCOMPARE(store.SaveAll(), QStringList { CatalogueFileName });
        // The failed write leaves the catalogue flagged, so the added book still counts as
        // unsaved.
        QVERIFY(store.CatalogueDirty);
        QCOMPARE(WorkDir::read(CatalogueFileName + QStringLiteral("/kept")), QByteArray("kept"));
    }

    // A line of megabytes (one without a tab reads as a number) is named in a few words, and
    // kept whole.
    void longLineIsNamedInShortAndKeptWhole_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::newRow("a megabyte without a tab") << (1 << 20);
        QTest::newRow("ten megabytes without a tab") << (10 << 20);
    }
    void longLineIsNamedInShortAndKeptWhole()
    {
        QFETCH(int, bytes);
        WorkDir dir;
        const QByteArray longLine(bytes, 'x');
        WorkDir::write(CatalogueFileName, Header + LalkaLine + longLine + '\n');
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadAll();
        // The notice quotes only the first 60 characters of the line followed by an ellipsis. Its
        // length therefore stays under 400, whatever the size of the line.
        QVERIFY2(store.CatalogueNotice.size() < 400, qPrintable(store.CatalogueNotice.left(400)));
        QVERIFY2(store.CatalogueNotice.contains(QStringLiteral("wiersz 3: „") + QString(60, u'x') + QStringLiteral("…” nie jest")),
            qPrintable(store.CatalogueNotice));

        QVERIFY(store.Books.add(Zolw));
        store.CatalogueDirty = true;
        QCOMPARE(store.SaveAll(), QStringList());
        // Unlike its quote in the notice, the long line is written back whole, after the new book.
        QCOMPARE(WorkDir::read(CatalogueFileName),
            Header + LalkaLine + "7\tŻółkiewski, Jan\tŻółw\t\t\t\n" + longLine + '\n');
    }

    // A file larger than any catalogue is not read, and not written over.
    void catalogueLargerThanAnyIsNotRead()
    {
        WorkDir dir;
        // One byte over MostCatalogueBytes is enough for the load to refuse the file.
        WriteLargeFile(CatalogueFileName, MostCatalogueBytes + 1, true);
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadAll();
        QVERIFY(store.Books.isEmpty());
        QVERIFY2(store.CatalogueNotice.contains(QStringLiteral("jest większy niż 256 MB")), qPrintable(store.CatalogueNotice.left(400)));

        QVERIFY(store.Books.add(Zolw));
        store.CatalogueDirty = true;
        // The save refuses to write over the file, and its size is unchanged afterwards.
        QCOMPARE(store.SaveAll(), QStringList { CatalogueFileName });
        QCOMPARE(QFileInfo(CatalogueFileName).size(), MostCatalogueBytes + 1);
    }

    // A file the save would write back in another form keeps its original beside it from
    // the load on; one written as the save writes it is left alone.
    void catalogueSavedInAnotherFormKeepsItsOriginal_data()
    {
        // Each row gives the bytes of the catalogue and whether the load must keep a copy of the
        // original beside it.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("kept");
        QTest::newRow("as the save writes it") << Header + LalkaLine + BrokenLine << false;
        // An empty file is treated like one already in the saved form, so no copy is made.
        QTest::newRow("an empty file") << QByteArray() << false;
        // QByteArrayLiteral takes its size from the literal, not from strlen, so the NUL byte
        // stays inside the title.
        QTest::newRow("a NUL and a control byte in its fields")
            << Header + QByteArrayLiteral("13394\tPrus,\x01 Bolesław\tLal\0ka\t1890\t\tII 45/3\n") << true;
        QTest::newRow("a blank line") << Header + LalkaLine + "\n" + BrokenLine << true;
        QTest::newRow("a number with a plus") << Header + "+5007\tNowak\tPieśni\t\t\t\n" << true;
        // The save writes books first, so this unreadable line would move behind the book. That
        // change in form makes the load keep the original.
        QTest::newRow("a line not read before a book") << Header + BrokenLine + LalkaLine << true;
        QTest::newRow("line ends of CR LF") << QByteArray(Header).replace("\n", "\r\n") + LalkaLine << true;
        QTest::newRow("no header") << LalkaLine << true;
    }
    void catalogueSavedInAnotherFormKeepsItsOriginal()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, kept);
        WorkDir dir;
        WorkDir::write(CatalogueFileName, file);
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        // The name the kept original must have next to the catalogue.
        const QString copy = CatalogueFileName + QStringLiteral(".uszkodzony-2012-03-01-1000");

        store.LoadAll();
        QCOMPARE(store.KeptOriginals, kept ? QStringList { copy } : QStringList());
        QVERIFY(store.Books.add(Zolw));
        store.CatalogueDirty = true;
        QCOMPARE(store.SaveAll(), QStringList());

        QVERIFY(WorkDir::read(CatalogueFileName).contains("7\tŻółkiewski, Jan\tŻółw\t\t\t\n"));
        // With kept false, no file matching the pattern may remain. This shows that neither a copy
        // nor a temporary file of the save was left behind.
        QCOMPARE(QDir::current().entryList({ CatalogueFileName + QStringLiteral(".*") }, QDir::Files),
            kept ? QStringList { copy } : QStringList());
        // The copy holds the bytes the file had before the save, not the rewritten form.
        if (kept)
            QCOMPARE(WorkDir::read(copy), file);
    }
};

QTEST_GUILESS_MAIN(TestStoreCatalogue)
#include "tst_storecatalogue.moc"
