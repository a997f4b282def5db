#include "PdfText.h"

#include <QProcess>
#include <QtDebug>

QStringList PdfPageTexts(const QString& pdfFile)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfFile,
            QStringLiteral("-") });
    if (!pdftotext.waitForFinished(120'000) || pdftotext.exitStatus() != QProcess::NormalExit
        || pdftotext.exitCode() != 0) {
        qWarning() << "pdftotext could not read" << pdfFile << pdftotext.errorString()
                   << pdftotext.readAllStandardError();
        return {};
    }
    // Every page ends with a form feed.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    pages.removeLast();
    return pages;
}

QStringList SimplifiedLines(const QString& pageText)
{
    QStringList lines;
    for (const QString& line : pageText.split(QLatin1Char('\n')))
        lines.append(QString(line).replace(QChar(0x00A0), QLatin1Char(' ')).simplified());
    return lines;
}
