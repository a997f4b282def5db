#include "archive/DataFileName.h"

#include <QChar>
#include <QList>

#include <algorithm>

namespace {

// The longest file name the common file systems take (ext4 counts bytes, NTFS UTF-16 units).
constexpr qsizetype MaxNameBytes = 255;
constexpr qsizetype ShownCharacters = 40;

bool IsVisible(char32_t character)
{
    // Control, format (e.g. right-to-left overrides), surrogate, private and unassigned
    // characters are all outside the printable categories.
    return QChar::isPrint(character);
}

} // namespace

QString DataFileNameProblem(const QString& name)
{
    const QList<uint> characters = name.toUcs4();
    for (const uint character : characters) {
        if (!IsVisible(character))
            return QStringLiteral("ma w nazwie znak sterujący lub niewidoczny");
    }
    // The program names its files in ASCII; a look-alike letter (a Cyrillic "с" in "сzyt.dat")
    // would make a second file beside the real one, carried along by every later archive.
    for (const uint character : characters) {
        if (character > 0x7E)
            return QStringLiteral("ma w nazwie znak spoza ASCII (program takich nazw nie zapisuje)");
    }
    // ':' would be a drive prefix on Windows.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return QStringLiteral("nie jest samą nazwą pliku (ścieżki są niedozwolone)");
    if (!name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
        return QStringLiteral("nie jest plikiem danych (przywracane są tylko pliki *.dat)");
    if (name.toUtf8().size() > MaxNameBytes)
        return QStringLiteral("ma za długą nazwę");
    return {};
}

QString ShownName(const QString& name)
{
    const QList<uint> characters = name.toUcs4();
    QString shown;
    for (qsizetype i = 0; i < std::min(characters.size(), ShownCharacters); ++i) {
        const char32_t character = characters[i];
        if (IsVisible(character))
            shown.append(QStringView(QChar::fromUcs4(character)));
        else
            shown.append(QChar::ReplacementCharacter);
    }
    if (characters.size() > ShownCharacters)
        shown.append(QChar(0x2026)); // …
    return shown;
}
