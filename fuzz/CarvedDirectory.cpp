/*
 * Splits one fuzz input into the data files of a working directory, packs such a directory back
 * into bytes, finds the year whose file is the year file, and writes the present files into the
 * current directory. Carving and packing share one layout: a presence byte whose bit i marks file
 * i, then every slot's bytes separated by CarvedSeparator. Writing needs the carved registry bytes
 * first, because the year file's name comes from CarvedActiveYear.
 */
#include "CarvedDirectory.h"

#include "store/catalogue/CatalogueFile.h"
#include "store/register/FileIo.h"
#include "store/register/Records.h"
#include "store/register/Store.h"

#include <cstring>

// Only the year file's name depends on activeYear; the empty return after the switch covers a
// value outside the enum.
QString CarvedFileName(CarvedFile file, uint16_t activeYear)
{
    switch (file) {
    case CarvedFile::Readers: return ReadersFileName;
    case CarvedFile::ReaderOrder: return ReaderOrderFileName;
    case CarvedFile::Years: return YearsFileName;
    case CarvedFile::YearFile: return YearFileName(QString::number(activeYear));
    case CarvedFile::Settings: return SettingsFileName;
    case CarvedFile::Catalogue: return CatalogueFileName;
    case CarvedFile::ProgramSettings: return ProgramSettingsFileName;
    }
    return {};
}

CarvedDirectory CarveDirectory(QByteArrayView input)
{
    CarvedDirectory directory;
    // An empty input gives a directory with no file present.
    if (input.isEmpty())
        return directory;
    // Bit i marks file i; with seven files the top bit is never read.
    const auto present = static_cast<uint8_t>(input.front());
    QByteArrayView rest = input.sliced(1);
    for (int i = 0; i < CarvedFileCount; ++i) {
        // Each slot ends at the next separator; a slot without one takes all that is left, later
        // slots get empty bytes, and anything after the seventh separator is dropped. Bytes are
        // consumed for absent slots too, so files keep their places: presence 0x05 with pieces
        // "a", "b", "c" keeps Readers "a" and Years "c".
        const qsizetype end = rest.indexOf(CarvedSeparator);
        const QByteArrayView bytes = end < 0 ? rest : rest.first(end);
        if (present & (1u << i))
            directory.files[static_cast<size_t>(i)] = bytes.toByteArray();
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + CarvedSeparator.size());
    }
    return directory;
}

QByteArray PackDirectory(const CarvedDirectory& directory)
{
    uint8_t present = 0;
    // Byte 0 is held for the presence bits, filled in once all slots are known.
    QByteArray out(1, '\0');
    for (int i = 0; i < CarvedFileCount; ++i) {
        const std::optional<QByteArray>& file = directory.files[static_cast<size_t>(i)];
        // A separator goes between every pair of slots, absent ones included, so carving finds
        // each file at its index.
        if (i > 0)
            out.append(CarvedSeparator);
        if (file) {
            present |= static_cast<uint8_t>(1u << i);
            out.append(*file);
        }
    }
    out[0] = static_cast<char>(present);
    return out;
}

uint16_t CarvedActiveYear(const CarvedDirectory& directory, uint16_t fallbackYear)
{
    uint16_t year = fallbackYear;
    if (const std::optional<QByteArray>& registry = directory[CarvedFile::Years]) {
        // Only whole entries are read and trailing bytes are ignored; each active entry overrides
        // the one before, so the last active one wins. memcpy copes with unaligned bytes.
        for (qsizetype at = 0; at + qsizetype(sizeof(TYearEntry)) <= registry->size();
             at += qsizetype(sizeof(TYearEntry))) {
            TYearEntry entry;
            std::memcpy(&entry, registry->constData() + at, sizeof entry);
            if (entry.Active)
                year = entry.Year;
        }
    }
    return year;
}

void WriteCarvedDirectory(const CarvedDirectory& directory, uint16_t fallbackYear)
{
    const uint16_t activeYear = CarvedActiveYear(directory, fallbackYear);
    for (int i = 0; i < CarvedFileCount; ++i) {
        const std::optional<QByteArray>& file = directory.files[static_cast<size_t>(i)];
        // A failed write stops the process through qFatal rather than letting the load run on a
        // partial directory.
        if (file && !WriteWholeFile(CarvedFileName(static_cast<CarvedFile>(i), activeYear), *file))
            qFatal("cannot write a carved file into the scratch directory");
    }
}
