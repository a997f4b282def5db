/*
 * Connects the arrears tab's four buttons to the Store's arrears check, its report listing,
 * reminder letters and CSV export. The two total labels are kept in step with the last check. The
 * check's results live in the Store (Arrears, ArrearReaders, ArrearTotal) and are cleared on every
 * dataLoaded, so letters and the CSV only use a check made on the loaded data. joinDesk must be
 * called before the buttons act: it hands the desk to TakeDesk and only then connects the
 * controls.
 */
#include "ui/window/ArrearsTab.h"

#include "store/register/Store.h"
#include "store/reports/OverdueCsv.h"
#include "store/reports/ReminderLetters.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/paper/LetterPages.h"
#include "ui/paper/PaperOutput.h"
#include "ui/widgets/DeskLook.h"
#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"
#include "ui_ArrearsTab.h"

#include <QDir>

namespace {

// The width passed to MoneyText for the total. With the fixed-pitch font and right alignment set
// in joinDesk, the amount lines up as a column.
constexpr int TotalWidth = 12;

const QString NothingOverdue = QStringLiteral(
    "Nie ma zaległości. Najpierw naciśnij „Sprawdź zaległości”.");

QString ReadersText(int count)
{
    // Fills "Upomnienia dla %1". For example, 1 gives "1 czytelnika" and 3 gives "3 czytelników".
    return count == 1 ? QStringLiteral("1 czytelnika")
                      : QStringLiteral("%1 czytelników").arg(count);
}

} // namespace

// --- What each control of the tab does ------------------------------------------------------

ArrearsTab::ArrearsTab(QWidget* parent)
    : DeskTab(parent)
    , ui(std::make_unique<Ui::ArrearsTab>())
{
    ui->setupUi(this);
}

ArrearsTab::~ArrearsTab() = default;

void ArrearsTab::joinDesk(SharedDesk& desk)
{
    TakeDesk(desk);
    using On = ControlTable::On;
    Controls->connect(*this, {
        { ui->Button26, On::Click, &ArrearsTab::checkArrears }, // "Sprawdź zaległości"
        { ui->Button29, On::Click, &ArrearsTab::showArrearReport }, // "Pokaż raport"
        { ui->RemindersButton, On::Click, &ArrearsTab::writeReminderLetters }, // "Upomnienia…"
        { ui->ExportCsvButton, On::Click, &ArrearsTab::exportOverdueCsv }, // "Eksport CSV…"
    });
    // The totals line up as fixed-width columns.
    for (QLabel* total : { ui->Label38, ui->Label40 }) {
        total->setFont(DeskLook::FixedPitchFont(DeskLook::ListPixels, true));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(Desk, &SharedDesk::dataLoaded, this, &ArrearsTab::ForgetTheCheck);
}

// Both arguments are ignored: any load throws the old check away.
void ArrearsTab::ForgetTheCheck(const ChoicesBeforeLoad&, Loaded)
{
    S->Arrears.clear();
    S->ArrearReaders.clear();
    S->ArrearTotal = 0;
    // The labels are cleared too, so they never show the totals of a check made on the loans read
    // before.
    ui->Label38->clear();
    ui->Label40->clear();
}

void ArrearsTab::checkArrears()
{
    S->CheckArrears();
    // Label38 shows how many arrears were found, and Label40 shows their money total.
    ui->Label38->setText(QString::number(S->ArrearCount()));
    ui->Label40->setText(MoneyText(S->ArrearTotal, TotalWidth));
}

void ArrearsTab::showArrearReport()
{
    // The listing is built into the Store first; showListing then shows it, titled with today's
    // date.
    S->BuildArrearListing();
    Desk->showListing(QStringLiteral("Raport zaległości na dzień : ") + DateText(S->Today));
}

// --- Reminder letters and the overdue list --------------------------------------------------

// "Upomnienia…" and "Eksport CSV…" on "Zaległości": the readers of the last arrears check
// reached on paper and in a spreadsheet, in the order of the arrears report.

void ArrearsTab::writeReminderLetters()
{
    // The letters come from the last arrears check. An empty result usually means no check since
    // the load, hence the advice to press "Sprawdź zaległości".
    std::vector<ReminderLetter> letters = ReminderLetters(*S);
    if (letters.empty()) {
        Desk->Services.showMessage(&Desk->Window, NothingOverdue);
        return;
    }
    // Whitespace alone counts as a missing library name or town.
    if (S->LibraryName.trimmed().isEmpty() || S->LibraryTown.trimmed().isEmpty()) {
        Desk->Services.showMessage(&Desk->Window,
            QStringLiteral("Upomnienia podają nazwę, adres i miejscowość biblioteki: uzupełnij "
                           "„Dane biblioteki do upomnień” na karcie „Ustawienia” i zapisz je."));
        return;
    }

    // The count is taken before the letters are moved into LetterPages.
    const int count = static_cast<int>(letters.size());
    LetterPages pages(std::move(letters));
    OfferOnPaper(&Desk->Window, Desk->Services,
        QStringLiteral("Upomnienia dla %1, po jednej stronie dla każdego.").arg(ReadersText(count)),
        QStringLiteral("Zapisz upomnienia"), QStringLiteral("Upomnienia ") + DateText(S->Today), pages);
}

void ArrearsTab::exportOverdueCsv()
{
    // Uses the same test as the letters: an empty Arrears means no check, or nothing overdue.
    if (S->Arrears.empty()) {
        Desk->Services.showMessage(&Desk->Window, NothingOverdue);
        return;
    }
    // The dialog starts at "Zaległości <today>.csv" in the documents folder.
    const QString fileName = Desk->Services.saveFileName(&Desk->Window, QStringLiteral("Eksport CSV"),
        QDir(DocumentsFolder())
            .filePath(QStringLiteral("Zaległości ") + DateText(S->Today) + QStringLiteral(".csv")),
        QStringLiteral("Pliki CSV (*.csv)"), QStringLiteral("csv"));
    // An empty name means the librarian cancelled the dialog.
    if (fileName.isEmpty())
        return;
    // The CSV text is handed over as a callback built from the Store, not as a ready string.
    WriteBuiltFile(&Desk->Window, Desk->Services, fileName, [this] { return OverdueLoansCsv(*S); });
}
