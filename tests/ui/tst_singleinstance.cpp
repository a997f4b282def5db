#include "ui/InstanceLock.h"

#include "ui/ScriptedServices.h"
#include "WorkDir.h"

#include <QFile>
#include <QTest>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

// One program per working directory: a second start where one runs is refused, while a
// lock that no running program holds any more is taken over.

namespace {

enum class Holder { Running, RunningForADay, Released, Crashed, ElsewhereRunning, ReadOnlyFolder, NoFolder };

// A program that takes the lock and dies without releasing it, as in a crash.
bool LeaveLockOfACrashedProgram(const QString& directory)
{
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock lock(directory);
        _exit(lock.tryLock() ? 0 : 1);   // no destructor runs: the lock file stays
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

// The second start's lock, as a user who may not write into the folder; as root, which may
// write anywhere, it is taken by a child process that has become the user "nobody".
bool TryLockWithoutWriteAccess(const QString& directory)
{
    if (geteuid() != 0)
        return InstanceLock(directory).tryLock();
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        InstanceLock lock(directory);
        _exit(lock.tryLock() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

bool Backdate(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly)
        && file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
}

} // namespace

Q_DECLARE_METATYPE(Holder)

class TestSingleInstance final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondStart_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<bool>("taken");
        QTest::newRow("refused while the first runs") << Holder::Running << false;
        QTest::newRow("refused while the first runs, however long") << Holder::RunningForADay << false;
        QTest::newRow("taken once the first has ended") << Holder::Released << true;
        QTest::newRow("taken after the first crashed") << Holder::Crashed << true;
        QTest::newRow("taken in another directory") << Holder::ElsewhereRunning << true;
        // Only a running program refuses the start: where no lock file can be made, the
        // program starts (and its saves say what cannot be written).
        QTest::newRow("started in a read-only folder") << Holder::ReadOnlyFolder << true;
        QTest::newRow("started where the folder is no folder") << Holder::NoFolder << true;
    }

    void secondStart()
    {
        QFETCH(Holder, holder);
        QFETCH(bool, taken);
        WorkDir dir;
        WorkDir elsewhere;
        const QString lockFile = dir.file(InstanceLockFileName);
        QString lockedDir = dir.path();
        std::optional<InstanceLock> first;
        switch (holder) {
        case Holder::Running:
        case Holder::RunningForADay:
        case Holder::Released:
            first.emplace(dir.path());
            break;
        case Holder::ElsewhereRunning:
            first.emplace(elsewhere.path());
            break;
        case Holder::Crashed:
            QVERIFY(LeaveLockOfACrashedProgram(dir.path()));
            QVERIFY(QFile::exists(lockFile));
            break;
        case Holder::ReadOnlyFolder: {
            const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
            QVERIFY(QFile::setPermissions(dir.path(), readOnly));
            const bool started = TryLockWithoutWriteAccess(dir.path());
            QVERIFY(QFile::setPermissions(dir.path(), readOnly | QFile::WriteOwner));
            QVERIFY(!QFile::exists(lockFile));
            QCOMPARE(started, taken);
            return;
        }
        case Holder::NoFolder:
            WorkDir::write(dir.file(QStringLiteral("plik")), "x");
            lockedDir = dir.file(QStringLiteral("plik"));
            break;
        }
        if (first)
            QVERIFY(first->tryLock());
        if (holder == Holder::RunningForADay)
            QVERIFY(Backdate(lockFile));
        if (holder == Holder::Released)
            first.reset();

        InstanceLock second(lockedDir);
        QCOMPARE(second.tryLock(), taken);
    }

    void refusalSaysWhy()
    {
        ScriptedServices services;

        ReportAlreadyRunning(services);

        QCOMPARE(services.Messages, QStringList { QStringLiteral("Welnarok już działa w tym katalogu.") });
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
