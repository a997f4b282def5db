#include "store/register/FileIo.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QTest>

// Data and settings files with contents no ordinary use writes, as the fuzzing of the
// loads and saves turned them up: each case is a fixture that once failed.

namespace {

QByteArray SettingsWithDate(const QByteArray& dateLine)
{
    return "20\r\n/srv/archiwum\r\n7\r\n" + dateLine + "\r\n0\r\n1\r\n60\r\n000000\r\n0\r\n";
}

QStringList Lines(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
}

TReaderRecord Reader(QDate birthDate)
{
    TReaderRecord reader {};
    reader.Surname.assign("NOWAK");
    reader.FirstName.assign("ANNA");
    reader.BirthDate = ToDateTime(birthDate);
    return reader;
}

} // namespace

class TestDamagedFiles final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    // A date of the first millennium was written with fewer than four year digits, which
    // the next start could not read: the date of the last archiving became today's.
    void earlyArchiveDateSurvivesASave_data()
    {
        QTest::addColumn<QByteArray>("dateLine");
        QTest::newRow("year 5") << QByteArray("0005-01-01");
        QTest::newRow("year 999") << QByteArray("0999-12-31");
    }

    void earlyArchiveDateSurvivesASave()
    {
        QFETCH(QByteArray, dateLine);
        WorkDir dir;
        WorkDir::write(SettingsFileName, SettingsWithDate(dateLine));
        TestClock clock;
        Store first(clock);
        first.SetStartupValues();
        first.LoadSettings();

        QVERIFY(first.SaveSettings());
        Store next(clock);
        next.SetStartupValues();
        next.LoadSettings();

        QCOMPARE(Lines(WorkDir::read(SettingsFileName)).value(3), QString::fromLatin1(dateLine));
        QCOMPARE(next.LastArchiveDate, first.LastArchiveDate);
    }

    // The same short year text put a reader born in 999 after one born in 1980.
    void earlyBirthDateSortsFirst()
    {
        TestClock clock;
        Store store(clock);
        store.Readers = { Reader(QDate(1980, 5, 1)), Reader(QDate(999, 5, 1)) };
        store.ReaderOrder = { 1, 2 };

        store.SortReaders();

        QCOMPARE(store.ReaderOrder, (std::vector<int32_t> { 2, 1 }));
    }
};

QTEST_GUILESS_MAIN(TestDamagedFiles)
#include "tst_damagedfiles.moc"
