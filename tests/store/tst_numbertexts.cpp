/*
 * Tests the number-text helpers under the Polish regional locale. StrToInt and ParseAmount read
 * typed text into an optional that is empty for any rejected input, and AmountText writes amounts
 * back in the form ParseAmount reads. MoneyText and CentsText round to cents for display, and the
 * two message helpers build Polish error texts. Amounts are Currency values in ten-thousandths, so
 * 1 is 10000. Each data-driven slot pairs a _data table with a function that fetches one row and
 * compares; initTestCase sets the locale first because MoneyText follows it.
 */
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"

#include <QTest>

#include <limits>

class TestNumberTexts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void strToInt_data();
    void strToInt();
    void conversionMessages();
    void parseAmount_data();
    void parseAmount();
    void amountText_data();
    void amountText();
    void amountTextReadsBack();
    void moneyText_data();
    void moneyText();
    void moneyTextFollowsLocale();
    void centsText_data();
    void centsText();
};

void TestNumberTexts::initTestCase()
{
    SetRegionalLocale(QStringLiteral("pl_PL"));
}

void TestNumberTexts::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << QStringLiteral("12") << true << 12;
    // Leading whitespace, blanks or a tab, is skipped. A trailing blank, or a blank between the
    // sign and the digits, rejects the text.
    QTest::newRow("leading blanks") << QStringLiteral("  12") << true << 12;
    QTest::newRow("leading tab") << QStringLiteral("\t7") << true << 7;
    QTest::newRow("minus") << QStringLiteral("-5") << true << -5;
    QTest::newRow("plus") << QStringLiteral("+7") << true << 7;
    QTest::newRow("leading zeros") << QStringLiteral("007") << true << 7;
    QTest::newRow("zero") << QStringLiteral("0") << true << 0;
    // Hex needs a $, 0x or 0X prefix after the optional sign; bare hex digits such as 1F are
    // rejected.
    QTest::newRow("hex after $") << QStringLiteral("$1F") << true << 31;
    QTest::newRow("hex after 0x") << QStringLiteral("0x1f") << true << 31;
    QTest::newRow("hex after 0X") << QStringLiteral("0X1F") << true << 31;
    QTest::newRow("negative hex") << QStringLiteral("-$1F") << true << -31;
    QTest::newRow("largest") << QStringLiteral("2147483647") << true << 2147483647;
    // A negative value may reach 2147483648 in magnitude, in decimal or hex, while the positive
    // side stops at 2147483647, the int32 range.
    QTest::newRow("smallest") << QStringLiteral("-2147483648") << true << std::numeric_limits<int>::min();
    QTest::newRow("largest hex") << QStringLiteral("$7FFFFFFF") << true << 2147483647;
    QTest::newRow("smallest hex") << QStringLiteral("-$80000000") << true << std::numeric_limits<int>::min();
    QTest::newRow("one past the largest") << QStringLiteral("2147483648") << false << 0;
    QTest::newRow("one past the smallest") << QStringLiteral("-2147483649") << false << 0;
    QTest::newRow("hex past the largest") << QStringLiteral("$80000000") << false << 0;
    // Overflow gives no value rather than a wrapped one, even when there are more digits than any
    // integer type holds.
    QTest::newRow("far too many digits") << QStringLiteral("99999999999999999999") << false << 0;
    QTest::newRow("trailing blank") << QStringLiteral("12 ") << false << 0;
    QTest::newRow("blank after the sign") << QStringLiteral("- 5") << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("only blanks") << QStringLiteral("   ") << false << 0;
    QTest::newRow("only a sign") << QStringLiteral("-") << false << 0;
    QTest::newRow("only $") << QStringLiteral("$") << false << 0;
    QTest::newRow("only 0x") << QStringLiteral("0x") << false << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
    QTest::newRow("hex digits without a prefix") << QStringLiteral("1F") << false << 0;
    QTest::newRow("decimal point") << QStringLiteral("1,5") << false << 0;
    QTest::newRow("two signs") << QStringLiteral("--5") << false << 0;
    // Only ASCII digits are accepted; other Unicode digits are rejected.
    QTest::newRow("non-ASCII digits") << QStringLiteral("١٢") << false << 0;
}

void TestNumberTexts::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);
    // The value is compared only when the row expects a conversion, so the 0 in failing rows is
    // never read.
    const std::optional<int32_t> result = StrToInt(text);
    QCOMPARE(result.has_value(), converts);
    if (converts)
        QCOMPARE(*result, value);
}

void TestNumberTexts::conversionMessages()
{
    QCOMPARE(InvalidIntegerMessage(QStringLiteral("abc")), QStringLiteral("'abc' nie jest poprawną liczbą całkowitą."));
    QCOMPARE(InvalidIntegerMessage(QString()), QStringLiteral("'' nie jest poprawną liczbą całkowitą."));
    QCOMPARE(InvalidNumberMessage(QStringLiteral("1,2,3")),
             QStringLiteral("'1,2,3' nie jest poprawną liczbą dziesiętną."));
    // The text is shown as typed, even when it looks like a placeholder.
    QCOMPARE(InvalidIntegerMessage(QStringLiteral("%2")), QStringLiteral("'%2' nie jest poprawną liczbą całkowitą."));
}

void TestNumberTexts::parseAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<qint64>("amount");

    const QChar comma(u',');
    const QChar dot(u'.');
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();

    // Results are scaled by 10000: 1 becomes 10000 and 1,2 becomes 12000, so four decimals fit
    // exactly, as when 0,1234 becomes 1234.
    QTest::newRow("whole") << QStringLiteral("1") << comma << true << qint64(10000);
    QTest::newRow("one decimal") << QStringLiteral("1,2") << comma << true << qint64(12000);
    QTest::newRow("caption's example") << QStringLiteral("1,20") << comma << true << qint64(12000);
    QTest::newRow("four decimals") << QStringLiteral("0,1234") << comma << true << qint64(1234);
    QTest::newRow("negative") << QStringLiteral("-0,5") << comma << true << qint64(-5000);
    QTest::newRow("plus sign") << QStringLiteral("+3") << comma << true << qint64(30000);
    // Either side of the separator may be empty, but not both, and a lone sign is rejected.
    QTest::newRow("no digits before the separator") << QStringLiteral(",5") << comma << true << qint64(5000);
    QTest::newRow("no digits after the separator") << QStringLiteral("2,") << comma << true << qint64(20000);
    // Surrounding blanks are trimmed. A blank inside, as in a thousands group, rejects the text.
    QTest::newRow("blanks around") << QStringLiteral(" 1,5 ") << comma << true << qint64(15000);
    QTest::newRow("dot as the separator") << QStringLiteral("1.25") << dot << true << qint64(12500);
    // Digits past the fourth decimal round half to even. 0,00015 is 1.5 units and becomes 2;
    // 0,00025 is 2.5 and also becomes 2; -0,00035 is -3.5 and becomes -4; 0,00014999 drops to 1.
    QTest::newRow("fifth decimal below half drops") << QStringLiteral("0,00014999") << comma << true << qint64(1);
    QTest::newRow("fifth decimal above half rounds up") << QStringLiteral("0,000151") << comma << true << qint64(2);
    QTest::newRow("half goes to even: up") << QStringLiteral("0,00015") << comma << true << qint64(2);
    QTest::newRow("half goes to even: down") << QStringLiteral("0,00025") << comma << true << qint64(2);
    QTest::newRow("half to even when negative") << QStringLiteral("-0,00035") << comma << true << qint64(-4);
    QTest::newRow("largest amount") << QStringLiteral("922337203685477,5807") << comma << true << max;
    QTest::newRow("smallest amount") << QStringLiteral("-922337203685477,5808") << comma << true << min;
    // Rounding is checked against the qint64 range. ...58065 is ...5806.5 units and goes to the
    // even ...5806, which is max - 1. ...58075 is ...5807.5, and its even neighbour ...5808 is one
    // past max, so that text fails.
    QTest::newRow("rounding stays in range") << QStringLiteral("922337203685477,58065") << comma << true << max - 1;
    QTest::newRow("past the largest") << QStringLiteral("922337203685477,5808") << comma << false << qint64(0);
    QTest::newRow("rounding past the largest") << QStringLiteral("922337203685477,58075") << comma << false << qint64(0);
    QTest::newRow("far too large") << QStringLiteral("99999999999999999999") << comma << false << qint64(0);
    // Only the separator passed in is accepted, so a dot fails when a comma is asked for.
    QTest::newRow("other separator") << QStringLiteral("1.5") << comma << false << qint64(0);
    QTest::newRow("two separators") << QStringLiteral("1,2,3") << comma << false << qint64(0);
    QTest::newRow("empty") << QString() << comma << false << qint64(0);
    QTest::newRow("only a sign") << QStringLiteral("-") << comma << false << qint64(0);
    QTest::newRow("only the separator") << QStringLiteral(",") << comma << false << qint64(0);
    QTest::newRow("letters") << QStringLiteral("abc") << comma << false << qint64(0);
    QTest::newRow("thousands separator") << QStringLiteral("1 234") << comma << false << qint64(0);
    QTest::newRow("currency symbol") << QStringLiteral("1,20 zł") << comma << false << qint64(0);
}

void TestNumberTexts::parseAmount()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, converts);
    QFETCH(qint64, amount);
    const std::optional<Currency> result = ParseAmount(text, separator);
    QCOMPARE(result.has_value(), converts);
    if (converts)
        QCOMPARE(*result, amount);
}

void TestNumberTexts::amountText_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");

    const QChar comma(u',');
    // AmountText prints at most four decimals and drops trailing zeros. It writes zero as 0 and
    // never groups thousands.
    QTest::newRow("whole") << qint64(10000) << comma << QStringLiteral("1");
    QTest::newRow("trailing zero dropped") << qint64(12000) << comma << QStringLiteral("1,2");
    QTest::newRow("three decimals") << qint64(1250) << comma << QStringLiteral("0,125");
    QTest::newRow("smallest unit") << qint64(1) << comma << QStringLiteral("0,0001");
    QTest::newRow("negative") << qint64(-5000) << comma << QStringLiteral("-0,5");
    QTest::newRow("zero") << qint64(0) << comma << QStringLiteral("0");
    QTest::newRow("no thousands separator") << qint64(12345670000) << comma << QStringLiteral("1234567");
    QTest::newRow("dot") << qint64(12000) << QChar(u'.') << QStringLiteral("1.2");
    // Both qint64 extremes print without overflow, and the smallest keeps its extra unit in the
    // last decimal.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << comma << QStringLiteral("922337203685477,5807");
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << comma << QStringLiteral("-922337203685477,5808");
}

void TestNumberTexts::amountText()
{
    QFETCH(qint64, amount);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QCOMPARE(AmountText(amount, separator), text);
}

void TestNumberTexts::amountTextReadsBack()
{
    // Round trip through a comma: each amount, including both qint64 extremes, must come back
    // unchanged. This shows AmountText never drops a decimal that ParseAmount can read.
    for (const Currency amount : {Currency(0), Currency(1), Currency(-1), Currency(12000), Currency(-123456789),
                                  std::numeric_limits<Currency>::max(), std::numeric_limits<Currency>::min()})
        QCOMPARE(ParseAmount(AmountText(amount, u','), u','), std::optional<Currency>(amount));
}

void TestNumberTexts::moneyText_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");

    // MoneyText rounds to two decimals, half to even, and uses the locale's grouping and currency
    // form. In pl_PL the group separator and the space before zł are U+00A0.
    QTest::newRow("grouped thousands") << qint64(12345000) << 0 << QStringLiteral("1\u00A0234,50\u00A0zł");
    QTest::newRow("negative with a minus sign") << qint64(-12345000) << 0 << QStringLiteral("-1\u00A0234,50\u00A0zł");
    // 3750 is 0,375, exactly half a cent, and goes up to the even 0,38. 1250 is 0,125 and goes
    // down to 0,12. 1251 lies above half and goes up to 0,13.
    QTest::newRow("half to even: up") << qint64(3750) << 0 << QStringLiteral("0,38\u00A0zł");
    QTest::newRow("half to even: down") << qint64(1250) << 0 << QStringLiteral("0,12\u00A0zł");
    QTest::newRow("above half") << qint64(1251) << 0 << QStringLiteral("0,13\u00A0zł");
    QTest::newRow("negative half to even") << qint64(-1250) << 0 << QStringLiteral("-0,12\u00A0zł");
    // -40 is -0,004, which rounds to zero and prints with no minus sign.
    QTest::newRow("rounds to zero without a sign") << qint64(-40) << 0 << QStringLiteral("0,00\u00A0zł");
    QTest::newRow("millions") << qint64(10000000000) << 0 << QStringLiteral("1\u00A0000\u00A0000,00\u00A0zł");
    QTest::newRow("largest amount") << std::numeric_limits<qint64>::max() << 0
                                    << QStringLiteral("922\u00A0337\u00A0203\u00A0685\u00A0477,58\u00A0zł");
    // A width pads on the left with spaces: 5 spaces, 0,00, the no-break space and zł make 12
    // characters. A width below the text's length leaves the text whole.
    QTest::newRow("zero padded to 12") << qint64(0) << 12 << QStringLiteral("     0,00\u00A0zł");
    QTest::newRow("padded to 6 is not cut") << qint64(12345000) << 6 << QStringLiteral("1\u00A0234,50\u00A0zł");
}

void TestNumberTexts::moneyText()
{
    QFETCH(qint64, amount);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(MoneyText(amount, width), text);
    // Every character of a Polish money text has its Windows-1250 byte.
    QVERIFY(!ToCp1250(text).contains('?'));
}

void TestNumberTexts::moneyTextFollowsLocale()
{
    SetRegionalLocale(QStringLiteral("en_US"));
    // Called with the amount alone, so the default width applies.
    const QString english = MoneyText(-12345000);
    SetRegionalLocale(QStringLiteral("pl_PL"));
    // Both comparisons come after the switch back to pl_PL. A failing QCOMPARE returns from the
    // slot, so it cannot leave en_US in force for later tests.
    QCOMPARE(english, QStringLiteral("-$1,234.50"));
    QCOMPARE(MoneyText(12345000), QStringLiteral("1\u00A0234,50\u00A0zł"));
}

void TestNumberTexts::centsText_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");

    // CentsText always shows two decimals with the given separator, no grouping and no currency.
    // 18750 is 1,875 and goes to the even 1,88; -3750 goes to -0,38.
    QTest::newRow("two decimals always") << qint64(30000) << QStringLiteral("3,00");
    QTest::newRow("half to even: up") << qint64(18750) << QStringLiteral("1,88");
    QTest::newRow("half to even: down") << qint64(1250) << QStringLiteral("0,12");
    QTest::newRow("no thousands separator") << qint64(12345000) << QStringLiteral("1234,50");
    QTest::newRow("negative") << qint64(-3750) << QStringLiteral("-0,38");
}

void TestNumberTexts::centsText()
{
    QFETCH(qint64, amount);
    // QTEST fetches the text column itself and compares it with the result.
    QTEST(CentsText(amount, u','), "text");
}

QTEST_GUILESS_MAIN(TestNumberTexts)
#include "tst_numbertexts.moc"
