/*
 * Checks that the data folder, taken as the current directory, is named in two places: the About
 * dialog's DataFolder label and the status panel's tooltip. The test sets a fresh current folder,
 * triggers Informacja1, and inspects the About dialog from a queued modal action. It then shows
 * the window and sends a tooltip event to the status panel.
 */
#include "ui/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

// The librarian can always find out where the register lives: the About box names the data
// folder, and so does the tooltip over the status bar; the window's title stays "Czytelnik".

class TestDataFolderShown final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aboutBoxAndStatusBarNameTheFolder_data()
    {
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("short") << QString();
        // A path long enough that the label's second line must be shortened to fit.
        QTest::newRow("longer than the box")
            << QStringLiteral("Gminna Biblioteka Publiczna w Żółkiewce/rejestr wypożyczeń/Welnarok");
    }

    void aboutBoxAndStatusBarNameTheFolder()
    {
        QFETCH(QString, subfolder);
        WindowFixture f;
        QVERIFY(QDir().mkpath(f.Dir.file(subfolder)));
        // The expected text is built from QDir::currentPath after this change, so the test must
        // set the folder before opening the window.
        QVERIFY(QDir::setCurrent(f.Dir.file(subfolder)));
        const QString folder = QDir::currentPath();
        const QString expected = QStringLiteral("Katalog danych: ") + folder;
        MainWindow& form = f.open();
        QLabel* about = nullptr;
        QString aboutText;
        QString aboutTip;
        QString aboutName;
        f.Services.ModalActions.enqueue([&](QDialog& dialog) {
            aboutName = dialog.objectName();
            about = dialog.findChild<QLabel*>(QStringLiteral("DataFolder"));
            aboutText = about->text();
            aboutTip = about->toolTip();
            // The path line must fit the label's width, whatever its length.
            QVERIFY(about->fontMetrics().horizontalAdvance(aboutText.section(QLatin1Char('\n'), 1))
                <= about->width());
        });

        f.control<QAction>(QStringLiteral("Informacja1")).trigger();

        QVERIFY(about);
        QCOMPARE(aboutName, QStringLiteral("AboutBox"));
        QCOMPARE(aboutTip, expected);
        QCOMPARE(aboutText.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Katalog danych:"));
        const QString path = aboutText.section(QLatin1Char('\n'), 1);
        if (subfolder.isEmpty()) {
            QCOMPARE(path, folder);
        } else {
            // Cut in the middle: where it starts and the folder's own name stay readable.
            QVERIFY(path.startsWith(QStringLiteral("/")));
            // U+2026 is the ellipsis that marks the cut.
            QVERIFY(path.contains(QChar(0x2026)));
            QVERIFY(path.endsWith(QStringLiteral("/Welnarok")));
        }

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLabel& panel = f.control<QLabel>(QStringLiteral("StatusPanel1"));
        const QPoint inside = panel.rect().center();
        // A synthetic ToolTip help event at the panel's centre. QTRY_COMPARE keeps retrying until
        // the tooltip shows the text or times out.
        QHelpEvent hover(QEvent::ToolTip, inside, panel.mapToGlobal(inside));
        QApplication::sendEvent(&panel, &hover);
        QTRY_COMPARE(QToolTip::text(), expected);
        QCOMPARE(form.windowTitle(), QStringLiteral("Czytelnik"));
    }
};

QTEST_MAIN(TestDataFolderShown)
#include "tst_datafoldershown.moc"
