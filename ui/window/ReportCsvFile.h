#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class SharedDesk;

// A report's CSV file of `bytes`, where the librarian says, `proposedName` in the documents
// folder proposed; a file that cannot be written is reported.
void SaveReportCsv(SharedDesk& desk, const QString& caption, const QString& proposedName,
    const std::function<QByteArray()>& bytes);
