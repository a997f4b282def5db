#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The Code 128 barcodes on each page of a PDF file, as a scanner reads them off paper: the
// pages rasterised by poppler's pdftoppm, each image decoded by zbarimg (zbar-tools; both
// installed by scripts/setup). Each page's codes sorted. A tool that fails is a failure of
// the test (a warning says why), never a skip: the result is then empty.
QList<QStringList> PdfPageBarcodes(const QString& pdfFile, int dotsPerInch = 300);
