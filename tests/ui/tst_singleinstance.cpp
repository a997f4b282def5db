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

enum class Holder { Running, RunningForADay, Released, Crashed, ElsewhereRunning };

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
    }

    void secondStart()
    {
        QFETCH(Holder, holder);
        QFETCH(bool, taken);
        WorkDir dir;
        WorkDir elsewhere;
        const QString lockFile = dir.file(InstanceLockFileName);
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
        }
        if (first)
            QVERIFY(first->tryLock());
        if (holder == Holder::RunningForADay)
            QVERIFY(Backdate(lockFile));
        if (holder == Holder::Released)
            first.reset();

        InstanceLock second(dir.path());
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
