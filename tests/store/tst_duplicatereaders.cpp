/*
 * Checks FindDuplicateReaders, which compares a reader being typed against the register by PESEL
 * and by name plus birth date. It also checks the question built when storing raises doubts. Every
 * test fills a fresh store with the same four readers through FillRegister. Found turns the result
 * into one compact string, so each row's expectation is a single column.
 * oneQuestionNamingTheReader joins PESEL doubts and duplicate doubts in StoreAnywayQuestion and
 * expects a single closing question.
 */
#include "store/rights/Anonymisation.h"
#include "store/rights/DuplicateReaders.h"
#include "store/rights/PeselCheck.h"

#include "RegisterFiles.h"
#include "TestClock.h"

#include <QTest>

namespace {

// The record is taken by value so a Reader(...) temporary can get its PESEL and be returned in one
// expression.
TReaderRecord WithPesel(TReaderRecord r, const char* pesel)
{
    r.Pesel.assign(QByteArray(pesel));
    return r;
}

// 1 and 4 share a name, not a birth date; 3 was NOWAK ADAM, anonymised.
void FillRegister(Store& store)
{
    // The PESEL is set before BlankPersonalData runs; the rows then expect this record to match
    // neither by its old PESEL and name nor by the marker surname.
    TReaderRecord anonymised = WithPesel(Reader(QStringLiteral("NOWAK"), QStringLiteral("ADAM"), Day(1990, 1, 1)), "90010112345");
    BlankPersonalData(anonymised, Day(2011, 1, 1));
    // Order matters: the rows expect reader numbers by position from 1, so the second entry, which
    // has no PESEL, is reported as 2.
    store.Readers = {
        WithPesel(Reader(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"), Day(1980, 5, 17)), "80051712345"),
        Reader(QStringLiteral("ŻÓŁKIEWSKA"), QStringLiteral("ŁUCJA"), Day(1975, 1, 2)),
        anonymised,
        WithPesel(Reader(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"), Day(1980, 5, 18)), "80051898765"),
    };
}

QString Found(const std::vector<DuplicateReader>& duplicates)
{
    QStringList found;
    for (const DuplicateReader& d : duplicates)
        found << QStringLiteral("%1:%2%3").arg(d.ReaderNumber).arg(d.SamePesel ? "P" : "").arg(d.SameNameAndBirthDate ? "N" : "");
    return found.join(u' ');
}

} // namespace

class TestDuplicateReaders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any slot, so every row is compared under the pl_PL regional locale.
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    void matches_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QDate>("birthDate");
        QTest::addColumn<QString>("pesel");
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("found");
        const QDate jan(1980, 5, 17);
        // own 0 marks a new reader; in the correction rows own is the number of the record being
        // edited.
        QTest::newRow("same PESEL, another name") << "NOWAK" << "EWA" << QDate(2000, 1, 1) << "80051712345" << 0 << "1:P";
        QTest::newRow("same name and birth date, no PESEL") << "KOWALSKI" << "JAN" << jan << "" << 0 << "1:N";
        QTest::newRow("both") << "KOWALSKI" << "JAN" << jan << "80051712345" << 0 << "1:PN";
        QTest::newRow("Polish letters in lower case, blanks around")
            << "  żółkiewska " << "łucja " << QDate(1975, 1, 2) << "" << 0 << "2:N";
        QTest::newRow("same name, another birth date") << "KOWALSKI" << "JAN" << QDate(1980, 5, 19) << "" << 0 << "";
        QTest::newRow("another first name") << "KOWALSKI" << "JANUSZ" << jan << "" << 0 << "";
        // Reader 2 has no PESEL either, and the surname differs, so this row shows that two empty
        // PESELs do not count as the same.
        QTest::newRow("an empty PESEL matches no empty PESEL") << "ZIELIŃSKA" << "ŁUCJA" << QDate(1975, 1, 2) << "" << 0 << "";
        // A PESEL of spaces alone must behave like an empty one.
        QTest::newRow("a PESEL of blanks is empty") << "ZIELIŃSKA" << "ŁUCJA" << QDate(1975, 1, 2) << "   " << 0 << "";
        QTest::newRow("a correction is not its own duplicate") << "KOWALSKI" << "JAN" << jan << "80051712345" << 1 << "";
        // Editing reader 4 with its own PESEL: reader 4 is skipped, and reader 1 still shares the
        // name and 1980-05-17 but not the PESEL, hence only N.
        QTest::newRow("a correction finds the other") << "KOWALSKI" << "JAN" << jan << "80051898765" << 4 << "1:N";
        QTest::newRow("anonymised: by its old PESEL and name") << "NOWAK" << "ADAM" << QDate(1990, 1, 1) << "90010112345" << 0 << "";
        QTest::newRow("anonymised: by its marker") << "USUNIĘTY" << "" << QDate(1990, 1, 1) << "" << 0 << "";
    }

    void matches()
    {
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QDate, birthDate);
        QFETCH(QString, pesel);
        QFETCH(int, own);
        QFETCH(QString, found);
        TestClock clock;
        Store store(clock);
        FillRegister(store);
        // The birth date goes in as a day count from ToDateTime, and the typed PESEL is converted
        // with ToCp1250 before it is stored.
        TReaderRecord typed = Reader(surname, firstName, ToDateTime(birthDate));
        typed.Pesel.assign(ToCp1250(pesel));

        QCOMPARE(Found(FindDuplicateReaders(store, typed, own)), found);
    }

    // With the PESEL's doubts, one question.
    void oneQuestionNamingTheReader()
    {
        TestClock clock;
        Store store(clock);
        FillRegister(store);
        // A hand-made result, reader 1 matching both ways, is used instead of calling
        // FindDuplicateReaders.
        const std::vector<DuplicateReader> duplicates = { { 1, true, true } };

        const QString question = StoreAnywayQuestion(
            { PeselDoubts(u"80051712345", QDate(1980, 5, 17), 0, { PeselFinding::SexDiffers }),
                DuplicateReadersDoubts(store, duplicates) });

        QVERIFY2(question.contains(QStringLiteral(
                     "Ten czytelnik jest już chyba w rejestrze:\n– KOWALSKI JAN, ur. 1980-05-17, PESEL "
                     "80051712345 (nr 1): ten sam PESEL, nazwisko, imię i data urodzenia.\n\nZapisać "
                     "czytelnika mimo to?")),
            qPrintable(question));
        QVERIFY(question.startsWith(QStringLiteral("PESEL „80051712345” budzi wątpliwości")));
        // Both kinds of doubt go into one text, so the closing "mimo to?" may appear only once.
        QCOMPARE(question.count(QStringLiteral("mimo to?")), 1);
    }
};

QTEST_GUILESS_MAIN(TestDuplicateReaders)
#include "tst_duplicatereaders.moc"
