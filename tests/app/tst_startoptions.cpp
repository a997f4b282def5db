/*
 * Tests how the start options choose the data folder and how that folder is entered.
 * ReadStartOptions is called directly with an argument list, an environment value and a fixed home
 * folder. AnswerWithoutStarting turns its result into an exit status: 0 for help and version, 2
 * for a refused command line, and -1 when the program should go on. EnterDataFolder is checked
 * against real folders inside a WorkDir; it returns an empty text on success or the reason
 * otherwise. A few cases run the built program itself in a child process with no display, checking
 * its status, its standard error and what it wrote.
 */
#include "app/StartOptions.h"

#include "SmallDisk.h"
#include "WorkDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <unistd.h>

// Where a start keeps the register: the current directory from a terminal, the folder that
// --data or WELNAROK_DATA names, ~/Welnarok from the menu entry; and a folder that cannot
// hold the register is refused with the reason, before anything is written.

namespace {

// A fixed home folder for ReadStartOptions, so '~' expands the same way on any machine.
const QString Home = QStringLiteral("/home/ewa");

// The installed program as a terminal starts it in the current directory; the display
// only where the command line names one.
struct Run {
    // Stays -1 when the child crashed or was killed.
    int Status = -1;
    QString Errors;
};

Run RunProgram(const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed so the child takes no data folder from the environment and no display from the
    // session; a case that wants a platform passes -platform among its arguments.
    for (const char* name : { "WELNAROK_DATA", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    // The program's path is a compile-time string, because QStringLiteral needs a literal.
    program.start(QStringLiteral(WELNAROK_PROGRAM), arguments);
    // Only a guard against a start that hangs; the minute a smoke test gives its window is
    // well inside it.
    if (!program.waitForFinished(100'000))
        program.kill();
    // Waits for a killed child to end, so its crash status can be read and Status becomes -1.
    program.waitForFinished();
    return { program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
        QString::fromLocal8Bit(program.readAllStandardError()) };
}

} // namespace

class TestStartOptions final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The folder column is relative to the current directory, and empty where the program keeps
    // the current directory; absolute expectations do not depend on the current directory.
    void dataFolderIsChosen_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("folder"); // relative: from the current directory

        const QString none;
        QTest::newRow("terminal: current directory") << QStringList() << none << QString();
        QTest::newRow("menu entry") << QStringList({ "--data", "~/Welnarok" }) << none
                                    << "/home/ewa/Welnarok";
        QTest::newRow("home itself") << QStringList({ "--data", "~" }) << none << "/home/ewa";
        // A tilde followed by a user name is not expanded and stays a relative name.
        QTest::newRow("another user's home is a plain name")
            << QStringList({ "--data", "~jan/x" }) << none << "~jan/x";
        QTest::newRow("--data=") << QStringList({ "--data=/srv/biblioteka/" }) << none
                                 << "/srv/biblioteka";
        // The expectation resolves '..' by text, so rejestr need not exist.
        QTest::newRow("relative") << QStringList({ "--data", "rejestr/../dane" }) << none << "dane";
        QTest::newRow("environment") << QStringList() << "/srv/dane" << "/srv/dane";
        QTest::newRow("environment with ~") << QStringList() << "~/Dane" << "/home/ewa/Dane";
        QTest::newRow("--data wins over the environment")
            << QStringList({ "--data", "/srv/a" }) << "/srv/b" << "/srv/a";
        QTest::newRow("the last --data wins")
            << QStringList({ "--data", "/srv/a", "--data=/srv/c" }) << none << "/srv/c";
        QTest::newRow("Polish letters") << QStringList({ "--data", "/srv/Wypożyczalnia Łódź" })
                                        << none << "/srv/Wypożyczalnia Łódź";
    }

    void dataFolderIsChosen()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, folder);

        // The program name comes first, as in a real argument list, so it is not taken as a stray
        // argument.
        const StartOptions options = ReadStartOptions(
            QStringList(QStringLiteral("welnarok")) + arguments, environment, Home);

        QVERIFY2(options.Error.isEmpty(), qPrintable(options.Error));
        // QDir::cleanPath strips the trailing separator and resolves the '..' in the expected
        // path, as the "--data=" and relative rows need.
        QCOMPARE(options.DataFolder,
            folder.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
    }

    void dataOptionWithoutFolderIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("last") << QStringList({ "--data" });
        QTest::newRow("empty") << QStringList({ "--data", "" });
        QTest::newRow("empty joined") << QStringList({ "--data=" });
    }

    void dataOptionWithoutFolderIsRefused()
    {
        QFETCH(QStringList, arguments);

        // An environment folder is given so the refusal shows that it does not stand in for an
        // empty or missing --data.
        const StartOptions options = ReadStartOptions(
            QStringList(QStringLiteral("welnarok")) + arguments, QStringLiteral("/srv/b"), Home);

        QVERIFY(options.Error.contains(QStringLiteral("--data")));
        // Status 2 is the answer to a refused command line: the program stops before anything is
        // made.
        QCOMPARE(AnswerWithoutStarting(options), 2);
    }

    // A mistyped option would start an empty register in the wrong folder: refused with the
    // usage, before anything is made.
    void strayArgumentsAreRefused_data()
    {
        // The named column holds the offending argument in the „…” quotes the message uses.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("mistyped --data") << QStringList({ "--dta", "/srv/dane" }) << "„--dta”";
        QTest::newRow("unknown short option") << QStringList({ "-d", "/srv/dane" }) << "„-d”";
        QTest::newRow("folder without --data") << QStringList({ "/srv/dane" }) << "„/srv/dane”";
        // A good option before the stray one does not save the command line.
        QTest::newRow("after a good --data")
            << QStringList({ "--data", "/srv/a", "--smoke" }) << "„--smoke”";
    }

    void strayArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);

        const StartOptions options = ReadStartOptions(
            QStringList(QStringLiteral("welnarok")) + arguments, QString(), Home);

        QVERIFY2(options.Error.contains(named), qPrintable(options.Error));
        QCOMPARE(AnswerWithoutStarting(options), 2);
    }

    // The program itself: the toolkit takes its own options, the rest are the program's.
    void theProgramReadsItsCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("registerMade");
        // RunProgram removes the display variables, so every row names the offscreen platform.
        const QStringList offscreen({ "-platform", "offscreen" });
        QTest::newRow("mistyped option: usage, status 2, nothing made")
            << offscreen + QStringList({ "--dta", "rejestr" }) << 2
            << QStringLiteral("Nieznana opcja „--dta”.\n\nUżycie: welnarok") << false;
        QTest::newRow("stray folder: usage, status 2, nothing made")
            << offscreen + QStringList({ "rejestr" }) << 2
            << QStringLiteral("Nieoczekiwany argument „rejestr”") << false;
        // The toolkit takes -style and -platform; the program sees only --data rejestr
        // --smoke-test, exits with 0 and makes the register under rejestr.
        QTest::newRow("the toolkit's options reach the toolkit")
            << offscreen + QStringList({ "-style", "Fusion", "--data", "rejestr", "--smoke-test" })
            << 0 << QString() << true;
    }

    void theProgramReadsItsCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(bool, registerMade);
        // The WorkDir is also the current directory the child inherits, so rejestr and anything
        // written land inside it.
        WorkDir dir;

        const Run run = RunProgram(arguments);

        QCOMPARE(run.Status, status);
        // An empty expected text is contained in any output, so the row that starts needs no
        // particular message.
        QVERIFY2(run.Errors.contains(said), qPrintable(run.Errors));
        QCOMPARE(QFileInfo::exists(QStringLiteral("rejestr/opc.dat")), registerMade);
        // Where nothing may be made, the whole work directory must still be empty.
        if (!registerMade)
            QCOMPARE(WorkDir::tree(dir.path()), (QMap<QString, QByteArray>()));
    }

    // A smoke test waits for nobody: what would have been a message box at start is written
    // to standard error, and the window shows and closes as always.
    void aSmokeTestAnswersItsOwnMessages()
    {
        WorkDir dir;
        // Too short for a whole record, so the start raises an error, which the smoke test writes
        // to standard error instead of showing a message box.
        WorkDir::write(QStringLiteral("czyt.dat"), QByteArray(700, 'x')); // a partial record

        const Run run = RunProgram({ "-platform", "offscreen", "--smoke-test" });

        // The error does not change the status: the smoke test still shows and closes the window.
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Errors.contains(QStringLiteral("Welnarok (--smoke-test), błąd:"))
                && run.Errors.contains(QStringLiteral("czyt.dat")),
            qPrintable(run.Errors));
    }

    // A smoke test on a full disk: the window shows, its data cannot be saved, and the
    // question whether to close without saving is answered "Nie". The check ends at once and
    // says what held it, not that the window never showed.
    void aSmokeTestHeldAtClosingSaysWhy()
    {
        // SmallDisk::prepare gives the reason a small disk cannot be made here, and the case is
        // skipped with that reason.
        if (const QString problem = SmallDisk::prepare(); !problem.isEmpty())
            QSKIP(qPrintable(problem));
        SmallDisk disk;
        QVERIFY(disk.isMounted());
        // Filled so the program cannot save its data on closing.
        QVERIFY(disk.fill());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(disk.path()));

        const Run run = RunProgram({ "-platform", "offscreen", "--smoke-test" });

        // Restored before any check, because a failing QCOMPARE returns at once and would leave
        // the process inside the disk's folder.
        QVERIFY(QDir::setCurrent(before));
        // A smoke test held at closing ends with status 1, not 0 and not a crash.
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Errors.contains(QStringLiteral("Zamknąć program bez zapisania zmian?"))
                && run.Errors.contains(QStringLiteral("okno się pokazało, ale nie zamknęło"))
                && !run.Errors.contains(QStringLiteral("nie pokazało się")),
            qPrintable(run.Errors));
    }

    void answersWithoutStartingOnlyWhenAsked()
    {
        const auto read = [](const char* argument) {
            return ReadStartOptions({ QStringLiteral("welnarok"), QString::fromLatin1(argument) },
                QString(), Home);
        };
        QCOMPARE(AnswerWithoutStarting(read("--help")), 0);
        QCOMPARE(AnswerWithoutStarting(read("--version")), 0);
        // -1 means the program goes on to start; --smoke-test only sets SmokeTest.
        QCOMPARE(AnswerWithoutStarting(read("--smoke-test")), -1);
        QVERIFY(read("--smoke-test").SmokeTest);
        // -h is the short form of --help.
        QCOMPARE(AnswerWithoutStarting(read("-h")), 0);
    }

    void firstStartCreatesTheFolderAndEntersIt()
    {
        WorkDir dir;
        // Both levels of the path are missing, and EnterDataFolder has to make them all.
        const QString folder = dir.file(QStringLiteral("Dom/Welnarok"));

        // Success is an empty text, and the folder becomes the current directory.
        QCOMPARE(EnterDataFolder(folder), QString());

        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir::currentPath(), folder);
    }

    void anExistingFolderKeepsItsFiles()
    {
        WorkDir dir;
        const QString folder = dir.file(QStringLiteral("Welnarok"));
        QVERIFY(QDir().mkpath(folder));
        WorkDir::write(folder + QStringLiteral("/czyt.dat"), QByteArray(637, 'x'));

        QCOMPARE(EnterDataFolder(folder), QString());

        QCOMPARE(QDir::currentPath(), folder);
        // Read by its relative name, so this passes only if the folder is now the current
        // directory and the file was left untouched.
        QCOMPARE(WorkDir::read(QStringLiteral("czyt.dat")), QByteArray(637, 'x'));
    }

    void noFolderNamedKeepsTheCurrentDirectory()
    {
        WorkDir dir;

        // An empty name means the current directory, which stays as it is.
        QCOMPARE(EnterDataFolder(QString()), QString());

        QCOMPARE(QDir::currentPath(), dir.path());
    }

    void aFileIsNoDataFolder()
    {
        WorkDir dir;
        WorkDir::write(QStringLiteral("Welnarok"), "notatki");

        const QString problem = EnterDataFolder(dir.file(QStringLiteral("Welnarok")));

        QCOMPARE(problem,
            QStringLiteral("„%1” nie jest katalogiem, więc nie może być katalogiem danych.")
                .arg(dir.file(QStringLiteral("Welnarok"))));
        QCOMPARE(QDir::currentPath(), dir.path());
        // The file standing in the folder's place keeps its content: nothing was made or
        // overwritten.
        QCOMPARE(WorkDir::read(QStringLiteral("Welnarok")), QByteArray("notatki"));
    }

    void aFolderThatCannotBeMadeIsRefused()
    {
        WorkDir dir;
        WorkDir::write(QStringLiteral("plik"), "x");
        // The parent is a plain file, so no folder can be made below it.
        const QString folder = dir.file(QStringLiteral("plik/Welnarok"));

        QCOMPARE(EnterDataFolder(folder),
            QStringLiteral("Nie można utworzyć katalogu danych „%1”.").arg(folder));
        QCOMPARE(QDir::currentPath(), dir.path());
    }

    // Refused with the reason rather than as a program already running there, which is
    // what the lock it cannot take would say.
    void aFolderThatCannotBeWrittenIsRefused_data()
    {
        // A named row passes the folder by name; the other row enters the folder first and passes
        // an empty name, so the current directory is what gets checked.
        QTest::addColumn<bool>("named");
        QTest::newRow("named") << true;
        QTest::newRow("current directory") << false;
    }

    void aFolderThatCannotBeWrittenIsRefused()
    {
        QFETCH(bool, named);
        // The superuser ignores the permission bits, so the folder would be writable and the case
        // could not fail.
        if (geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        WorkDir dir;
        const QString folder = dir.file(QStringLiteral("tylko-do-odczytu"));
        QVERIFY(QDir().mkpath(folder));
        // The owner may read and enter the folder but not write to it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (!named)
            QVERIFY(QDir::setCurrent(folder));

        const QString problem = EnterDataFolder(named ? folder : QString());

        // Write permission is restored before the checks, so a comparison that fails and returns
        // early still leaves the folder writable again.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(problem, QStringLiteral("W katalogu danych „%1” nie można zapisywać.").arg(folder));
        // A named folder is not entered on refusal, while the unnamed case stays in the folder the
        // test entered.
        QCOMPARE(QDir::currentPath(), named ? dir.path() : folder);
    }
};

// The test process makes no GUI application object; the program itself runs only in child
// processes.
QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
