/*
 * Checks the text helpers the store uses on single-byte code-page text: conversion to and from
 * QString, upper-casing and trimming of raw bytes, locale-driven collation keys and the decimal
 * separator. Most checks pair a _data table with a slot that fetches each row and compares one
 * helper's result against it. The regional locale is global state that the helpers share.
 * initTestCase sets pl_PL, and every slot that switches to another locale sets pl_PL back before
 * its final check, so later slots still run under Polish rules.
 */
#include "store/text/PolishText.h"

#include <QLocale>
#include <QTest>

class TestPolishText final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyByteRoundTrips();
    void toCp1250_data();
    void toCp1250();
    void upperCase_data();
    void upperCase();
    void upperCaseKeepsEveryLength();
    void trim_data();
    void trim();
    void collationOrder_data();
    void collationOrder();
    void collatorFollowsLocaleChange();
    void decimalSeparatorOfLocale();
};

// Runs once before any slot. If the test process starts in the C locale, the helpers must already
// report pl_PL as their default. The locale is then set to pl_PL explicitly, so the slots do not
// depend on the machine's regional settings.
void TestPolishText::initTestCase()
{
    // With no regional settings (the C locale of the test run) the program speaks Polish.
    if (QLocale::system().name() == u"C")
        QCOMPARE(RegionalLocale(), QStringLiteral("pl_PL"));
    SetRegionalLocale(QStringLiteral("pl_PL"));
}

void TestPolishText::everyByteRoundTrips()
{
    // One byte of each value 0..255, each at the index equal to its value, so text[N] below is the
    // character decoded from byte N.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QString text = FromCp1250(all);
    // Exactly one character per byte: no byte may decode to nothing or to a pair, or the
    // byte-indexed checks below would look at the wrong characters.
    QCOMPARE(text.size(), 256);
    // Encoding back must give the same 256 bytes, control and unmapped ones included, so a record
    // read and written again loses nothing.
    QCOMPARE(ToCp1250(text), all);

    // A few bytes whose characters the records rely on.
    QCOMPARE(text[0xA5], QChar(u'Ą'));
    QCOMPARE(text[0xB9], QChar(u'ą'));
    QCOMPARE(text[0xA3], QChar(u'Ł'));
    QCOMPARE(text[0xB3], QChar(u'ł'));
    QCOMPARE(text[0x8C], QChar(u'Ś'));
    QCOMPARE(text[0xAF], QChar(u'Ż'));
    QCOMPARE(text[0x80], QChar(u'€'));
    // 0xA0 decodes to the no-break space, which trim_data expects TrimCp1250 to leave in place.
    QCOMPARE(text[0xA0], QChar(u'\u00A0'));
}

void TestPolishText::toCp1250_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // The literal is split so the escape \xF3 ends before 'd'; written as one literal, \xF3d would
    // be read as a single hex escape.
    QTest::newRow("Polish letters") << QStringLiteral("Łódź żółć") << QByteArray("\xA3\xF3" "d\x9F \xBF\xF3\xB3\xE6");
    QTest::newRow("German sharp s is in the page") << QStringLiteral("ß") << QByteArray("\xDF");
    // Each character outside the page becomes one '?'.
    QTest::newRow("Cyrillic becomes ?") << QStringLiteral("Жук") << QByteArray("???");
    // The emoji is two UTF-16 units in QString yet must give a single '?', so surrogate pairs are
    // handled as one character.
    QTest::newRow("a character beyond 16 bits is one ?") << QStringLiteral("a😀b") << QByteArray("a?b");
    // A real '?' encodes to itself, so a '?' in the output does not by itself show that a
    // character was lost.
    QTest::newRow("a question mark stays") << QStringLiteral("?") << QByteArray("?");
    // A null QString gives an empty QByteArray.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestPolishText::toCp1250()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToCp1250(text), bytes);
}

void TestPolishText::upperCase_data()
{
    // Expected bytes are built with ToCp1250 where the characters are printable, and written as
    // escapes where they are not.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("upper");

    QTest::newRow("Polish lower-case letters")
        << ToCp1250(u"ąćęłńóśźż") << ToCp1250(u"ĄĆĘŁŃÓŚŹŻ");
    QTest::newRow("Polish upper-case letters stay") << ToCp1250(u"ĄĆĘŁŃÓŚŹŻ") << ToCp1250(u"ĄĆĘŁŃÓŚŹŻ");
    QTest::newRow("ASCII with digits and punctuation")
        << QByteArray("kowalski-nowak 12, ul. 3") << QByteArray("KOWALSKI-NOWAK 12, UL. 3");
    QTest::newRow("other Central European letters") << ToCp1250(u"čřšťůžľ") << ToCp1250(u"ČŘŠŤŮŽĽ");
    // Split literal again: 'e' is a hex digit, so "\xDFe" would be one escape.
    QTest::newRow("sharp s has no single upper case: stays") << QByteArray("stra\xDF" "e") << QByteArray("STRA\xDF" "E");
    // A byte changes only when its upper case exists in the page; here only the ASCII 'm' changes.
    QTest::newRow("micro sign's upper case is not in the page: stays") << QByteArray("\xB5m") << QByteArray("\xB5M");
    QTest::newRow("dot above has no upper case") << QByteArray("\xFF") << QByteArray("\xFF");
    QTest::newRow("control and unmapped bytes stay") << QByteArray("\x01\x81\x98", 3) << QByteArray("\x01\x81\x98", 3);
}

void TestPolishText::upperCase()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, upper);
    QCOMPARE(UpperCp1250(bytes), upper);
}

void TestPolishText::upperCaseKeepsEveryLength()
{
    // Covers every byte value, the unmapped ones included.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const QByteArray upper = UpperCp1250(byte);
        // Upper-casing never changes the length: one byte in, one byte out.
        QCOMPARE(upper.size(), 1);
        // Idempotent, so upper-casing text that is already upper-cased is harmless.
        QCOMPARE(UpperCp1250(upper), upper);
    }
}

void TestPolishText::trim_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("trimmed");

    // Space, tab, CR and LF count as blanks at either end.
    QTest::newRow("blanks both sides") << QByteArray("  NOWAK  ") << QByteArray("NOWAK");
    QTest::newRow("tabs and line ends") << QByteArray("\t\r\nNOWAK\r\n") << QByteArray("NOWAK");
    // Only the ends are trimmed; the double space inside stays.
    QTest::newRow("inner blanks stay") << QByteArray(" JAN  MARIA ") << QByteArray("JAN  MARIA");
    QTest::newRow("no-break space is not a blank") << QByteArray("\xA0X\xA0") << QByteArray("\xA0X\xA0");
    // All-blank input trims to empty, the same as empty input.
    QTest::newRow("only blanks") << QByteArray("   ") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestPolishText::trim()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, trimmed);
    QCOMPARE(TrimCp1250(bytes), trimmed);
}

void TestPolishText::collationOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("order");   // -1: first sorts before second, 0: equal

    QTest::newRow("A before Ą") << QStringLiteral("A") << QStringLiteral("Ą") << -1;
    QTest::newRow("Ą before B") << QStringLiteral("Ą") << QStringLiteral("B") << -1;
    // The second letters are ordered against the first (Z after A), so only the first letter
    // decides: Polish puts L before Ł.
    QTest::newRow("L before Ł") << QStringLiteral("LZ") << QStringLiteral("ŁA") << -1;
    QTest::newRow("Ł before M") << QStringLiteral("Ł") << QStringLiteral("M") << -1;
    QTest::newRow("Z before Ź") << QStringLiteral("ZZ") << QStringLiteral("ŹA") << -1;
    QTest::newRow("Ź before Ż") << QStringLiteral("ŹZ") << QStringLiteral("ŻA") << -1;
    QTest::newRow("S before Ś") << QStringLiteral("SZ") << QStringLiteral("ŚA") << -1;
    // Case is ignored, so the keys of lower- and upper-case text compare equal.
    QTest::newRow("lower and upper case are equal") << QStringLiteral("nowak ąę") << QStringLiteral("NOWAK ĄĘ") << 0;
    QTest::newRow("surnames in the Polish alphabet") << QStringLiteral("LIS EWA") << QStringLiteral("ŁUKASIEWICZ JAN") << -1;
    QTest::newRow("Ł before N") << QStringLiteral("ŁUKASIEWICZ JAN") << QStringLiteral("NOWAK ANNA") << -1;
    // Together with the next two rows this fixes blank < ':' < digits < letters, the order of the
    // separators used in composed keys.
    QTest::newRow("space before ':'") << QStringLiteral("A B") << QStringLiteral("A:B") << -1;
    QTest::newRow("':' before digits") << QStringLiteral("A:") << QStringLiteral("A0") << -1;
    QTest::newRow("digits before letters") << QStringLiteral("A9") << QStringLiteral("AA") << -1;
    QTest::newRow("a shorter surname first") << QStringLiteral("KOWAL JAN") << QStringLiteral("KOWALSKI ADAM") << -1;
    // Digits compare as characters: '1' of 10 beats '9', so 10 sorts first.
    QTest::newRow("numbers compare as text: 10 before 9")
        << QStringLiteral("KOWALSKI JAN:1950-03-03:10") << QStringLiteral("KOWALSKI JAN:1950-03-03:9") << -1;
    // The hyphen is not skipped: it is compared with 'L' and sorts before it.
    QTest::newRow("punctuation counts")
        << QStringLiteral("NOWAK-LIS") << QStringLiteral("NOWAKLIS") << -1;
}

void TestPolishText::collationOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, order);
    // Keys are made from the byte form, as names are held, so conversion and collation are tested
    // together.
    const std::string a = CollationKey(ToCp1250(first));
    const std::string b = CollationKey(ToCp1250(second));
    // An empty key would compare equal to every other empty key, hiding a collator that produced
    // nothing.
    QVERIFY(!a.empty());
    // std::string compares bytewise; (a > b) - (a < b) maps the result to -1, 0 or 1, e.g. a < b
    // gives 0 - 1 = -1.
    QCOMPARE((a > b) - (a < b), order);
    // Swapping the operands must flip the sign, so the order is antisymmetric.
    QCOMPARE((b > a) - (b < a), -order);
}

void TestPolishText::collatorFollowsLocaleChange()
{
    // Ä has a byte in the page, so CollationKey can be given it.
    const QByteArray aUmlaut = ToCp1250(u"Ä");
    QVERIFY(CollationKey(aUmlaut) < CollationKey("Z"));
    // Swedish puts Ä after Z: the keys must come from the new locale's collator.
    SetRegionalLocale(QStringLiteral("sv_SE"));
    // The result is kept and pl_PL restored before any check, because a failing QVERIFY returns
    // from the slot and would leave sv_SE for the slots after it.
    const bool swedishOrder = CollationKey(aUmlaut) > CollationKey("Z");
    SetRegionalLocale(QStringLiteral("pl_PL"));
    QVERIFY(swedishOrder);
    // Back under pl_PL the keys follow Polish order again, so no collator from sv_SE is left in
    // use.
    QVERIFY(CollationKey(aUmlaut) < CollationKey("Z"));
}

void TestPolishText::decimalSeparatorOfLocale()
{
    // A comma under pl_PL.
    QCOMPARE(DecimalSeparator(), QChar(u','));
    // Same capture-then-restore order as in collatorFollowsLocaleChange.
    SetRegionalLocale(QStringLiteral("en_US"));
    const QChar english = DecimalSeparator();
    SetRegionalLocale(QStringLiteral("pl_PL"));
    QCOMPARE(english, QChar(u'.'));
}

// Runs the slots under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestPolishText)
#include "tst_polishtext.moc"
