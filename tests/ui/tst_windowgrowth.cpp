/*
 * Checks the main window's layout. At the designed size each named control sits at a fixed
 * rectangle, and the minimum size equals the size. After the window grows by 300 by 200, the tabs,
 * lists, scan field and the desk's feedback line move or stretch while the left column stays put.
 * Helpers write a small register, scan a card and then a book so the feedback line names another
 * reader in full, and test whether a label's text fits unshortened.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "ui/widgets/TextBeginnings.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>

namespace {

constexpr int LoansTabIndex = 1;

void WriteRegister()
{
    // Both readers get long names so that an answer naming the second one cannot fit the feedback
    // label at the designed size. The only loan, of book 7, is on the second reader's entry.
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI-BRZĘCZYSZCZYKIEWICZ"), QStringLiteral("GRZEGORZ")),
        ReaderRecord(QStringLiteral("NOWAK-JEZIORAŃSKA"), QStringLiteral("ŁUCJA MAGDALENA")) });
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, { MemberRecord(1, 1), MemberRecord(2, 2) }, { LoanRecord(2, QDate(2012, 2, 3), 7) });
}

QRect Placed(WindowFixture& f, const QString& name)
{
    // geometry() is relative to the parent widget, so each expected rectangle is in its own
    // container's coordinates, not the window's.
    return f.control<QWidget>(name).geometry();
}

// The desk's line after a scan whose answer names both readers in full.
QLabel& DeskLineNamingAnotherReader(WindowFixture& f)
{
    auto& scan = f.control<QLineEdit>(QStringLiteral("ScanEdit"));
    // Card C000001 is scanned first, then book 7, each confirmed with Return.
    for (const QString& code : { QStringLiteral("C000001"), QStringLiteral("7") }) {
        QTest::keyClicks(&scan, code);
        QTest::keyClick(&scan, Qt::Key_Return);
    }
    return f.control<QLabel>(QStringLiteral("ScanFeedbackLabel"));
}

bool ShowsWholeText(const QLabel& label)
{
    // True only when FittedText hands back the label's text unchanged for its font, content
    // rectangle and wrap mode.
    return FittedText(label.text(), label.font(), label.contentsRect().size(), label.wordWrap()) == label.text();
}

} // namespace

class TestWindowGrowth final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void atTheDesignedSizeEveryControlKeepsItsPlace_data();
    void atTheDesignedSizeEveryControlKeepsItsPlace();
    void aLargerWindowGivesTheListsAndTheDesksLineTheRoom();
};

void TestWindowGrowth::atTheDesignedSizeEveryControlKeepsItsPlace_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("placed");

    // The growth test expects these to shift by the resize delta: the tabs go from 797 by 633 to
    // 1097 by 833.
    QTest::newRow("the tabs") << "PageControl1" << QRect(140, 8, 797, 633);
    QTest::newRow("the left column") << "BitBtn1" << QRect(8, 608, 129, 33);
    QTest::newRow("the reader list") << "ListBox1" << QRect(460, 80, 318, 516);
    QTest::newRow("the member list") << "ListBox3" << QRect(372, 10, 406, 262);
    QTest::newRow("the scan field") << "ScanEdit" << QRect(606, 280, 172, 24);
    QTest::newRow("the loan list") << "ListBox4" << QRect(372, 352, 406, 140);
    QTest::newRow("the searches") << "GroupBox1" << QRect(16, 502, 460, 94);
    QTest::newRow("the desk's line") << "ScanFeedbackLabel" << QRect(490, 580, 288, 20);
    QTest::newRow("the book list") << "CatalogueList" << QRect(16, 48, 762, 300);
    QTest::newRow("the import") << "ImportCatalogueButton" << QRect(628, 562, 150, 30);
}

void TestWindowGrowth::atTheDesignedSizeEveryControlKeepsItsPlace()
{
    QFETCH(QString, control);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    QVERIFY(f.showActive());
    // Every tab laid out as the window shows it.
    auto& tabs = f.control<QTabWidget>(QStringLiteral("PageControl1"));
    for (int tab = 0; tab < tabs.count(); ++tab) {
        tabs.setCurrentIndex(tab);
        // Pending layout work for the page just shown runs here, before the next switch.
        QCoreApplication::processEvents();
    }

    QTEST(Placed(f, control), "placed");
    // Equal minimum and current size means the window cannot be shrunk below its designed size.
    QCOMPARE(form.minimumSize(), form.size());
}

void TestWindowGrowth::aLargerWindowGivesTheListsAndTheDesksLineTheRoom()
{
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    QVERIFY(f.showActive());
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(LoansTabIndex);
    const QLabel& line = DeskLineNamingAnotherReader(f);
    QVERIFY2(line.text().contains(QStringLiteral("NOWAK-JEZIORAŃSKA ŁUCJA MAGDALENA (karta 2)")),
        qPrintable(line.text()));
    // At the designed size the line is cut, its whole text in the tooltip.
    QVERIFY(!ShowsWholeText(line));
    // The grow step below must not be clamped by the maximum size.
    QVERIFY(form.maximumSize().width() > 4000);

    const QSize designed = form.size();
    form.resize(designed + QSize(300, 200));

    // QTRY_ retries until the layout has settled, and the plain comparisons below rely on that.
    // The extra 200 pixels of height go 150 to the loan list (140 to 290) and 50 to the desk's
    // line (20 to 70), so the searches and the line move down by 150.
    QTRY_COMPARE(Placed(f, QStringLiteral("PageControl1")), QRect(140, 8, 1097, 833));
    QTRY_COMPARE(Placed(f, QStringLiteral("ListBox4")), QRect(372, 352, 706, 290));
    QCOMPARE(Placed(f, QStringLiteral("ListBox3")), QRect(372, 10, 706, 262));
    QCOMPARE(Placed(f, QStringLiteral("ScanEdit")), QRect(906, 280, 172, 24));
    QCOMPARE(Placed(f, QStringLiteral("GroupBox1")), QRect(16, 652, 460, 94));
    QCOMPARE(Placed(f, QStringLiteral("ScanFeedbackLabel")), QRect(490, 730, 588, 70));
    // The left column keeps its place.
    QCOMPARE(Placed(f, QStringLiteral("BitBtn1")), QRect(8, 608, 129, 33));
    QVERIFY2(ShowsWholeText(line), qPrintable(line.text()));

    // Never smaller than designed.
    form.resize(designed - QSize(100, 100));
    // The minimum size stops the shrink, so the size settles back at the designed one.
    QTRY_COMPARE(form.size(), designed);
}

QTEST_MAIN(TestWindowGrowth)
#include "tst_windowgrowth.moc"
