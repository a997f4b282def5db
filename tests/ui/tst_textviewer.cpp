#include "ui/ScriptedServices.h"
#include "ui/unit2.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

QPlainTextEdit& Memo(TForm2& viewer)
{
    return *viewer.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

QPushButton& Button(TForm2& viewer, const char* name)
{
    return *viewer.findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

class TestTextViewer final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsEachEntryAsALine_data();
    void showsEachEntryAsALine();
    void lookAndSize();
    void copiesTheWholeTextAsItNowStands();
    void closes();
};

void TestTextViewer::showsEachEntryAsALine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("no entries: an empty box") << QStringList() << QString();
    QTest::newRow("empty entries are empty lines") << QStringList(
        { QString(), QStringLiteral("KOWALSKI JAN"), QString(),
            QStringLiteral("NOWAK ŁUCJA") }) << QStringLiteral("\nKOWALSKI JAN\n\nNOWAK ŁUCJA");
    QTest::newRow("trailing blanks are kept")
        << QStringList({ QStringLiteral("ŻAK   "), QStringLiteral("  7") })
        << QStringLiteral("ŻAK   \n  7");
}

void TestTextViewer::showsEachEntryAsALine()
{
    QFETCH(QStringList, lines);
    ScriptedServices services;
    TForm2 viewer(QStringLiteral("Książka Nr. : 7"), lines, services);

    QTEST(Memo(viewer).toPlainText(), "text");
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Książka Nr. : 7"));

    // "Do pamięci" copies the empty lines too.
    Button(viewer, "Button2").click();
    QTEST(services.ClipboardText, "text");
}

void TestTextViewer::lookAndSize()
{
    ScriptedServices services;
    TForm2 viewer(QString(), { QStringLiteral("x") }, services);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QPlainTextEdit& memo = Memo(viewer);

    QCOMPARE(viewer.size(), QSize(656, 323));
    // A fixed pitch, for the columns of the listings, in a font the project installs.
    const QFontInfo shown(memo.font());
    QVERIFY2(shown.family() == QStringLiteral("DejaVu Sans Mono"), qPrintable(shown.family()));
    QVERIFY(shown.fixedPitch());
    QCOMPARE(memo.font().pixelSize(), 13);
    QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!memo.isReadOnly());
    QCOMPARE(Button(viewer, "Button1").text(), QStringLiteral("Zamknij"));
    QCOMPARE(Button(viewer, "Button2").text(), QStringLiteral("Do pamięci"));

    // Resizable; the box and the buttons keep their size and place.
    const QRect memoPlace = memo.geometry();
    const QRect closePlace = Button(viewer, "Button1").geometry();
    const QRect copyPlace = Button(viewer, "Button2").geometry();
    QVERIFY(viewer.minimumSize() != viewer.maximumSize());
    viewer.resize(900, 600);
    QCOMPARE(memo.geometry(), memoPlace);
    QCOMPARE(Button(viewer, "Button1").geometry(), closePlace);
    QCOMPARE(Button(viewer, "Button2").geometry(), copyPlace);
    QVERIFY(viewer.rect().contains(memoPlace) && viewer.rect().contains(closePlace));
}

void TestTextViewer::copiesTheWholeTextAsItNowStands()
{
    ScriptedServices services;
    // Money amounts hold no-break spaces: they reach the clipboard as they are.
    const QString fine = QStringLiteral("kara 1\u00A0234,50\u00A0zł");
    TForm2 viewer(QString(), { QStringLiteral("jeden"), fine }, services);
    viewer.show();
    QPlainTextEdit& memo = Memo(viewer);
    memo.moveCursor(QTextCursor::End);
    memo.insertPlainText(QStringLiteral("\ntrzy"));

    Button(viewer, "Button2").click();

    QCOMPARE(services.ClipboardText, QStringLiteral("jeden\n") + fine + QStringLiteral("\ntrzy"));
    QCOMPARE(memo.textCursor().selectedText().size(), memo.toPlainText().size());
    QVERIFY(viewer.isVisible());
}

void TestTextViewer::closes()
{
    ScriptedServices services;
    TForm2 viewer(QString(), {}, services);
    viewer.show();
    QVERIFY(viewer.isVisible());

    Button(viewer, "Button1").click();

    QVERIFY(!viewer.isVisible());
    QCOMPARE(services.ClipboardText, QString());
}

QTEST_MAIN(TestTextViewer)
#include "tst_textviewer.moc"
