/*
 * Sends a text listing to the print dialog, a PDF file or a plain text file, building ListingPages
 * only for the outputs that need pages. The title gives the suggested file name, and the chosen
 * name's suffix alone decides the format.
 */
#include "ui/paper/ListingOutput.h"

#include "ui/desktop/DesktopServices.h"
#include "ui/paper/ListingPages.h"
#include "ui/paper/PaperOutput.h"

#include <QDir>
#include <QFileInfo>

const QString ListingOutput::SaveFilters
    = QStringLiteral("Dokument PDF (*.pdf);;Tekst UTF-8 (*.txt)");

ListingOutput::ListingOutput(
    const QString& title, const QString& date, const QString& text, const QFont& fixedPitch)
    : Title(title)
    , Date(date)
    , Text(text)
    , FixedPitch(fixedPitch)
{
}

void ListingOutput::print(QWidget* parent, DesktopServices& services) const
{
    ListingPages pages(Title, Date, Text, FixedPitch);
    // The document's name is also the file's when the dialog prints to a file.
    PrintOnPrinter(parent, services, FileNameOfTitle(Title), pages);
}

void ListingOutput::save(QWidget* parent, DesktopServices& services) const
{
    const QString fileName = services.saveFileName(parent, QStringLiteral("Zapisz wydruk"),
        QDir(DocumentsFolder()).filePath(FileNameOfTitle(Title) + QStringLiteral(".pdf")),
        SaveFilters, QStringLiteral("pdf"));
    if (fileName.isEmpty())
        return;
    // Case-insensitive, so "LISTA.TXT" is written as text; any other suffix, or none, gives a PDF.
    if (QFileInfo(fileName).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) {
        WriteTextFile(parent, services, fileName, Text);
        return;
    }
    ListingPages pages(Title, Date, Text, FixedPitch);
    WritePdfFile(parent, services, fileName, Title, pages);
}
