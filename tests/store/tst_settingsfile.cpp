/*
 * Tests how Store reads and writes its settings files: the nine-line opc.dat-style settings file,
 * the four-line library address file and the two-line program settings file. Each test creates its
 * own WorkDir and a TestClock, writes a prepared file with WorkDir::write, runs Store's loading
 * (LoadSettings, usually after SetStartupValues, or the fuller StartUp), then checks the Store
 * fields and the bytes left on disk. The helpers build files as Windows-1250 bytes from lists of
 * lines. Many tests are data-driven, with one row per input case.
 */
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// Encodes each line with ToCp1250 and appends `end` after it, so the last line is terminated too.
// An empty list gives an empty array. Passing "\n" builds files with LF-only line ends.
QByteArray Lines(const QStringList& lines, const char* end = "\r\n")
{
    // Starts empty, so an empty input gives a zero-length file rather than a lone terminator.
    QByteArray out;
    for (const QString& line : lines)
        out += ToCp1250(line) + end;
    return out;
}

// A settings file of nine lines with `line` (1-based) replaced by `text`.
QStringList WithLine(int line, const QString& text)
{
    // The base values in file order: autosave minutes, archive path, archive interval, last
    // archive date, carry-over flag, fine, loan period, GUS code, unit number. Every one of them
    // differs from the defaults expected elsewhere, so a value that was really read can be told
    // apart from a fallback.
    QStringList lines = { QStringLiteral("15"), QStringLiteral("/srv/arch"), QStringLiteral("3"),
                          QStringLiteral("2011-05-06"), QStringLiteral("1"), QStringLiteral("2,5"),
                          QStringLiteral("30"), QStringLiteral("123456"), QStringLiteral("4") };
    // `line` must be from 1 to 9. Any other value indexes outside the list.
    lines[line - 1] = text;
    return lines;
}

QString DefaultArchivePath()
{
    return QDir::homePath() + QStringLiteral("/Archiwum");
}

} // namespace

// Qt Test fixture. Each private slot is one test, and a slot ending in "_data" supplies that
// test's rows.
class TestSettingsFile final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test, so all number parsing and formatting below happens under the
    // pl_PL regional settings.
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    // With no settings file present, LoadSettings must create one that holds the nine defaults.
    void firstStartWritesTheDefaults()
    {
        WorkDir dir;
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadSettings();

        // The fine default of 10000 is written as "1", which shows that four decimal places are
        // stored in the integer. The date line comes from the TestClock, and the unit number is
        // written as "0".
        QCOMPARE(WorkDir::read(SettingsFileName),
                 Lines({ QStringLiteral("20"), DefaultArchivePath(), QStringLiteral("7"),
                         QStringLiteral("2012-03-01"), QStringLiteral("0"), QStringLiteral("1"),
                         QStringLiteral("60"), QStringLiteral("000000"), QStringLiteral("0") }));
        QCOMPARE(store.LastArchiveDate, ToDateTime(QDate(2012, 3, 1)));
        QCOMPARE(store.FinePerDay, Currency(10000));
        // An empty UnwrittenFiles list is the only sign the test checks that the default file was
        // written.
        QVERIFY(store.UnwrittenFiles.isEmpty());
    }

    // Each row changes one line of the base file, or two in the "empty texts" row, to a value that
    // must survive a read followed by a write.
    void readAndWrittenAgainUnchanged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("ordinary") << WithLine(1, QStringLiteral("15"));
        QTest::newRow("Polish letters in the path")
            << WithLine(2, QStringLiteral("C:\\Książki\\Źródła żółwia"));
        QTest::newRow("negative autosave") << WithLine(1, QStringLiteral("-5"));
        QTest::newRow("fine with four decimals") << WithLine(6, QStringLiteral("0,0001"));
        QTest::newRow("negative fine") << WithLine(6, QStringLiteral("-1,25"));
        QTest::newRow("large fine") << WithLine(6, QStringLiteral("123456,7"));
        QStringList emptyTexts = WithLine(2, QString());
        emptyTexts[7].clear();
        QTest::newRow("empty texts") << emptyTexts;
        QTest::newRow("carry-over off") << WithLine(5, QStringLiteral("0"));
        QTest::newRow("largest 16-bit interval") << WithLine(3, QStringLiteral("65535"));
    }

    // Round trip: the bytes written must equal the bytes read.
    void readAndWrittenAgainUnchanged()
    {
        QFETCH(QStringList, lines);
        WorkDir dir;
        const QByteArray file = Lines(lines);
        WorkDir::write(SettingsFileName, file);
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        store.LoadSettings();
        // The file is removed before saving, so the final comparison proves that SaveSettings
        // wrote it and did not simply leave the old file in place.
        QVERIFY(QFile::remove(SettingsFileName));

        QVERIFY(store.SaveSettings());

        QCOMPARE(WorkDir::read(SettingsFileName), file);
    }

    // One column per setting, plus the lines that produce those values.
    void nineSettingsRead_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("autosave");
        QTest::addColumn<QString>("archivePath");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QDate>("lastArchive");
        QTest::addColumn<bool>("carryOver");
        QTest::addColumn<qint64>("fine");
        QTest::addColumn<int>("loanPeriod");
        QTest::addColumn<QString>("gusCode");
        QTest::addColumn<int>("unitNumber");
        // "2,5" is read as 25000, which is 2.5 scaled by 10000.
        QTest::newRow("every line converts")
            << WithLine(1, QStringLiteral("15")) << 15 << QStringLiteral("/srv/arch") << 3
            << QDate(2011, 5, 6) << true << qint64(25000) << 30 << QStringLiteral("123456") << 4;
        // Texts take any line; every other setting falls back to its default (today's date).
        QTest::newRow("no line converts: defaults")
            << QStringList(9, QStringLiteral("x")) << 20 << QStringLiteral("x") << 7
            << QDate(2012, 3, 1) << false << qint64(10000) << 60 << QStringLiteral("x") << 0;
    }

    // Checks each of the nine fields after LoadSettings. The date is compared after ToDateTime,
    // because the store holds a date-time.
    void nineSettingsRead()
    {
        QFETCH(QStringList, lines);
        WorkDir dir;
        WorkDir::write(SettingsFileName, Lines(lines));
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadSettings();

        QTEST(store.AutosaveMinutes, "autosave");
        QTEST(store.ArchivePath, "archivePath");
        QTEST(int(store.ArchiveIntervalDays), "interval");
        QFETCH(QDate, lastArchive);
        QCOMPARE(store.LastArchiveDate, ToDateTime(lastArchive));
        QTEST(store.AutoCarryOver, "carryOver");
        QTEST(qint64(store.FinePerDay), "fine");
        QTEST(int(store.LoanPeriodDays), "loanPeriod");
        QTEST(store.GusCode, "gusCode");
        QTEST(int(store.UnitNumber), "unitNumber");
        // A file that exists is never replaced by reading it.
        QCOMPARE(WorkDir::read(SettingsFileName), Lines(lines));
    }

    void wordSettingsKeep16Bits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("interval");   // line 3; lines 7 and 9 hold the same text
        QTest::addColumn<int>("loanPeriod");
        QTest::addColumn<int>("unitNumber");
        QTest::newRow("65535") << QStringLiteral("65535") << 65535 << 65535 << 65535;
        QTest::newRow("65536 is 0") << QStringLiteral("65536") << 0 << 0 << 0;
        QTest::newRow("70000 is 4464") << QStringLiteral("70000") << 4464 << 4464 << 4464;
        QTest::newRow("beyond 32 bits") << QStringLiteral("4294967297") << 1 << 1 << 1;
        QTest::newRow("negative: defaults") << QStringLiteral("-1") << 7 << 60 << 0;
        QTest::newRow("not a number: defaults") << QStringLiteral("7a") << 7 << 60 << 0;
        QTest::newRow("empty: defaults") << QString() << 7 << 60 << 0;
    }

    // Unlike the earlier tests, this one calls LoadSettings without SetStartupValues, yet the same
    // defaults are still expected on failure.
    void wordSettingsKeep16Bits()
    {
        QFETCH(QString, text);
        QFETCH(int, interval);
        QFETCH(int, loanPeriod);
        QFETCH(int, unitNumber);
        WorkDir dir;
        QStringList lines = WithLine(3, text);
        lines[6] = lines[8] = text;
        WorkDir::write(SettingsFileName, Lines(lines));
        TestClock clock;
        Store store(clock);

        store.LoadSettings();

        QCOMPARE(int(store.ArchiveIntervalDays), interval);
        QCOMPARE(int(store.LoanPeriodDays), loanPeriod);
        QCOMPARE(int(store.UnitNumber), unitNumber);
    }

    // Only the exact text "1" turns carry-over on. A leading zero, a trailing blank, a word or
    // empty text all leave it off.
    void carryOverOnlyForExactlyOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("carryOver");
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("true") << QStringLiteral("true") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("01") << QStringLiteral("01") << false;
        QTest::newRow("1 with a blank") << QStringLiteral("1 ") << false;
    }

    void carryOverOnlyForExactlyOne()
    {
        QFETCH(QString, text);
        QFETCH(bool, carryOver);
        WorkDir dir;
        WorkDir::write(SettingsFileName, Lines(WithLine(5, text)));
        TestClock clock;
        Store store(clock);

        store.LoadSettings();

        QCOMPARE(store.AutoCarryOver, carryOver);
    }

    // The fine accepts either a comma or a point as the separator and is scaled by 10000. For
    // example, "1,2" gives 12000 and "0.0001" gives 1, the smallest step. A unit suffix or an
    // empty line falls back to 10000.
    void fineReadWithEitherSeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("fine");
        QTest::newRow("whole") << QStringLiteral("1") << qint64(10000);
        QTest::newRow("comma") << QStringLiteral("1,2") << qint64(12000);
        QTest::newRow("point") << QStringLiteral("1.2") << qint64(12000);
        QTest::newRow("four decimals") << QStringLiteral("0.0001") << qint64(1);
        QTest::newRow("not a number: default") << QStringLiteral("1,2zł") << qint64(10000);
        QTest::newRow("empty: default") << QString() << qint64(10000);
    }

    void fineReadWithEitherSeparator()
    {
        QFETCH(QString, text);
        QFETCH(qint64, fine);
        WorkDir dir;
        WorkDir::write(SettingsFileName, Lines(WithLine(6, text)));
        TestClock clock;
        Store store(clock);

        store.LoadSettings();

        QCOMPARE(store.FinePerDay, Currency(fine));
    }

    // Short or unusual files. Lines that are present are read, and lines that are absent get their
    // defaults.
    void missingLinesGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("autosave");
        QTest::addColumn<QString>("archivePath");
        QTest::addColumn<QString>("gusCode");
        QTest::addColumn<int>("unitNumber");
        QTest::newRow("empty file") << QByteArray() << 20 << DefaultArchivePath() << QStringLiteral("000000") << 0;
        QTest::newRow("one line") << QByteArray("15\r\n") << 15 << DefaultArchivePath() << QStringLiteral("000000") << 0;
        // chopped(2) removes the final CRLF, so the ninth line has no terminator but must still be
        // read as unit number 4.
        QTest::newRow("last line without its end")
            << Lines(WithLine(1, QStringLiteral("15"))).chopped(2) << 15 << QStringLiteral("/srv/arch")
            << QStringLiteral("123456") << 4;
        // mid(0, 8) keeps the first eight lines only, so just the unit number falls back to 0.
        QTest::newRow("eight lines")
            << Lines(WithLine(1, QStringLiteral("15")).mid(0, 8)) << 15 << QStringLiteral("/srv/arch")
            << QStringLiteral("123456") << 0;
        QTest::newRow("line ends without CR")
            << Lines(WithLine(1, QStringLiteral("15")), "\n") << 15 << QStringLiteral("/srv/arch")
            << QStringLiteral("123456") << 4;
    }

    // The final comparison shows that LoadSettings leaves an existing file as it was, even when
    // that file is short.
    void missingLinesGiveDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, autosave);
        QFETCH(QString, archivePath);
        QFETCH(QString, gusCode);
        QFETCH(int, unitNumber);
        WorkDir dir;
        WorkDir::write(SettingsFileName, file);
        TestClock clock;
        Store store(clock);

        store.LoadSettings();

        QCOMPARE(store.AutosaveMinutes, autosave);
        QCOMPARE(store.ArchivePath, archivePath);
        QCOMPARE(store.GusCode, gusCode);
        QCOMPARE(int(store.UnitNumber), unitNumber);
        QCOMPARE(WorkDir::read(SettingsFileName), file);
    }

    // Text settings are cut to a fixed length on reading: a 200-character path keeps 150
    // characters and a nine-digit GUS code keeps 7. The character ł is not in ASCII, so the cut
    // counts characters, not encoded bytes.
    void textsCutToTheirCapacity()
    {
        WorkDir dir;
        QStringList lines = WithLine(2, QString(200, QChar(u'ł')));
        lines[7] = QStringLiteral("123456789");
        WorkDir::write(SettingsFileName, Lines(lines));
        TestClock clock;
        Store store(clock);

        store.LoadSettings();

        QCOMPARE(store.ArchivePath, QString(150, QChar(u'ł')));
        QCOMPARE(store.GusCode, QStringLiteral("1234567"));
    }

    // biblioteka.dat: four lines in the manner of opc.dat, which keeps its nine.
    void libraryAddressWrittenAndReadBack()
    {
        // StartUp here creates the settings file, and its bytes are saved so the test can show
        // later that SaveLibraryAddress does not touch them.
        WorkDir dir;
        TestClock clock;
        Store written(clock);
        written.StartUp();
        const QByteArray settings = WorkDir::read(SettingsFileName);
        written.LibraryName = QStringLiteral("Gminna Biblioteka Publiczna w Żninie");
        written.LibraryStreet = QStringLiteral("ul. Śląska 2\nlokal 3");
        written.LibraryPostalCode = QStringLiteral("88-400");
        written.LibraryTown = QStringLiteral("Żnin");

        // Saving the address writes only the address file, which holds four lines.
        QVERIFY(written.SaveLibraryAddress());

        // A line break typed into a setting would start the next line.
        QCOMPARE(WorkDir::read(LibraryAddressFileName),
            Lines({ QStringLiteral("Gminna Biblioteka Publiczna w Żninie"),
                QStringLiteral("ul. Śląska 2 lokal 3"), QStringLiteral("88-400"),
                QStringLiteral("Żnin") }));
        // The settings file must be byte-for-byte what StartUp left in place.
        QCOMPARE(WorkDir::read(SettingsFileName), settings);
        // A second Store, started from the files on disk, must read back the same four values,
        // with the street's line break still a space.
        Store read(clock);
        read.StartUp();
        QCOMPARE(QStringList({ read.LibraryName, read.LibraryStreet, read.LibraryPostalCode,
                     read.LibraryTown }),
            QStringList({ QStringLiteral("Gminna Biblioteka Publiczna w Żninie"),
                QStringLiteral("ul. Śląska 2 lokal 3"), QStringLiteral("88-400"),
                QStringLiteral("Żnin") }));
    }

    // A value set before StartUp must be cleared when no address file exists, and StartUp must not
    // create that file.
    void libraryAddressMissingIsEmptyAndNotCreated()
    {
        WorkDir dir;
        TestClock clock;
        Store store(clock);
        store.LibraryName = QStringLiteral("stara nazwa");

        store.StartUp();

        QCOMPARE(store.LibraryName, QString());
        QCOMPARE(store.LibraryTown, QString());
        QVERIFY(!QFileInfo::exists(LibraryAddressFileName));
        // StartUp does create the settings file: nine CRLF line ends means all nine default lines
        // were written.
        QCOMPARE(WorkDir::read(SettingsFileName).count("\r\n"), 9);
    }

    // welnarok.dat: the program's own settings, beside opc.dat's nine lines.
    void programSettingsWrittenAndReadBack()
    {
        // StartUp leaves the program settings file uncreated and sets its defaults: 5 retention
        // years and a loan limit of 0.
        WorkDir dir;
        TestClock clock;
        Store written(clock);
        written.StartUp();
        QVERIFY(!QFileInfo::exists(ProgramSettingsFileName));
        QCOMPARE(written.RetentionYears, 5);
        QCOMPARE(written.LoanLimit, 0);
        const QByteArray settings = WorkDir::read(SettingsFileName);
        written.RetentionYears = 7;
        written.LoanLimit = 12;

        QVERIFY(written.SaveProgramSettings());

        // Two lines, retention years first and then the loan limit, each ending in CRLF. The
        // nine-line settings file is again left unchanged.
        QCOMPARE(WorkDir::read(ProgramSettingsFileName), Lines({ QStringLiteral("7"), QStringLiteral("12") }));
        QCOMPARE(WorkDir::read(SettingsFileName), settings);
        Store read(clock);
        read.StartUp();
        QCOMPARE(read.RetentionYears, 7);
        QCOMPARE(read.LoanLimit, 12);
        // Reading a file this Store wrote must not report it as damaged.
        QVERIFY(read.DamagedFiles.isEmpty());
    }

    // Each row gives the file content, the expected values and whether the file is reported as
    // damaged. A single missing line or an empty file is not reported. A value that fails to parse
    // or falls out of range is reported: 0 and 101 years are both rejected, while 10 is accepted.
    // A blank third line is tolerated, but a third line with content is reported.
    void programSettingsLineThatDoesNotReadGivesItsDefault_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("retentionYears");
        QTest::addColumn<int>("loanLimit");
        QTest::addColumn<bool>("reported");
        QTest::newRow("both read") << QByteArray("10\r\n3\r\n") << 10 << 3 << false;
        QTest::newRow("LF line ends") << QByteArray("10\n3\n") << 10 << 3 << false;
        QTest::newRow("written before the loan limit") << QByteArray("8\r\n") << 8 << 0 << false;
        QTest::newRow("empty file") << QByteArray() << 5 << 0 << false;
        QTest::newRow("years in words") << QByteArray("pięć\r\n3\r\n") << 5 << 3 << true;
        QTest::newRow("no years") << QByteArray("0\r\n3\r\n") << 5 << 3 << true;
        QTest::newRow("too many years") << QByteArray("101\r\n3\r\n") << 5 << 3 << true;
        QTest::newRow("negative limit") << QByteArray("6\r\n-1\r\n") << 6 << 0 << true;
        QTest::newRow("empty limit line") << QByteArray("6\r\n\r\n") << 6 << 0 << true;
        QTest::newRow("binary garbage") << QByteArray("\xff\x00\x01", 3) << 5 << 0 << true;
        // The next save would write two lines only.
        QTest::newRow("a third line") << QByteArray("6\r\n3\r\n12\r\n") << 6 << 3 << true;
        QTest::newRow("a blank third line") << QByteArray("6\r\n3\r\n\r\n") << 6 << 3 << false;
    }

    // A line that does not read is its default and names the file, whose original is kept
    // beside it; the other line is read.
    void programSettingsLineThatDoesNotReadGivesItsDefault()
    {
        // Both lines fall back separately, so a bad limit still keeps valid years. StartUp must
        // leave the damaged file's bytes unchanged.
        QFETCH(QByteArray, file);
        QFETCH(int, retentionYears);
        QFETCH(int, loanLimit);
        QFETCH(bool, reported);
        WorkDir dir;
        WorkDir::write(ProgramSettingsFileName, file);
        TestClock clock;
        Store store(clock);

        store.StartUp();

        QCOMPARE(store.RetentionYears, retentionYears);
        QCOMPARE(store.LoanLimit, loanLimit);
        QCOMPARE(store.DamagedFiles, reported ? QStringList { ProgramSettingsFileName } : QStringList());
        // A reported file gets exactly one kept copy of its original.
        QCOMPARE(store.KeptOriginals.size(), reported ? 1 : 0);
        QCOMPARE(WorkDir::read(ProgramSettingsFileName), file);
    }

    // opc.dat with a line that does not read as its setting, a line missing or one too many:
    // the defaults stand in, and the file is named, its original kept beside it, as the next
    // save writes the defaults over it.
    void settingsThatDoNotReadAreNamed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("loanPeriod");
        QTest::addColumn<bool>("reported");
        const QByteArray nine = Lines(WithLine(7, QStringLiteral("30")));
        QTest::newRow("every line reads") << nine << 30 << false;
        // A single blank line after the ninth is tolerated, while a tenth line with content is
        // reported.
        QTest::newRow("a blank tenth line") << nine + "\r\n" << 30 << false;
        QTest::newRow("a negative loan period") << Lines(WithLine(7, QStringLiteral("-60"))) << 60 << true;
        QTest::newRow("a loan period in words") << Lines(WithLine(7, QStringLiteral("sześćdziesiąt"))) << 60 << true;
        QTest::newRow("an autosave that is no number") << Lines(WithLine(1, QStringLiteral("20 min"))) << 30 << true;
        QTest::newRow("no date of the last archive") << Lines(WithLine(4, QStringLiteral("wczoraj"))) << 30 << true;
        QTest::newRow("a carry-over neither 0 nor 1") << Lines(WithLine(5, QStringLiteral("tak"))) << 30 << true;
        QTest::newRow("a fine in words") << Lines(WithLine(6, QStringLiteral("złotówka"))) << 30 << true;
        QTest::newRow("eight lines") << Lines(WithLine(7, QStringLiteral("30")).mid(0, 8)) << 30 << true;
        QTest::newRow("a tenth line") << nine + "1\r\n" << 30 << true;
        QTest::newRow("binary junk") << QByteArray("\x8b\x00\xff\r\n\x01", 6) << 60 << true;
    }

    // For a reported file, the kept copy is named after SettingsFileName with ".uszkodzony-" and a
    // stamp taken from the TestClock, and it holds the original bytes. The file itself is also
    // still unchanged after StartUp.
    void settingsThatDoNotReadAreNamed()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, loanPeriod);
        QFETCH(bool, reported);
        WorkDir dir;
        WorkDir::write(SettingsFileName, file);
        TestClock clock;
        Store store(clock);

        store.StartUp();

        QCOMPARE(int(store.LoanPeriodDays), loanPeriod);
        QCOMPARE(store.DamagedFiles, reported ? QStringList { SettingsFileName } : QStringList());
        QCOMPARE(store.KeptOriginals, reported ? QStringList { SettingsFileName + QStringLiteral(".uszkodzony-2012-03-01-1000") } : QStringList());
        if (reported)
            QCOMPARE(WorkDir::read(store.KeptOriginals.constFirst()), file);
        QCOMPARE(WorkDir::read(SettingsFileName), file);
    }

    // A directory in its place: no regular file, so named as unusable, not read, never written.
    void unwritableSettingsFileReported()
    {
        // mkpath creates a directory named SettingsFileName with a child directory inside, so
        // something occupies the file's name but is not a regular file.
        WorkDir dir;
        QVERIFY(QDir::current().mkpath(SettingsFileName + QStringLiteral("/kept")));
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadSettings();

        // Reading falls back to the defaults, such as 20 autosave minutes, and the path is listed
        // in UnusableFiles.
        QCOMPARE(store.AutosaveMinutes, 20);
        QCOMPARE(store.UnusableFiles, QStringList{ SettingsFileName });
        // Saving must fail, and the directory and its child must still exist afterwards, so
        // nothing replaced or removed them.
        QVERIFY(!store.SaveSettings());
        QVERIFY(QFileInfo::exists(SettingsFileName + QStringLiteral("/kept")));
    }
};

// Generates main() without a GUI application. The .moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
