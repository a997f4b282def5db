#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// A working directory carried in one fuzz input, so the fuzzer can shape every data file
// at once: one byte saying which files exist, then the files' bytes in the order of
// CarvedFile, separated by Separator. An absent file and an empty file are different
// inputs, as they are different directories.
enum class CarvedFile { Readers, ReaderOrder, Years, YearFile, Settings, Catalogue, ProgramSettings };
constexpr int CarvedFileCount = 7;

struct CarvedDirectory {
    std::array<std::optional<QByteArray>, CarvedFileCount> files;

    std::optional<QByteArray>& operator[](CarvedFile f) { return files[static_cast<size_t>(f)]; }
    const std::optional<QByteArray>& operator[](CarvedFile f) const
    {
        return files[static_cast<size_t>(f)];
    }
};

inline constexpr QByteArrayView CarvedSeparator("\nWLNRK\n");

// The file's name in the working directory; a year file's by the working year.
QString CarvedFileName(CarvedFile file, uint16_t activeYear);

CarvedDirectory CarveDirectory(QByteArrayView input);
QByteArray PackDirectory(const CarvedDirectory& directory);

// The year whose file the loads read: that of the last active registry entry, as the
// window takes it, or `fallbackYear` when no whole entry is active.
uint16_t CarvedActiveYear(const CarvedDirectory& directory, uint16_t fallbackYear);

// Writes the files that exist into the current directory; the year file under the name
// of CarvedActiveYear.
void WriteCarvedDirectory(const CarvedDirectory& directory, uint16_t fallbackYear);
