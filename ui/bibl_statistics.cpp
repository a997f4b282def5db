#include "ui/bibl.h"

#include "store/CsvText.h"
#include "store/FileIo.h"
#include "store/Store.h"
#include "store/YearStatistics.h"
#include "ui/DesktopServices.h"
#include "ui/PaperOutput.h"

#include <QDir>

// "Statystyka roku": the working year's figures for the annual return, in the text viewer
// like every listing, and as a CSV file for a spreadsheet.

void TForm1::ShowYearStatistics()
{
    S.ViewerLines = YearStatisticsLines(ComputeYearStatistics(S));
    ShowTextViewer(QStringLiteral("Statystyka roku ") + QString::number(S.ActiveYear));
}

void TForm1::SaveYearStatisticsCsv()
{
    const QString proposed = QDir(DocumentsFolder())
                                 .filePath(QStringLiteral("statystyka-%1.csv").arg(S.ActiveYear));
    const QString fileName = Services.saveFileName(this, QStringLiteral("Zapisz statystykę roku"),
        proposed, QStringLiteral("Pliki CSV (*.csv)"), QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    if (!WriteWholeFile(fileName, CsvFileBytes(YearStatisticsRows(ComputeYearStatistics(S)))))
        Services.showFailure(this,
            QStringLiteral("Nie można zapisać pliku: %1.").arg(QDir::toNativeSeparators(fileName)));
}
