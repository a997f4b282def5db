/*
 * Tests, with QtTest, how the program's desktop services put up notices, failures, input boxes,
 * file and folder choosers and questions, and that Qt's own strings and locale come out in Polish.
 * A service call that blocks in a modal loop is met by a zero-delay single-shot timer armed just
 * before it. The timer fires inside that loop, takes the dialog as the active modal widget,
 * records what it shows and then closes or answers it so the call returns. The input box and the
 * folder chooser are instead prepared, shown directly and inspected. The `_data` slots feed rows
 * to the test slot of the same name.
 */
#include "ui/desktop/DesktopServices.h"
#include "ui/desktop/PolishTranslations.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Runs `look` on the modal box the desktop puts up next, then closes it.
void WhenTheBoxIsUp(const std::function<void(QMessageBox&)>& look)
{
    // A zero-delay timer runs only once an event loop spins, which here is the modal loop of the
    // service call made after this, so the box exists by then.
    QTimer::singleShot(0, qApp, [look] {
        // Looked up when the timer fires, not when it is armed, because the box does not exist yet
        // at arming time.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            qFatal("no message box is up");
        look(*box);
        // Accepting ends the modal loop so the service call returns and the test goes on to its
        // comparisons.
        box->accept();
    });
}

} // namespace

// The real desktop's dialogs as the program sets them up, and the toolkit speaking Polish.
class TestDesktopDialogs final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toolkitSpeaksPolish();
    void noticesArePlainAndFailuresShowTheErrorIcon_data();
    void noticesArePlainAndFailuresShowTheErrorIcon();
    void inputBoxShowsItsCaptionWhole();
    void folderChooserStartsAtTheDesktopAndMakesNoFolders();
    void fileChooserShowsSizesAndDatesInPolish();
    void fileChooserOffersItsOwnFilesBeforeAllFiles();
    void aQuestionTakesNoClickInItsFirstMoment_data();
    void aQuestionTakesNoClickInItsFirstMoment();
};

void TestDesktopDialogs::toolkitSpeaksPolish()
{
    // Every later Polish string in this slot depends on this returning true.
    QVERIFY2(InstallPolishTranslations(), "qt6-translations-l10n is not installed");

    // The buttons of the toolkit's boxes and the words of its file dialog.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Otwórz"));
    // `tr` looks the source string up in the `QFileDialog` context of the installed translator.
    QCOMPARE(QFileDialog::tr("Look in:"), QStringLiteral("Szukaj w:"));
    // The calendar of the date pickers names the months in Polish.
    QCOMPARE(QLocale().standaloneMonthName(3), QStringLiteral("marzec"));
}

void TestDesktopDialogs::noticesArePlainAndFailuresShowTheErrorIcon_data()
{
    QTest::addColumn<bool>("failure");
    QTest::addColumn<int>("icon");

    // Icons are stored as int so they can be compared directly with the int taken from
    // `box.icon()`.
    QTest::newRow("a notice") << false << int(QMessageBox::NoIcon);
    QTest::newRow("a failure") << true << int(QMessageBox::Critical);
}

void TestDesktopDialogs::noticesArePlainAndFailuresShowTheErrorIcon()
{
    QFETCH(bool, failure);
    QFETCH(int, icon);
    QtDesktopServices services;
    QString title;
    QString text;
    // -1 matches no `QMessageBox` icon, so the comparison fails if the lambda never ran.
    int shownIcon = -1;
    int width = 0;
    int captionWidth = 0;
    WhenTheBoxIsUp([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        shownIcon = box.icon();
        width = box.width();
        // Measured with the box's own font, so the width check uses the same metrics the caption
        // is drawn with.
        captionWidth = box.fontMetrics().horizontalAdvance(title);
    });

    // The padded notice and the failure text are only checked for being non-empty, not for their
    // exact wording.
    if (failure)
        services.showFailure(nullptr, QStringLiteral("Nie można zapisać plików: czyt.dat."));
    else
        services.showMessage(nullptr, QStringLiteral("  Brak wyników!!!  "));

    // Both kinds of box carry the same caption.
    QCOMPARE(title, QStringLiteral("Czytelnik"));
    QVERIFY(!text.isEmpty());
    QCOMPARE(shownIcon, icon);
    // Even over a short notice, wide enough for the caption beside a title bar's buttons.
    QVERIFY2(width >= captionWidth + 150, qPrintable(QString::number(width)));
}

void TestDesktopDialogs::inputBoxShowsItsCaptionWhole()
{
    QInputDialog dialog;
    // An empty prompt is passed, so the caption has to serve as the label.
    PrepareInputDialog(dialog, QStringLiteral("Podaj nazwisko"), QString());
    dialog.show();
    // Waiting for exposure lets the dialog's width reflect the shown window, not a size from
    // before showing.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Podaj nazwisko"));
    // With no prompt of its own, the box says its caption where nothing cuts it.
    QCOMPARE(dialog.labelText(), QStringLiteral("Podaj nazwisko"));
    // Wide enough for the caption beside a title bar's buttons.
    QVERIFY2(dialog.width() >= dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 150,
        qPrintable(QString::number(dialog.width())));

    QInputDialog prompted;
    // With a prompt given, the label shows the prompt instead of the caption; this dialog is never
    // shown.
    PrepareInputDialog(prompted, QStringLiteral("Podaj PESEL"), QStringLiteral("PESEL czytelnika"));
    QCOMPARE(prompted.labelText(), QStringLiteral("PESEL czytelnika"));
}

void TestDesktopDialogs::folderChooserStartsAtTheDesktopAndMakesNoFolders()
{
    QFileDialog dialog;
    PrepareFolderChooser(dialog, QStringLiteral("Wybór katalogu"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Wybór katalogu"));
    QCOMPARE(dialog.fileMode(), QFileDialog::Directory);
    QVERIFY(dialog.testOption(QFileDialog::ShowDirsOnly));
    QVERIFY(dialog.testOption(QFileDialog::ReadOnly));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Expects the Desktop folder when it exists and the home folder otherwise.
    QCOMPARE(dialog.directory().absolutePath(),
        QDir(desktop).exists() ? QDir(desktop).absolutePath() : QDir::homePath());
    // No folder preselected, no button that makes one.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The line edit and button are found by the object names inside QFileDialog's own non-native
    // layout; with a native dialog they would be missing and these checks fail.
    QVERIFY(name);
    QCOMPARE(name->text(), QString());
    auto* makeFolder = dialog.findChild<QWidget*>(QStringLiteral("newFolderButton"));
    QVERIFY(makeFolder);
    // The button still exists but is hidden.
    QVERIFY(!makeFolder->isVisible());
}

void TestDesktopDialogs::fileChooserShowsSizesAndDatesInPolish()
{
    QVERIFY(InstallPolishTranslations());
    QTemporaryDir folder;
    // The content is 382 bytes, so the size column has a known value to compare.
    QFile archive(folder.filePath(QStringLiteral("2026-12-17-1226.7z")));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.write(QByteArray(382, 'x'));
    archive.flush();
    // A fixed modification time with seconds (12:26:34) lets the date column be checked; the
    // expected text drops the seconds.
    QVERIFY(archive.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(12, 26, 34)),
        QFileDevice::FileModificationTime));
    archive.close();

    QStringList shown;
    QTimer::singleShot(0, qApp, [&shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no file dialog is up");
        // If the detail view is missing, `shown` stays empty and the final comparison fails.
        auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (files) {
            // The folder is read in the background.
            QTRY_COMPARE_WITH_TIMEOUT(files->model()->rowCount(files->rootIndex()), 1, 10'000);
            // In QFileSystemModel, column 1 is Size and column 3 is Date Modified.
            for (const int column : { 1, 3 })
                shown << files->model()->index(0, column, files->rootIndex()).data().toString();
        }
        // Rejecting ends the modal loop so `openFileName` returns.
        dialog->reject();
    });
    QtDesktopServices services;
    services.openFileName(nullptr, folder.path(), QString(), QStringLiteral("7z"), QString());

    // Whatever the system's regional settings are ("382 bytes", "17 Dec 2026 12:26:34").
    QCOMPARE(shown, QStringList({ QStringLiteral("382 bajty"), QStringLiteral("17.12.2026 12:26") }));
}

void TestDesktopDialogs::fileChooserOffersItsOwnFilesBeforeAllFiles()
{
    QTemporaryDir folder;
    QStringList offered;
    QTimer::singleShot(0, qApp, [&offered] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no file dialog is up");
        // Captured before rejecting; the call's own return value is not used.
        offered = dialog->nameFilters();
        dialog->reject();
    });
    QtDesktopServices services;
    services.openFileName(nullptr, folder.path(), QString(), QString(),
        QStringLiteral("Katalog MARC (*.mrc *.xml);;CSV (*.csv *.txt)"));

    // The two filters given, split at ";;" and kept in order, followed by the translated all-files
    // filter.
    QCOMPARE(offered,
        QStringList({ QStringLiteral("Katalog MARC (*.mrc *.xml)"), QStringLiteral("CSV (*.csv *.txt)"),
            QStringLiteral("Wszystkie pliki (*)") }));
}

void TestDesktopDialogs::aQuestionTakesNoClickInItsFirstMoment_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a choice") << "choice";
    QTest::newRow("yes or no") << "yesNo";
    QTest::newRow("a confirmation") << "confirm";
}

void TestDesktopDialogs::aQuestionTakesNoClickInItsFirstMoment()
{
    QFETCH(QString, kind);
    // A click meant for what stood under the pointer before the question came (a progress
    // dialog's "Anuluj") lands at once; one made after a look at the question counts.
    const QString button = kind == QStringLiteral("choice") ? QStringLiteral("Zastąp")
        : kind == QStringLiteral("yesNo")                  ? QStringLiteral("&Tak")
                                                           : QStringLiteral("Zapisz mimo to");
    // Starts true, so the check fails if the lambda never ran.
    bool tookEarlyClick = true;
    QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            qFatal("no message box is up");
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                target = b;
        if (!target)
            qFatal("no such button");
        // This click comes at once, within the question's first moment.
        QTest::mouseClick(target, Qt::LeftButton);
        // The box is still visible only if that click was ignored.
        tookEarlyClick = !box->isVisible();
        // The second click comes 800 ms later; using the box as context drops the timer if the box
        // is destroyed first.
        QTimer::singleShot(800, box, [target] { QTest::mouseClick(target, Qt::LeftButton); });
    });
    QtDesktopServices services;
    const QString text = QStringLiteral("Pytanie");
    bool answeredYes = false;
    if (kind == QStringLiteral("choice"))
        answeredYes = services.askChoice(nullptr, text, { QStringLiteral("Zostaw"), QStringLiteral("Zastąp") }) == 1;
    else if (kind == QStringLiteral("yesNo"))
        answeredYes = services.askYesNo(nullptr, text);
    else
        answeredYes = services.confirm(nullptr, text, QStringLiteral("Zapisz mimo to"), QStringLiteral("Wróć"));

    // The early click must not have closed the box, while the late click must have given the
    // accepting answer.
    QVERIFY(!tookEarlyClick);
    QVERIFY(answeredYes);
}

QTEST_MAIN(TestDesktopDialogs)
#include "tst_desktopdialogs.moc"
