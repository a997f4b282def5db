/*
 * Drives the real main window through its two year-statistics buttons. WriteRegister fills the
 * data folder before WindowFixture::open, Enrol changes the working year without saving, and Click
 * presses a push button found by object name. The listing test queues an action on the modal
 * viewer to read its Memo1 lines, then checks the title, header lines, two age rows and the
 * totals, and that the window still holds an unsaved change. The data-driven CSV test queues a
 * save-file answer, or none for a cancel, then checks the proposed name, the written bytes, the
 * messages, and that the working directory's files are unchanged.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"
#include "ui/viewer/LineTextBox.h"

#include "store/reports/YearStatistics.h"
#include "store/text/CsvText.h"

#include <QDialog>
#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

// "Statystyka roku" and its CSV on the real main window.

namespace {

// KOWALSKI (born 1980) enrolled in 2012 as U; NOWAK (born 2007) not enrolled; two loans.
void WriteRegister()
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"), QDate(1980, 6, 1)),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"), QDate(2007, 9, 9)) });
    WriteReaderOrder({ 1, 2 });
    WriteYears({ { 2012, 1 } });
    // Age 32 puts KOWALSKI in the "25–44 lat" row the listing test looks for; NOWAK, born 2007, is
    // the one member who can fill the "do 5 lat" row once Enrol adds her.
    TYearMember kowalski = MemberRecord(1, 1);
    kowalski.Occupation = 3;
    kowalski.Age = 32;
    WriteYearFile(2012, { kowalski },
        { LoanRecord(1, QDate(2012, 1, 10), 7), LoanRecord(1, QDate(2012, 2, 10), 8) });
    // GusCode and UnitNumber are what the listing prints on its second and third lines and the CSV
    // on its second.
    WriteSettings([](Store& s) {
        s.GusCode = QStringLiteral("1234567");
        s.UnitNumber = 12;
    });
}

void Click(WindowFixture& f, const char* button)
{
    f.control<QPushButton>(QString::fromLatin1(button)).click();
}

// Enrols reader row `row` of the reader list into the working year, not saved.
void Enrol(WindowFixture& f, int row)
{
    QListView& readers = f.control<QListView>(QStringLiteral("ListBox1"));
    // The index is built from the list's own model, so `row` counts list entries in the shown
    // order from 0.
    readers.setCurrentIndex(readers.model()->index(row, 0));
    Click(f, "Button1");
    Click(f, "Button11");
}

} // namespace

class TestYearStatisticsButtons final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listingShowsWhatIsLoaded();
    void csvIsWrittenWhereChosen_data();
    void csvIsWrittenWhereChosen();
};

void TestYearStatisticsButtons::listingShowsWhatIsLoaded()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    // An enrolment not saved yet counts: the figures are those the window works with. With
    // no member chosen before, it has no occupation given yet.
    Enrol(f, 1);
    QStringList shown;
    // The queued action is handed the viewer dialog the button opens; it copies Memo1's lines into
    // `shown` so they can still be checked after the click returns.
    f.Services.ModalActions.enqueue([&shown](QDialog& viewer) {
        const auto* memo = viewer.findChild<LineTextBox*>(QStringLiteral("Memo1"));
        QVERIFY(memo);
        shown = memo->lines();
    });

    Click(f, "ShowYearStatisticsButton");

    QCOMPARE(f.Services.ModalTitles, QStringList { QStringLiteral("Statystyka roku 2012") });
    QCOMPARE(shown.mid(0, 4),
        QStringList({ QStringLiteral("Statystyka roku 2012"), QStringLiteral("Kod GUS : 1234567"),
            QStringLiteral("Numer jednostki : 12"), QStringLiteral("Stan na dzień : 2012-03-01") }));
    QVERIFY(shown.contains(
        QStringLiteral("do 5 lat                   0           0           0           1           1")));
    QVERIFY(shown.contains(
        QStringLiteral("25–44 lat                  0           1           0           0           1")));
    QVERIFY(shown.contains(QStringLiteral("Zapisani czytelnicy : 2")));
    QVERIFY(shown.contains(QStringLiteral("Wypożyczenia w roku 2012 : 2")));
    QVERIFY(f.S.ViewerLines.isEmpty());
    // Looking changes nothing: the enrolment is still the only change.
    QCOMPARE(f.S.MemberCount(), 2);
    QVERIFY(f.form().unsavedMarkUp());
}

void TestYearStatisticsButtons::csvIsWrittenWhereChosen_data()
{
    QTest::addColumn<QString>("answer"); // relative to the working directory; empty: cancelled
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("messages");

    // "wyniki" is the folder the test makes, so the first row writes inside it and the third asks
    // to write onto the folder itself, which must fail with the filled-in message.
    QTest::newRow("chosen file") << QStringLiteral("wyniki/statystyka.csv") << true << QStringList();
    QTest::newRow("cancelled") << QString() << false << QStringList();
    QTest::newRow("a folder of that name: reported")
        << QStringLiteral("wyniki") << false
        << QStringList { QStringLiteral("Nie można zapisać pliku: %1.") };
}

void TestYearStatisticsButtons::csvIsWrittenWhereChosen()
{
    QFETCH(QString, answer);
    QFETCH(bool, written);
    QFETCH(QStringList, messages);
    WindowFixture f;
    WriteRegister();
    f.open();
    // QDir() is the current working directory; mkdir fails if "wyniki" is already there, so each
    // row depends on starting without it.
    QVERIFY(QDir().mkdir(QStringLiteral("wyniki")));
    const QString path = answer.isEmpty() ? QString() : f.Dir.file(answer);
    if (!path.isEmpty())
        f.Services.SaveFileAnswers.enqueue(path);
    // Only plain files at the top level are listed, so "wyniki" and a CSV written inside it do not
    // change the comparison at the end.
    const QStringList dataFiles = QDir().entryList(QDir::Files, QDir::Name);

    Click(f, "SaveYearStatisticsCsvButton");

    // Every row, cancelled or not, opens exactly one save dialog, proposing a name built from the
    // working year 2012.
    QCOMPARE(f.Services.SaveFileProposals.size(), 1);
    QVERIFY2(f.Services.SaveFileProposals.first().endsWith(QStringLiteral("/statystyka-2012.csv")),
        qPrintable(f.Services.SaveFileProposals.first()));
    if (written) {
        // The expected bytes come from the same store functions applied to the fixture's data, and
        // the next check pins the format: a UTF-8 byte order mark, ";" between fields and CRLF
        // line ends.
        QCOMPARE(WorkDir::read(path), CsvFileBytes(YearStatisticsRows(ComputeYearStatistics(f.S))));
        QVERIFY(WorkDir::read(path).startsWith("\xEF\xBB\xBF" "Statystyka roku;2012\r\n"
                                               "Kod GUS;1234567\r\n"));
    }
    // For the cancelled row the path is empty but so is the list, so nothing is formatted; for the
    // folder row "%1" becomes the path with the platform's separators.
    for (QString& message : messages)
        message = message.arg(QDir::toNativeSeparators(path));
    QCOMPARE(f.Services.Messages, messages);
    // The data folder is as it was.
    QCOMPARE(QDir().entryList(QDir::Files, QDir::Name), dataFiles);
}

QTEST_MAIN(TestYearStatisticsButtons)
#include "tst_yearstatisticsbuttons.moc"
