/*
 * Runs pdftotext on a PDF and turns its output either into page texts or into words with their
 * boxes. Both readers go through PdfToText, which gives an empty string on any failure, so each
 * caller then returns an empty list.
 */
#include "PdfText.h"

#include <QProcess>
#include <QXmlStreamReader>
#include <QtDebug>

namespace {

// What pdftotext writes with `mode` for the file; empty when it could not read it.
QString PdfToText(const QString& mode, const QString& pdfFile)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
        { mode, QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfFile, QStringLiteral("-") });
    // A run that does not end within two minutes, crashes or exits with a non-zero code counts as
    // unreadable, and its error output is logged as a warning.
    if (!pdftotext.waitForFinished(120'000) || pdftotext.exitStatus() != QProcess::NormalExit
        || pdftotext.exitCode() != 0) {
        qWarning() << "pdftotext could not read" << pdfFile << pdftotext.errorString()
                   << pdftotext.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

QStringList PdfPageTexts(const QString& pdfFile)
{
    const QString text = PdfToText(QStringLiteral("-layout"), pdfFile);
    if (text.isEmpty())
        return {};
    // Every page ends with a form feed.
    QStringList pages = text.split(QLatin1Char('\f'));
    // Splitting on the form feed that ends the last page leaves one empty piece after it; dropping
    // that gives one entry per page, e.g. "a\fb\f" gives "a" and "b".
    pages.removeLast();
    return pages;
}

QList<PdfWord> PdfWords(const QString& pdfFile)
{
    QList<PdfWord> words;
    QXmlStreamReader page(PdfToText(QStringLiteral("-bbox"), pdfFile));
    // Starts at -1, so the first page element makes it 0, the numbering PdfWord uses.
    int pageNumber = -1;
    while (!page.atEnd()) {
        if (page.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (page.name() == QLatin1String("page")) {
            ++pageNumber;
        } else if (page.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = page.attributes();
            const QPointF from(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF to(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble());
            // readElementText reads the word's text up to its end tag, and the loop carries on
            // after it.
            words.append({ pageNumber, page.readElementText(), QRectF(from, to) });
        }
    }
    return words;
}

QStringList SimplifiedLines(const QString& pageText)
{
    QStringList lines;
    for (const QString& line : pageText.split(QLatin1Char('\n')))
        lines.append(QString(line).replace(QChar(0x00A0), QLatin1Char(' ')).simplified());
    return lines;
}
