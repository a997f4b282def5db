#include "ui/desktop/InstanceLock.h"

#include "ui/ScriptedServices.h"
#include "WorkDir.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// One program per working directory: a second start where one runs is refused, while a
// lock that no running program holds any more is taken over.

namespace {

using Outcome = InstanceLock::Outcome;

enum class Holder { Running, RunningForADay, Released, Crashed, ElsewhereRunning, ReadOnlyFolder, NoFolder };

// A program that takes the lock and dies without releasing it, as in a crash.
bool LeaveLockOfACrashedProgram(const QString& directory)
{
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock lock(directory);
        _exit(lock.tryLock() == Outcome::Taken ? 0 : 1);   // no destructor runs: the lock file stays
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
        return InstanceLock(directory).tryLock() == Outcome::Taken;
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        InstanceLock lock(directory);
        _exit(lock.tryLock() == Outcome::Taken ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

bool Backdate(const QString& fileName, const QDateTime& when)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

// A program of its own that holds the lock until the test lets it go.
class RunningProgram final {
public:
    explicit RunningProgram(const QString& directory)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(Release) != 0)
            qFatal("no pipe");
        Pid = fork();
        if (Pid == 0) {
            InstanceLock lock(directory);
            const char taken = lock.tryLock() == Outcome::Taken ? 'y' : 'n';
            (void)!write(ready[1], &taken, 1);
            char end;
            (void)!read(Release[0], &end, 1);
            _exit(0);
        }
        char taken = 'n';
        Holding = read(ready[0], &taken, 1) == 1 && taken == 'y';
        close(ready[0]);
        close(ready[1]);
    }
    ~RunningProgram()
    {
        const char end = 'e';
        (void)!write(Release[1], &end, 1);
        waitpid(Pid, nullptr, 0);
        close(Release[0]);
        close(Release[1]);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Holding = false;
    qint64 pid() const { return Pid; }

private:
    pid_t Pid = -1;
    int Release[2] = { -1, -1 };
};

// A process id that is certainly free: that of a child already ended and reaped.
qint64 EndedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A lock as another computer's program writes it, its process not running here.
QByteArray LockOfAnotherComputer(const QByteArray& hostName)
{
    return QByteArray::number(EndedProcessId()) + "\nwelnarok\n" + hostName
        + "\n0123456789abcdef0123456789abcdef\nfedcba98-7654-3210-fedc-ba9876543210\n";
}

// This process's own lock: the start holds it.
bool HeldByUs(const QString& lockFile)
{
    return WorkDir::read(lockFile).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

enum class Leftover { Empty, Garbage, Folder, DanglingLink, LinkToAFile, Fifo, CrashedProgram, NumberTakenSince };

} // namespace

Q_DECLARE_METATYPE(Holder)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Leftover)

class TestSingleInstance final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondStart_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("refused while the first runs") << Holder::Running << Outcome::HeldHere;
        QTest::newRow("refused while the first runs, however long") << Holder::RunningForADay << Outcome::HeldHere;
        QTest::newRow("taken once the first has ended") << Holder::Released << Outcome::Taken;
        QTest::newRow("taken after the first crashed") << Holder::Crashed << Outcome::Taken;
        QTest::newRow("taken in another directory") << Holder::ElsewhereRunning << Outcome::Taken;
        // Only a running program refuses the start: where no lock file can be made, the
        // program starts (and its saves say what cannot be written).
        QTest::newRow("started in a read-only folder") << Holder::ReadOnlyFolder << Outcome::Taken;
        QTest::newRow("started where the folder is no folder") << Holder::NoFolder << Outcome::Taken;
    }

    void secondStart()
    {
        QFETCH(Holder, holder);
        QFETCH(Outcome, outcome);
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
            QCOMPARE(started, outcome == Outcome::Taken);
            return;
        }
        case Holder::NoFolder:
            WorkDir::write(dir.file(QStringLiteral("plik")), "x");
            lockedDir = dir.file(QStringLiteral("plik"));
            break;
        }
        if (first)
            QCOMPARE(first->tryLock(), Outcome::Taken);
        if (holder == Holder::RunningForADay)
            QVERIFY(Backdate(lockFile, QDateTime::currentDateTime().addDays(-1)));
        if (holder == Holder::Released)
            first.reset();

        InstanceLock second(lockedDir);
        QCOMPARE(second.tryLock(), outcome);
    }

    // A program of its own, alive: its lock refuses the start, with the reason, and stays.
    void aRunningProgramRefusesTheStart()
    {
        WorkDir dir;
        const RunningProgram first(dir.path());
        QVERIFY(first.Holding);
        const QByteArray itsLock = WorkDir::read(InstanceLockFileName);
        ScriptedServices services;

        InstanceLock second(dir.path());
        QVERIFY(!TakeInstanceLock(second, services));

        QCOMPARE(services.Failures, QStringList { QStringLiteral("Welnarok już działa w tym katalogu.") });
        QCOMPARE(WorkDir::read(InstanceLockFileName), itsLock);
    }

    // What no running program holds is cleared away with a note, and the start goes on: also
    // a lock its program left in a crash, and one whose process number another program has
    // taken since.
    void aLeftoverIsClearedAway_data()
    {
        QTest::addColumn<Leftover>("leftover");
        QTest::addColumn<QString>("noted");
        QTest::newRow("empty, as a power cut during a start leaves it")
            << Leftover::Empty << QStringLiteral("pusty plik");
        QTest::newRow("random bytes") << Leftover::Garbage << QStringLiteral("nie jest zapisem blokady");
        QTest::newRow("a folder") << Leftover::Folder << QStringLiteral("katalog zamiast pliku");
        QTest::newRow("a dangling link") << Leftover::DanglingLink << QStringLiteral("dowiązanie zamiast pliku");
        QTest::newRow("a link to a file") << Leftover::LinkToAFile << QStringLiteral("dowiązanie zamiast pliku");
        QTest::newRow("a FIFO") << Leftover::Fifo << QStringLiteral("nie jest zwykłym plikiem");
        QTest::newRow("left by a crash")
            << Leftover::CrashedProgram << QStringLiteral("blokada programu, który już nie działa");
        // Its process number now names a program of the same name, working in another folder.
        QTest::newRow("its process number another program's now")
            << Leftover::NumberTakenSince << QStringLiteral("jego numer procesu ma teraz inny program");
    }

    void aLeftoverIsClearedAway()
    {
        QFETCH(Leftover, leftover);
        QFETCH(QString, noted);
        WorkDir dir;
        WorkDir elsewhere;
        const QString lockFile = dir.file(InstanceLockFileName);
        const QString target = dir.file(QStringLiteral("notatki.txt"));
        const QByteArray targetBytes = LockOfAnotherComputer("inny-komputer");
        std::optional<RunningProgram> other;
        switch (leftover) {
        case Leftover::Empty:
            WorkDir::write(lockFile, QByteArray());
            break;
        case Leftover::Garbage:
            WorkDir::write(lockFile, QByteArray("\x8f\x03zz\n\xff\xfe\n", 8));
            break;
        case Leftover::Folder:
            QVERIFY(QDir().mkdir(lockFile));
            break;
        case Leftover::DanglingLink:
            QVERIFY(QFile::link(dir.file(QStringLiteral("nie-ma")), lockFile));
            break;
        case Leftover::LinkToAFile:
            WorkDir::write(target, targetBytes);
            QVERIFY(QFile::link(target, lockFile));
            break;
        case Leftover::Fifo:
            QCOMPARE(mkfifo(QFile::encodeName(lockFile).constData(), 0644), 0);
            break;
        case Leftover::CrashedProgram:
            QVERIFY(LeaveLockOfACrashedProgram(dir.path()));
            break;
        case Leftover::NumberTakenSince:
            other.emplace(elsewhere.path());
            QVERIFY(other->Holding);
            WorkDir::write(lockFile,
                QByteArray::number(other->pid()) + '\n'
                    + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
                    + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
                    + QSysInfo::bootUniqueId() + '\n');
            break;
        }
        ScriptedServices services;

        InstanceLock lock(dir.path());
        QVERIFY(TakeInstanceLock(lock, services));

        QVERIFY(HeldByUs(lockFile));
        QCOMPARE(services.Failures, QStringList());
        QCOMPARE(services.Messages.size(), 1);
        QVERIFY2(services.Messages[0].contains(lockFile) && services.Messages[0].contains(noted),
            qPrintable(services.Messages[0]));
        if (leftover == Leftover::LinkToAFile)
            QCOMPARE(WorkDir::read(target), targetBytes);
    }

    // Another computer's lock cannot be checked from here: the librarian is told whose it is
    // and since when, warned, and decides.
    void anotherComputersLockIsTheLibrariansChoice_data()
    {
        QTest::addColumn<bool>("openAnyway");
        QTest::newRow("opened anyway") << true;
        QTest::newRow("left to the other computer") << false;
    }

    void anotherComputersLockIsTheLibrariansChoice()
    {
        QFETCH(bool, openAnyway);
        WorkDir dir;
        const QString lockFile = dir.file(InstanceLockFileName);
        const QByteArray foreign = LockOfAnotherComputer("pracownia-2");
        WorkDir::write(lockFile, foreign);
        QVERIFY(Backdate(lockFile, QDateTime(QDate(2026, 12, 1), QTime(8, 15))));
        ScriptedServices services;
        services.YesNoAnswers.enqueue(openAnyway);

        InstanceLock lock(dir.path());
        QCOMPARE(TakeInstanceLock(lock, services), openAnyway);

        QCOMPARE(services.Questions.size(), 1);
        const QString& question = services.Questions[0];
        for (const QString& told : { QStringLiteral("„pracownia-2”"), QStringLiteral("01.12.2026"),
                 QStringLiteral("08:15"), QStringLiteral("część danych przepadnie") })
            QVERIFY2(question.contains(told), qPrintable(question));
        QCOMPARE(services.Failures, QStringList());
        QCOMPARE(services.Messages, QStringList());
        if (openAnyway)
            QVERIFY(HeldByUs(lockFile));
        else
            QCOMPARE(WorkDir::read(lockFile), foreign);
    }

    // A running program's lock whose record has been garbled is still its lock: the start is
    // refused as another program's may be running, never with the advice to remove it.
    void aGarbledLockOfARunningProgramRefusesTheStart()
    {
        WorkDir dir;
        const RunningProgram first(dir.path());
        QVERIFY(first.Holding);
        const QString lockFile = dir.file(InstanceLockFileName);
        const QByteArray garbled("\x8f\x03zz\n\xff\xfe\n", 8);
        {
            QFile inPlace(lockFile);   // the same file, rewritten: its holder keeps it
            QVERIFY(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(inPlace.write(garbled), garbled.size());
        }
        ScriptedServices services;

        InstanceLock second(dir.path());
        QVERIFY(!TakeInstanceLock(second, services));

        QCOMPARE(services.Failures.size(), 1);
        QVERIFY2(services.Failures[0].contains(QStringLiteral("prawdopodobnie już działa"))
                && !services.Failures[0].contains(QStringLiteral("Usuń")),
            qPrintable(services.Failures[0]));
        QCOMPARE(WorkDir::read(lockFile), garbled);
    }

    // A leftover that cannot be removed is named, with the reason, and refuses the start.
    void aLeftoverThatCannotBeRemovedIsNamed()
    {
        WorkDir dir;
        const QString lockFile = dir.file(InstanceLockFileName);
        QVERIFY(QDir().mkdir(lockFile));
        WorkDir::write(lockFile + QStringLiteral("/lista.txt"), "1");
        ScriptedServices services;

        InstanceLock lock(dir.path());
        QVERIFY(!TakeInstanceLock(lock, services));

        QCOMPARE(services.Failures.size(), 1);
        QVERIFY2(services.Failures[0].contains(lockFile)
                && services.Failures[0].contains(QStringLiteral("są w nim pliki")),
            qPrintable(services.Failures[0]));
        QCOMPARE(WorkDir::read(lockFile + QStringLiteral("/lista.txt")), QByteArray("1"));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
