/*
 * Finds, removes and reports the temporary files that a save stopped between writing and renaming
 * leaves beside the data files. IsSaveLeftover judges a name alone; RemoveSaveLeftovers lists the
 * folder and deletes only matching plain files; SaveLeftoversNotice turns the names it returns
 * into the start's message.
 */
#include "store/register/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr qsizetype NamesShown = 6;
}

bool IsSaveLeftover(const QString& name)
{
    static const QRegularExpression leftover(
        QStringLiteral("^[a-z0-9]+\\.dat(\\.uszkodzony-[0-9-]+)?\\.([A-Za-z]{6})$"));
    const QRegularExpressionMatch match = leftover.match(name);
    if (!match.hasMatch())
        return false;
    const QString letters = match.captured(2);
    // Capture 2 is the six-letter suffix: "czyt.dat.aBcdef" has an upper-case B and counts, while
    // "czyt.dat.backup" has none and is kept.
    return std::any_of(letters.begin(), letters.end(), [](QChar c) { return c.isUpper(); });
}

QStringList RemoveSaveLeftovers(const QString& folder)
{
    const QDir dir(folder);
    QStringList removed;
    for (const QString& name : dir.entryList(QDir::Files | QDir::System, QDir::Name)) {
        const QFileInfo found(dir.filePath(name));
        // A link with a leftover's name is skipped, and a name is reported only when its removal
        // succeeded.
        if (IsSaveLeftover(name) && found.isFile() && !found.isSymLink() && QFile::remove(found.filePath()))
            removed.append(name);
    }
    return removed;
}

QString SaveLeftoversNotice(const QStringList& removed)
{
    if (removed.isEmpty())
        return {};
    // Eight removed names show as the first six, then "…".
    QStringList names = removed.mid(0, NamesShown);
    if (removed.size() > NamesShown)
        names.append(QStringLiteral("…"));
    return QStringLiteral("Usunięto pliki tymczasowe pozostawione przez przerwany zapis danych (%1). "
                          "Pliki danych mają zawartość z ostatniego ukończonego zapisu.")
        .arg(names.join(QStringLiteral(", ")));
}
