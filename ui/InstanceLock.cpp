#include "ui/InstanceLock.h"

#include "ui/DesktopServices.h"

#include <QApplication>
#include <QDir>

#include <cstdlib>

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Czytelnik"));
    QtDesktopServices services;
    ReportAlreadyRunning(services);
    return EXIT_FAILURE;
}
