/*
 * Checks, row by row, when the archive reminder falls due and what it says, against a store whose
 * today comes from a test clock. Each row gives the interval, how many days ago the last archiving
 * was (or never), and whether an archive lies in the folder. The test sets these on the store,
 * then compares ArchiveReminderDue and, only for due rows, ArchiveReminderText. RenewToday must
 * run before LastArchiveDate is set, since that date is derived from store.Today.
 */
#include "store/register/ArchiveReminder.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"

#include "TestClock.h"

#include <QTest>

class TestArchiveReminder final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dueOnTheIntervalsLastDay_data();
    void dueOnTheIntervalsLastDay();
};

void TestArchiveReminder::dueOnTheIntervalsLastDay_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<double>("lastArchive"); // days before today; NaN: never archived
    QTest::addColumn<bool>("archiveInFolder");
    QTest::addColumn<bool>("due");
    QTest::addColumn<QString>("text"); // the reminder's words, shown only when due

    const double never = qQNaN();
    QTest::newRow("a day short of the interval") << 7 << 6.0 << true << false << "";
    // The expected texts put today at 2012-03-01: seven days back, across the leap day, is
    // 2012-02-23.
    QTest::newRow("the interval reached") << 7 << 7.0 << true << true
                                          << "Ostatnia archiwizacja: 2012-02-23 (7 dni temu).";
    QTest::newRow("long past") << 7 << 400.0 << true << true
                               << "Ostatnia archiwizacja: 2011-01-26 (400 dni temu).";
    QTest::newRow("archived today") << 7 << 0.0 << true << false << "";
    // Today minus 6.1 falls in the day 2012-02-23, so whole calendar days are counted and the
    // interval is reached.
    QTest::newRow("a time of day does not shorten the days")
        << 7 << 6.1 << true << true << "Ostatnia archiwizacja: 2012-02-23 (7 dni temu).";
    QTest::newRow("one day, singular") << 1 << 1.0 << true << true
                                       << "Ostatnia archiwizacja: 2012-02-29 (1 dzień temu).";
    QTest::newRow("interval 0 switches it off") << 0 << 400.0 << true << false << "";
    QTest::newRow("never archived") << 7 << never << true << true << "Ostatnia archiwizacja: nigdy.";
    // A first start stores today as the last archiving, though nothing was archived.
    QTest::newRow("archived today by the date, no archive in the folder")
        << 7 << 0.0 << false << true << "Ostatnia archiwizacja: nigdy.";
    QTest::newRow("no archive in the folder, switched off") << 0 << 0.0 << false << false << "";
    QTest::newRow("never archived, switched off") << 0 << never << true << false << "";
    // A last archiving three days after today is not due.
    QTest::newRow("a date after today (the clock was wrong)")
        << 7 << -3.0 << true << false << "";
}

void TestArchiveReminder::dueOnTheIntervalsLastDay()
{
    QFETCH(int, interval);
    QFETCH(double, lastArchive);
    QFETCH(bool, archiveInFolder);
    QFETCH(bool, due);
    QFETCH(QString, text);
    TestClock clock;
    Store store(clock);
    store.RenewToday();
    store.ArchiveIntervalDays = static_cast<uint16_t>(interval);
    // Never archived is the date 0.0 (1899-12-30), as a settings line of that date gives.
    store.LastArchiveDate = qIsNaN(lastArchive) ? 0.0 : store.Today - lastArchive;

    QCOMPARE(ArchiveReminderDue(store, archiveInFolder), due);
    if (due)
        QCOMPARE(ArchiveReminderText(store, archiveInFolder), text);
}

QTEST_GUILESS_MAIN(TestArchiveReminder)
#include "tst_archivereminder.moc"
