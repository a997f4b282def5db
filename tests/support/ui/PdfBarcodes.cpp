#include "PdfBarcodes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtDebug>

namespace {

// The program's standard output; `ok` says whether it ran and ended with an allowed exit code.
QByteArray Run(const QString& program, const QStringList& arguments, QList<int> allowedExits, bool& ok)
{
    QProcess process;
    process.start(program, arguments);
    ok = process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit
        && allowedExits.contains(process.exitCode());
    if (!ok)
        qWarning() << program << arguments << "failed:" << process.errorString()
                   << process.readAllStandardError();
    return process.readAllStandardOutput();
}

} // namespace

QList<QStringList> PdfPageBarcodes(const QString& pdfFile, int dotsPerInch)
{
    QTemporaryDir images;
    bool ok = false;
    Run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-gray"), QStringLiteral("-png"),
            pdfFile, QDir(images.path()).filePath(QStringLiteral("page")) },
        { 0 }, ok);
    if (!ok)
        return {};

    QList<QStringList> pages;
    // pdftoppm numbers the pages with as many digits as the last one needs, so they sort.
    for (const QString& image : QDir(images.path()).entryList({ QStringLiteral("page-*.png") }, QDir::Files, QDir::Name)) {
        // Exit 4: no barcode on the page.
        const QByteArray found = Run(QStringLiteral("zbarimg"),
            { QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                QStringLiteral("-Scode128.enable"), QDir(images.path()).filePath(image) },
            { 0, 4 }, ok);
        if (!ok)
            return {};
        QStringList codes = QString::fromUtf8(found).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        codes.sort();
        pages.append(codes);
    }
    return pages;
}
