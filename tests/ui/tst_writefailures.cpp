#include "SmallDisk.h"
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "store/register/Store.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Every save of the window onto a full disk: one message names the file, every file keeps
// its old bytes, the change stays flagged (and the unsaved mark up), and the same command
// succeeds once there is room again. The working directory and the archive folder lie on
// a small disk of their own that the test fills.

namespace {

enum class Command { Save, SaveYear, SaveSettings, CarryOver, Archive };

// The register the window starts on: one reader with an unreturned loan in 2012.
void WriteRegister(const QString& archiveFolder)
{
    WriteReaders({ ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ANNA")) });
    WriteReaderOrder({ 1 });
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, { MemberRecord(1, 1) }, { LoanRecord(1, QDate(2012, 1, 5), 7) });
    WriteSettings([&archiveFolder](Store& s) { s.ArchivePath = archiveFolder; });
}

void Press(WindowFixture& f, const char* button)
{
    f.control<QPushButton>(QString::fromLatin1(button)).click();
}

void Run(WindowFixture& f, Command command)
{
    switch (command) {
    case Command::Save: f.control<QAction>(QStringLiteral("Zapisz1")).trigger(); break;
    case Command::SaveYear: Press(f, "Button9"); break;
    case Command::SaveSettings: Press(f, "Button7"); break;
    case Command::CarryOver: Press(f, "Button24"); break;
    case Command::Archive: Press(f, "Button10"); break;
    }
}

// A change for the command to write, made as the window's own operations make one.
void Change(WindowFixture& f, Command command)
{
    switch (command) {
    case Command::Save:
        f.S.Readers.push_back(ReaderRecord(QStringLiteral("ZIELIŃSKA"), QStringLiteral("ŁUCJA")));
        f.S.ReaderOrder.push_back(f.S.ReaderCount());
        f.S.ReadersDirty = true;
        QVERIFY(QMetaObject::invokeMethod(&f.form(), "MarkUnsaved"));
        break;
    case Command::SaveYear:
        f.S.Loans.push_back(LoanRecord(1, QDate(2012, 2, 1), 8));
        f.S.YearDataDirty = true;
        QVERIFY(QMetaObject::invokeMethod(&f.form(), "MarkUnsaved"));
        break;
    case Command::SaveSettings:
        f.control<QLineEdit>(QStringLiteral("Edit16")).setText(QStringLiteral("45"));
        break;
    case Command::CarryOver:   // the unreturned loan goes over into 2013
    case Command::Archive:     // the files as they are
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Command)

class TestWindowWriteFailures final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString reason = SmallDisk::prepare(); !reason.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no small disk to fill: ") + reason));
    }

    void fullDisk_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("file");   // the file the message names, under the disk
        QTest::newRow("Zapisz") << Command::Save << QStringLiteral("czyt.dat");
        QTest::newRow("Zapisz dane z roku") << Command::SaveYear << QStringLiteral("2012.dat");
        QTest::newRow("Zapisz ustawienia") << Command::SaveSettings << QStringLiteral("opc.dat");
        QTest::newRow("carry-over") << Command::CarryOver << QStringLiteral("2013.dat");
        QTest::newRow("Archiwum") << Command::Archive << QStringLiteral("Archiwum/2012-03-01-1000.7z");
    }

    void fullDisk()
    {
        QFETCH(Command, command);
        QFETCH(QString, file);
        WindowFixture f;
        SmallDisk disk;
        QVERIFY2(disk.isMounted(), "the small disk could not be mounted");
        QVERIFY(QDir::setCurrent(disk.path()));
        const auto leave = qScopeGuard([&f] { QDir::setCurrent(f.Dir.path()); });
        WriteRegister(disk.file(QStringLiteral("Archiwum")));
        MainWindow& form = f.open();
        if (command == Command::Archive) {
            // An archive of a minute before is there already.
            const QDateTime now = f.Clock.Moment;
            f.Clock.Moment = now.addSecs(-60);
            Run(f, command);
            f.Clock.Moment = now;
            QCOMPARE(f.Services.Messages, QStringList());
        }
        const QMap<QString, QByteArray> old = SmallDisk::files(disk.path());
        const QString archiveDate = f.control<QLabel>(QStringLiteral("Label19")).text();
        Change(f, command);
        const bool markWasUp = form.unsavedMarkUp();
        const int years = f.S.YearCount();

        QVERIFY(disk.fill());
        Run(f, command);

        QCOMPARE(f.Services.Messages.size(), 1);
        QVERIFY2(f.Services.Messages.first().contains(QFileInfo(file).fileName()),
                 qPrintable(f.Services.Messages.first()));
        QCOMPARE(SmallDisk::files(disk.path()), old);
        QCOMPARE(form.unsavedMarkUp(), markWasUp);
        QCOMPARE(f.S.ReadersDirty, command == Command::Save);
        QCOMPARE(f.S.YearDataDirty, command == Command::SaveYear);
        QCOMPARE(f.S.YearCount(), years);   // no year registered without its file
        QCOMPARE(f.control<QLabel>(QStringLiteral("Label19")).text(), archiveDate);

        // Room again: the same command goes through.
        QVERIFY(disk.free());
        Run(f, command);
        QCOMPARE(f.Services.Messages.size(), 1);
        QVERIFY(SmallDisk::files(disk.path()).value(file) != old.value(file));
        QVERIFY(!f.S.ReadersDirty && !f.S.YearDataDirty);
        if (command == Command::Save)
            QVERIFY(!form.unsavedMarkUp());
    }
};

QTEST_MAIN(TestWindowWriteFailures)
#include "tst_writefailures.moc"
