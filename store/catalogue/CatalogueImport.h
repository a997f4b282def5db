#pragma once

#include "store/catalogue/Catalogue.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// What an import of books from another system's file shares, whatever the file's format:
// the books are read whole first and the catalogue changes only when that succeeded, so a
// cancel or a damaged file leaves it as it was.

// How a reading reports its progress and learns it should stop; it may run off the
// window's thread, asking the window after every record.
struct ImportControl {
    std::function<void(qint64 bytesRead, qint64 fileBytes)> Progress;
    std::function<bool()> Cancel;   // true once the reading should stop; none: never

    bool cancelled() const;
    void report(qint64 bytesRead, qint64 fileBytes) const;
};

// A record (or CSV row) that gives no book, with what the librarian is told about it.
struct SkippedRecord {
    int Position = 0;   // the record's (or row's) number in the file, from 1
    QString Text;       // e.g. "rekord 7 „Ślub”: brak pola 952 $i"
};

// A book number as another system's file gives it: digits only (blanks around them
// allowed), from 1 up to the largest number a loan holds; nullopt otherwise, as a
// number is never guessed.
std::optional<int32_t> UsableBookNumber(QStringView text);

// What reading a file found.
struct ImportedBooks {
    std::vector<CatalogueBook> Books;
    std::vector<SkippedRecord> Skipped;
    int Records = 0;   // read whole, usable or not
    // Why the reading stopped before the end (a damaged file, a cancel), naming where;
    // empty when the whole file was read.
    QString Failure;

    bool complete() const;
    // Adds a book found in record `position` (named `place` in messages), its fields as the
    // catalogue keeps them, unless an
    // earlier record of the same file gave its number: then the record is listed as skipped.
    void take(const CatalogueBook& book, int position, const QString& place);
    void skip(int position, const QString& text);

private:
    std::unordered_map<int32_t, int> FirstPosition;   // book number -> record that gave it
};

// The message of a reading that stopped at `where` because the file is damaged (`why`), or
// because the librarian cancelled it (`why` empty).
QString ImportStopped(const QString& fileName, const QString& where, const QString& why);

// What to do with a book whose number the catalogue has already.
enum class TakenNumbers { Replace, Keep, Cancel };

// The numbers of the imported books that the catalogue has already, in the file's order.
std::vector<int32_t> NumbersInCatalogue(const Catalogue& catalogue, const ImportedBooks& imported);

struct ImportOutcome {
    bool Applied = false;
    int Added = 0;
    int Replaced = 0;
    int Kept = 0;   // taken numbers left as the catalogue had them
};

// Puts the imported books into the catalogue; nothing when the reading did not complete or
// the answer is Cancel. A replaced book keeps its note when the file brings none, as no
// other system knows the librarian's own notes.
ImportOutcome ApplyImport(Catalogue& catalogue, const ImportedBooks& imported, TakenNumbers taken);
