/*
 * Checks the links built from a reader's contact data: a gg: link from a number, and skype: and
 * mailto: links from the Windows-1250 text in a reader record. In every row the text becomes only
 * the link's path, percent-encoded as UTF-8. The mailto: link carries the same subject and body
 * query each time, so nothing typed in a record adds a query, fragment, host or header line.
 */
#include "store/register/ContactLinks.h"
#include "store/text/PolishText.h"

#include <QTest>
#include <QUrlQuery>

class TestContactLinks final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ggLink_data();
    void ggLink();
    void textLinks_data();
    void textLinks();
    void textIsThePathAndNothingMore_data();
    void textIsThePathAndNothingMore();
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

// Also requires a valid link, printing Qt's error text if it is not.
void TestContactLinks::ggLink()
{
    QFETCH(int, number);
    QFETCH(QByteArray, encoded);
    const QUrl link = GgLink(number);
    QVERIFY2(link.isValid(), qPrintable(link.errorString()));
    QCOMPARE(link.toEncoded(), encoded);
}

// An empty name gives the bare scheme, with the mailto: query right after the colon. Spaces become
// %20 and a literal % becomes %25. Polish letters become UTF-8 escapes even though the record
// holds Windows-1250.
void TestContactLinks::textLinks_data()
{
    QTest::addColumn<QString>("skype");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QByteArray>("skypeLink");
    QTest::addColumn<QByteArray>("emailLink");

    // The body keeps its + signs as literal characters: decoded in the last test, the item still
    // reads with pluses, not spaces.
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
    // Value-initialized, so the fields not assigned here are empty.
    TReaderRecord r {};
    r.SkypeName.assign(ToCp1250(skype));
    r.Email.assign(ToCp1250(email));
    QCOMPARE(SkypeLink(r).toEncoded(), skypeLink);
    QCOMPARE(EmailLink(r).toEncoded(), emailLink);
}

// Each text holds something that would end or extend the path: ?, #, &, a leading //, CR LF, or a
// typed escape. Each must be percent-encoded, for example the first slash as %2F and a typed %3F
// as %253F, so the decoded path equals the text exactly.
void TestContactLinks::textIsThePathAndNothingMore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encodedPath");

    QTest::newRow("a parameter attaching a local file")
        << QStringLiteral("x@y.pl?attach=/etc/passwd&cc=z@w.pl")
        << QByteArray("x@y.pl%3Fattach=/etc/passwd%26cc=z@w.pl");
    QTest::newRow("a fragment swallowing the subject")
        << QStringLiteral("x@y.pl#frag") << QByteArray("x@y.pl%23frag");
    QTest::newRow("a Skype action") << QStringLiteral("user?call") << QByteArray("user%3Fcall");
    QTest::newRow("an escape typed as text")
        << QStringLiteral("a%3Fb@x.pl%") << QByteArray("a%253Fb@x.pl%25");
    QTest::newRow("a parameter without a query")
        << QStringLiteral("a&attach=/etc/passwd") << QByteArray("a%26attach=/etc/passwd");
    QTest::newRow("slashes that would start a host")
        << QStringLiteral("//host.example/x@y.pl") << QByteArray("%2F/host.example/x@y.pl");
    QTest::newRow("a line break and a header")
        << QStringLiteral("x@y.pl\r\nBcc: z@w.pl") << QByteArray("x@y.pl%0D%0ABcc:%20z@w.pl");
}

// Both links come from the same text. The skype: link may have no query or fragment. The mailto:
// link may have no fragment and must hold exactly the subject and body items, in that order.
void TestContactLinks::textIsThePathAndNothingMore()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encodedPath);
    TReaderRecord r {};
    r.SkypeName.assign(ToCp1250(text));
    r.Email.assign(ToCp1250(text));

    const QUrl skype = SkypeLink(r);
    const QUrl email = EmailLink(r);

    QVERIFY2(skype.isValid(), qPrintable(skype.errorString()));
    QCOMPARE(skype.path(QUrl::FullyDecoded), text);
    QVERIFY(!skype.hasQuery() && !skype.hasFragment());
    QCOMPARE(skype.toEncoded(), "skype:" + encodedPath);
    QVERIFY2(email.isValid(), qPrintable(email.errorString()));
    QCOMPARE(email.path(QUrl::FullyDecoded), text);
    QVERIFY(!email.hasFragment());
    using Items = QList<QPair<QString, QString>>;
    QCOMPARE(QUrlQuery(email).queryItems(QUrl::FullyDecoded),
        Items({ { "subject", "Biblioteka" }, { "body", "Przypomnienie+o+książkach" } }));
    QCOMPARE(email.toEncoded(),
        "mailto:" + encodedPath + "?subject=Biblioteka&body=Przypomnienie+o+ksi%C4%85%C5%BCkach");
}

QTEST_GUILESS_MAIN(TestContactLinks)
#include "tst_contactlinks.moc"
