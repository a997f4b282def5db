/*
 * Saves a report as a CSV file wherever the librarian chooses, proposing the given name in the
 * documents folder and reporting a write that fails.
 */
#include "ui/window/ReportCsvFile.h"

#include "store/register/FileIo.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/paper/PaperOutput.h"
#include "ui/window/SharedDesk.h"

#include <QDir>

void SaveReportCsv(SharedDesk& desk, const QString& caption, const QString& proposedName,
    const std::function<QByteArray()>& bytes)
{
    const QString proposed = QDir(DocumentsFolder()).filePath(proposedName);
    const QString fileName = desk.Services.saveFileName(&desk.Window, caption, proposed,
        QStringLiteral("Pliki CSV (*.csv)"), QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    // The bytes are built only here, after a name is chosen, so a cancelled dialog never computes
    // the report.
    if (!WriteWholeFile(fileName, bytes()))
        desk.Services.showFailure(&desk.Window,
            QStringLiteral("Nie można zapisać pliku: %1.").arg(QDir::toNativeSeparators(fileName)));
}
