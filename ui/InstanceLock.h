#pragma once

#include <QLockFile>
#include <QString>

class DesktopServices;

// One running program per working directory, so that two windows never overwrite each
// other's data files: a lock file beside the data, held for the life of the program.
// A lock left behind by a program that ended without releasing it (a crash) is taken over;
// a lock of a program still running is never, however old.
class InstanceLock final {
public:
    explicit InstanceLock(const QString& directory);

    // False only when another running program holds the directory; true also where no lock
    // file can be made.
    bool tryLock();

private:
    QLockFile Lock;
};

// Not ".dat": the archive packs every data file, and the lock is none.
inline const QString InstanceLockFileName = QStringLiteral("welnarok.lock");
inline const QString AlreadyRunningMessage = QStringLiteral("Welnarok już działa w tym katalogu.");

void ReportAlreadyRunning(DesktopServices& services);

// For a start refused by the lock: says so in the program's message box and returns the
// exit status. Makes its own application object, as none exists yet.
int RefuseSecondStart(int& argc, char** argv);
