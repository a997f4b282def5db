#include "ui/InstanceLock.h"

#include "ui/DesktopServices.h"

#include <QDir>

InstanceLock::InstanceLock(const QString& directory)
    : Lock(QDir(directory).filePath(InstanceLockFileName))
{
    // Only a holder that is gone makes a lock stale, never the lock's age: where the file
    // system keeps no native lock for the holder, a program left running for a day would
    // otherwise lose its lock to a second start.
    Lock.setStaleLockTime(0);
}

bool InstanceLock::tryLock()
{
    // Only a lock held by a running program refuses the start. Where no lock file can be
    // made at all (a read-only folder) there is nothing to guard and nothing to refuse; the
    // program starts and its saves report what cannot be written.
    return Lock.tryLock(0) || Lock.error() != QLockFile::LockFailedError;
}

void ReportAlreadyRunning(DesktopServices& services)
{
    services.showFailure(nullptr, AlreadyRunningMessage);
}

int RefuseSecondStart(int& argc, char** argv)
{
    return RefuseStart(argc, argv, AlreadyRunningMessage);
}
