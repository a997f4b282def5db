#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>

class DesktopServices;

// One running program per working directory, so that two windows never overwrite each
// other's data files: a lock file beside the data, held for the life of the program.
// Only a program still running on this computer keeps its lock, however old and whatever its
// file now reads; whatever else a start finds there (a crashed program's lock, an empty or
// garbled file no program holds, a folder, a link) no longer guards anything and is cleared
// away. A lock taken on another computer
// (a folder on a USB stick or a network share) cannot be checked from here: the start
// says whose it is and lets the librarian decide.
class InstanceLock final {
public:
    explicit InstanceLock(const QString& directory);

    enum class Outcome {
        Taken, // held by this program; also where no lock file can be made at all
        HeldHere, // a program running on this computer holds it
        HeldUnreadable, // a running program holds it, its record unreadable: problem()
        HeldElsewhere, // taken on another computer: holderComputer(), takenAt()
        Blocked, // something no program holds is in the way and cannot be removed: problem()
    };

    Outcome tryLock();
    // After HeldElsewhere, once the librarian has chosen to open the folder anyway: the
    // other computer's lock is removed and this program's taken.
    Outcome takeOver();

    QString holderComputer() const;
    QDateTime takenAt() const;
    // Why the start cannot take the lock (Blocked, HeldUnreadable), in Polish.
    QString problem() const;
    // What was cleared away on the way to the lock, in Polish; empty when nothing was.
    QString note() const;

private:
    Outcome lockAfterClearingLeftovers();
    Outcome judgeHeldLock();
    // Removes what stands where the lock file belongs, saying why in note().
    bool clearLeftover(const QString& why);
    QString staleLockNote(const QString& why) const;
    // False, with problem() saying why, when it cannot be removed.
    bool removeLockFile(const QString& why);

    QString Path;
    QLockFile Lock;
    QString HolderComputer;
    QDateTime TakenAt;
    QString Problem;
    QString Note;
};

// Not ".dat": the archive packs every data file, and the lock is none.
inline const QString InstanceLockFileName = QStringLiteral("welnarok.lock");
inline const QString AlreadyRunningMessage = QStringLiteral("Welnarok już działa w tym katalogu.");

// Takes the lock for a start and tells the librarian what stands in its way: a refusal, the
// question whether to open a folder another computer has locked, a note about a leftover
// removed. False when the start is to end.
bool TakeInstanceLock(InstanceLock& lock, DesktopServices& services);
