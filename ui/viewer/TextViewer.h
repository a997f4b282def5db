#pragma once

#include "store/reports/CaptionColumn.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <memory>

class DesktopServices;
class ListingOutput;

namespace Ui {
class TextViewer;
}

// The text viewer: lines of a listing or report in a fixed-pitch text box the user may
// edit, closed with "Zamknij", copied whole to the clipboard with "Do pamięci", printed
// with "Drukuj…" and saved as PDF or plain text with "Zapisz…". The box lays out only the
// lines on screen, so a listing of a million lines shows at once.
class TextViewer final : public QDialog {
    Q_OBJECT
public:
    TextViewer(const QString& title, QStringList lines, DesktopServices& services,
        QWidget* parent = nullptr);
    // The lines with their books' captions beside them.
    TextViewer(const QString& title, QStringList lines, CaptionColumn captions,
        DesktopServices& services, QWidget* parent = nullptr);
    ~TextViewer() override;

    // The date that heads printed pages; today's by the system clock unless set.
    void setPrintDate(QDate date);

    // The whole text as it now stands, the user's edits included: one entry per line.
    QStringList lines() const;
    // The same, lines separated by '\n', every character as shown (U+00A0 kept).
    QString text() const;

private Q_SLOTS:
    void copyToClipboard();
    void printText();
    void saveText();

private:
    // The viewer's whole text as it now stands, with its title and date, for paper.
    ListingOutput Listing() const;

    std::unique_ptr<Ui::TextViewer> ui;
    DesktopServices& Services;
    QDate PrintDate = QDate::currentDate();
};
