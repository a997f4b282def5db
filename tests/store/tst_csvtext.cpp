#include "store/text/CsvText.h"

#include <QTest>

// Every field of an exported CSV alike: one a spreadsheet would take for a formula, or
// that begins with a tab or a carriage return (taken for one too), stays text.

class TestCsvText final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldsThatCouldRunStayText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << QStringLiteral("KOWALSKI JAN") << QStringLiteral("KOWALSKI JAN");
        QTest::newRow("equals sign") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
        QTest::newRow("plus") << QStringLiteral("+48 600") << QStringLiteral("'+48 600");
        QTest::newRow("minus") << QStringLiteral("-5") << QStringLiteral("'-5");
        QTest::newRow("at sign") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
        QTest::newRow("tab first") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
        QTest::newRow("carriage return first") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
        QTest::newRow("a formula sign inside only") << QStringLiteral("A=1") << QStringLiteral("A=1");
        QTest::newRow("semicolon quoted") << QStringLiteral("a;b") << QStringLiteral("\"a;b\"");
    }

    void fieldsThatCouldRunStayText()
    {
        QFETCH(QString, field);
        QFETCH(QString, cell);
        QCOMPARE(CsvRow({ field, QStringLiteral("x") }), cell + QStringLiteral(";x"));
    }
};

QTEST_GUILESS_MAIN(TestCsvText)
#include "tst_csvtext.moc"
