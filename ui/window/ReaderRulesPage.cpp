/*
 * Keeps the reader rules: the loan limit and the years reader data are kept. showSettings shows
 * them from the store, and saveReaderRules checks their ranges before writing the program settings
 * file. listInactiveReaders scans every year file under a progress dialog and lists what
 * FindInactiveReaders returns. After a confirmation and an optional archive, it anonymises the
 * chosen readers. Every tab is then told through the desk's readersRewritten signal, and the
 * report names the archives that still hold the removed data.
 */
#include "ui/window/ReaderRulesPage.h"

#include "archive/ArchiveName.h"
#include "store/register/RegisterYears.h"
#include "store/register/Store.h"
#include "store/rights/Anonymisation.h"
#include "store/rights/InactiveReaders.h"
#include "store/text/DateTexts.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/desktop/WorkerProgress.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/window/ControlTable.h"
#include "ui/window/InactiveReadersDialog.h"
#include "ui/window/SharedDesk.h"
#include "ui_ReaderRulesPage.h"

#include <algorithm>

namespace {

using On = ControlTable::On;

// The archives anonymising leaves holding the readers: those made since the first of them
// entered the register, said as the librarian reads it.
QString ArchivesHoldingReaders(const Store& store, const std::vector<int32_t>& readers)
{
    // No readers means no archives to name; the empty text tells the caller there is nothing to
    // append.
    if (readers.empty())
        return {};
    // Seeding with the first reader's enrol date lets the loop keep the earliest date of all.
    QDate earliest = DatePart(store.reader(readers.front()).EnrolDate);
    for (const int32_t reader : readers)
        earliest = std::min(earliest, DatePart(store.reader(reader).EnrolDate));
    return ArchivesHoldingThemText(store.ArchivePath, ArchivesMadeSince(store.ArchivePath, earliest));
}

} // namespace

ReaderRulesPage::ReaderRulesPage(QWidget* parent)
    : SettingsPage(parent)
    , ui(std::make_unique<Ui::ReaderRulesPage>())
{
    ui->setupUi(this);
}

ReaderRulesPage::~ReaderRulesPage() = default;

void ReaderRulesPage::SetUpControls()
{
    Controls->connect(*this, {
        { ui->SaveReaderRulesButton, On::Click, &ReaderRulesPage::saveReaderRules }, // "Zapisz"
        { ui->InactiveReadersButton, On::Click, &ReaderRulesPage::listInactiveReaders },
    });
    Controls->enterMovesOn({ ui->LoanLimitEdit, ui->RetentionYearsEdit });
}

void ReaderRulesPage::showSettings()
{
    ui->LoanLimitEdit->setText(QString::number(S->LoanLimit));
    ui->RetentionYearsEdit->setText(QString::number(S->RetentionYears));
}

// In the program's own settings file (welnarok.dat), written at once.
void ReaderRulesPage::saveReaderRules()
{
    const std::optional<int32_t> limit = ReadInteger(*ui->LoanLimitEdit, Desk->Services, &Desk->Window);
    // A failed read stops the save before the store is touched.
    if (!limit)
        return;
    const std::optional<int32_t> years = ReadInteger(*ui->RetentionYearsEdit, Desk->Services, &Desk->Window);
    if (!years)
        return;
    // Both values are checked before either is stored, so one bad value leaves both unchanged: a
    // limit of 0 means no limit, and the years must be at least 1.
    if (*limit < 0 || *limit > MaxLoanLimit || *years < 1 || *years > MaxRetentionYears) {
        Desk->Services.showMessage(&Desk->Window,
            QStringLiteral("Limit wypożyczeń to liczba od 0 (bez limitu) do %1, lata przechowywania "
                           "danych od 1 do %2.")
                .arg(MaxLoanLimit)
                .arg(MaxRetentionYears));
        return;
    }
    // The store takes the new values first; if the write fails they stay in memory, and the
    // failure names the settings file.
    S->LoanLimit = *limit;
    S->RetentionYears = *years;
    if (!S->SaveProgramSettings()) {
        Desk->Services.showFailure(
            &Desk->Window, SharedDesk::unwrittenFilesMessage({ ProgramSettingsFileName }));
        return;
    }
    Q_EMIT Desk->noteToShow(QStringLiteral("Zapisano ustawienia czytelników."));
}

void ReaderRulesPage::listInactiveReaders()
{
    // Every year file is read: off the window's thread.
    const RegisterYears years = TakeRegisterYears(*S);
    // The scan writes into activity, which is captured by reference so the result outlives the
    // worker's lambda.
    RegisterActivity activity;
    RunWithProgress(&Desk->Window, QStringLiteral("Przeglądanie plików lat…"),
        [&](const ProgressReport&) { activity = ScanRegisterActivity(years); });
    const InactiveReaders found = FindInactiveReaders(*S, activity);
    // The inactive readers' numbers, used to name the archives that hold them in the dialog.
    std::vector<int32_t> listed;
    for (const InactiveReader& reader : found.Inactive)
        listed.push_back(reader.ReaderNumber);
    InactiveReadersDialog dialog(found, ArchivesHoldingReaders(*S, listed), &Desk->Window);
    Desk->Services.runModal(dialog);
    // A cancelled dialog changes nothing.
    if (dialog.result() != QDialog::Accepted)
        return;
    const std::vector<int32_t> chosen = dialog.chosenReaders();
    if (chosen.empty()) {
        Desk->Services.showMessage(&Desk->Window, QStringLiteral("Nie zaznaczono żadnego czytelnika."));
        return;
    }
    if (!Desk->Services.askYesNo(&Desk->Window,
            QStringLiteral("Usunąć na zawsze dane osobowe zaznaczonych czytelników (%1)? Zostaną "
                           "numer, płeć i rok urodzenia; ich miejsca pracy znikną ze wszystkich plików "
                           "lat. Zmiany zostaną od razu zapisane.")
                .arg(chosen.size())))
        return;
    // An archive asked for and not made leaves the data as they are: anonymising cannot be
    // undone but from an archive.
    if (Desk->Services.askYesNo(&Desk->Window, QStringLiteral("Zarchiwizować dane przed anonimizacją?"))
        && !Desk->archiveNow())
        return;
    // Captured before AnonymiseReaders changes any record, for the refresh signalled below.
    const ChoicesBeforeLoad before = Desk->choicesNow();
    // Readers with open loans come from the scan's findings and go to AnonymiseReaders with the
    // choice.
    AnonymisationRun run = AnonymiseReaders(*S, chosen, found.ReadersWithOpenLoans);
    // Removing the copies is asked only when the run found copies holding these readers.
    if (!run.CopiesHoldingThem.isEmpty() && Desk->Services.askYesNo(&Desk->Window, RemoveCopiesQuestion(run)))
        RemoveCopiesHoldingThem(run);
    // The names shown, the orders and the flags changed under every tab (also when a write
    // failed part-way): the one refresh shows them.
    if (!run.Anonymised.empty() || !run.UnwrittenFiles.isEmpty())
        Q_EMIT Desk->readersRewritten(before);
    QString text = AnonymisationRunText(run);
    // The archives are named for the readers the run anonymised, not for the whole choice.
    if (const QString archives = ArchivesHoldingReaders(*S, run.Anonymised); !archives.isEmpty())
        text += u'\n' + archives;
    // Any unwritten year file or log line turns the same text into a failure message.
    if (run.UnwrittenFiles.isEmpty() && !run.LogLineUnwritten)
        Desk->Services.showMessage(&Desk->Window, text);
    else
        Desk->Services.showFailure(&Desk->Window, text);
}
