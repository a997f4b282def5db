#pragma once

#include <QFont>
#include <QString>

class DesktopServices;
class QWidget;

// A listing of the text viewer leaving the program: printed, or saved as PDF or as plain
// text in UTF-8. The title and the date head every printed page.
class ListingOutput final {
public:
    ListingOutput(const QString& title, const QString& date, const QString& text,
        const QFont& fixedPitch);

    // "Drukuj…": the print dialog, then the pages.
    void print(QWidget* parent, DesktopServices& services) const;
    // "Zapisz…": the save dialog, then a PDF, or plain text when the name ends in ".txt".
    void save(QWidget* parent, DesktopServices& services) const;

    static const QString SaveFilters;

private:
    QString Title;
    QString Date;
    QString Text;
    QFont FixedPitch;
};
