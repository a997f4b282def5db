#include "store/ContactLinks.h"
#include "store/PolishText.h"

#include <QTest>

class TestContactLinks final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ggLink_data();
    void ggLink();
    void textLinks_data();
    void textLinks();
};

void TestContactLinks::ggLink_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("encoded");

    // Digits that look like an IPv4 host must reach the opener as they are.
    QTest::newRow("a GG number") << 1234567 << QByteArray("gg:1234567");
    QTest::newRow("zero") << 0 << QByteArray("gg:0");
    QTest::newRow("negative") << -5 << QByteArray("gg:-5");
    QTest::newRow("largest") << 2147483647 << QByteArray("gg:2147483647");
}

void TestContactLinks::ggLink()
{
    QFETCH(int, number);
    QFETCH(QByteArray, encoded);
    const QUrl link = GgLink(number);
    QVERIFY2(link.isValid(), qPrintable(link.errorString()));
    QCOMPARE(link.toEncoded(), encoded);
}

void TestContactLinks::textLinks_data()
{
    QTest::addColumn<QString>("skype");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QByteArray>("skypeLink");
    QTest::addColumn<QByteArray>("emailLink");

    const QByteArray query = "?subject=Biblioteka&body=Przypomnienie+o+ksi%C4%85%C5%BCkach";
    QTest::newRow("plain") << QStringLiteral("jan.kowalski") << QStringLiteral("jan@x.pl")
                           << QByteArray("skype:jan.kowalski") << "mailto:jan@x.pl" + query;
    QTest::newRow("empty: the bare scheme, the query right after mailto:")
        << QString() << QString() << QByteArray("skype:") << "mailto:" + query;
    QTest::newRow("blanks and Polish letters in UTF-8")
        << QStringLiteral("łucja ż") << QStringLiteral("a b@x.pl")
        << QByteArray("skype:%C5%82ucja%20%C5%BC") << "mailto:a%20b@x.pl" + query;
    QTest::newRow("a percent sign that is no escape")
        << QStringLiteral("100%") << QStringLiteral("a%b@x.pl") << QByteArray("skype:100%25")
        << "mailto:a%25b@x.pl" + query;
}

void TestContactLinks::textLinks()
{
    QFETCH(QString, skype);
    QFETCH(QString, email);
    QFETCH(QByteArray, skypeLink);
    QFETCH(QByteArray, emailLink);
    TReaderRecord r {};
    r.SkypeName.assign(ToCp1250(skype));
    r.Email.assign(ToCp1250(email));
    QCOMPARE(SkypeLink(r).toEncoded(), skypeLink);
    QCOMPARE(EmailLink(r).toEncoded(), emailLink);
}

QTEST_GUILESS_MAIN(TestContactLinks)
#include "tst_contactlinks.moc"
