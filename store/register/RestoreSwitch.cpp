#include "store/register/RestoreSwitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

const QString UnpackedFilePrefix = QStringLiteral(".welnarok-restore-");
const QString ReplacedFilePrefix = QStringLiteral(".welnarok-replaced-");
const QString SwitchRecordName = QStringLiteral(".welnarok-switch");
const QString MovedAsideCopyPrefix = QStringLiteral("sprzed-przywracania-");
const QString MovedAsideCopySuffix = QStringLiteral(".kopia");

namespace {

const QString RecordHeading = QStringLiteral("welnarok-switch 1");
constexpr qsizetype NamesShown = 6;

// One file of the switch as its record keeps it: the data file, the unpacked file that
// replaces it, and the name the old file is moved aside to (empty when there was none).
struct Step {
    QString name;
    QString temporary;
    QString aside;
};

fs::path FsPath(const QDir& dir, const QString& name)
{
    return QFileInfo(dir.filePath(name)).filesystemFilePath();
}

// Present whatever it is; a link is looked at, never followed.
bool Present(const QDir& dir, const QString& name)
{
    std::error_code error;
    return fs::symlink_status(FsPath(dir, name), error).type() != fs::file_type::not_found;
}

QString Quoted(const QString& name)
{
    return QStringLiteral("„%1”").arg(name);
}

QString ErrorText(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

// Renames and removals reach the disk only with their folder: synced before the record
// counts and before it goes.
void SyncFolder(const QDir& dir)
{
#ifndef Q_OS_WIN
    const int handle = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
#else
    Q_UNUSED(dir);
#endif
}

bool WriteRecord(const QDir& dir, const QList<Step>& steps)
{
    QByteArray text = RecordHeading.toUtf8() + '\n';
    for (const Step& step : steps)
        text += (step.name + QLatin1Char('\t') + step.temporary + QLatin1Char('\t') + step.aside)
                    .toUtf8()
            + '\n';
    QSaveFile record(dir.filePath(SwitchRecordName));
    if (!record.open(QIODevice::WriteOnly) || record.write(text) != text.size() || !record.flush()
        || !SyncToDisk(record) || !record.commit())
        return false;
    SyncFolder(dir);
    return true;
}

bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The steps of the record, or nullopt when it cannot be read or names anything but files
// of this folder and the switch's own temporary files.
std::optional<QList<Step>> ReadRecord(const QDir& dir)
{
    QFile record(dir.filePath(SwitchRecordName));
    if (!record.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = record.readAll().split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines.first()) != RecordHeading
        || !lines.last().isEmpty())
        return std::nullopt;
    QList<Step> steps;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QStringList fields = QString::fromUtf8(lines[i]).split(QLatin1Char('\t'));
        if (fields.size() != 3)
            return std::nullopt;
        const Step step { fields[0], fields[1], fields[2] };
        if (!IsPlainName(step.name) || !IsPlainName(step.temporary)
            || !step.temporary.startsWith(UnpackedFilePrefix)
            || (!step.aside.isEmpty()
                && (!IsPlainName(step.aside) || !step.aside.startsWith(ReplacedFilePrefix))))
            return std::nullopt;
        steps.append(step);
    }
    return steps;
}

// Every new file in its place, each old one still aside.
bool AllNewInPlace(const QDir& dir, const QList<Step>& steps)
{
    for (const Step& step : steps) {
        if (Present(dir, step.temporary) || !Present(dir, step.name)
            || (!step.aside.isEmpty() && !Present(dir, step.aside)))
            return false;
    }
    return true;
}

// Puts every old file back in its place, however far the switch went; safe to repeat after
// an interruption. The files that could not be brought back, named.
QStringList BringBackOldFiles(const QDir& dir, const QList<Step>& steps)
{
    QStringList notBack;
    for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
        const bool newWaiting = Present(dir, step->temporary);
        std::error_code error;
        if (step->aside.isEmpty()) {
            // No old file: a new one in place goes.
            if (!newWaiting && Present(dir, step->name))
                fs::remove(FsPath(dir, step->name), error);
        } else if (Present(dir, step->aside) && !(newWaiting && Present(dir, step->name))) {
            // Moved aside (and perhaps replaced): back over whatever stands there.
            fs::rename(FsPath(dir, step->aside), FsPath(dir, step->name), error);
        }
        if (error)
            notBack.append(step->aside.isEmpty()
                    ? QStringLiteral("%1 (%2)").arg(Quoted(step->name), ErrorText(error))
                    : QStringLiteral("%1 (zachowany jako %2)")
                          .arg(Quoted(step->name), step->aside));
    }
    return notBack;
}

// A temporary file a restore leaves in the folder: an unpacked file, an old file moved aside,
// a record's own half-written copy.
bool IsLeftover(const QString& name)
{
    return name.startsWith(UnpackedFilePrefix) || name.startsWith(ReplacedFilePrefix)
        || name.startsWith(SwitchRecordName + QLatin1Char('.'));
}

QStringList Leftovers(const QDir& dir)
{
    QStringList found;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (IsLeftover(name))
            found.append(name);
    }
    return found;
}

// Only once no record names them: they are never data then.
void RemoveLeftovers(const QDir& dir)
{
    for (const QString& name : Leftovers(dir))
        QFile::remove(dir.filePath(name));
}

// A name OpenNewHiddenFile gives after the prefix: a 64-bit random number in base 36, of 7
// digits or more but for one time in ten billion. A restore of an earlier version, which
// kept no record of its switch, named the files it moved aside with six letters.
bool IsNamedByThisVersion(const QString& name, const QString& prefix)
{
    static const QRegularExpression randomPart(QStringLiteral("^[0-9a-z]{7,13}$"));
    return name.startsWith(prefix) && randomPart.match(QStringView(name).mid(prefix.size())).hasMatch();
}

bool IsEmptyFile(const QDir& dir, const QString& name)
{
    return QFileInfo(dir.filePath(name)).size() == 0;
}

// An old data file moved aside by a switch that left no record (a restore of an earlier
// version, which kept none) may be the only copy of its records. A file this version moved
// aside never is: without its record, the switch was settled (its record goes only then), and
// an empty one is only the name reserved for a file; nor is any empty file, which holds no
// records.
bool MayBeOnlyCopy(const QDir& dir, const QString& name)
{
    return name.startsWith(ReplacedFilePrefix) && !IsNamedByThisVersion(name, ReplacedFilePrefix)
        && !IsEmptyFile(dir, name);
}

// Such a file is kept, under a visible name that is no data file's, never removed with the
// temporaries.
QStringList KeepOldFilesMovedAside(const QDir& dir)
{
    QStringList kept;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!MayBeOnlyCopy(dir, name))
            continue;
        const QString visible = MovedAsideCopyPrefix + name.mid(ReplacedFilePrefix.size()) + MovedAsideCopySuffix;
        // One that cannot be renamed stays as it is: hidden, but not lost.
        if (!Present(dir, visible) && QFile::rename(dir.filePath(name), dir.filePath(visible)))
            kept.append(visible);
    }
    return kept;
}

// The record's work is done: it goes, and with it every temporary file.
void CloseSwitch(const QDir& dir)
{
    SyncFolder(dir);
    QFile::remove(dir.filePath(SwitchRecordName));
    RemoveLeftovers(dir);
}

QString NamesText(const QList<Step>& steps)
{
    QStringList names;
    for (qsizetype i = 0; i < std::min(steps.size(), NamesShown); ++i)
        names.append(steps[i].name);
    if (steps.size() > NamesShown)
        names.append(QStringLiteral("…"));
    return names.join(QStringLiteral(", "));
}

QString NotRestored(const QString& reason)
{
    return QStringLiteral("Nie przywrócono danych z archiwum: %1. Dane nie zostały zmienione.")
        .arg(reason);
}

} // namespace

bool SyncToDisk(QFileDevice& file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool OpenNewHiddenFile(QFile& file, const QDir& dir, const QString& prefix)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(
            dir.filePath(prefix + QString::number(QRandomGenerator::global()->generate64(), 36)));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file.exists())
            return false;
    }
    return false;
}

QString NotADataFilePlace(const QString& folder, const QString& name)
{
    std::error_code error;
    const fs::file_type type = fs::symlink_status(FsPath(QDir(folder), name), error).type();
    if (type == fs::file_type::not_found || type == fs::file_type::regular
        || type == fs::file_type::symlink)
        return {};
    return QStringLiteral("w katalogu danych %1 nie jest plikiem").arg(Quoted(name));
}

QString SwitchDataFiles(
    const QString& folder, const QList<SwitchedFile>& files, const SwitchStep& afterRename)
{
    const QDir dir(folder);
    QList<Step> steps;
    const auto giveUp = [&](const QString& reason) {
        for (const SwitchedFile& file : files)
            QFile::remove(dir.filePath(file.temporary));
        for (const Step& step : std::as_const(steps))
            QFile::remove(dir.filePath(step.aside));
        return NotRestored(reason);
    };
    if (Present(dir, SwitchRecordName))
        return giveUp(QStringLiteral("w katalogu danych jest zapis niedokończonej zamiany plików "
                                     "(%1)")
                          .arg(SwitchRecordName));
    for (const SwitchedFile& file : files) {
        if (const QString reason = NotADataFilePlace(folder, file.name); !reason.isEmpty())
            return giveUp(reason);
        Step step { file.name, file.temporary, {} };
        if (Present(dir, file.name)) {
            QFile reserved;
            if (!OpenNewHiddenFile(reserved, dir, ReplacedFilePrefix))
                return giveUp(
                    QStringLiteral("nie można utworzyć pliku tymczasowego w katalogu danych"));
            step.aside = QFileInfo(reserved.fileName()).fileName();
        }
        steps.append(step);
    }
    if (!WriteRecord(dir, steps))
        return giveUp(QStringLiteral("nie można zapisać pliku %1 w katalogu danych")
                          .arg(Quoted(SwitchRecordName)));

    // From here on the record answers for every file of the switch.
    const auto renamed = [&](const QString& from, const QString& to, std::error_code& error) {
        fs::rename(FsPath(dir, from), FsPath(dir, to), error);
        return !error && (!afterRename || afterRename());
    };
    QString failure;
    for (const Step& step : std::as_const(steps)) {
        std::error_code error;
        if ((!step.aside.isEmpty() && !renamed(step.name, step.aside, error))
            || !renamed(step.temporary, step.name, error)) {
            if (!error)
                return QStringLiteral("Przywracanie przerwano w trakcie zamiany plików.");
            failure = QStringLiteral("nie można zastąpić pliku %1 (%2)")
                          .arg(Quoted(step.name), ErrorText(error));
            break;
        }
    }
    if (failure.isEmpty()) {
        CloseSwitch(dir);
        return {};
    }
    const QStringList notBack = BringBackOldFiles(dir, steps);
    if (notBack.isEmpty()) {
        CloseSwitch(dir);
        return NotRestored(failure);
    }
    return QStringLiteral("Nie przywrócono danych z archiwum: %1. Nie udało się też przywrócić "
                          "poprzedniego stanu plików: %2. Program spróbuje ponownie przy następnym "
                          "uruchomieniu.")
        .arg(failure, notBack.join(QStringLiteral(", ")));
}

InterruptedSwitch FinishInterruptedSwitch(const QString& folder)
{
    const QDir dir(folder);
    if (!Present(dir, SwitchRecordName)) {
        const QStringList leftovers = Leftovers(dir);
        if (leftovers.isEmpty())
            return {};
        // An old file this version moved aside still holding its bytes: the switch had put
        // every new file in place and was clearing up when it stopped.
        const bool switched = std::any_of(leftovers.begin(), leftovers.end(), [&](const QString& name) {
            return IsNamedByThisVersion(name, ReplacedFilePrefix) && !IsEmptyFile(dir, name);
        });
        const QStringList kept = KeepOldFilesMovedAside(dir);
        // One that could not be kept under a visible name stays as it is: hidden, but not lost.
        for (const QString& name : Leftovers(dir)) {
            if (!MayBeOnlyCopy(dir, name))
                QFile::remove(dir.filePath(name));
        }
        QString notice = switched
            ? QStringLiteral("Usunięto pliki tymczasowe pozostawione przez przywracanie danych z "
                             "archiwum, przerwane po zamianie plików: katalog danych zawiera dane "
                             "przywrócone z archiwum.")
            : QStringLiteral("Usunięto pliki tymczasowe pozostawione przez przerwane "
                             "przywracanie danych z archiwum. Pliki danych nie zostały "
                             "zmienione.");
        if (!kept.isEmpty())
            notice += QStringLiteral(" Pliki danych odłożone wtedy na bok zachowano jako %1; "
                                     "jeśli brakuje danych, są w nich dawne dane.")
                          .arg(kept.join(QStringLiteral(", ")));
        return { notice, false };
    }
    const std::optional<QList<Step>> steps = ReadRecord(dir);
    if (!steps)
        return { QStringLiteral("W katalogu danych jest zapis przerwanego przywracania danych z "
                                "archiwum (%1), którego nie można odczytać. Pliki tymczasowe "
                                "przywracania zostały zachowane; pliki danych mogą pochodzić "
                                "sprzed przywracania i z archiwum naraz.")
                     .arg(SwitchRecordName),
            true };
    const QString found = QStringLiteral("Poprzednie przywracanie danych z archiwum zostało "
                                         "przerwane w trakcie zamiany plików (%1). ")
                              .arg(NamesText(*steps));
    if (AllNewInPlace(dir, *steps)) {
        CloseSwitch(dir);
        return { found
                + QStringLiteral("Wszystkie pliki z archiwum były już na swoich miejscach: "
                                 "katalog danych zawiera dane przywrócone z archiwum."),
            false };
    }
    const QStringList notBack = BringBackOldFiles(dir, *steps);
    if (notBack.isEmpty()) {
        CloseSwitch(dir);
        return { found
                + QStringLiteral("Katalog danych zawiera z powrotem wszystkie pliki sprzed "
                                 "przywracania; aby wczytać dane z archiwum, przywróć je "
                                 "jeszcze raz."),
            false };
    }
    return { found
            + QStringLiteral("Nie udało się przywrócić poprzedniego stanu plików: %1. Program "
                             "spróbuje ponownie przy następnym uruchomieniu.")
                  .arg(notBack.join(QStringLiteral(", "))),
        true };
}
