#pragma once

#include "store/catalogue/MarcRecord.h"

#include <QFile>
#include <QString>

#include <memory>

class MarcXmlRecords;

// Reads the records of a MARC 21 file one after another: ISO 2709 (.mrc) through YAZ, its
// MARC-8 records converted to UTF-8 as each leader says, or MARCXML (told by its first
// character, '<'; MarcXmlRecords). The file is read in blocks, never held whole.
class MarcFileReader final {
public:
    explicit MarcFileReader(const QString& fileName);
    ~MarcFileReader();
    MarcFileReader(const MarcFileReader&) = delete;
    MarcFileReader& operator=(const MarcFileReader&) = delete;

    // The next record; false at the end of the file and when reading stopped (failure()).
    bool next(MarcRecord& record);
    // Why reading stopped before the end; empty otherwise.
    QString failure() const;
    // The record (from 1) where it stopped.
    int failedRecord() const;

    qint64 bytesRead() const;
    qint64 fileBytes() const;
    int recordsRead() const;

private:
    bool nextIso2709(MarcRecord& record);
    bool nextXml(MarcRecord& record);
    bool fail(const QString& what);

    struct Yaz;
    QFile File;
    std::unique_ptr<Yaz> Marc;
    bool Ended = false;
    int Records = 0;
    QString Failure;
    int FailedRecord = 0;
    std::unique_ptr<MarcXmlRecords> Xml;
};
