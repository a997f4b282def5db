#include "store/CatalogueFile.h"
#include "store/PolishText.h"
#include "store/Store.h"

#include "CatalogueLists.h"
#include "TestClock.h"
#include "WorkDir.h"

#include <QTest>

// The catalogue as the store holds it beside the register: read with the data files,
// written with them when it changed.

namespace {

const QByteArray Header = QByteArrayLiteral("Numer\tAutor\tTytuł\tRok wydania\tISBN\tUwagi\n");
const QByteArray LalkaLine = QByteArrayLiteral("13394\tPrus, Bolesław\tLalka\t1890\t\tII 45/3\n");
const QByteArray BrokenLine = QByteArrayLiteral("K-12\tNowak\tBez numeru\n");
const CatalogueBook Lalka { 13394, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"),
    QStringLiteral("1890"), QString(), QStringLiteral("II 45/3") };
const CatalogueBook Zolw { 7, QStringLiteral("Żółkiewski, Jan"), QStringLiteral("Żółw"), {}, {}, {} };

// What "Wczytaj" and a restore do with the store: everything in memory dropped, then read.
void Reload(Store& store)
{
    store.ClearStore();
    store.ClearChangeFlags();
    store.LoadAll();
}

} // namespace

class TestStoreCatalogue final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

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
        QVERIFY(!QFileInfo::exists(CatalogueFileName));

        QVERIFY(store.Books.add(Zolw));
        store.CatalogueDirty = true;
        QVERIFY(store.anyDirty());   // the unsaved mark follows the catalogue's flag
        QCOMPARE(store.SaveAll(), QStringList());
        QVERIFY(!store.anyDirty());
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
        QCOMPARE(WorkDir::read(CatalogueFileName),
            Header + LalkaLine + "7\tŻółkiewski, Jan\tŻółw\t\t\t\n" + BrokenLine);

        // A change not saved is dropped by a reload; what was saved comes back.
        QVERIFY(store.Books.remove(13394));
        store.CatalogueDirty = true;
        Reload(store);
        QVERIFY(!store.anyDirty());
        QCOMPARE(BookList(store.Books.books()), (QList<CatalogueBook> { Lalka, Zolw }));
        QCOMPARE(store.Books.keptLines().size(), size_t(1));
        QVERIFY(store.CatalogueNotice.contains(u"wiersz 4: "));
    }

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
        QVERIFY(store.CatalogueDirty);
        QCOMPARE(WorkDir::read(CatalogueFileName + QStringLiteral("/kept")), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TestStoreCatalogue)
#include "tst_storecatalogue.moc"
