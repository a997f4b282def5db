/*
 * Reads MARC files in two ways, both through MarcFileReader. A preview tallies which data-field
 * subfields appear in the first records. A full read turns each record into catalogue books. It
 * describes each record once with DescribedBook, then copies that description for each numbering
 * value UsableBookNumber accepts and passes it to ImportedBooks with the record's position.
 * Records and values that give no book are skipped with a reason, and both readings turn a reader
 * failure into a message naming the record where reading stopped.
 */
#include "store/catalogue/MarcImport.h"

#include "store/catalogue/MarcFileReader.h"

#include <map>
#include <utility>

namespace {

constexpr int PreviewValues = 5;

QString RecordPlace(int position, const CatalogueBook& described)
{
    // E.g. rekord 7, followed by the title in quotes when the record has one.
    return described.Title.isEmpty()
        ? QStringLiteral("rekord %1").arg(position)
        : QStringLiteral("rekord %1 „%2”").arg(position).arg(described.Title);
}

// The books record `position` describes, or why it gives none.
void TakeRecordBooks(const MarcRecord& record, int position, const MarcSubfieldChoice& numbering,
    ImportedBooks& imported)
{
    const CatalogueBook described = DescribedBook(record);
    const QString place = RecordPlace(position, described);
    const QStringList values = SubfieldValues(record, numbering);
    // A record without the subfield at all gives a single skip.
    if (values.isEmpty()) {
        imported.skip(position, QStringLiteral("%1: brak pola %2").arg(place, SubfieldName(numbering)));
        return;
    }
    // Each value stands on its own, so one record can give both books and skips.
    for (const QString& value : values) {
        if (const std::optional<int32_t> number = UsableBookNumber(value)) {
            CatalogueBook book = described;
            book.Number = *number;
            imported.take(book, position, place);
        } else {
            imported.skip(position, QStringLiteral("%1: „%2” w polu %3 nie jest numerem książki")
                                        .arg(place, value.trimmed(), SubfieldName(numbering)));
        }
    }
}

} // namespace

MarcPreview PreviewMarcFile(const QString& fileName, int records)
{
    MarcPreview preview;
    MarcFileReader reader(fileName);
    // Keyed by tag, then code, so the map's order gives Subfields its sorting when it is copied
    // out below.
    std::map<std::pair<QString, char>, MarcSubfieldPreview> found;
    MarcRecord record;
    // The count is checked before reading, so with records at zero or below no record is read.
    while (preview.Records < records && reader.next(record)) {
        ++preview.Records;
        // Marks the pairs already seen in this record, so a subfield repeated within one record
        // counts that record once.
        std::map<std::pair<QString, char>, bool> inThisRecord;
        for (const MarcField& field : record.Fields) {
            for (const MarcSubfield& subfield : field.Subfields) {
                MarcSubfieldPreview& entry = found[{ field.Tag, subfield.Code }];
                entry.Subfield = { field.Tag, subfield.Code };
                // exchange returns the old flag, which is false only at the first occurrence in
                // this record.
                if (!std::exchange(inThisRecord[{ field.Tag, subfield.Code }], true))
                    ++entry.Records;
                // The first five values are kept across all records, repeats included.
                if (entry.Values.size() < PreviewValues)
                    entry.Values << subfield.Value;
            }
        }
    }
    // The subfields gathered before a failure are still returned.
    if (!reader.failure().isEmpty())
        preview.Failure = QStringLiteral("Nie można odczytać pliku %1: rekord %2: %3.")
                              .arg(fileName)
                              .arg(reader.failedRecord())
                              .arg(reader.failure());
    for (auto& [key, entry] : found)
        preview.Subfields.push_back(std::move(entry));
    return preview;
}

ImportedBooks ReadMarcBooks(const QString& fileName, const MarcSubfieldChoice& numbering,
    const ImportControl& control)
{
    ImportedBooks imported;
    MarcFileReader reader(fileName);
    MarcRecord record;
    while (!control.cancelled() && reader.next(record)) {
        // Just after next(), recordsRead() is this record's position, counted from 1.
        TakeRecordBooks(record, reader.recordsRead(), numbering, imported);
        control.report(reader.bytesRead(), reader.fileBytes());
    }
    imported.Records = reader.recordsRead();
    // Cancelling takes precedence over a read failure, and the no-record message appears only when
    // neither happened.
    if (control.cancelled())
        imported.Failure = ImportStopped(fileName, QStringLiteral("po rekordzie %1").arg(imported.Records), {});
    else if (!reader.failure().isEmpty())
        imported.Failure = ImportStopped(fileName, QStringLiteral("rekord %1").arg(reader.failedRecord()), reader.failure());
    else if (imported.Records == 0)
        imported.Failure = ImportStopped(fileName, QStringLiteral("rekord 1"), QStringLiteral("plik nie zawiera żadnego rekordu MARC 21"));
    return imported;
}
