/*
 * A table-driven test of TypedField and TypedUpperField. Each row gives typed text and a capacity.
 * The CP1250 bytes each function returns are read back with FromCp1250 and must equal the kept
 * text and its upper-cased form. The rows cover trimming of blanks and control characters, Polish
 * letters, cutting to capacity after trimming, inner blanks, text made only of blanks, and letters
 * outside the code page, which come back as question marks.
 */
#include "store/text/PolishText.h"
#include "store/text/TypedText.h"

#include <QTest>

class TestTypedText final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    void fields_data();
    void fields();
};

void TestTypedText::fields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("keptUpper");

    QTest::newRow("blanks and control characters around")
        << QStringLiteral(" \t kowalski-nowak \r\n") << 100 << QStringLiteral("kowalski-nowak")
        << QStringLiteral("KOWALSKI-NOWAK");
    QTest::newRow("Polish letters") << QStringLiteral("żółć łódź") << 100
                                    << QStringLiteral("żółć łódź") << QStringLiteral("ŻÓŁĆ ŁÓDŹ");
    // The text is trimmed before it is cut, so the six characters kept are abcdef and not three
    // blanks followed by abc.
    QTest::newRow("cut after trimming") << QStringLiteral("   abcdefghij") << 6
                                        << QStringLiteral("abcdef") << QStringLiteral("ABCDEF");
    QTest::newRow("inner blanks stay") << QStringLiteral("ab  cd") << 6
                                       << QStringLiteral("ab  cd") << QStringLiteral("AB  CD");
    QTest::newRow("only blanks") << QStringLiteral("    ") << 11 << QString() << QString();
    QTest::newRow("outside the code page") << QStringLiteral("Жук") << 11 << QStringLiteral("???")
                                           << QStringLiteral("???");
}

void TestTypedText::fields()
{
    QFETCH(QString, typed);
    QFETCH(int, capacity);
    QFETCH(QString, kept);
    QFETCH(QString, keptUpper);
    QCOMPARE(FromCp1250(TypedField(typed, capacity)), kept);
    QCOMPARE(FromCp1250(TypedUpperField(typed, capacity)), keptUpper);
}

QTEST_GUILESS_MAIN(TestTypedText)
#include "tst_typedtext.moc"
