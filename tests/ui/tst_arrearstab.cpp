/*
 * Tests the arrears tab of the main window on a register written by WriteRegister, with a loan
 * period of 14 days and a fine per day given as a Currency raw value. One button runs the check
 * and fills a count and a total. A second button opens a modal viewer with the report, whose lines
 * the queued modal action reads. A fine of 5000 comes out as 0,50 a day, so 15 and 46 overdue days
 * make 7,50 + 23,00 = 30,50.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "ui/viewer/LineTextBox.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

TLoanRecord Returned(TLoanRecord loan)
{
    // Setting ReturnDate marks the loan returned, so it is not counted among the arrears.
    loan.ReturnDate = loan.LoanDate + 20;
    return loan;
}

// Today is 2012-03-01. With a period of 14 days: Kowalski holds two overdue books
// (15 and 46 days beyond) and one still in time, Żak one lent exactly 14 days ago,
// Nowak's old loan is returned.
void WriteRegister(Currency finePerDay, bool withLoans)
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")),
        ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")) });
    WriteYears({ { 2012, 1 } });
    std::vector<TLoanRecord> loans;
    // Each loan gives the reader number, the loan date and the number shown in the report's first
    // column.
    if (withLoans)
        loans = { LoanRecord(1, QDate(2012, 2, 1), 7), LoanRecord(3, QDate(2012, 2, 16), 123456789),
            LoanRecord(1, QDate(2012, 2, 20), 42), Returned(LoanRecord(2, QDate(2011, 12, 1), 8)),
            LoanRecord(1, QDate(2012, 1, 1), 9) };
    WriteYearFile(2012, { MemberRecord(1, 1), MemberRecord(2, 2), MemberRecord(3, 3) }, loans);
    WriteSettings([finePerDay](Store& s) {
        s.LoanPeriodDays = 14;
        s.FinePerDay = finePerDay;
    });
}

QString Money(const char* amount)
{
    // Amounts end in a no-break space before the currency sign.
    return QString::fromUtf8(amount) + QStringLiteral("\u00A0zł");
}

} // namespace

class TestArrearsTab final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkShowsCountAndTotal_data();
    void checkShowsCountAndTotal();
    void reportIsShownInTheViewer_data();
    void reportIsShownInTheViewer();
};

void TestArrearsTab::checkShowsCountAndTotal_data()
{
    QTest::addColumn<qint64>("finePerDay");
    QTest::addColumn<bool>("withLoans");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("total");

    // The total is padded on the left to 12 characters: 5 spaces and the 7 characters of "0,00
    // zł".
    QTest::newRow("no loans") << qint64(5000) << false << QStringLiteral("0")
                              << QStringLiteral("     ") + Money("0,00");
    QTest::newRow("0,50 a day") << qint64(5000) << true << QStringLiteral("3")
                                << QStringLiteral("    ") + Money("30,50");
    // 61 overdue days at 100,00 a day, with thousands split by a no-break space; 1 space brings
    // the 11 characters up to 12.
    QTest::newRow("thousands grouped") << qint64(1000000) << true << QStringLiteral("3")
                                       << QStringLiteral(" ") + Money("6\u00A0100,00");
    // At 100 000,00 a day the 15 characters pass 12 and are shown whole, with no padding.
    QTest::newRow("wider than 12: never cut")
        << qint64(1000000000) << true << QStringLiteral("3") << Money("6\u00A0100\u00A0000,00");
}

void TestArrearsTab::checkShowsCountAndTotal()
{
    QFETCH(qint64, finePerDay);
    QFETCH(bool, withLoans);
    QFETCH(QString, count);
    QFETCH(QString, total);
    WindowFixture f;
    WriteRegister(finePerDay, withLoans);
    f.open();
    QLabel& countLabel = f.control<QLabel>(QStringLiteral("Label38"));
    QLabel& totalLabel = f.control<QLabel>(QStringLiteral("Label40"));
    // Both labels stay empty until a check is run.
    QCOMPARE(countLabel.text(), QString());
    QCOMPARE(totalLabel.text(), QString());

    f.control<QPushButton>(QStringLiteral("Button26")).click();

    QCOMPARE(countLabel.text(), count);
    QCOMPARE(totalLabel.text(), total);
}

void TestArrearsTab::reportIsShownInTheViewer_data()
{
    QTest::addColumn<bool>("checkFirst");
    QTest::addColumn<QStringList>("lines");

    const QStringList closing
        = { QString(), QStringLiteral("Stan na dzień : 2012-03-01"), QString() };
    // Readers with arrears are numbered within their count, each followed by its loans and their
    // sum.
    QTest::newRow("after a check")
        << true
        << QStringList { QStringLiteral("1/2 KOWALSKI JAN"), QString(),
               QStringLiteral("       7| W 2012-02-01| Ilość dni : 15    | Kwota kary : ")
                   + Money("7,50"),
               QStringLiteral("       9| W 2012-01-01| Ilość dni : 46    | Kwota kary : ")
                   + Money("23,00"),
               QStringLiteral("Kwota należności :(2) ") + Money("30,50"), QString(), QString(),
               QStringLiteral("2/2 ŻAK JÓZEF"), QString(),
               QStringLiteral("123456789| W 2012-02-16| Ilość dni : 0     | Kwota kary : ")
                   + Money("0,00"),
               QStringLiteral("Kwota należności :(1) ") + Money("0,00"), QString(), QString() }
            + closing
            + QStringList { QStringLiteral("Ilość zobowiązań : 3"),
                  QStringLiteral("Łączna kwota zobowiązań : ") + Money("30,50") };
    // Without a check the report has only its closing lines, with a count of zero.
    QTest::newRow("before any check: the empty report") << false
                                                        << closing
            + QStringList { QStringLiteral("Ilość zobowiązań : 0"),
                  QStringLiteral("Łączna kwota zobowiązań : ") + Money("0,00") };
}

void TestArrearsTab::reportIsShownInTheViewer()
{
    QFETCH(bool, checkFirst);
    QFETCH(QStringList, lines);
    WindowFixture f;
    WriteRegister(5000, true);
    f.open();
    QString shown;
    // Runs while the viewer is open. The lines are joined by a paragraph separator, which none of
    // them contains, so splitting it again restores the same list.
    f.Services.ModalActions.enqueue([&shown](QDialog& viewer) {
        const auto* memo = viewer.findChild<LineTextBox*>(QStringLiteral("Memo1"));
        QVERIFY(memo);
        shown = memo->lines().join(QChar::ParagraphSeparator);
    });

    if (checkFirst)
        f.control<QPushButton>(QStringLiteral("Button26")).click();
    // The report button opens the viewer whether or not a check was run first.
    f.control<QPushButton>(QStringLiteral("Button29")).click();

    QCOMPARE(f.Services.ModalTitles,
        QStringList { QStringLiteral("Raport zaległości na dzień : 2012-03-01") });
    QCOMPARE(shown.split(QChar::ParagraphSeparator), lines);
    // No viewer lines are left in the settings once the viewer closes.
    QVERIFY(f.S.ViewerLines.isEmpty());
}

QTEST_MAIN(TestArrearsTab)
#include "tst_arrearstab.moc"
