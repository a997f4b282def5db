/*
 * Tests the PESEL check. CheckPesel compares an entered number with the typed birth date and the
 * chosen gender and returns a list of findings. PeselBirthDate gives the date the number encodes.
 * StoreAnywayQuestion turns the PeselDoubts built from those findings into one Polish question.
 * Each data row pairs a number with the findings it should produce and the date it should decode
 * to.
 */
#include "store/rights/PeselCheck.h"

#include <QTest>

using Findings = QList<PeselFinding>;

class TestPeselCheck final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findings_data();
    void findings();
    void warningNamesEachFinding();
};

void TestPeselCheck::findings_data()
{
    QTest::addColumn<QString>("pesel");
    QTest::addColumn<QDate>("birthDate");
    QTest::addColumn<int>("gender"); // 0 woman, 1 man, 255 none chosen
    QTest::addColumn<Findings>("expected");
    QTest::addColumn<QDate>("encoded"); // invalid: no date encoded

    const QDate born(1985, 4, 23);
    using F = PeselFinding;
    QTest::newRow("valid, a man") << "85042312357" << born << 1 << Findings {} << born;
    QTest::newRow("valid, a woman") << "85042312340" << born << 0 << Findings {} << born;
    QTest::newRow("valid, no gender chosen: the sex is not compared")
        << "85042312357" << born << 255 << Findings {} << born;
    // A 29 February decodes as a real date in a leap year.
    QTest::newRow("valid leap day") << "00222900122" << QDate(2000, 2, 29) << 0 << Findings {}
                                    << QDate(2000, 2, 29);
    // An empty number gives no findings and no date, whatever the other fields hold.
    QTest::newRow("empty asks nothing") << "" << born << 1 << Findings {} << QDate();

    QTest::newRow("wrong check digit") << "85042312358" << born << 1
                                       << Findings { F::WrongCheckDigit } << born;
    // Swapping two serial digits leaves the date and the sex intact, so only the check digit
    // catches it.
    QTest::newRow("two serial digits swapped") << "85042321357" << born << 1
                                               << Findings { F::WrongCheckDigit } << born;

    // Each century's month code, the reader's date of birth a century off.
    QTest::newRow("1800s (month + 80), date in the 1900s")
        << "50831500020" << QDate(1950, 3, 15) << 0 << Findings { F::BirthDateDiffers }
        << QDate(1850, 3, 15);
    QTest::newRow("1900s (month as is), date in the 1800s")
        << "50031500026" << QDate(1850, 3, 15) << 0 << Findings { F::BirthDateDiffers }
        << QDate(1950, 3, 15);
    QTest::newRow("2000s (month + 20), date in the 1900s")
        << "04323100911" << QDate(1904, 12, 31) << 1 << Findings { F::BirthDateDiffers }
        << QDate(2004, 12, 31);
    QTest::newRow("2100s (month + 40), date in the 2000s")
        << "50410100135" << QDate(2050, 1, 1) << 1 << Findings { F::BirthDateDiffers }
        << QDate(2150, 1, 1);
    QTest::newRow("2200s (month + 60), date in the 1900s")
        << "99622800787" << QDate(1999, 2, 28) << 0 << Findings { F::BirthDateDiffers }
        << QDate(2299, 2, 28);
    QTest::newRow("a day off") << "85042312357" << QDate(1985, 4, 24) << 1
                               << Findings { F::BirthDateDiffers } << born;
    // A code for a date that does not exist gives only NoSuchDate. With no date decoded, the birth
    // date is not compared.
    QTest::newRow("30 February") << "85023012346" << born << 0 << Findings { F::NoSuchDate }
                                 << QDate();
    QTest::newRow("month 13") << "85130112340" << born << 0 << Findings { F::NoSuchDate } << QDate();

    // The sex digit is compared only when a gender is chosen; 255 skips the comparison, as the
    // no-gender row shows.
    QTest::newRow("odd sex digit, a woman chosen") << "85042312357" << born << 0
                                                   << Findings { F::SexDiffers } << born;
    QTest::newRow("even sex digit, a man chosen") << "85042312340" << born << 1
                                                  << Findings { F::SexDiffers } << born;
    QTest::newRow("everything disagrees")
        << "85042312358" << QDate(1990, 1, 1) << 0
        << Findings { F::WrongCheckDigit, F::BirthDateDiffers, F::SexDiffers } << born;

    // A wrong length or any non-digit gives NotElevenDigits alone and no date, so none of the
    // other checks report.
    QTest::newRow("ten digits") << "8504231235" << born << 1 << Findings { F::NotElevenDigits }
                                << QDate();
    QTest::newRow("twelve digits") << "850423123570" << born << 1
                                   << Findings { F::NotElevenDigits } << QDate();
    QTest::newRow("a letter among eleven") << "8504231235X" << born << 1
                                           << Findings { F::NotElevenDigits } << QDate();
    QTest::newRow("a space inside") << "850423 12357" << born << 1
                                    << Findings { F::NotElevenDigits } << QDate();
}

void TestPeselCheck::findings()
{
    QFETCH(QString, pesel);
    QFETCH(QDate, birthDate);
    QFETCH(int, gender);
    QFETCH(Findings, expected);
    QFETCH(QDate, encoded);

    QCOMPARE(CheckPesel(pesel, birthDate, static_cast<uint8_t>(gender)), expected);
    // An empty optional becomes an invalid QDate so it matches the encoded column.
    QCOMPARE(PeselBirthDate(pesel).value_or(QDate()), encoded);
}

void TestPeselCheck::warningNamesEachFinding()
{
    const QString pesel = QStringLiteral("85042312358");
    const QDate typedDate(1990, 1, 1);
    const QString warning
        = StoreAnywayQuestion({ PeselDoubts(pesel, typedDate, 0, CheckPesel(pesel, typedDate, 0)) });
    // One dash line per finding in list order, each ending in a semicolon except the last, which
    // ends in a full stop. The date line shows the encoded date next to the typed one.
    QCOMPARE(warning,
        QStringLiteral("PESEL „85042312358” budzi wątpliwości:\n"
                       "– ostatnia, kontrolna cyfra nie zgadza się z pozostałymi (zapewne pomyłka "
                       "przy wpisywaniu);\n"
                       "– data urodzenia w numerze (1985-04-23) różni się od pola „Rok urodzenia” "
                       "(1990-01-01);\n"
                       "– dziesiąta cyfra numeru oznacza mężczyznę, a wybrano „Kobieta”.\n\n"
                       "Zapisać czytelnika mimo to?"));
    // A single finding gives a single line ending in a full stop.
    QCOMPARE(StoreAnywayQuestion({ PeselDoubts(QStringLiteral("123"), typedDate, 1, { PeselFinding::NotElevenDigits }) }),
        QStringLiteral("PESEL „123” budzi wątpliwości:\n– numer nie składa się z 11 cyfr.\n\n"
                       "Zapisać czytelnika mimo to?"));
}

QTEST_GUILESS_MAIN(TestPeselCheck)
#include "tst_peselcheck.moc"
