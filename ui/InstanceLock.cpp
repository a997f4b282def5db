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
    return Lock.tryLock(0);
}

void ReportAlreadyRunning(DesktopServices& services)
{
    services.showFailure(nullptr, AlreadyRunningMessage);
}

int RefuseSecondStart(int& argc, char** argv)
{
    return RefuseStart(argc, argv, AlreadyRunningMessage);
}
