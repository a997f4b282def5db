#include "ui/window/MainWindow.h"

#include "store/DateTexts.h"
#include "store/NumberTexts.h"
#include "store/OverdueCsv.h"
#include "store/ReminderLetters.h"
#include "store/Store.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/paper/LetterPages.h"
#include "ui/paper/PaperOutput.h"
#include "ui_MainWindow.h"

#include <QDir>

// The "Zaległości" tab: the arrears check with its totals, its report, the reminder
// letters and the overdue list for a spreadsheet.

namespace {

constexpr int TotalWidth = 12;

const QString NothingOverdue = QStringLiteral(
    "Nie ma zaległości. Najpierw naciśnij „Sprawdź zaległości”.");

QString ReadersText(int count)
{
    return count == 1 ? QStringLiteral("1 czytelnika")
                      : QStringLiteral("%1 czytelników").arg(count);
}

} // namespace

// --- What each control of the tab does ------------------------------------------------------

void MainWindow::ConnectArrearsTab()
{
    ConnectControls({
        { ui->Button26, On::Click, &MainWindow::checkArrears }, // "Sprawdź zaległości"
        { ui->Button29, On::Click, &MainWindow::showArrearReport }, // "Pokaż raport"
        { ui->RemindersButton, On::Click, &MainWindow::writeReminderLetters }, // "Upomnienia…"
        { ui->ExportCsvButton, On::Click, &MainWindow::exportOverdueCsv }, // "Eksport CSV…"
    });
}

void MainWindow::checkArrears()
{
    S.CheckArrears();
    ui->Label38->setText(QString::number(S.ArrearCount()));
    ui->Label40->setText(MoneyText(S.ArrearTotal, TotalWidth));
}

void MainWindow::showArrearReport()
{
    S.BuildArrearReport();
    ShowTextViewer(QStringLiteral("Raport zaległości na dzień : ") + DateText(S.Today));
}

// --- Reminder letters and the overdue list --------------------------------------------------

// "Upomnienia…" and "Eksport CSV…" on "Zaległości": the readers of the last arrears check
// reached on paper and in a spreadsheet, in the order of the arrears report.

void MainWindow::writeReminderLetters()
{
    std::vector<ReminderLetter> letters = ReminderLetters(S);
    if (letters.empty()) {
        Services.showMessage(this, NothingOverdue);
        return;
    }
    if (S.LibraryName.trimmed().isEmpty() || S.LibraryTown.trimmed().isEmpty()) {
        Services.showMessage(this,
            QStringLiteral("Upomnienia podają nazwę, adres i miejscowość biblioteki: uzupełnij "
                           "„Dane biblioteki do upomnień” na karcie „Ustawienia” i zapisz je."));
        return;
    }

    const int count = static_cast<int>(letters.size());
    const int choice = Services.askChoice(this,
        QStringLiteral("Upomnienia dla %1, po jednej stronie dla każdego.").arg(ReadersText(count)),
        { QStringLiteral("Zapisz PDF…"), QStringLiteral("Drukuj…") });
    const QString title = QStringLiteral("Upomnienia ") + DateText(S.Today);
    LetterPages pages(std::move(letters));
    if (choice == 0) {
        const QString fileName = Services.saveFileName(this, QStringLiteral("Zapisz upomnienia"),
            QDir(DocumentsFolder()).filePath(title + QStringLiteral(".pdf")),
            QStringLiteral("Dokument PDF (*.pdf)"), QStringLiteral("pdf"));
        if (!fileName.isEmpty())
            WritePdfFile(this, Services, fileName, title, pages);
    } else if (choice == 1) {
        PrintOnPrinter(this, Services, title, pages);
    }
}

void MainWindow::exportOverdueCsv()
{
    if (S.Arrears.empty()) {
        Services.showMessage(this, NothingOverdue);
        return;
    }
    const QString fileName = Services.saveFileName(this, QStringLiteral("Eksport CSV"),
        QDir(DocumentsFolder())
            .filePath(QStringLiteral("Zaległości ") + DateText(S.Today) + QStringLiteral(".csv")),
        QStringLiteral("Pliki CSV (*.csv)"), QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    WriteBuiltFile(this, Services, fileName, [this] { return OverdueLoansCsv(S); });
}
