#pragma once

#include "store/catalogue/MarcRecord.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <memory>

// The records of a MARCXML file, fed in blocks to libxml2's push parser: each <record> whose
// end has been read becomes a MarcRecord (its datafields and their subfields; the leader and
// control fields carry no book data). Only UTF-8 is read, as MARCXML is written, whatever the
// file's declaration says: bytes that are not UTF-8 stop the reading, as do a record beyond
// the longest a catalogue holds and anything libxml2 finds damaged. Nothing is held but the
// record being read and those completed and not yet taken.
class MarcXmlRecords final {
public:
    MarcXmlRecords();
    ~MarcXmlRecords();
    MarcXmlRecords(const MarcXmlRecords&) = delete;
    MarcXmlRecords& operator=(const MarcXmlRecords&) = delete;

    // The next block of the file; `last` after the file's last block. False once reading
    // stopped (failure()).
    bool feed(const QByteArray& block, bool last);
    // Records completed so far and not yet taken, in the file's order.
    std::deque<MarcRecord>& completed();
    // Why reading stopped; empty while it goes on.
    QString failure() const;

    struct Parser;

private:
    std::unique_ptr<Parser> Xml;
};
