/*
 * Paints the pages through a QPdfWriter on A4 into a QSaveFile and counts them from the progress
 * reports. It returns 0 on a failed open, an unfinished painting or a failed commit.
 */
#include "bench/PdfPages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

int PdfPages(const QString& fileName, PageSource& pages, const ProgressReport& report,
    const CancelCheck& cancelled)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    int pageCount = 0;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(pages.marginsMm(), QPageLayout::Millimeter);
        const ProgressReport counted = [&](qint64 done, qint64 total) {
            pageCount = static_cast<int>(done);
            if (report)
                report(done, total);
        };
        const CancelCheck asked = cancelled ? cancelled : [] { return false; };
        if (PaintPages(writer, pages, {}, counted, asked) != PaintResult::Done)
            return 0;
    }
    return file.commit() ? pageCount : 0;
}
