#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// What poppler's pdftotext (poppler-utils, installed by scripts/setup) reads from a PDF
// file: the text of each page, laid out as on the page. Empty when the file cannot be read.
QStringList PdfPageTexts(const QString& pdfFile);

// A page's lines with every run of blanks (non-breaking ones too) made one blank and the
// ends trimmed: what a reader sees, whatever the spacing.
QStringList SimplifiedLines(const QString& pageText);

// One word as pdftotext -bbox places it: its page (from 0) and its box in points from the
// page's top left corner.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

// Every word of a PDF file with its box, page by page in reading order. Empty when the file
// cannot be read.
QList<PdfWord> PdfWords(const QString& pdfFile);
