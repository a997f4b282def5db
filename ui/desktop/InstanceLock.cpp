#include "ui/desktop/InstanceLock.h"

#include "ui/desktop/DesktopServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <optional>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// What a lock file holds, line by line: the holder's process id, its program name, the
// computer's host name, and (newer locks) the machine's and the boot's ids.
struct LockRecord {
    qint64 Pid = 0;
    QString HostName;
    QByteArray MachineId;
};

std::optional<LockRecord> ReadLockRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    bool isNumber = false;
    LockRecord record;
    record.Pid = lines.value(0).toLongLong(&isNumber);
    if (!isNumber || record.Pid <= 0)
        return std::nullopt;
    record.HostName = QString::fromUtf8(lines.value(2));
    record.MachineId = lines.value(3);
    return record;
}

// As the toolkit tells computers apart: by the machine id where the lock has one (a host
// name may change), else by the host name.
bool TakenOnThisComputer(const LockRecord& record)
{
    const QByteArray machineId = QSysInfo::machineUniqueId();
    if (!record.MachineId.isEmpty() && !machineId.isEmpty())
        return record.MachineId == machineId;
    return record.HostName.isEmpty() || record.HostName == QSysInfo::machineHostName();
}

// Asked of a holder on this computer whose lock the toolkit kept: it found the holder
// running, or could not remove the file of one that ended. (Not told apart on Windows.)
bool ProcessIsRunning(qint64 pid)
{
#ifdef Q_OS_WIN
    Q_UNUSED(pid);
    return true;
#else
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

// Whether a running program holds the lock file: the toolkit keeps a native lock on it for
// as long as its holder runs (on this computer), whatever the file's record says. Unknown
// where the file system keeps no native locks (nor on Windows).
enum class NativeHold { Held, Free, Unknown };

NativeHold NativeHoldOf(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return NativeHold::Unknown;
#else
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (handle < 0)
        return NativeHold::Unknown;
    NativeHold hold = NativeHold::Free;
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0)
        hold = errno == EWOULDBLOCK ? NativeHold::Held : NativeHold::Unknown;
    ::close(handle);   // and with it the native lock taken here
    return hold;
#endif
}

bool IsPlainFile(const QFileInfo& found)
{
    return found.isFile() && !found.isSymLink();
}

// What stands where the lock file belongs, when it is no file a program could hold.
QString NotALockFile(const QFileInfo& found)
{
    if (found.isSymLink())
        return QStringLiteral("dowiązanie zamiast pliku");
    if (found.isDir())
        return QStringLiteral("katalog zamiast pliku");
    return QStringLiteral("coś, co nie jest zwykłym plikiem");
}

} // namespace

InstanceLock::InstanceLock(const QString& directory)
    : Path(QDir(directory).filePath(InstanceLockFileName))
    , Lock(Path)
{
    // Only a holder that is gone makes a lock stale, never the lock's age: where the file
    // system keeps no native lock for the holder, a program left running for a day would
    // otherwise lose its lock to a second start.
    Lock.setStaleLockTime(0);
}

InstanceLock::Outcome InstanceLock::tryLock()
{
    // Looked at before the toolkit opens it: a FIFO there would block that open for ever.
    const QFileInfo found(Path);
    if ((found.isSymLink() || found.exists()) && !IsPlainFile(found)
        && !clearLeftover(NotALockFile(found)))
        return Outcome::Blocked;
    const bool lockFileThere = IsPlainFile(found);
    const Outcome outcome = lockAfterClearingLeftovers();
    // The toolkit takes over the lock of a program that has ended without a word: the note
    // says so all the same.
    if (outcome == Outcome::Taken && lockFileThere && Note.isEmpty() && Lock.isLocked())
        Note = staleLockNote(QStringLiteral("blokada programu, który już nie działa"));
    return outcome;
}

InstanceLock::Outcome InstanceLock::takeOver()
{
    if (!removeLockFile(QStringLiteral("blokada Welnaroka z komputera „%1”").arg(HolderComputer)))
        return Outcome::Blocked;
    return lockAfterClearingLeftovers();
}

InstanceLock::Outcome InstanceLock::lockAfterClearingLeftovers()
{
    // Where no lock file can be made at all (a read-only folder) there is nothing to guard
    // and nothing to refuse; the program starts and its saves report what cannot be written.
    if (Lock.tryLock(0) || Lock.error() != QLockFile::LockFailedError)
        return Outcome::Taken;
    return judgeHeldLock();
}

// The toolkit has already taken over the lock of a program that ended on this computer;
// what it leaves is a lock of another computer, one a running program holds here (its record
// readable or not), a lock whose process number another program has taken since, or a file
// that is no lock at all.
InstanceLock::Outcome InstanceLock::judgeHeldLock()
{
    const std::optional<LockRecord> record = ReadLockRecord(Path);
    if (record && !TakenOnThisComputer(*record)) {
        HolderComputer = record->HostName.isEmpty() ? QStringLiteral("nieznany") : record->HostName;
        TakenAt = QFileInfo(Path).lastModified();
        return Outcome::HeldElsewhere;
    }
    const NativeHold hold = NativeHoldOf(Path);
    if (hold == NativeHold::Held && !record) {
        // Removing it would let two programs work on one register.
        Problem = QStringLiteral("Blokadę katalogu danych „%1” trzyma działający program, choć jej "
                                 "zapis jest nieczytelny: Welnarok prawdopodobnie już działa w tym "
                                 "katalogu. Zamknij go i dopiero wtedy uruchom Welnarok ponownie; "
                                 "nie usuwaj blokady.")
                      .arg(QDir::toNativeSeparators(Path));
        return Outcome::HeldUnreadable;
    }
    if (hold == NativeHold::Held || (hold == NativeHold::Unknown && record && ProcessIsRunning(record->Pid)))
        return Outcome::HeldHere;
    QString why;
    if (!record)
        why = QFileInfo(Path).size() == 0
            ? QStringLiteral("pusty plik, jaki zostaje po zaniku prądu podczas startu")
            : QStringLiteral("plik, który nie jest zapisem blokady");
    else if (ProcessIsRunning(record->Pid))
        why = QStringLiteral("blokada programu, który już nie działa; jego numer procesu ma teraz "
                             "inny program");
    else
        why = QStringLiteral("blokada programu, który już nie działa");
    if (!clearLeftover(why))
        return Outcome::Blocked;
    return lockAfterClearingLeftovers();
}

bool InstanceLock::clearLeftover(const QString& why)
{
    if (!removeLockFile(why))
        return false;
    Note = staleLockNote(why);
    return true;
}

QString InstanceLock::staleLockNote(const QString& why) const
{
    return QStringLiteral("Usunięto nieaktualną blokadę katalogu danych „%1” (%2): nie trzymał "
                          "jej żaden działający program.")
        .arg(QDir::toNativeSeparators(Path), why);
}

bool InstanceLock::removeLockFile(const QString& why)
{
    const QFileInfo found(Path);
    const bool isFolder = found.isDir() && !found.isSymLink();
    // A plain file is removed under the native lock, so a live holder keeps its file.
    if (IsPlainFile(found) ? Lock.removeStaleLockFile()
            : isFolder     ? QDir().rmdir(Path)
                           : QFile::remove(Path))
        return true;
    const QString reason = !QFileInfo(found.absolutePath()).isWritable()
        ? QStringLiteral("w katalogu danych nie można usuwać plików")
        : isFolder ? QStringLiteral("są w nim pliki")
                   : QStringLiteral("system nie pozwolił jej usunąć");
    Problem
        = QStringLiteral("Start zatrzymuje nieaktualna blokada katalogu danych „%1” (%2), której "
                         "nie można usunąć: %3.\nUsuń ją lub zmień jej nazwę i uruchom Welnarok "
                         "ponownie.")
              .arg(QDir::toNativeSeparators(Path), why, reason);
    return false;
}

QString InstanceLock::holderComputer() const
{
    return HolderComputer;
}

QDateTime InstanceLock::takenAt() const
{
    return TakenAt;
}

QString InstanceLock::problem() const
{
    return Problem;
}

QString InstanceLock::note() const
{
    return Note;
}

namespace {

QString ForeignLockQuestion(const InstanceLock& lock)
{
    return QStringLiteral(
        "Ten katalog danych zajął Welnarok na innym komputerze: „%1”, %2 o godz. %3.\n\n"
        "Jeśli tam nadal działa, dwa programy będą zapisywać ten sam rejestr i część danych "
        "przepadnie. Otwórz katalog tutaj tylko wtedy, gdy Welnarok na tamtym komputerze jest "
        "zamknięty (na przykład katalog przyniesiono na pendrivie albo zmieniła się nazwa "
        "komputera).\n\nOtworzyć mimo to katalog danych na tym komputerze?")
        .arg(lock.holderComputer(), lock.takenAt().toString(QStringLiteral("dd.MM.yyyy")),
            lock.takenAt().toString(QStringLiteral("HH:mm")));
}

} // namespace

bool TakeInstanceLock(InstanceLock& lock, DesktopServices& services)
{
    InstanceLock::Outcome outcome = lock.tryLock();
    if (outcome == InstanceLock::Outcome::HeldElsewhere
        && services.askYesNo(nullptr, ForeignLockQuestion(lock)))
        outcome = lock.takeOver();
    switch (outcome) {
    case InstanceLock::Outcome::Taken:
        if (!lock.note().isEmpty())
            services.showMessage(nullptr, lock.note());
        return true;
    case InstanceLock::Outcome::HeldHere:
        ReportStartRefusal(services, AlreadyRunningMessage);
        return false;
    case InstanceLock::Outcome::HeldUnreadable:
    case InstanceLock::Outcome::Blocked:
        ReportStartRefusal(services, lock.problem());
        return false;
    case InstanceLock::Outcome::HeldElsewhere:
        // The librarian chose not to open the folder here.
        return false;
    }
    return false;
}
