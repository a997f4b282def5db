/*
 * Sends documents out of the program: pages to a PDF file or a printer through PaintPages, and
 * text or built bytes to a file, each behind a progress dialog. PDF output goes through a save
 * file that replaces the target only on commit, so a cancel or failure leaves the old file. Text
 * is encoded into batches first and then written whole. OfferOnPaper ties these together: it asks
 * whether to make a PDF or print, and proposes a file name made from the title in the documents
 * folder. Failures are shown as a message and return false.
 */
#include "ui/paper/PaperOutput.h"

#include "store/register/FileIo.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/desktop/WorkerProgress.h"
#include "ui/paper/PagePainting.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringTokenizer>

#include <vector>

namespace {

QString UnwrittenFileMessage(const QString& fileName)
{
    return QStringLiteral("Nie można zapisać pliku: %1.").arg(QDir::toNativeSeparators(fileName));
}

// The pages a print dialog chose; all when it chose none.
PageRange ChosenPages(const QPrinter& printer)
{
    // A range from the dialog is used only when it names a first page; PaintPages clamps its last
    // page.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {};
    return { printer.fromPage(), printer.toPage() };
}

#ifdef Q_OS_WIN
const QByteArray LineEnd = QByteArrayLiteral("\r\n");
#else
const QByteArray LineEnd = QByteArrayLiteral("\n");
#endif

// Lines are encoded in batches, so progress shows and a cancel is heard between them.
constexpr qsizetype LinesPerBatch = 20'000;

} // namespace

bool WritePdfFile(QWidget* parent, DesktopServices& services, const QString& fileName,
    const QString& title, PageSource& pages)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        services.showMessage(parent, UnwrittenFileMessage(fileName));
        return false;
    }
    PaintResult result = PaintResult::Failed;
    {
        // The writer lives in its own scope, so it is destroyed before the file is flushed and
        // committed.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Welnarok"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The page is A4 with the pages' own margins; pages that ask for none are painted edge to
        // edge.
        writer.setPageMargins(pages.marginsMm(), QPageLayout::Millimeter);
        RunCancellableWithProgress(parent, QStringLiteral("Zapisywanie pliku PDF…"),
            [&](const ProgressReport& report, const CancelCheck& cancelled) {
                result = PaintPages(writer, pages, {}, report, cancelled);
            });
    }
    // On cancel the partial file is discarded and the old one stays; no message is shown.
    if (result == PaintResult::Cancelled) {
        file.cancelWriting();
        return false;
    }
    // A full disk shows when the last of the buffer goes out.
    if (result != PaintResult::Done || !file.flush() || !file.commit()) {
        file.cancelWriting();
        services.showMessage(parent, UnwrittenFileMessage(fileName));
        return false;
    }
    return true;
}

bool PrintOnPrinter(
    QWidget* parent, DesktopServices& services, const QString& documentName, PageSource& pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setCreator(QStringLiteral("Welnarok"));
    // Without margins the sheet is painted whole: a printer's own least margins would move
    // everything placed on it.
    if (pages.marginsMm().isNull())
        printer.setFullPage(true);
    else
        printer.setPageMargins(pages.marginsMm(), QPageLayout::Millimeter);
    // Leaving the print dialog without a printer returns false with no message.
    if (!services.choosePrinter(parent, printer))
        return false;

    PaintResult result = PaintResult::Failed;
    RunCancellableWithProgress(parent, QStringLiteral("Drukowanie…"),
        [&](const ProgressReport& report, const CancelCheck& cancelled) {
            result = PaintPages(printer, pages, ChosenPages(printer), report, cancelled);
        });
    // Printing systems that take a job only whole (CUPS among them) cannot drop it once begun.
    if (result == PaintResult::Cancelled && printer.printerState() != QPrinter::Aborted) {
        services.showMessage(parent,
            QStringLiteral("Drukowanie przerwane. Strony przygotowane przed przerwaniem mogły "
                           "trafić do drukarki."));
        return false;
    }
    if (result == PaintResult::Failed || printer.printerState() == QPrinter::Error) {
        services.showMessage(parent,
            QStringLiteral("Nie można wydrukować: drukarka %1 nie przyjęła wydruku.")
                .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName()));
        return false;
    }
    // A cancel that the printer did abort reaches here and gives false without a message.
    return result == PaintResult::Done;
}

bool WriteTextFile(
    QWidget* parent, DesktopServices& services, const QString& fileName, QStringView text)
{
    // Batches are filled on the worker and written only after it returns, so a cancel never
    // touches the file.
    std::vector<QByteArray> batches;
    bool cancelledByPerson = false;
    RunCancellableWithProgress(parent, QStringLiteral("Zapisywanie pliku…"),
        [&](const ProgressReport& report, const CancelCheck& cancelled) {
            // Empty text leaves no batches, and an empty list of parts goes to WriteWholeFile.
            if (text.isEmpty())
                return;
            QByteArray batch;
            qsizetype lines = 0;
            for (const QStringView line : qTokenize(text, u'\n')) {
                batch += line.toUtf8();
                batch += LineEnd;
                // Every 20,000th line closes a batch. Cancel is checked there, and progress is
                // reported as the characters consumed, for example 1,200,000 of 3,000,000.
                if (++lines % LinesPerBatch == 0) {
                    if (cancelled()) {
                        cancelledByPerson = true;
                        return;
                    }
                    batches.push_back(std::move(batch));
                    // The moved-from array is reset, so the next batch starts empty.
                    batch = QByteArray();
                    report(line.end() - text.begin(), text.size());
                }
            }
            // These are the lines after the last full batch.
            batches.push_back(std::move(batch));
        });
    if (cancelledByPerson)
        return false;

    // The views point into batches, which outlive the write.
    std::vector<QByteArrayView> parts(batches.begin(), batches.end());
    if (!WriteWholeFile(fileName, parts)) {
        services.showMessage(parent, UnwrittenFileMessage(fileName));
        return false;
    }
    return true;
}

bool WriteBuiltFile(QWidget* parent, DesktopServices& services, const QString& fileName,
    const std::function<QByteArray()>& build)
{
    QByteArray bytes;
    // This build cannot be cancelled; only progress is shown.
    RunWithProgress(parent, QStringLiteral("Zapisywanie pliku…"),
        [&](const ProgressReport&) { bytes = build(); });
    if (!WriteWholeFile(fileName, bytes)) {
        services.showMessage(parent, UnwrittenFileMessage(fileName));
        return false;
    }
    return true;
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty or missing documents location falls back to the home folder.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString FileNameOfTitle(const QString& title)
{
    // This removes backslash, slash, colon, asterisk, question mark, double quote, angle brackets,
    // bar and control characters. simplified() then trims and collapses spaces, so "Wykaz: 2/3"
    // becomes "Wykaz 23".
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    const QString name = QString(title).remove(refused).simplified();
    return name.isEmpty() ? QStringLiteral("wydruk") : name;
}

bool OfferOnPaper(QWidget* parent, DesktopServices& services, const QString& question,
    const QString& saveCaption, const QString& title, PageSource& pages)
{
    const int choice = services.askChoice(
        parent, question, { QStringLiteral("Zapisz PDF…"), QStringLiteral("Drukuj…") });
    // Choice 0 is the PDF and 1 is the printer; any other answer does nothing.
    if (choice == 1)
        return PrintOnPrinter(parent, services, title, pages);
    if (choice != 0)
        return false;
    const QString fileName = services.saveFileName(parent, saveCaption,
        QDir(DocumentsFolder()).filePath(FileNameOfTitle(title) + QStringLiteral(".pdf")),
        QStringLiteral("Dokument PDF (*.pdf)"), QStringLiteral("pdf"));
    // An empty name writes nothing and gives false.
    return !fileName.isEmpty() && WritePdfFile(parent, services, fileName, title, pages);
}
