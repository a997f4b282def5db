/*
 * Checks conversion between calendar dates and a day count in which 1899-12-30 is day zero and the
 * time of day is the fractional part. It also checks the text form of such values and the Polish
 * month and day names. Each slot is data-driven: its _data twin declares named columns and rows,
 * and QFETCH pulls one row per run. dayCount and timeOfDayIsTheFraction check both directions,
 * ToDateTime to the number and DatePart back to the date. dateText checks DateText alone,
 * non-finite input included. parseDateText requires ParseDateText's result to agree with both
 * ToDateTime and DateText.
 */
#include "store/text/DateTexts.h"

#include <QTest>

#include <limits>

class TestDateTexts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayCount_data();
    void dayCount();
    void timeOfDayIsTheFraction_data();
    void timeOfDayIsTheFraction();
    void dateText_data();
    void dateText();
    void parseDateText_data();
    void parseDateText();
    void namesOfMonthsAndDays_data();
    void namesOfMonthsAndDays();
};

void TestDateTexts::dayCount_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("days");

    // 1950-03-03 is 18325 days after the zero date and 2012-02-29 is day 40968, so 2012-03-01 must
    // be 40969; these two rows pin the count across a leap day.
    QTest::newRow("zero date") << QDate(1899, 12, 30) << 0.0;
    QTest::newRow("day before the zero date") << QDate(1899, 12, 29) << -1.0;
    QTest::newRow("birth date of the example reader") << QDate(1950, 3, 3) << 18325.0;
    QTest::newRow("leap day") << QDate(2012, 2, 29) << 40968.0;
    QTest::newRow("first of March 2012") << QDate(2012, 3, 1) << 40969.0;
}

void TestDateTexts::dayCount()
{
    QFETCH(QDate, date);
    QFETCH(double, days);
    // Both directions are checked, so a row fails if either conversion disagrees with the other.
    QCOMPARE(ToDateTime(date), days);
    QCOMPARE(DatePart(days), date);
}

void TestDateTexts::timeOfDayIsTheFraction_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<double>("value");

    // 18:00 is three quarters of a day, so 40969 + 0.75; midnight adds nothing to the day count.
    QTest::newRow("evening") << QDateTime(QDate(2012, 3, 1), QTime(18, 0)) << 40969.75;
    QTest::newRow("midnight") << QDateTime(QDate(2012, 3, 1), QTime(0, 0)) << 40969.0;
    // Before the zero date the time still counts away from the date part.
    QTest::newRow("morning before the zero date") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("noon of the zero date") << QDateTime(QDate(1899, 12, 30), QTime(12, 0)) << 0.5;
}

void TestDateTexts::timeOfDayIsTheFraction()
{
    QFETCH(QDateTime, moment);
    QFETCH(double, value);
    QCOMPARE(ToDateTime(moment), value);
    // For -1.25 the expected date is 1899-12-29, day -1, so DatePart must cut the fraction toward
    // zero rather than take the floor, which would give -2.
    QCOMPARE(DatePart(value), moment.date());
}

void TestDateTexts::dateText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // NaN and infinity are built once here to feed the two rows for values with no calendar date.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("new year") << 41275.0 << QStringLiteral("2013-01-01");
    QTest::newRow("Christmas") << 41268.0 << QStringLiteral("2012-12-25");
    QTest::newRow("one-digit month and day") << 18325.0 << QStringLiteral("1950-03-03");
    QTest::newRow("zero date") << 0.0 << QStringLiteral("1899-12-30");
    // 0.99 of a day is dropped, not rounded up to 2012-04-02.
    QTest::newRow("time of day ignored") << 41000.99 << QStringLiteral("2012-04-01");
    // -1.5 keeps day -1 and -0.5 keeps day 0: the whole part is cut toward zero, as in DatePart.
    QTest::newRow("negative: date part towards zero") << -1.5 << QStringLiteral("1899-12-29");
    QTest::newRow("negative fraction only") << -0.5 << QStringLiteral("1899-12-30");
    // Non-finite values are expected to give the zero date's text rather than an empty string.
    QTest::newRow("not a number") << nan << QStringLiteral("1899-12-30");
    QTest::newRow("infinite") << infinity << QStringLiteral("1899-12-30");
}

void TestDateTexts::dateText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(DateText(value), text);
}

void TestDateTexts::parseDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QDate>("date");

    // By these rows, digits are read by position: the characters between fields and anything after
    // the day are ignored, the month needs two digits while a final day may have one, and
    // impossible dates, year 0, a minus sign, letters, short text and empty text give no value.
    QTest::newRow("settings line") << QStringLiteral("2012-11-05") << true << QDate(2012, 11, 5);
    QTest::newRow("leap day") << QStringLiteral("2012-02-29") << true << QDate(2012, 2, 29);
    QTest::newRow("separators are not examined") << QStringLiteral("2012/11.05") << true << QDate(2012, 11, 5);
    QTest::newRow("characters after the day are not examined") << QStringLiteral("2012-11-05 10:00") << true
                                                               << QDate(2012, 11, 5);
    QTest::newRow("one-digit day at the end") << QStringLiteral("2012-11-5") << true << QDate(2012, 11, 5);
    QTest::newRow("no leap day") << QStringLiteral("2013-02-29") << false << QDate();
    QTest::newRow("month 13") << QStringLiteral("2012-13-01") << false << QDate();
    QTest::newRow("day 0") << QStringLiteral("2012-11-00") << false << QDate();
    QTest::newRow("year 0") << QStringLiteral("0000-01-01") << false << QDate();
    QTest::newRow("negative year") << QStringLiteral("-001-01-01") << false << QDate();
    QTest::newRow("one-digit month") << QStringLiteral("2012-1-05") << false << QDate();
    QTest::newRow("letters") << QStringLiteral("abcd-ef-gh") << false << QDate();
    QTest::newRow("cut short") << QStringLiteral("2012-11") << false << QDate();
    // QString() is a null string, the emptiest input the parser can get.
    QTest::newRow("empty") << QString() << false << QDate();
}

void TestDateTexts::parseDateText()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(QDate, date);
    // When no value is expected, the slot returns right after the has_value check so the empty
    // optional is never dereferenced.
    const std::optional<TDateTime> value = ParseDateText(text);
    QCOMPARE(value.has_value(), parses);
    if (!parses)
        return;
    QCOMPARE(*value, ToDateTime(date));   // midnight: a whole day
    // Qt::ISODate yields yyyy-MM-dd, so "2012-11-5" must come back from DateText as "2012-11-05".
    QCOMPARE(DateText(*value), date.toString(Qt::ISODate));
}

void TestDateTexts::namesOfMonthsAndDays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");

    // The expected names hold Polish letters, so the rows also check they survive as QString
    // literals.
    QTest::newRow("Sunday in January") << QDate(2012, 1, 1) << QStringLiteral("Styczeń") << QStringLiteral("Niedziela");
    QTest::newRow("Monday in October") << QDate(2012, 10, 1) << QStringLiteral("Październik") << QStringLiteral("Poniedziałek");
    QTest::newRow("Wednesday in February") << QDate(2012, 2, 29) << QStringLiteral("Luty") << QStringLiteral("Środa");
    QTest::newRow("Thursday in March") << QDate(2012, 3, 1) << QStringLiteral("Marzec") << QStringLiteral("Czwartek");
    QTest::newRow("Saturday in December") << QDate(2012, 12, 29) << QStringLiteral("Grudzień") << QStringLiteral("Sobota");
}

void TestDateTexts::namesOfMonthsAndDays()
{
    QFETCH(QDate, date);
    QFETCH(QString, month);
    QFETCH(QString, day);
    // MonthNames is indexed with QDate's month number as is, 1 for January, without subtracting
    // one.
    QCOMPARE(MonthNames[static_cast<size_t>(date.month())], month);
    QCOMPARE(DayName(date), day);
}

// Builds main with a non-GUI application; the moc include is needed because the Q_OBJECT class
// lives in this .cpp.
QTEST_GUILESS_MAIN(TestDateTexts)
#include "tst_datetexts.moc"
