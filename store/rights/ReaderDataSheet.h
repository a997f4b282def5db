#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct ReaderDossier;

// The texts of the document telling a reader what the register holds about him; how they
// go on paper is the printing's business.

struct SheetField {
    QString Label;
    QString Value;
};

struct SheetTable {
    QStringList Columns;
    std::vector<double> Widths;   // each column's share of the width
    QList<QStringList> Rows;
};

// A section holds fields, a table, or neither; its note follows them.
struct SheetSection {
    QString Title;
    std::vector<SheetField> Fields;
    SheetTable Table;
    QString Note;
};

struct ReaderDataSheet {
    QStringList Sender;
    QString PlaceAndDate;
    QString Title;
    QString Introduction;
    std::vector<SheetSection> Sections;
};

ReaderDataSheet ReaderDataSheetOf(const ReaderDossier& dossier);
