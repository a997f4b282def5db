/*
 * Tests that ArchiveFilePath puts a moment's name into the folder without doubling a separator,
 * and that ArchiveFileName gives the same name alone. The name is year, month and day, then hour
 * and minute in 24-hour form, with two-digit fields and the seconds dropped.
 */
#include "archive/ArchiveName.h"

#include <QTest>

class TestArchiveName final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filePath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");

        // The 59 seconds are dropped, not rounded: 09:05:59 gives 0905.
        const QDateTime feb3(QDate(2013, 2, 3), QTime(9, 5, 59));
        QTest::newRow("two-digit fields padded") << "/home/ala/Archiwum" << feb3
                                                 << "/home/ala/Archiwum/2013-02-03-0905.7z";
        QTest::newRow("blank in folder") << "/home/ala/Moje archiwum" << feb3
                                         << "/home/ala/Moje archiwum/2013-02-03-0905.7z";
        QTest::newRow("folder ends in separator") << "/mnt/kopie/" << feb3
                                                  << "/mnt/kopie/2013-02-03-0905.7z";
        // An empty folder gives a path in the top folder.
        QTest::newRow("empty folder is the top folder") << "" << feb3 << "/2013-02-03-0905.7z";
        QTest::newRow("hour in 24-hour form")
            << "/a" << QDateTime(QDate(2012, 11, 20), QTime(15, 30)) << "/a/2012-11-20-1530.7z";
        QTest::newRow("midnight")
            << "/a" << QDateTime(QDate(2012, 12, 31), QTime(0, 0)) << "/a/2012-12-31-0000.7z";
    }
    void filePath()
    {
        QFETCH(QString, folder);
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(ArchiveFilePath(folder, moment), expected);
        // The last '/'-separated section of the expected path is the name alone.
        QCOMPARE(ArchiveFileName(moment), expected.section(QLatin1Char('/'), -1));
    }
};

QTEST_GUILESS_MAIN(TestArchiveName)
#include "tst_archivename.moc"
