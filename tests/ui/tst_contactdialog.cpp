/*
 * Drives the reader window's contact dialog from start to finish through a WindowFixture.
 * WriteRegister seeds two readers. The Window helper chooses a list row, then queues a lambda on
 * the fixture's ModalActions before pressing the button that opens the dialog, so each test reads
 * or types into the dialog while it is modal. Results are then read from the fixture's store
 * (CurrentReader against the register's records), from its scripted services (errors, messages,
 * opened URLs, clipboard) and from the main window's panels. The last two tests build a
 * ContactDialog directly over a local TReaderRecord and ScriptedServices to check Enter-key
 * handling without the window.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "store/text/PolishText.h"
#include "ui/window/ContactDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <cstring>
#include <functional>

namespace {

// Converts a record field's bytes from CP1250, so every comparison below is between QStrings; it
// takes any field type that has a bytes() member.
QString Text(const auto& field)
{
    return FromCp1250(field.bytes());
}

// Returns the N - Length bytes that follow the text in a ShortText<N> buffer, so a test can see
// padding or leftovers the text hides. For the nine-character telephone "601100200",
// newReadersTelephoneIsStoredAsTyped expects three bytes here.
template <int N> QByteArray BytesAfterText(const ShortText<N>& field)
{
    return QByteArray(field.Chars + field.Length, N - field.Length);
}

// KOWALSKI JAN (1) with contact details; NOWAK ADAM (2) without.
void WriteRegister()
{
    TReaderRecord kowalski = ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"));
    kowalski.Phone.assign("123 456 789");
    kowalski.GgNumber = 1234567;
    kowalski.SkypeName.assign(ToCp1250(u"jan.kowalski"));
    kowalski.Email.assign("jan@x.pl");
    // The readers take numbers 1 and 2 in vector order, and the order list puts KOWALSKI at row 0
    // and NOWAK at row 1, which choose(0) and choose(1) rely on.
    WriteReaders({ kowalski, ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ADAM")) });
    WriteReaderOrder({ 1, 2 });
}

QLineEdit& Edit(QDialog& dialog, const char* name)
{
    // Searches all of the dialog's descendants by object name. A missing control aborts the whole
    // run with qFatal instead of failing one test, because every later step would dereference it.
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
    if (!edit)
        qFatal("the contact dialog has no %s", name);
    return *edit;
}

QPushButton& Button(QDialog& dialog, const char* name)
{
    // Same lookup as Edit, for push buttons.
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
    if (!button)
        qFatal("the contact dialog has no %s", name);
    return *button;
}

void Type(QDialog& dialog, const QStringList& texts)
{
    const char* edits[] = { "Edit1", "Edit2", "Edit3", "Edit4" };
    // texts[i] goes to Edit(i + 1), in the order phone, GG, Skype, e-mail. Callers pass at most
    // four texts; with fewer, the remaining edits keep what they show.
    for (int i = 0; i < texts.size(); ++i)
        Edit(dialog, edits[i]).setText(texts[i]);
}

// Names the main window's controls by object name. It holds the fixture by reference, so it must
// not outlive it.
class Window final {
public:
    explicit Window(WindowFixture& fixture) : f(fixture) { }

    void press(const char* name) { f.control<QPushButton>(QLatin1String(name)).click(); }
    void choose(int row)
    {
        QListView& list = f.control<QListView>(QStringLiteral("ListBox1"));
        // Choosing takes two steps: the current index picks the row, and the Button1 click makes
        // it the chosen reader.
        list.setCurrentIndex(list.model()->index(row, 0));
        f.control<QPushButton>(QStringLiteral("Button1")).click(); // "Wybierz czytelnika"
    }
    // Opens "Kontakt" and does `work` in the dialog before it closes.
    void contact(const std::function<void(QDialog&)>& work)
    {
        // Queued before the press, because the dialog opens inside the press. Tests read what the
        // work captured right after contact returns, so the work has run by then.
        f.Services.ModalActions.enqueue(work);
        press("Button27");
    }
    // Opens "Kontakt", types the four texts and presses "Zapisz".
    void storeContact(const QStringList& texts)
    {
        // Capturing texts by reference works because the action runs inside contact, before
        // storeContact returns.
        contact([&](QDialog& dialog) {
            Type(dialog, texts);
            Button(dialog, "Button1").click();
        });
    }

private:
    WindowFixture& f;
};

} // namespace

// Each slot with a _data partner runs once per row that partner adds; the others run once.
class TestContactDialog final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheCurrentReader();
    void zapisz_data();
    void zapisz();
    void linksUseTheStoredValues_data();
    void linksUseTheStoredValues();
    void hostileTextsStayInTheLinksPaths();
    void linkNoProgramTakesIsCopiedAndTold_data();
    void linkNoProgramTakesIsCopiedAndTold();
    void detailsReachReadersOnlyThroughACorrection();
    void choosingAnotherReaderDiscardsThem();
    void newReaderGetsOnlyTheDetailsStoredForIt_data();
    void newReaderGetsOnlyTheDetailsStoredForIt();
    void newReadersTelephoneIsStoredAsTyped();
    void enterMovesToTheNextControl();
    void enterPressesAFocusedButton_data();
    void enterPressesAFocusedButton();
};

void TestContactDialog::showsTheCurrentReader()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    Window w(f);
    w.choose(0);
    QStringList shown;
    QSize size;
    QString title;
    QString name;
    // Only captures values here; the comparisons come after the dialog has closed, so a failure
    // cannot leave it open.
    w.contact([&](QDialog& dialog) {
        title = dialog.windowTitle();
        name = dialog.objectName();
        size = dialog.size();
        for (const char* edit : { "Edit1", "Edit2", "Edit3", "Edit4" })
            shown << Edit(dialog, edit).text();
    });
    // The title, object name and fixed size are checked exactly, so a change to any of them fails
    // here.
    QCOMPARE(title, QStringLiteral("Dane kontaktowe"));
    QCOMPARE(name, QStringLiteral("Form3"));
    QCOMPARE(size, QSize(588, 265));
    QCOMPARE(shown,
        QStringList({ QStringLiteral("123 456 789"), QStringLiteral("1234567"),
            QStringLiteral("jan.kowalski"), QStringLiteral("jan@x.pl") }));

    // During a new entry the dialog starts empty: the telephone's twelve spaces of padding
    // are not shown, GG 0.
    w.press("Button4");
    shown.clear();
    w.contact([&](QDialog& dialog) {
        for (const char* edit : { "Edit1", "Edit2", "Edit3", "Edit4" })
            shown << Edit(dialog, edit).text();
    });
    // GG is shown as the number 0, while the three texts are empty.
    QCOMPARE(shown, QStringList({ QString(), QStringLiteral("0"), QString(), QString() }));
}

void TestContactDialog::zapisz_data()
{
    // Each row gives the four typed texts, the four fields expected in CurrentReader afterwards,
    // and the error messages expected.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("stored"); // phone, GG, Skype, e-mail
    QTest::addColumn<QStringList>("errors");

    // Blanks around the phone, Skype name and e-mail are kept; the GG text loses its leading blank
    // when it becomes a number.
    QTest::newRow("all four stored as typed")
        << QStringList { " 601 ", " -42", " Łucja Ż ", "Ł@x.pl " }
        << QStringList { " 601 ", "-42", " Łucja Ż ", "Ł@x.pl " } << QStringList();
    // A leading $ reads the GG as hexadecimal: $1F is 1 × 16 + 15 = 31.
    QTest::newRow("hexadecimal GG") << QStringList { "1", "$1F", "s", "e" }
                                    << QStringList { "1", "31", "s", "e" } << QStringList();
    // The phone keeps its first twelve characters (the twelve blanks, so "601" is lost), while
    // Skype and e-mail keep 100 characters each.
    QTest::newRow("cut to the fields")
        << QStringList { QString(12, u' ') + "601", "0", QString(120, u's'), QString(101, u'e') }
        << QStringList { QString(12, u' '), "0", QString(100, u's'), QString(100, u'e') }
        << QStringList();
    // A GG that does not parse stops the rest. The phone, taken before it, is stored, while GG,
    // Skype and e-mail keep KOWALSKI's values. The message quotes the rejected text.
    QTest::newRow("empty GG: the phone only")
        << QStringList { "601", "", "nowy", "nowy@x.pl" }
        << QStringList { "601", "1234567", "jan.kowalski", "jan@x.pl" }
        << QStringList { "'' nie jest poprawną liczbą całkowitą." };
    QTest::newRow("GG that is no number: the phone only")
        << QStringList { "601", "12a", "nowy", "nowy@x.pl" }
        << QStringList { "601", "1234567", "jan.kowalski", "jan@x.pl" }
        << QStringList { "'12a' nie jest poprawną liczbą całkowitą." };
}

void TestContactDialog::zapisz()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, errors);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    Window w(f);
    w.choose(0);
    // A copy of register record 1 taken before the dialog, so the memcmp below catches a change to
    // any byte of it, padding included.
    const TReaderRecord before = f.S.reader(1);
    bool stillOpen = false;
    w.contact([&](QDialog& dialog) {
        // Shown explicitly so that isVisible after the click tells whether Zapisz closed the
        // dialog.
        dialog.show();
        Type(dialog, typed);
        Button(dialog, "Button1").click();
        stillOpen = dialog.isVisible();
    });

    // The dialog writes to the store's CurrentReader; the register record is checked separately
    // below.
    const TReaderRecord& r = f.S.CurrentReader;
    QCOMPARE(QStringList({ Text(r.Phone), QString::number(r.GgNumber), Text(r.SkypeName),
                 Text(r.Email) }),
        stored);
    QCOMPARE(f.Services.Errors, errors);
    // Closed once stored; open for a correction when the GG number stopped it.
    QCOMPARE(stillOpen, !errors.isEmpty());
    // Only the current record changes: nothing stored, flagged or marked.
    QVERIFY(std::memcmp(&f.S.reader(1), &before, sizeof before) == 0);
    QVERIFY(!f.S.anyDirty());
    QVERIFY(!form.unsavedMarkUp());
    // A note that the details were taken, only when all four were.
    QCOMPARE(form.panelText(4) == QStringLiteral("Zapamiętano dane kontaktowe czytelnika."),
        errors.isEmpty());
}

void TestContactDialog::linksUseTheStoredValues_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("links");

    // The e-mail link's fixed query; the body's Polish letters appear as UTF-8 percent escapes.
    const QString query = QStringLiteral("?subject=Biblioteka&body=Przypomnienie+o+ksi%C4%85%C5%BCkach");
    // An empty stored list skips storeContact, so the links use KOWALSKI's registered values.
    QTest::newRow("as chosen") << QStringList()
                               << QStringList { "gg:1234567", "skype:jan.kowalski",
                                      "mailto:jan@x.pl" + query };
    QTest::newRow("GG 0, empty Skype and e-mail")
        << QStringList { "", "0", "", "" } << QStringList { "gg:0", "skype:", "mailto:" + query };
    // Blanks and non-ASCII letters in the path are percent-encoded as UTF-8: ł becomes %C5%82 and
    // a blank becomes %20.
    QTest::newRow("blanks and Polish letters")
        << QStringList { "", "7", "łucja ż", "a b@x.pl" }
        << QStringList { "gg:7", "skype:%C5%82ucja%20%C5%BC", "mailto:a%20b@x.pl" + query };
}

void TestContactDialog::linksUseTheStoredValues()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, links);
    WindowFixture f;
    WriteRegister();
    f.open();
    Window w(f);
    w.choose(0);
    if (!stored.isEmpty())
        w.storeContact(stored);
    w.contact([&](QDialog& dialog) {
        // Typed but not stored: the links do not use it.
        Type(dialog, { "", "99", "inny", "inny@x.pl" });
        // The order of the clicks fixes the order of OpenedUrls: GG, Skype, then e-mail.
        for (const char* button : { "Button2", "BitBtn1", "BitBtn2" })
            Button(dialog, button).click();
    });

    QStringList opened;
    for (const QUrl& url : f.Services.OpenedUrls)
        opened << QString::fromLatin1(url.toEncoded());
    QCOMPARE(opened, links);
}

void TestContactDialog::linkNoProgramTakesIsCopiedAndTold_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("message");

    const QString noProgram = QStringLiteral("Nie znaleziono programu, który otwiera takie odnośniki. ");
    QTest::newRow("GG") << "Button2" << "1234567" << noProgram + "Numer GG „1234567” skopiowano do schowka.";
    QTest::newRow("Skype") << "BitBtn1" << "jan.kowalski"
                           << noProgram + "Nazwę Skype „jan.kowalski” skopiowano do schowka.";
    QTest::newRow("e-mail") << "BitBtn2" << "jan@x.pl"
                            << noProgram + "Adres e-mail „jan@x.pl” skopiowano do schowka.";
}

void TestContactDialog::linkNoProgramTakesIsCopiedAndTold()
{
    QFETCH(QString, button);
    WindowFixture f;
    WriteRegister();
    f.open();
    // With links refused, the URL still counts as one attempt (checked below), and the dialog
    // falls back to the clipboard and one message.
    f.Services.LinksOpen = false;
    Window w(f);
    w.choose(0);

    w.contact([&](QDialog& dialog) { Button(dialog, qPrintable(button)).click(); });

    QCOMPARE(f.Services.OpenedUrls.size(), 1);
    // QTEST reads the "copied" column directly, without a QFETCH.
    QTEST(f.Services.ClipboardText, "copied");
    QFETCH(QString, message);
    QCOMPARE(f.Services.Messages, QStringList { message });
}

// An e-mail text that would add a parameter (attaching a local file, a copy to another
// address) or a fragment, and a Skype name that would add an action: each reaches the
// opener as the link's path only, and the e-mail link's query is the fixed one.
void TestContactDialog::hostileTextsStayInTheLinksPaths()
{
    // Carries a ?, an & and a # that would start a query, add a parameter and start a fragment if
    // they were not encoded.
    const QString email = QStringLiteral("x@y.pl?attach=/etc/passwd&cc=z@w.pl#frag");
    WindowFixture f;
    WriteRegister();
    f.open();
    Window w(f);
    w.choose(0);
    w.storeContact({ "", "7", "user?call", email });
    w.contact([&](QDialog& dialog) {
        for (const char* button : { "BitBtn1", "BitBtn2" })
            Button(dialog, button).click();
    });

    QCOMPARE(f.Services.OpenedUrls.size(), 2);
    const QUrl skype = f.Services.OpenedUrls.at(0);
    const QUrl mail = f.Services.OpenedUrls.at(1);
    // Decoding the path gives back the raw text, so "?call" stayed inside the path instead of
    // starting a query.
    QCOMPARE(skype.path(QUrl::FullyDecoded), QStringLiteral("user?call"));
    QVERIFY(!skype.hasQuery() && !skype.hasFragment());
    QCOMPARE(mail.path(QUrl::FullyDecoded), email);
    QVERIFY(!mail.hasFragment());
    using Items = QList<QPair<QString, QString>>;
    // Only the two fixed items come back. The body decodes with its plus signs kept, because
    // QUrlQuery does not turn + into a space.
    QCOMPARE(QUrlQuery(mail).queryItems(QUrl::FullyDecoded),
        Items({ { "subject", "Biblioteka" }, { "body", "Przypomnienie+o+książkach" } }));
}

// Details stored through the dialog stay in CurrentReader. Register record 2 receives them only
// when the Button6 correction completes, and only then are the register flagged dirty and the
// window marked unsaved.
void TestContactDialog::detailsReachReadersOnlyThroughACorrection()
{
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    Window w(f);
    w.choose(1); // NOWAK, no contact details
    w.storeContact({ "601 602 603", "555", "adam.n", "adam@x.pl" });
    // The GG number is still 0 right after storing, and it stays 0 while the correction is open.
    QCOMPARE(f.S.reader(2).GgNumber, 0);

    w.press("Button6"); // starts the correction
    QCOMPARE(f.S.reader(2).GgNumber, 0);
    w.press("Button6"); // stores it
    const TReaderRecord& r = f.S.reader(2);
    QCOMPARE(Text(r.Phone), QStringLiteral("601 602 603"));
    QCOMPARE(r.GgNumber, 555);
    QCOMPARE(Text(r.SkypeName), QStringLiteral("adam.n"));
    QCOMPARE(Text(r.Email), QStringLiteral("adam@x.pl"));
    QVERIFY(f.S.ReadersDirty);
    QVERIFY(form.unsavedMarkUp());
}

// Choosing away and back reloads NOWAK from the register, where the stored details never went. The
// blank telephone comes back as twelve spaces and nothing is flagged dirty.
void TestContactDialog::choosingAnotherReaderDiscardsThem()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    Window w(f);
    w.choose(1);
    w.storeContact({ "601", "555", "adam.n", "adam@x.pl" });
    w.choose(0);
    w.choose(1);
    QCOMPARE(f.S.CurrentReader.GgNumber, 0);
    QCOMPARE(Text(f.S.CurrentReader.Phone), QString(12, u' '));
    QVERIFY(!f.S.anyDirty());
}

void TestContactDialog::newReaderGetsOnlyTheDetailsStoredForIt_data()
{
    QTest::addColumn<bool>("dialogUsed");
    QTest::addColumn<QString>("meanwhile"); // during the new entry, before the dialog
    QTest::newRow("dialog not used") << false << QString();
    QTest::newRow("details stored for the new entry") << true << QString();
    // The queued lambda in the test closes this second Kontakt dialog without touching it. The row
    // checks that opening it for the enrolled member puts none of that member's details into the
    // new entry.
    QTest::newRow("Kontakt of the loans tab opened during the new entry") << false << "Button28";
    QTest::newRow("Kontakt of the loans tab, then details stored") << true << "Button28";
    QTest::newRow("a reader chosen during the new entry") << false << "choose";
}

void TestContactDialog::newReaderGetsOnlyTheDetailsStoredForIt()
{
    QFETCH(bool, dialogUsed);
    QFETCH(QString, meanwhile);
    WindowFixture f;
    WriteRegister();
    f.open();
    Window w(f);
    w.choose(0); // KOWALSKI, with contact details
    w.press("Button11"); // enrolled: the member whose reader the loans tab's "Kontakt" shows
    // Starts the new entry after KOWALSKI was chosen and enrolled, so his details are what could
    // leak into it.
    w.press("Button4");
    if (meanwhile == u"Button28") {
        f.Services.ModalActions.enqueue([](QDialog&) { });
        w.press("Button28");
    } else if (meanwhile == u"choose") {
        w.choose(0);
    }
    if (dialogUsed)
        w.storeContact({ "601", "777", "ewa.z", "ewa@x.pl" });
    // Typed in lowercase and checked below in uppercase, so the surname is stored uppercased.
    f.control<QLineEdit>(QStringLiteral("Edit1")).setText(QStringLiteral("Zielińska"));
    // Stores the new entry, which becomes reader 3 of the register.
    w.press("Button5");

    const TReaderRecord& r = f.S.reader(3);
    // Not a byte of another reader's details, not even after the texts' lengths.
    QCOMPARE(BytesAfterText(r.SkypeName), QByteArray(100 - r.SkypeName.Length, '\0'));
    QCOMPARE(BytesAfterText(r.Email), QByteArray(100 - r.Email.Length, '\0'));
    QCOMPARE(Text(r.Surname), QStringLiteral("ZIELIŃSKA"));
    // A telephone stored for the new entry is kept; none gives the blank one.
    QCOMPARE(Text(r.Phone), dialogUsed ? QStringLiteral("601") : QString(12, u' '));
    QCOMPARE(r.GgNumber, dialogUsed ? 777 : 0);
    QCOMPARE(Text(r.SkypeName), dialogUsed ? QStringLiteral("ewa.z") : QString());
    QCOMPARE(Text(r.Email), dialogUsed ? QStringLiteral("ewa@x.pl") : QString());
    // KOWALSKI's record keeps its GG, so nothing typed for the new entry reached him.
    QCOMPARE(f.S.reader(1).GgNumber, 1234567);
}

void TestContactDialog::newReadersTelephoneIsStoredAsTyped()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    QVERIFY(f.showActive());
    Window w(f);
    w.press("Button4");
    QString shown;
    w.contact([&](QDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit& phone = Edit(dialog, "Edit1");
        phone.setFocus();
        // Typed key by key rather than set, so the text goes through the edit's key handling;
        // shown records what the edit then displays.
        QTest::keyClicks(&phone, QStringLiteral("601100200"));
        shown = phone.text();
        Button(dialog, "Button1").click();
    });
    f.control<QLineEdit>(QStringLiteral("Edit1")).setText(QStringLiteral("Zielińska"));
    w.press("Button5");

    QCOMPARE(shown, QStringLiteral("601100200"));
    const TReaderRecord& r = f.S.reader(3);
    QCOMPARE(Text(r.Phone), QStringLiteral("601100200"));
    // Padded in the record with spaces, as the blank telephone is.
    QCOMPARE(BytesAfterText(r.Phone), QByteArray(3, ' '));
}

void TestContactDialog::enterMovesToTheNextControl()
{
    // A zeroed record with only a phone, edited directly by a ContactDialog with no main window.
    TReaderRecord reader {};
    reader.Phone.assign("601");
    ScriptedServices services;
    ContactDialog dialog(reader, services);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Enter in each edit moves focus to the next edit, and from Edit4 to Button1.
    const std::pair<const char*, const char*> moves[]
        = { { "Edit1", "Edit2" }, { "Edit2", "Edit3" }, { "Edit3", "Edit4" }, { "Edit4", "Button1" } };
    for (const auto& [from, to] : moves) {
        QLineEdit& edit = Edit(dialog, from);
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_Return);
        // The failure message names the control the focus should have reached.
        QVERIFY2(QApplication::focusWidget() == dialog.findChild<QWidget*>(QLatin1String(to)), to);
    }
    // Enter moved on only: the dialog is open and nothing was stored.
    QVERIFY(dialog.isVisible());
    QCOMPARE(reader.GgNumber, 0);
    QCOMPARE(services.Errors, QStringList());

    // Other keys pass.
    Edit(dialog, "Edit1").setFocus();
    QTest::keyClick(&Edit(dialog, "Edit1"), Qt::Key_5);
    // The 5 lands after the "601" already shown, so Edit1 was filled from the record and still
    // takes ordinary keys.
    QCOMPARE(Edit(dialog, "Edit1").text(), QStringLiteral("6015"));
}

void TestContactDialog::enterPressesAFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("gg");
    QTest::addColumn<QStringList>("links");

    // Only Zapisz stores the 42 typed into Edit2. The other buttons leave GG at 7 and build their
    // links from the stored values.
    QTest::newRow("Zapisz stores") << "Button1" << 42 << QStringList();
    QTest::newRow("GG opens its link") << "Button2" << 7 << QStringList { "gg:7" };
    QTest::newRow("Skype opens its link") << "BitBtn1" << 7 << QStringList { "skype:ewa" };
    QTest::newRow("E-mail opens its link")
        << "BitBtn2" << 7
        << QStringList { "mailto:ewa@x.pl?subject=Biblioteka&body=Przypomnienie+o+ksi%C4%85%C5%BCkach" };
}

void TestContactDialog::enterPressesAFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, gg);
    QFETCH(QStringList, links);
    TReaderRecord reader {};
    reader.GgNumber = 7;
    reader.SkypeName.assign("ewa");
    reader.Email.assign("ewa@x.pl");
    ScriptedServices services;
    ContactDialog dialog(reader, services);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Typed but not stored, to tell a button that stores from one that only opens a link.
    Edit(dialog, "Edit2").setText(QStringLiteral("42"));
    QPushButton& pressable = Button(dialog, qPrintable(button));
    pressable.setFocus();

    QTest::keyClick(&pressable, Qt::Key_Return);

    QCOMPARE(reader.GgNumber, gg);
    QStringList opened;
    for (const QUrl& url : services.OpenedUrls)
        opened << QString::fromLatin1(url.toEncoded());
    QCOMPARE(opened, links);
    // Only "Zapisz" closes it, having stored.
    QCOMPARE(dialog.isVisible(), button != u"Button1");
}

QTEST_MAIN(TestContactDialog)
#include "tst_contactdialog.moc"
