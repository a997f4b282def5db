/*
 * Sets the Polish locale for the catalogue import fuzz targets, writes each input as the offered
 * file, and checks what an import reads from it. The check runs in order: numbers usable and
 * unique, ApplyImport applying exactly the complete readings, then a save and load of the
 * resulting catalogue compared with what was applied. Any failed check aborts through Require.
 */
#include "ImportChecks.h"

#include "ScratchDirectory.h"

#include "store/catalogue/CatalogueFile.h"
#include "store/catalogue/CatalogueImport.h"
#include "store/register/FileIo.h"
#include "store/text/PolishText.h"

#include <QDir>
#include <QFile>

#include <unordered_set>

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetRegionalLocale(QStringLiteral("pl_PL"));
    return 0;
}

QString WriteOfferedFile(const QString& name, QByteArrayView input)
{
    // One folder for every input, made once: the file is written over in place, which
    // costs a fraction of a fresh folder and a saved file's rename.
    static const QString folder = ProcessScratch().enterEmpty(QStringLiteral("offered"));
    // The static folder is made and entered only on the first call; later calls enter it again
    // because the current directory may have moved in between.
    Require(QDir::setCurrent(folder), "entering the scratch folder");
    QFile file(name);
    // Truncate drops the tail of a longer earlier input, and the write must take every byte.
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input.data(), input.size()) == input.size(),
        "writing the offered file");
    return name;
}

void CheckImportedBooks(const ImportedBooks& imported)
{
    // The set catches a number that appears twice.
    std::unordered_set<int32_t> numbers;
    for (const CatalogueBook& book : imported.Books) {
        Require(UsableBookNumber(QString::number(book.Number)).has_value(), "every imported number is usable");
        Require(numbers.insert(book.Number).second, "every imported number comes once");
    }
    Catalogue catalogue;
    // On an empty catalogue, Applied must equal complete(): incomplete readings are never applied.
    Require(ApplyImport(catalogue, imported, TakenNumbers::Replace).Applied == imported.complete(),
        "a whole reading is applied, any other is not");
    // Only applied readings reach the catalogue, so only they are saved and reloaded.
    if (!imported.complete())
        return;
    Require(WriteWholeFile(CatalogueFileName, CatalogueFileBytes(catalogue)), "saving the imported catalogue");
    const CatalogueLoad loaded = LoadCatalogue(CatalogueFileName);
    // No problems and no kept lines means every line parsed back as a book.
    Require(loaded.Problems.empty() && loaded.Books.keptLines().empty(), "every imported book's line reads back");
    Require(loaded.Books.books() == catalogue.books(), "the imported books load back as they were");
}
