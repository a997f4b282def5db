#include "ui/window/CatalogueImport.h"

#include "store/catalogue/CatalogueImport.h"
#include "store/catalogue/CsvImport.h"
#include "store/catalogue/MarcImport.h"
#include "store/register/Store.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/desktop/WorkerProgress.h"
#include "ui/window/CsvImportDialog.h"
#include "ui/window/MarcImportDialog.h"
#include "ui/window/SharedDesk.h"

#include <QFileInfo>

#include <optional>

namespace {

// Records shown in the dialog for choosing the numbering subfield.
constexpr int PreviewRecords = 20;
// Taken numbers named in the question.
constexpr size_t NamedTakenNumbers = 5;

using BookReading = std::function<ImportedBooks(const ImportControl&)>;

bool IsCsvFile(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == u"csv" || suffix == u"txt" || suffix == u"tsv";
}

// Runs `work` off the window's thread behind a progress dialog that can cancel; true when
// the librarian cancelled it.
bool RunOffThread(SharedDesk& desk, const QString& label, const std::function<void(const ImportControl&)>& work)
{
    bool cancelledAtEnd = false;
    RunCancellableWithProgress(&desk.Window, label,
        [&](const ProgressReport& report, const CancelCheck& cancelled) {
            work({ report, cancelled });
            cancelledAtEnd = cancelled();
        });
    return cancelledAtEnd;
}

// The CSV file's format, read off the window's thread as the whole file is; nullopt when
// the file is refused at a look at its start or cannot be read (said why) or the librarian
// cancelled the reading.
std::optional<CsvFormat> DetectedCsvFormat(SharedDesk& desk, const QString& fileName)
{
    if (const QString refusal = CsvFileRefusal(fileName); !refusal.isEmpty()) {
        desk.Services.showFailure(&desk.Window, refusal);
        return std::nullopt;
    }
    std::optional<CsvFormat> format;
    const bool cancelled = RunOffThread(desk, QStringLiteral("Rozpoznawanie pliku…"),
        [&](const ImportControl& control) { format = DetectCsvFormat(fileName, control); });
    if (!format && !cancelled)
        desk.Services.showFailure(&desk.Window, QStringLiteral("Nie można odczytać pliku %1.").arg(fileName));
    return cancelled ? std::nullopt : format;
}

// How to read the file, as the librarian chose in the dialog; nullopt when the dialog was
// cancelled or the file cannot be looked at (said why).
std::optional<BookReading> ChosenReading(SharedDesk& desk, const QString& fileName)
{
    if (IsCsvFile(fileName)) {
        const std::optional<CsvFormat> format = DetectedCsvFormat(desk, fileName);
        if (!format)
            return std::nullopt;
        CsvImportDialog dialog(fileName, *format, &desk.Window);
        desk.Services.runModal(dialog);
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        return [fileName, chosen = dialog.format(), columns = dialog.columns()](const ImportControl& control) {
            return ReadCsvBooks(fileName, chosen, columns, control);
        };
    }
    const MarcPreview preview = PreviewMarcFile(fileName, PreviewRecords);
    if (!preview.Failure.isEmpty() || preview.Subfields.empty()) {
        desk.Services.showFailure(&desk.Window,
            preview.Failure.isEmpty()
                ? QStringLiteral("Plik %1 nie zawiera rekordów MARC 21 z polami danych.").arg(fileName)
                : preview.Failure);
        return std::nullopt;
    }
    MarcImportDialog dialog(fileName, preview, &desk.Window);
    desk.Services.runModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    return [fileName, numbering = dialog.numbering()](const ImportControl& control) {
        return ReadMarcBooks(fileName, numbering, control);
    };
}

struct Reading {
    ImportedBooks Books;
    bool Cancelled = false;
};

Reading ReadOffThread(SharedDesk& desk, const BookReading& read)
{
    Reading reading;
    reading.Cancelled = RunOffThread(desk, QStringLiteral("Import katalogu…"),
        [&](const ImportControl& control) { reading.Books = read(control); });
    return reading;
}

// One answer for every imported number the catalogue has already.
TakenNumbers AnswerForTakenNumbers(SharedDesk& desk, const std::vector<int32_t>& taken, size_t imported)
{
    if (taken.empty())
        return TakenNumbers::Keep;
    QStringList named;
    for (size_t i = 0; i < std::min(taken.size(), NamedTakenNumbers); ++i)
        named << QString::number(taken[i]);
    if (taken.size() > NamedTakenNumbers)
        named << QStringLiteral("…");
    const int answer = desk.Services.askChoice(&desk.Window,
        QStringLiteral("Z %1 książek pliku %2 ma numery, które są już w katalogu (%3). Co z nimi "
                       "zrobić?")
            .arg(imported)
            .arg(taken.size())
            .arg(named.join(QStringLiteral(", "))),
        // Keeping comes first, the answer of Enter: the catalogue may hold the librarian's
        // own corrections.
        { QStringLiteral("Zostaw je, jak są w katalogu"), QStringLiteral("Zastąp je książkami z pliku") });
    return answer == 0 ? TakenNumbers::Keep : answer == 1 ? TakenNumbers::Replace : TakenNumbers::Cancel;
}

QString OutcomeText(const QString& fileName, const ImportOutcome& outcome, const ImportedBooks& imported)
{
    QString text = QStringLiteral("Import katalogu z pliku %1: dodano %2, zastąpiono %3, "
                                  "pozostawiono bez zmian %4.")
                       .arg(QFileInfo(fileName).fileName())
                       .arg(outcome.Added)
                       .arg(outcome.Replaced)
                       .arg(outcome.Kept);
    if (!imported.Skipped.empty())
        text += QStringLiteral(" Pominięto: %1.").arg(imported.Skipped.size());
    return text;
}

// The outcome in a box; with skipped records, in the viewer with every one of them listed.
void ReportOutcome(SharedDesk& desk, const QString& text, const ImportedBooks& imported)
{
    if (imported.Skipped.empty()) {
        desk.Services.showMessage(&desk.Window, text);
        return;
    }
    QStringList& lines = desk.S.ViewerLines;
    lines = QStringList { text, QString(), QStringLiteral("Pominięte:") };
    for (const SkippedRecord& skipped : imported.Skipped)
        lines << skipped.Text;
    desk.showListing(QStringLiteral("Import katalogu"));
}

} // namespace

void ImportCatalogue(SharedDesk& desk, const QString& fileName,
    const std::function<void()>& showChangedCatalogue)
{
    const std::optional<BookReading> read = ChosenReading(desk, fileName);
    if (!read)
        return;
    const Reading reading = ReadOffThread(desk, *read);
    const ImportedBooks& imported = reading.Books;
    if (!imported.complete()) {
        if (reading.Cancelled)
            desk.Services.showMessage(&desk.Window, imported.Failure);
        else
            desk.Services.showFailure(&desk.Window, imported.Failure);
        return;
    }
    const TakenNumbers answer
        = AnswerForTakenNumbers(desk, NumbersInCatalogue(desk.S.Books, imported), imported.Books.size());
    const ImportOutcome outcome = ApplyImport(desk.S.Books, imported, answer);
    if (!outcome.Applied)
        return;
    if (outcome.Added + outcome.Replaced > 0)
        showChangedCatalogue();
    ReportOutcome(desk, OutcomeText(fileName, outcome, imported), imported);
}
