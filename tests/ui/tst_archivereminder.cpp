/*
 * Tests the reminder to archive on the real main window against the test clock, where today is
 * 2012-03-01 unless a test moves the clock. Each test writes settings and, if asked, an archive
 * file through WriteSettingsArchivedOn before `open()`, and then reads the bar by its object
 * names. The bar is due once the days since the last archiving reach a non-zero interval. It
 * counts only when an archive for the stored date is in the archive folder, and it is checked
 * again at start, on each clock tick and when the interval is saved.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "archive/ArchiveName.h"
#include "store/text/DateTexts.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The reminder to archive on the real main window, on the test clock.

namespace {

// The last archiving on `lastArchive` (invalid: never), with the given interval; an archive
// folder of its own, holding that day's archive unless `archiveKept` is false.
void WriteSettingsArchivedOn(QDate lastArchive, int intervalDays, bool archiveKept = true)
{
    // Relative to the current directory, so a later `QDir::current()` or the path "archiwum"
    // reaches the same folder.
    const QString folder = QDir::current().filePath(QStringLiteral("archiwum"));
    WriteSettings([&](Store& s) {
        s.ArchivePath = folder;
        s.ArchiveIntervalDays = static_cast<uint16_t>(intervalDays);
        // 0.0 stands for never archived.
        s.LastArchiveDate = lastArchive.isValid() ? ToDateTime(lastArchive) : 0.0;
    });
    // The file is made only after the settings are written. It is empty: the reminder looks only
    // for a file named for that date, not at its content.
    if (lastArchive.isValid() && archiveKept) {
        QDir().mkpath(folder);
        // Named from 10:00 on the last archive day, which gives the "2012-02-01-1000.7z" expected
        // by archiveNowArchivesAndHidesIt.
        QFile archive(ArchiveFilePath(folder, QDateTime(lastArchive, QTime(10, 0))));
        QVERIFY(archive.open(QIODevice::WriteOnly));
    }
}

QWidget& Bar(WindowFixture& f)
{
    return f.control<QWidget>(QStringLiteral("ArchiveReminderBar"));
}

QString BarText(WindowFixture& f)
{
    return f.control<QLabel>(QStringLiteral("ArchiveReminderText")).text();
}

void Tick(MainWindow& form)
{
    // Invoked by name through the meta-object, as the window's timer would. The check fails if the
    // window has no invokable `updateClock`.
    QVERIFY(QMetaObject::invokeMethod(&form, "updateClock"));
}

} // namespace

class TestArchiveReminder final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shownAtStartOnceTheIntervalIsReached_data();
    void shownAtStartOnceTheIntervalIsReached();
    void anotherRegistersArchivesCountForNothing();
    void shownWhenTheDateChanges();
    void closedStaysAwayUntilTheNextStart();
    void archiveNowArchivesAndHidesIt();
    void savedIntervalTakesEffect_data();
    void savedIntervalTakesEffect();
};

void TestArchiveReminder::shownAtStartOnceTheIntervalIsReached_data()
{
    QTest::addColumn<QDate>("lastArchive"); // invalid: never archived
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("archiveKept"); // that day's archive in the archive folder
    QTest::addColumn<QString>("text"); // empty: no reminder

    // Today is 2012-03-01.
    QTest::newRow("6 days of 7: not yet") << QDate(2012, 2, 24) << 7 << true << QString();
    // 23 February to 1 March 2012 is 7 days because February has 29 days; 7 reaches the interval
    // of 7, so days equal to the interval are due.
    QTest::newRow("7 days of 7") << QDate(2012, 2, 23) << 7 << true
                                 << QStringLiteral("Ostatnia archiwizacja: 2012-02-23 (7 dni temu).");
    // Only the word for "never" is shown, with no day count.
    QTest::newRow("never archived") << QDate() << 7 << true
                                    << QStringLiteral("Ostatnia archiwizacja: nigdy.");
    // As a first start leaves it: today stored, nothing ever archived.
    QTest::newRow("a date stored, no archive in the folder") << QDate(2012, 3, 1) << 7 << false
                                                             << QStringLiteral("Ostatnia archiwizacja: nigdy.");
    // A zero interval hides the bar even with an archiving more than a year old.
    QTest::newRow("interval 0: switched off") << QDate(2011, 1, 1) << 0 << true << QString();
}

void TestArchiveReminder::anotherRegistersArchivesCountForNothing()
{
    // A fresh register beside the archives of another one, made on other days.
    WindowFixture f;
    // Today stored with archiveKept false: no folder is made, hence the mkpath below.
    WriteSettingsArchivedOn(QDate(2012, 3, 1), 7, false);
    QVERIFY(QDir().mkpath(QStringLiteral("archiwum")));
    // Archive names of other days; none matches the stored date, so none of them counts as the
    // last archiving.
    for (const char* name : { "2011-12-30-0915.7z", "2012-02-29-1700.7z" })
        QVERIFY(QFile(QStringLiteral("archiwum/") + QString::fromLatin1(name)).open(QIODevice::WriteOnly));
    f.open();

    QVERIFY(!Bar(f).isHidden());
    QCOMPARE(BarText(f), QStringLiteral("Ostatnia archiwizacja: nigdy."));
}

void TestArchiveReminder::shownAtStartOnceTheIntervalIsReached()
{
    QFETCH(QDate, lastArchive);
    QFETCH(int, interval);
    QFETCH(bool, archiveKept);
    QFETCH(QString, text);
    WindowFixture f;
    WriteSettingsArchivedOn(lastArchive, interval, archiveKept);
    MainWindow& form = f.open();

    // Hidden exactly when the row expects no text.
    QCOMPARE(!Bar(f).isHidden(), !text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(BarText(f), text);
    // Above the client area of 711 pixels, which keeps its size: the window grows by the bar.
    const int bar = text.isEmpty() ? 0 : Bar(f).sizeHint().height();
    // With the bar hidden it adds nothing.
    QCOMPARE(form.height(), form.menuBar()->sizeHint().height() + bar + 711);
    // Nothing asked, nothing shown besides.
    QCOMPARE(f.Services.Messages, QStringList());
    QCOMPARE(f.Services.ModalTitles, QStringList());
}

void TestArchiveReminder::shownWhenTheDateChanges()
{
    WindowFixture f;
    // Five seconds before midnight on 29 February: 6 days since the 23rd, one short of the
    // interval.
    f.Clock.Moment = QDateTime(QDate(2012, 2, 29), QTime(23, 59, 55));
    WriteSettingsArchivedOn(QDate(2012, 2, 23), 7);
    MainWindow& form = f.open();
    const int height = form.height();
    QVERIFY(Bar(f).isHidden());

    // Ten seconds later it is the next day, 7 days on; only the tick makes the window check again.
    f.Clock.Moment = QDateTime(QDate(2012, 3, 1), QTime(0, 0, 5));
    Tick(form);

    QVERIFY(!Bar(f).isHidden());
    QCOMPARE(BarText(f), QStringLiteral("Ostatnia archiwizacja: 2012-02-23 (7 dni temu)."));
    // The window grows by the bar's height, as at start.
    QCOMPARE(form.height(), height + Bar(f).sizeHint().height());
}

void TestArchiveReminder::closedStaysAwayUntilTheNextStart()
{
    {
        WindowFixture f;
        WriteSettingsArchivedOn(QDate(2012, 2, 1), 7);
        MainWindow& form = f.open();
        QVERIFY(!Bar(f).isHidden());
        const int height = form.height();

        // Closing gives back the bar's height and records no archiving.
        f.control<QToolButton>(QStringLiteral("CloseArchiveReminderButton")).click();
        QVERIFY(Bar(f).isHidden());
        QCOMPARE(form.height(), height - Bar(f).sizeHint().height());

        // Still due the next day, still closed.
        f.Clock.Moment = QDateTime(QDate(2012, 3, 2), QTime(0, 0, 5));
        // A new day on the tick does not bring the closed bar back.
        Tick(form);
        QVERIFY(Bar(f).isHidden());
        // The stored last archive date is still 1 February.
        QCOMPARE(f.S.LastArchiveDate, ToDateTime(QDate(2012, 2, 1)));
    }
    // The next start shows it again.
    WindowFixture f;
    WriteSettingsArchivedOn(QDate(2012, 2, 1), 7);
    f.open();
    QVERIFY(!Bar(f).isHidden());
}

void TestArchiveReminder::archiveNowArchivesAndHidesIt()
{
    WindowFixture f;
    // One reader in the register gives the archiving something to put in.
    WriteReaders({ ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")) });
    WriteSettingsArchivedOn(QDate(2012, 2, 1), 7);
    f.open();
    QVERIFY(!Bar(f).isHidden());

    f.control<QPushButton>(QStringLiteral("ArchiveNowButton")).click();

    QCOMPARE(f.Services.Messages, QStringList());
    // The new archive sits beside the kept one, named for today; no other file appears.
    QCOMPARE(QDir(f.S.ArchivePath).entryList(QDir::Files),
        QStringList({ QStringLiteral("2012-02-01-1000.7z"), QStringLiteral("2012-03-01-1000.7z") }));
    QCOMPARE(f.S.LastArchiveDate, ToDateTime(QDate(2012, 3, 1)));
    // The label shows the new last archive date.
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label19")).text(), QStringLiteral("2012-03-01"));
    QVERIFY(Bar(f).isHidden());
}

void TestArchiveReminder::savedIntervalTakesEffect_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shown");

    // Archived 10 days ago.
    QTest::newRow("0 switches it off") << QStringLiteral("0") << false;
    QTest::newRow("11 days: not yet") << QStringLiteral("11") << false;
    QTest::newRow("10 days: due") << QStringLiteral("10") << true;
}

void TestArchiveReminder::savedIntervalTakesEffect()
{
    QFETCH(QString, typed);
    QFETCH(bool, shown);
    WindowFixture f;
    // An interval of 30 days keeps the bar hidden at start.
    WriteSettingsArchivedOn(QDate(2012, 2, 20), 30);
    f.open();
    QVERIFY(Bar(f).isHidden());

    f.control<QLineEdit>(QStringLiteral("Edit10")).setText(typed);
    // Saving the typed interval checks the reminder again at once, without a restart or a tick.
    f.control<QPushButton>(QStringLiteral("Button7")).click();

    // The stored value is the typed text read as an unsigned 16-bit number.
    QCOMPARE(f.S.ArchiveIntervalDays, typed.toUShort());
    QCOMPARE(!Bar(f).isHidden(), shown);
}

QTEST_MAIN(TestArchiveReminder)
#include "tst_archivereminder.moc"
