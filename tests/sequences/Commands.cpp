#include "Commands.h"

#include "Cp1250.h"
#include "KnownFaults.h"
#include "Random.h"
#include "Session.h"
#include "ui/WindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

// Each command drives the window as a person does (by the controls' names, clicks, keys
// and the scripted answers of the dialogs) and moves the model by the documented rules.

namespace seq {

namespace {

const QString NoMemberChosen = QStringLiteral("Nie wybrano czytelnika.");
const QString NoSearchResult = QStringLiteral("  Brak wyników!!!  ");
const QString NoSuchCard = QStringLiteral("  Nie ma tylu czytelników  ");

const QString ReaderEdits[6] = { QStringLiteral("Edit1"), QStringLiteral("Edit2"),
    QStringLiteral("Edit3"), QStringLiteral("Edit4"), QStringLiteral("Edit5"),
    QStringLiteral("Edit6") };
const QString ReaderPickers[3] = { QStringLiteral("DateTimePicker1"),
    QStringLiteral("DateTimePicker2"), QStringLiteral("DateTimePicker3") };
const QStringList ArchiveFolders = { QStringLiteral("archiwum"), QStringLiteral("kopie zapasowe"),
    QStringLiteral("archiwum/stare ąę") };

QString Quoted(const QString& text)
{
    const QString shown = text.size() > 40 ? text.left(37) + QStringLiteral("…") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"')
        + (text.size() > 40 ? QStringLiteral(" (%1 characters)").arg(text.size()) : QString());
}

int RowOf(Session& s, const QString& list, double pick)
{
    return std::min(static_cast<int>(pick * s.rowCount(list)), s.rowCount(list) - 1);
}

QDate ClockDate(Session& s)
{
    return s.fixture().Clock.Moment.date();
}

QTimer& Timer(Session& s, const QString& name)
{
    return *s.form().findChild<QTimer*>(name);
}

// --- Building the table ---------------------------------------------------------------------

using Runner = std::function<QString(Session&, const Command&)>;
using Maker = std::function<Command(Session&, Random&)>;
using Availability = std::function<bool(Session&)>;

Availability WhenEnabled(const QString& control)
{
    return [control](Session& s) { return s.enabled(control); };
}

Availability Always()
{
    return [](Session&) { return true; };
}

Maker Plain()
{
    return [](Session&, Random&) { return Command {}; };
}

Maker Picking()
{
    return [](Session&, Random& random) {
        Command c;
        c.Pick = random.fraction();
        c.Choice = random.below(3);
        return c;
    };
}

// --- The reader fields of the "Czytelnik" tab --------------------------------------------------

// What ClearReaderEdits leaves in the fields: empty texts, "Kobieta", no tick; the
// withdrawal picker back at today.
void ClearFields(Session& s, Model& m)
{
    for (QString& text : m.Fields.Texts)
        text.clear();
    m.Fields.Gender = 0;
    if (m.Fields.Withdrawn)
        m.Fields.WithdrawDate = ClockDate(s);
    m.Fields.Withdrawn = false;
    // The occupation box belongs to the loans tab: it keeps showing the chosen member.
    if (m.ChosenMember != 0)
        s.expect().KnownFaults.insert(ReaderTabResetsOccupation);
}

// A new entry over: the reader tab works on the chosen reader's record again.
void EndNewEntry(Model& m)
{
    if (!m.EntryIsCurrent)
        return;
    m.CurrentContacts = m.hasReader(m.ChosenReader) ? MContacts::of(m.reader(m.ChosenReader)) : MContacts::blank();
    m.EntryIsCurrent = false;
}

// --- The one refresh path after a load or a change of the working year ------------------------

// The choices as they stood before the data under them were loaded anew.
struct ChoicesBefore {
    int32_t Reader = 0;
    MReader ReaderRecord;
    uint16_t Year = 0;
    int32_t Member = 0;
    MMember MemberRecord;
};

ChoicesBefore TakeChoices(const Model& m)
{
    ChoicesBefore before;
    if (m.hasReader(m.ChosenReader)) {
        before.Reader = m.ChosenReader;
        before.ReaderRecord = m.reader(m.ChosenReader);
    }
    before.Year = m.ActiveYear;
    before.Member = m.ChosenMember;
    before.MemberRecord = m.ChosenMemberRecord;
    return before;
}

// After a reload or restore (`everything`), a year switch, "Nowy rok" or the carry-over: a
// choice stays only while it names the same record, and is shown anew from it; an entry or
// a correction ends; the loan controls are lending with no loan chosen.
void ShowLoaded(Session& s, const ChoicesBefore& before, bool everything)
{
    Model& m = s.model();
    s.expect().KnownFaults.insert(RefreshPrinciple);
    if (everything) {
        const bool sameReader = before.Reader != 0 && m.hasReader(before.Reader) && m.reader(before.Reader) == before.ReaderRecord;
        m.ChosenReader = sameReader ? before.Reader : 0;
        m.ChosenReaderLabel = sameReader ? m.reader(before.Reader).Surname + QLatin1Char('\n') + m.reader(before.Reader).FirstName : QString();
        m.CurrentContacts = sameReader ? MContacts::of(m.reader(before.Reader)) : MContacts::blank();
        m.EntryIsCurrent = false;
        m.Tab = ReaderTab::Browsing;
        ClearFields(s, m);
        m.Listed = m.Order;
        m.CutRows = 0;
    }
    const int32_t member = before.Member;
    const bool sameMember = member != 0 && m.hasMember(member) && before.Year == m.ActiveYear
        && m.member(member).ReaderNumber == before.MemberRecord.ReaderNumber
        && m.member(member).CardNumber == before.MemberRecord.CardNumber;
    if (sameMember) {
        m.ChosenMember = member;
        m.ChosenMemberRecord = m.member(member);
        m.showChosenMember();
    } else {
        m.clearChosenMember();
    }
    m.ListedLoans.clear();
    m.SelectedLoan = 0;
    if (s.enabled(QStringLiteral("Button20")))
        s.expect().KnownFaults.insert(SelectedLoanSurvivesReload);
}

// --- Dialog answers -----------------------------------------------------------------------------

// The contact dialog as a person uses it: looks, types some of the four values, stores
// them or not, and now and then opens a link. Returns what the dialog showed.
struct ContactWork {
    bool Store = false;
    QString Texts[4];
    bool Typed[4] = {};
    int Link = -1;
};

ContactWork MakeContactWork(Random& random)
{
    ContactWork work;
    work.Store = random.chance(0.7);
    for (int i = 0; i < 4; ++i) {
        work.Typed[i] = random.chance(0.4);
        if (!work.Typed[i])
            continue;
        switch (i) {
        case 0:
            work.Texts[i] = random.chance(0.7) ? random.digits(random.between(3, 15)) : random.anyText();
            break;
        case 1:
            work.Texts[i] = random.typedNumber(0, 99999999);
            break;
        default:
            work.Texts[i] = random.anyText();
        }
    }
    work.Link = random.chance(0.2) ? random.below(3) : -1;
    return work;
}

// Encodes the work into a command's text and back, so a step can be replayed alone.
QString EncodeContactWork(const ContactWork& w)
{
    QStringList parts { w.Store ? QStringLiteral("1") : QStringLiteral("0"), QString::number(w.Link) };
    for (int i = 0; i < 4; ++i)
        parts << (w.Typed[i] ? QStringLiteral("+") + w.Texts[i] : QStringLiteral("-"));
    return parts.join(QChar(0x1F));
}

ContactWork DecodeContactWork(const QString& text)
{
    const QStringList parts = text.split(QChar(0x1F));
    ContactWork w;
    w.Store = parts.value(0) == QLatin1String("1");
    w.Link = parts.value(1).toInt();
    for (int i = 0; i < 4; ++i) {
        const QString part = parts.value(2 + i);
        w.Typed[i] = part.startsWith(QLatin1Char('+'));
        w.Texts[i] = part.mid(1);
    }
    return w;
}

QString DescribeContactWork(const ContactWork& w)
{
    static const char* names[4] = { "Telefon", "GG", "Skype", "E-mail" };
    static const char* links[3] = { "GG", "Skype", "E-mail" };
    QStringList done;
    for (int i = 0; i < 4; ++i) {
        if (w.Typed[i])
            done << QStringLiteral("type %1 into %2").arg(Quoted(w.Texts[i]), QLatin1String(names[i]));
    }
    if (w.Store)
        done << QStringLiteral("click \"Zapisz\"");
    if (w.Link >= 0)
        done << QStringLiteral("click \"%1\"").arg(QLatin1String(links[w.Link]));
    done << QStringLiteral("close");
    return done.join(QStringLiteral(", "));
}

// Queues the work for the next modal dialog; `shown` receives the four texts it showed.
void QueueContactWork(Session& s, const ContactWork& work, QStringList& shown)
{
    s.fixture().Services.ModalActions.enqueue([&s, work, &shown](QDialog& dialog) {
        static const char* edits[4] = { "Edit1", "Edit2", "Edit3", "Edit4" };
        for (const char* name : edits)
            shown << dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
        for (int i = 0; i < 4; ++i) {
            if (work.Typed[i])
                s.type(*dialog.findChild<QLineEdit*>(QLatin1String(edits[i])), work.Texts[i]);
        }
        if (work.Store)
            dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        static const char* links[3] = { "Button2", "BitBtn1", "BitBtn2" };
        if (work.Link >= 0)
            dialog.findChild<QPushButton*>(QLatin1String(links[work.Link]))->click();
    });
}

// The contact values the dialog stores into the record it works on: the telephone first,
// then the GG number, which stops the rest when it is no number.
void StoreContactWork(Session& s, const ContactWork& w, const QStringList& shown, MContacts& contacts)
{
    if (!w.Store)
        return;
    const QString phone = w.Typed[0] ? w.Texts[0] : shown.value(0);
    contacts.Phone = AsStored(phone).left(12);
    const QString ggText = w.Typed[1] ? w.Texts[1] : shown.value(1);
    const std::optional<int32_t> gg = WholeNumber(ggText);
    if (!gg) {
        s.expect().Errors << IntegerError(ggText);
        return;
    }
    contacts.GgNumber = *gg;
    contacts.SkypeName = AsStored(w.Typed[2] ? w.Texts[2] : shown.value(2)).left(100);
    contacts.Email = AsStored(w.Typed[3] ? w.Texts[3] : shown.value(3)).left(100);
}

// What the contact dialog must show for the values it opens on.
void ExpectContactsShown(Session& s, const MContacts& contacts, const QStringList& shown)
{
    const QStringList expected = { contacts.Phone, QString::number(contacts.GgNumber),
        contacts.SkypeName, contacts.Email };
    if (shown != expected)
        s.expect().Mismatches << QStringLiteral("(a) the contact dialog shows %1, the record holds %2")
                                     .arg(shown.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
}

// --- Reader tab commands ------------------------------------------------------------------------

QString ChooseReader(Session& s, const Command& c)
{
    Model& m = s.model();
    const QString list = QStringLiteral("ListBox1");
    const int row = RowOf(s, list, c.Pick);
    const QString shown = s.rows(list).value(row);
    QString how;
    switch (c.Choice) {
    case 0:
        s.clickRow(list, row);
        how = QStringLiteral("click");
        break;
    case 1:
        s.clickRow(list, row, true);
        how = QStringLiteral("double-click");
        break;
    default:
        s.clickRow(list, row);
        s.click(QStringLiteral("Button1"));
        how = QStringLiteral("click, then \"&Wybierz czytelnika\" on");
    }
    if (row < static_cast<int>(m.Listed.size()) && m.hasReader(m.Listed[static_cast<size_t>(row)])) {
        const int32_t n = m.Listed[static_cast<size_t>(row)];
        m.ChosenReader = n;
        m.ChosenReaderLabel = m.reader(n).Surname + QLatin1Char('\n') + m.reader(n).FirstName;
        m.CurrentContacts = MContacts::of(m.reader(n));
        m.EntryIsCurrent = false;
        m.ContactsDisturbed = false;
        m.ReloadedSinceChosen = false;
        m.Fields = m.fieldsOf(m.reader(n), ClockDate(s));
    }
    return QStringLiteral("%1 row %2 of ListBox1 %3").arg(how).arg(row).arg(Quoted(shown));
}

QString NewReader(Session& s, const Command&)
{
    Model& m = s.model();
    s.click(QStringLiteral("Button4"));
    m.Tab = ReaderTab::NewEntry;
    // The pickers keep the dates they showed.
    m.Fields = MReaderFields {};
    m.Fields.BirthDate = s.date(ReaderPickers[0]);
    m.Fields.EnrolDate = s.date(ReaderPickers[1]);
    m.Fields.WithdrawDate = s.date(ReaderPickers[2]);
    m.CurrentContacts = MContacts::blank();
    m.EntryIsCurrent = true;
    m.ContactsDisturbed = false;
    // The chosen reader's name leaves the left column: no reader is chosen any more.
    m.ChosenReader = 0;
    m.ChosenReaderLabel.clear();
    return QStringLiteral("click \"&Nowy czytelnik\"");
}

Command MakeReaderText(Session& s, Random& random)
{
    Command c;
    std::vector<int> open;
    for (int i = 0; i < 6; ++i) {
        if (s.enabled(ReaderEdits[i]))
            open.push_back(i);
    }
    c.Choice = open[static_cast<size_t>(random.below(static_cast<int>(open.size())))];
    c.Text = c.Choice == 2 ? (random.chance(0.6) ? random.digits(11) : random.anyText()) : random.anyText();
    return c;
}

QString TypeReaderText(Session& s, const Command& c)
{
    const QString& edit = ReaderEdits[c.Choice];
    if (!s.enabled(edit))
        return {};
    s.type(edit, c.Text);
    s.model().Fields.Texts[c.Choice] = s.text(edit);
    return QStringLiteral("type %1 into %2").arg(Quoted(c.Text), edit);
}

bool AnyReaderEditOpen(Session& s)
{
    return std::any_of(std::begin(ReaderEdits), std::end(ReaderEdits), [&](const QString& e) { return s.enabled(e); });
}

QString ChooseGender(Session& s, const Command& c)
{
    const QString box = QStringLiteral("ComboBox4");
    if (c.Choice < 2) {
        s.choose(box, c.Choice);
        s.model().Fields.Gender = c.Choice;
        return QStringLiteral("choose %1 in ComboBox4").arg(Quoted(s.c<QComboBox>(box).itemText(c.Choice)));
    }
    s.typeIntoBox(box, c.Text);
    s.model().Fields.Gender = -1;
    return QStringLiteral("type %1 into ComboBox4").arg(Quoted(c.Text));
}

Command MakeReaderDate(Session& s, Random& random)
{
    Command c;
    std::vector<int> open;
    for (int i = 0; i < 3; ++i) {
        if (s.enabled(ReaderPickers[i]))
            open.push_back(i);
    }
    c.Choice = open[static_cast<size_t>(random.below(static_cast<int>(open.size())))];
    c.Date = c.Choice == 0 ? random.dateBetween(QDate(1920, 1, 1), QDate(2012, 12, 31))
                           : random.dateBetween(QDate(2005, 1, 1), QDate(2013, 6, 30));
    c.Yes = random.chance(0.3); // typed with the keys rather than picked
    return c;
}

QString SetReaderDate(Session& s, const Command& c)
{
    const QString& picker = ReaderPickers[c.Choice];
    if (!s.enabled(picker))
        return {};
    if (c.Yes) {
        s.expect().KnownFaults.insert(TypedDateDiffers);
        s.typeDate(picker, c.Date);
    } else {
        s.setDate(picker, c.Date);
    }
    MReaderFields& f = s.model().Fields;
    (c.Choice == 0 ? f.BirthDate : c.Choice == 1 ? f.EnrolDate : f.WithdrawDate) = c.Date;
    return QStringLiteral("%1 %2 in %3").arg(c.Yes ? QStringLiteral("type") : QStringLiteral("set"), c.Date.toString(Qt::ISODate), picker);
}

QString TickWithdrawn(Session& s, const Command&)
{
    const QString box = QStringLiteral("CheckBox1");
    const bool ticked = !s.c<QAbstractButton>(box).isChecked();
    s.setTick(box, ticked);
    MReaderFields& f = s.model().Fields;
    f.Withdrawn = ticked;
    if (!ticked)
        f.WithdrawDate = ClockDate(s);
    return QStringLiteral("%1 \"Wypisany\"").arg(ticked ? QStringLiteral("tick") : QStringLiteral("untick"));
}

QString AddReader(Session& s, const Command&)
{
    Model& m = s.model();
    if (m.ContactsDisturbed)
        s.expect().KnownFaults.insert(ContactsLostOrMixed);
    s.click(QStringLiteral("Button5"));
    // A new reader gets only the contact details stored for this entry, and a blank telephone.
    MReader base;
    base.Phone = QString(12, QLatin1Char(' '));
    if (m.EntryIsCurrent) {
        base.GgNumber = m.CurrentContacts.GgNumber;
        base.SkypeName = m.CurrentContacts.SkypeName;
        base.Email = m.CurrentContacts.Email;
    }
    m.Readers.push_back(m.storedFrom(m.Fields, base));
    const auto n = static_cast<int32_t>(m.Readers.size());
    m.Order.push_back(n);
    m.Listed.push_back(n);
    m.touch(ReadersFile);
    m.touch(OrderFile);
    m.Tab = ReaderTab::Browsing;
    m.EntryIsCurrent = true;
    EndNewEntry(m);
    ClearFields(s, m);
    return QStringLiteral("click \"&Dodaj czytelnika\"");
}

QString CorrectReader(Session& s, const Command&)
{
    Model& m = s.model();
    if (m.Tab == ReaderTab::Browsing) {
        s.expect().KnownFaults.insert(CorrectionStartsFromEmptyEdits);
        s.click(QStringLiteral("Button6"));
        if (!m.hasReader(m.ChosenReader)) {
            s.expect().Messages << NoMemberChosen;
            return QStringLiteral("click \"&Popraw dane\" (no reader chosen)");
        }
        // From the chosen reader's stored record, with the contact details stored for it
        // since it was chosen.
        m.Listed = m.Order;
        m.CutRows = 0;
        m.Tab = ReaderTab::Correction;
        m.SearchFieldChosenInCorrection = false;
        m.Fields = m.fieldsOf(m.reader(m.ChosenReader), ClockDate(s));
        m.ChosenReaderLabel = m.reader(m.ChosenReader).Surname + QLatin1Char('\n') + m.reader(m.ChosenReader).FirstName;
        if (m.EntryIsCurrent)
            m.CurrentContacts = MContacts::of(m.reader(m.ChosenReader));
        m.EntryIsCurrent = false;
        return QStringLiteral("click \"&Popraw dane\" (start a correction)");
    }
    if (m.ContactsDisturbed || m.ReloadedSinceChosen)
        s.expect().KnownFaults.insert(ContactsLostOrMixed);
    if (m.SearchFieldChosenInCorrection)
        s.expect().KnownFaults.insert(SearchFieldKeepsCorrection);
    s.click(QStringLiteral("Button6"));
    if (!m.hasReader(m.ChosenReader))
        return QStringLiteral("click \"&Popraw dane\" (store a correction, no reader chosen)");
    MReader base = m.reader(m.ChosenReader);
    base.Phone = m.CurrentContacts.Phone;
    base.GgNumber = m.CurrentContacts.GgNumber;
    base.SkypeName = m.CurrentContacts.SkypeName;
    base.Email = m.CurrentContacts.Email;
    m.reader(m.ChosenReader) = m.storedFrom(m.Fields, base);
    m.touch(ReadersFile);
    m.Tab = ReaderTab::Browsing;
    m.Listed = m.Order;
    m.CutRows = 0;
    ClearFields(s, m);
    return QStringLiteral("click \"&Popraw dane\" (store the correction)");
}

QString TickSearch(Session& s, const Command&)
{
    s.setTick(QStringLiteral("CheckBox2"), true);
    return QStringLiteral("tick \"Wyszukaj\"");
}

QString ChooseSearchField(Session& s, const Command& c)
{
    Model& m = s.model();
    const QString box = QStringLiteral("ComboBox3");
    QString done;
    if (m.Tab != ReaderTab::Browsing) {
        s.expect().KnownFaults.insert(SearchFieldKeepsCorrection);
        m.SearchFieldChosenInCorrection = true;
    }
    if (c.Choice < 3) {
        s.choose(box, c.Choice);
        m.SearchMode = static_cast<uint8_t>(c.Choice + 1);
        done = QStringLiteral("choose %1 in ComboBox3").arg(Quoted(QStringList { QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("PESEL") }[c.Choice]));
    } else {
        s.typeIntoBox(box, c.Text);
        m.SearchMode = 0;
        done = QStringLiteral("type %1 into ComboBox3").arg(Quoted(c.Text));
    }
    // It ends a new entry or a correction: the emptied edits are never stored.
    m.Tab = ReaderTab::Browsing;
    EndNewEntry(m);
    ClearFields(s, m);
    return done;
}

Command MakeSearch(Session& s, Random& random)
{
    Command c;
    const Model& m = s.model();
    if (!m.Readers.empty() && random.chance(0.7)) {
        const MReader& r = m.Readers[static_cast<size_t>(random.below(static_cast<int>(m.Readers.size())))];
        const QString field = random.pick(std::array<QString, 3> { r.Surname, r.FirstName, r.Pesel });
        const int from = random.below(static_cast<int>(field.size()) + 1);
        c.Text = field.mid(from, random.between(1, 6));
        if (random.chance(0.3))
            c.Text = c.Text.toLower();
        if (random.chance(0.2))
            c.Text = QLatin1Char(' ') + c.Text + QLatin1Char(' ');
    } else {
        c.Text = random.anyText();
    }
    return c;
}

QString Search(Session& s, const Command& c)
{
    Model& m = s.model();
    const uint8_t mode = m.SearchMode;
    if (mode >= 1 && mode <= 3) {
        s.fixture().Services.InputAnswers.enqueue(c.Text);
        m.Fields.Texts[mode - 1].clear();
    }
    s.click(QStringLiteral("Button2"));
    m.Listed = m.foundReaders(mode, c.Text);
    m.CutRows = static_cast<int>(m.Listed.size());
    if (m.Listed.empty())
        s.expect().Messages << NoSearchResult;
    m.SearchMode = 0;
    return mode >= 1 && mode <= 3 ? QStringLiteral("click \"Wyszukaj\", answer %1").arg(Quoted(c.Text))
                                  : QStringLiteral("click \"Wyszukaj\" (no field chosen)");
}

QString Show(Session& s, const Command& c)
{
    Model& m = s.model();
    const QString box = QStringLiteral("ComboBox2");
    QString done;
    if (c.Choice < 3) {
        s.choose(box, c.Choice);
        done = QStringLiteral("choose %1 in \"Pokaż\"").arg(Quoted(QStringList { QStringLiteral("Wszystkich"), QStringLiteral("Aktywnych"), QStringLiteral("Wypisanych") }[c.Choice]));
        m.Listed = m.shownReaders(c.Choice);
    } else {
        s.typeIntoBox(box, c.Text);
        done = QStringLiteral("type %1 into \"Pokaż\"").arg(Quoted(c.Text));
        // Every typed character is a change of the box: the last leaves it empty.
        m.Listed = c.Text.isEmpty() ? m.Listed : std::vector<int32_t> {};
    }
    m.CutRows = 0;
    if (c.Choice < 3 || !c.Text.isEmpty())
        m.SearchMode = 0;
    return done;
}

QString SortReaders(Session& s, const Command&)
{
    Model& m = s.model();
    s.trigger(QStringLiteral("Czytelnikw1"));
    m.Order = m.sortedReaderOrder();
    m.Listed = m.Order;
    m.CutRows = 0;
    m.Files.Order = m.Order;
    s.expect().Written.insert(OrderFile);
    return QStringLiteral("menu \"&Sortuj\" > \"&Czytelników\"");
}

Command MakeContact(Session&, Random& random)
{
    Command c;
    c.Text = EncodeContactWork(MakeContactWork(random));
    return c;
}

QString ReaderContact(Session& s, const Command& c)
{
    Model& m = s.model();
    const ContactWork work = DecodeContactWork(c.Text);
    if (work.Typed[0] || m.ReloadedSinceChosen)
        s.expect().KnownFaults.insert(PhonePaddingTyped);
    if (m.ReloadedSinceChosen || m.ContactsDisturbed)
        s.expect().KnownFaults.insert(ContactsLostOrMixed);
    QStringList shown;
    QueueContactWork(s, work, shown);
    s.click(QStringLiteral("Button27"));
    ExpectContactsShown(s, m.CurrentContacts, shown);
    StoreContactWork(s, work, shown, m.CurrentContacts);
    return QStringLiteral("click \"Kontakt\" on \"Czytelnik\": %1").arg(DescribeContactWork(work));
}

QString About(Session& s, const Command&)
{
    s.trigger(QStringLiteral("Informacja1"));
    return QStringLiteral("menu \"&O programie\" > \"&Informacja\"");
}

// --- Loans tab: enrolment and members --------------------------------------------------------------

QString Enrol(Session& s, const Command&)
{
    Model& m = s.model();
    int32_t highestCard = 0;
    for (const MMember& member : m.Year.Members)
        highestCard = std::max(highestCard, member.CardNumber);
    if (highestCard > static_cast<int32_t>(m.Year.Members.size()))
        s.expect().KnownFaults.insert(CardNumberTaken);
    s.click(QStringLiteral("Button11"));
    if (!m.hasReader(m.ChosenReader)) {
        s.expect().Messages << NoMemberChosen;
        return QStringLiteral("click \"Dodaj wybranego czytelnika\" (no reader chosen)");
    }
    const bool enrolled = std::any_of(m.Year.Members.begin(), m.Year.Members.end(),
        [&](const MMember& member) { return member.ReaderNumber == m.ChosenReader; });
    if (enrolled)
        return QStringLiteral("click \"Dodaj wybranego czytelnika\" (already enrolled)");
    MMember member = m.ChosenMemberRecord;
    member.ReaderNumber = m.ChosenReader;
    member.CardNumber = std::max(static_cast<int32_t>(m.Year.Members.size()), highestCard) + 1;
    member.Age = static_cast<uint8_t>(m.ActiveYear - DateOf(m.reader(m.ChosenReader).BirthDate).year());
    m.Year.Members.push_back(member);
    m.ChosenMember = static_cast<int32_t>(m.Year.Members.size());
    m.ChosenMemberRecord = member;
    m.MemberOrder.push_back(m.ChosenMember);
    m.showChosenMember();
    m.touch(YearFileName(m.ActiveYear));
    return QStringLiteral("click \"Dodaj wybranego czytelnika\"");
}

QString ClickMemberRow(Session& s, const Command& c)
{
    const QString list = QStringLiteral("ListBox3");
    const int row = RowOf(s, list, c.Pick);
    const QString shown = s.rows(list).value(row);
    s.clickRow(list, row);
    return QStringLiteral("click row %1 of ListBox3 %2").arg(row).arg(Quoted(shown));
}

void ChooseMemberOfRow(Model& m, int row)
{
    if (row < 0 || row >= static_cast<int>(m.MemberOrder.size()) || !m.hasMember(m.MemberOrder[static_cast<size_t>(row)]))
        return;
    m.ChosenMember = m.MemberOrder[static_cast<size_t>(row)];
    m.ChosenMemberRecord = m.member(m.ChosenMember);
    m.showChosenMember();
    m.ListedLoans.clear();
    m.SelectedLoan = 0;
}

QString ChooseMember(Session& s, const Command& c)
{
    const QString list = QStringLiteral("ListBox3");
    if (c.Choice == 0 || s.rowCount(list) == 0) {
        const int row = s.selectedRow(list);
        s.click(QStringLiteral("Button16"));
        ChooseMemberOfRow(s.model(), row);
        return QStringLiteral("click \"Wybierz czytelnika\" (row %1 selected)").arg(row);
    }
    const int row = RowOf(s, list, c.Pick);
    const QString shown = s.rows(list).value(row);
    s.clickRow(list, row, true);
    ChooseMemberOfRow(s.model(), row);
    return QStringLiteral("double-click row %1 of ListBox3 %2").arg(row).arg(Quoted(shown));
}

QString TypeWorkplace(Session& s, const Command& c)
{
    s.type(QStringLiteral("Edit12"), c.Text);
    s.model().WorkplaceShown = s.text(QStringLiteral("Edit12"));
    return QStringLiteral("type %1 into Edit12 (Miejsce pracy)").arg(Quoted(c.Text));
}

QString ChooseOccupation(Session& s, const Command& c)
{
    const QString box = QStringLiteral("ComboBox1");
    if (c.Choice < 9) {
        s.choose(box, c.Choice);
        s.model().OccupationShown = c.Choice;
        return QStringLiteral("choose %1 in ComboBox1").arg(Quoted(s.c<QComboBox>(box).itemText(c.Choice)));
    }
    s.typeIntoBox(box, c.Text);
    s.model().OccupationShown = -1;
    return QStringLiteral("type %1 into ComboBox1").arg(Quoted(c.Text));
}

QString CorrectMember(Session& s, const Command&)
{
    Model& m = s.model();
    s.expect().KnownFaults.insert(ReaderTabResetsOccupation);
    const QString cardText = s.text(QStringLiteral("Edit11"));
    s.click(QStringLiteral("Button17"));
    const std::optional<int32_t> card = WholeNumber(cardText);
    if (!card) {
        s.expect().Errors << IntegerError(cardText);
        return QStringLiteral("click \"Popraw dane czytelnika\" (Edit11 %1)").arg(Quoted(cardText));
    }
    if (!m.hasMember(m.ChosenMember))
        return QStringLiteral("click \"Popraw dane czytelnika\" (no member chosen)");
    MMember record = m.ChosenMemberRecord;
    record.CardNumber = *card;
    record.Occupation = m.OccupationShown < 0 ? 255 : static_cast<uint8_t>(m.OccupationShown);
    record.Workplace = UpperAsStored(AsStored(m.WorkplaceShown)).left(50);
    m.member(m.ChosenMember) = record;
    m.ChosenMemberRecord = record;
    m.touch(YearFileName(m.ActiveYear));
    return QStringLiteral("click \"Popraw dane czytelnika\"");
}

QString SaveYear(Session& s, const Command&)
{
    s.click(QStringLiteral("Button9"));
    s.model().saveWorkingYear();
    s.expect().Written.insert(YearFileName(s.model().ActiveYear));
    return QStringLiteral("click \"Zapisz dane z roku\"");
}

QString MemberContact(Session& s, const Command& c)
{
    Model& m = s.model();
    const ContactWork work = DecodeContactWork(c.Text);
    if (m.ChosenMember == 0 || !m.hasReader(m.ChosenMemberRecord.ReaderNumber)) {
        s.click(QStringLiteral("Button28"));
        s.expect().Messages << NoMemberChosen;
        return QStringLiteral("click \"Kontakt\" on \"Wypożyczenia\" (no member chosen)");
    }
    if (work.Typed[0])
        s.expect().KnownFaults.insert(PhonePaddingTyped);
    QStringList shown;
    QueueContactWork(s, work, shown);
    s.click(QStringLiteral("Button28"));
    ExpectContactsShown(s, MContacts::of(m.reader(m.ChosenMemberRecord.ReaderNumber)), shown);
    // What the dialog stores here is for this look only; the reader tab keeps its own.
    MContacts scratch = MContacts::of(m.reader(m.ChosenMemberRecord.ReaderNumber));
    StoreContactWork(s, work, shown, scratch);
    // The reader tab's record stays as it was: its chosen reader or its new entry.
    m.ContactsDisturbed = true;
    return QStringLiteral("click \"Kontakt\" on \"Wypożyczenia\": %1").arg(DescribeContactWork(work));
}

QString SortMembers(Session& s, const Command&)
{
    s.trigger(QStringLiteral("Czytelnikwwaktualnymroku1"));
    s.model().MemberOrder = s.model().sortedMemberOrder();
    return QStringLiteral("menu \"&Sortuj\" > \"C&zytelników w aktualnym roku\"");
}

// --- Loans tab: lending and returns ------------------------------------------------------------

QString ListLoans(Session& s, const Command& c)
{
    const bool notReturned = c.Choice == 1;
    s.click(notReturned ? QStringLiteral("Button13") : QStringLiteral("Button12"));
    s.model().ListedLoans = s.model().memberLoans(notReturned);
    return notReturned ? QStringLiteral("click \"Nie zdane\"") : QStringLiteral("click \"Wszystkie wypożyczone\"");
}

QString ClickLoanRow(Session& s, const Command& c)
{
    Model& m = s.model();
    const QString list = QStringLiteral("ListBox4");
    const int row = RowOf(s, list, c.Pick);
    const QString shown = s.rows(list).value(row);
    s.clickRow(list, row);
    if (row < static_cast<int>(m.ListedLoans.size()) && m.hasLoan(m.ListedLoans[static_cast<size_t>(row)]))
        m.SelectedLoan = m.ListedLoans[static_cast<size_t>(row)];
    return QStringLiteral("click row %1 of ListBox4 %2").arg(row).arg(Quoted(shown));
}

QString MoveInLoans(Session& s, const Command& c)
{
    Model& m = s.model();
    s.expect().KnownFaults.insert(ArrowKeysMoveWithoutChoosing);
    const int key = c.Choice == 0 ? Qt::Key_Down : Qt::Key_Up;
    s.pressKey(QStringLiteral("ListBox4"), key);
    // The arrow keys choose the row they move to, as a click does.
    const int row = s.currentRow(QStringLiteral("ListBox4"));
    if (row >= 0 && row < static_cast<int>(m.ListedLoans.size()))
        m.SelectedLoan = m.ListedLoans[static_cast<size_t>(row)];
    return QStringLiteral("press %1 in ListBox4").arg(c.Choice == 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
}

Command MakeBookNumber(Session&, Random& random)
{
    Command c;
    c.Text = random.chance(0.1) ? QStringLiteral("-") + random.digits(9) : random.typedNumber(1, 60);
    return c;
}

QString TypeBookNumber(Session& s, const Command& c)
{
    s.type(QStringLiteral("Edit14"), c.Text);
    return QStringLiteral("type %1 into Edit14 (Numer książki)").arg(Quoted(c.Text));
}

Command MakeLoanDate(Session&, Random& random)
{
    Command c;
    c.Date = random.dateBetween(QDate(2011, 6, 1), QDate(2013, 3, 1));
    c.Yes = random.chance(0.3);
    return c;
}

QString SetLoanDate(Session& s, const Command& c, const QString& picker)
{
    if (c.Yes) {
        s.expect().KnownFaults.insert(TypedDateDiffers);
        s.typeDate(picker, c.Date);
    } else {
        s.setDate(picker, c.Date);
    }
    return QStringLiteral("%1 %2 in %3").arg(c.Yes ? QStringLiteral("type") : QStringLiteral("set"), c.Date.toString(Qt::ISODate), picker);
}

QString Lend(Session& s, const Command&)
{
    Model& m = s.model();
    const QString bookText = s.text(QStringLiteral("Edit14"));
    const QDate date = s.date(QStringLiteral("DateTimePicker4"));
    s.click(QStringLiteral("Button19"));
    const bool enrolled = m.ChosenMember != 0
        && std::any_of(m.Year.Members.begin(), m.Year.Members.end(),
            [&](const MMember& member) { return member.ReaderNumber == m.ChosenMemberRecord.ReaderNumber; });
    if (!enrolled) {
        s.expect().Messages << NoMemberChosen;
        return QStringLiteral("click \"Dodaj\" (no member chosen)");
    }
    const std::optional<int32_t> book = WholeNumber(bookText);
    if (!book) {
        s.expect().Errors << IntegerError(bookText);
        return QStringLiteral("click \"Dodaj\" (book %1)").arg(Quoted(bookText));
    }
    m.Year.Loans.push_back(MLoan { m.ChosenMemberRecord.ReaderNumber, DayCount(date), 0.0, *book });
    m.ListedLoans.push_back(static_cast<int32_t>(m.Year.Loans.size()));
    m.touch(YearFileName(m.ActiveYear));
    return QStringLiteral("click \"Dodaj\" (book %1 on %2)").arg(*book).arg(date.toString(Qt::ISODate));
}

QString Return(Session& s, const Command&)
{
    Model& m = s.model();
    const QDate date = s.date(QStringLiteral("DateTimePicker5"));
    const QString book = s.text(QStringLiteral("Edit14"));
    s.click(QStringLiteral("Button20"));
    if (m.hasLoan(m.SelectedLoan)) {
        m.loan(m.SelectedLoan).ReturnDate = DayCount(date);
        m.touch(YearFileName(m.ActiveYear));
    }
    m.SelectedLoan = 0;
    return QStringLiteral("click \"Oddaj\" (book %1, on %2)").arg(book, date.toString(Qt::ISODate));
}

// --- Loans tab: searches and listings -----------------------------------------------------------

QString PickLoanSearch(Session& s, const Command& c)
{
    static const char* radios[3] = { "RadioButton1", "RadioButton2", "RadioButton5" };
    static const char* captions[3] = { "Numer książki", "Nazwisko czytelnika", "Numer karty czytelnika" };
    s.click(QLatin1String(radios[c.Choice]));
    s.model().SearchMode = static_cast<uint8_t>(c.Choice + 1);
    return QStringLiteral("click \"%1\"").arg(QString::fromUtf8(captions[c.Choice]));
}

Command MakeLoanSearchText(Session& s, Random& random)
{
    Command c;
    c.Text = random.chance(0.2) ? random.name()
                                : random.typedNumber(-1, static_cast<int>(s.model().Year.Members.size()) + 2);
    return c;
}

QString TypeLoanSearch(Session& s, const Command& c)
{
    s.type(QStringLiteral("Edit13"), c.Text);
    return QStringLiteral("type %1 into Edit13").arg(Quoted(c.Text));
}

QString SearchLoans(Session& s, const Command&)
{
    Model& m = s.model();
    const QString text = s.text(QStringLiteral("Edit13"));
    const uint8_t mode = m.SearchMode;
    s.click(QStringLiteral("Button18"));
    if (mode == 1 || mode == 3) {
        const std::optional<int32_t> number = WholeNumber(text);
        if (!number) {
            s.expect().Errors << IntegerError(text);
            return QStringLiteral("click \"Wyszukaj\" on \"Wypożyczenia\" (%1 is no number)").arg(Quoted(text));
        }
        if (mode == 3) {
            if (*number > static_cast<int32_t>(m.Year.Members.size())) {
                s.expect().Messages << NoSuchCard;
            } else {
                for (int32_t member = 1; member <= static_cast<int32_t>(m.Year.Members.size()); ++member) {
                    if (m.member(member).CardNumber == *number) {
                        m.ChosenMember = member;
                        m.ChosenMemberRecord = m.member(member);
                                        }
                }
                m.showChosenMember();
            }
        }
    }
    m.SearchMode = 0;
    return QStringLiteral("click \"Wyszukaj\" on \"Wypożyczenia\" (kind %1, %2)").arg(mode).arg(Quoted(text));
}

QString Listing(Session& s, const Command& c)
{
    static const char* buttons[3] = { "Button22", "Button23", "Button29" };
    static const char* captions[3] = { "Wyświetl wszystkie książki z roku", "Wszystkie nie zdane książki", "Pokaż raport" };
    if (c.Yes) {
        s.fixture().Services.ModalActions.enqueue([](QDialog& viewer) {
            viewer.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        });
    }
    s.click(QLatin1String(buttons[c.Choice]));
    return QStringLiteral("click \"%1\"%2").arg(QString::fromUtf8(captions[c.Choice]), c.Yes ? QStringLiteral(", \"Do pamięci\"") : QString());
}

QString SortLoans(Session& s, const Command&)
{
    Model& m = s.model();
    s.trigger(QStringLiteral("Wypoyczoneksiki1"));
    std::vector<int32_t> numbers(m.Year.Loans.size());
    std::iota(numbers.begin(), numbers.end(), 1);
    std::stable_sort(numbers.begin(), numbers.end(),
        [&](int32_t a, int32_t b) { return m.loan(a).LoanDate < m.loan(b).LoanDate; });
    std::vector<MLoan> sorted;
    for (const int32_t l : numbers)
        sorted.push_back(m.loan(l));
    if (m.SelectedLoan != 0)
        m.SelectedLoan = static_cast<int32_t>(std::find(numbers.begin(), numbers.end(), m.SelectedLoan) - numbers.begin()) + 1;
    m.Year.Loans = sorted;
    m.ListedLoans = m.memberLoans(false);
    m.touch(YearFileName(m.ActiveYear));
    return QStringLiteral("menu \"&Sortuj\" > \"&Wypożyczone książki\"");
}

QString CheckArrears(Session& s, const Command&)
{
    s.click(QStringLiteral("Button26"));
    const QString shown = s.c<QLabel>(QStringLiteral("Label38")).text();
    const int expected = s.model().overdueLoans();
    if (shown != QString::number(expected))
        s.expect().Mismatches << QStringLiteral("(b) Label38 shows %1 overdue loans, the loans hold %2").arg(shown).arg(expected);
    return QStringLiteral("click \"Sprawdź zaległości\"");
}

// --- Settings and years --------------------------------------------------------------------------

Command MakeSetting(Session&, Random& random)
{
    Command c;
    c.Choice = random.below(7);
    switch (c.Choice) {
    case 0:
        c.Text = random.typedNumber(0, 120);
        break;
    case 1:
        c.Text = random.pick(ArchiveFolders);
        break;
    case 3:
        c.Text = random.pick(std::array<QString, 7> { QStringLiteral("1,20"), QStringLiteral("0"), QStringLiteral("2"),
            QStringLiteral("0,125"), QStringLiteral("abc"), QString(), QStringLiteral(" 3,5") });
        break;
    case 5:
        c.Text = random.chance(0.5) ? random.digits(random.between(0, 9)) : random.anyText();
        break;
    default:
        c.Text = random.typedNumber(0, 70000);
    }
    return c;
}

const QString SettingEdits[7] = { QStringLiteral("Edit7"), QStringLiteral("Edit8"), QStringLiteral("Edit10"),
    QStringLiteral("Edit15"), QStringLiteral("Edit16"), QStringLiteral("Edit18"), QStringLiteral("Edit19") };

QString TypeSetting(Session& s, const Command& c)
{
    s.type(SettingEdits[c.Choice], c.Text);
    return QStringLiteral("type %1 into %2").arg(Quoted(c.Text), SettingEdits[c.Choice]);
}

QString TickCarryOver(Session& s, const Command&)
{
    const QString box = QStringLiteral("CheckBox3");
    const bool ticked = !s.c<QAbstractButton>(box).isChecked();
    s.setTick(box, ticked);
    return QStringLiteral("%1 \"Automatycznie przepisuj do następnego roku\"").arg(ticked ? QStringLiteral("tick") : QStringLiteral("untick"));
}

QString ChangeAutosave(Session& s, const Command&)
{
    const QString text = s.text(QStringLiteral("Edit7"));
    s.click(QStringLiteral("Button3"));
    if (!WholeNumber(text))
        s.expect().Errors << IntegerError(text);
    return QStringLiteral("click \"Zmień\" (Edit7 %1)").arg(Quoted(text));
}

QString ChooseFolder(Session& s, const Command& c)
{
    s.fixture().Services.FolderAnswers.enqueue(c.Text);
    s.click(QStringLiteral("Button14"));
    if (!c.Text.isEmpty())
        s.model().Settings.ArchivePath = c.Text.left(150);
    return c.Text.isEmpty() ? QStringLiteral("click \"Wybierz katalog\", cancel")
                            : QStringLiteral("click \"Wybierz katalog\", choose %1").arg(Quoted(c.Text));
}

QString SaveSettings(Session& s, const Command&)
{
    Model& m = s.model();
    MSettings& set = m.Settings;
    QString texts[7];
    for (int i = 0; i < 7; ++i)
        texts[i] = s.text(SettingEdits[i]);
    const bool carry = s.c<QAbstractButton>(QStringLiteral("CheckBox3")).isChecked();
    s.click(QStringLiteral("Button7"));
    const QString done = QStringLiteral("click \"Zapisz ustawienia\"");
    const auto minutes = WholeNumber(texts[0]);
    if (!minutes) {
        s.expect().Errors << IntegerError(texts[0]);
        return done;
    }
    set.AutosaveMinutes = *minutes;
    set.ArchivePath = texts[1].left(150);
    const auto fine = Amount(texts[3]);
    if (!fine) {
        s.expect().Errors << AmountError(texts[3]);
        return done;
    }
    set.FinePerDay = *fine;
    const auto period = WholeNumber(texts[4]);
    if (!period) {
        s.expect().Errors << IntegerError(texts[4]);
        return done;
    }
    set.LoanPeriodDays = static_cast<uint16_t>(*period);
    set.GusCode = texts[5].left(7);
    const auto unit = WholeNumber(texts[6]);
    if (!unit) {
        s.expect().Errors << IntegerError(texts[6]);
        return done;
    }
    set.UnitNumber = static_cast<uint16_t>(*unit);
    set.AutoCarryOver = carry;
    m.Files.Settings = set.lines();
    return done;
}

Command MakeNewYear(Session& s, Random& random)
{
    Command c;
    const Model& m = s.model();
    switch (random.below(6)) {
    case 0:
        c.Text = m.Years.empty() ? QStringLiteral("2013") : QString::number(m.Years[static_cast<size_t>(random.below(static_cast<int>(m.Years.size())))].Year);
        break;
    case 1:
        c.Text = QString::number(random.between(2009, 2016));
        break;
    case 2:
        c.Text = random.typedNumber(2009, 2016);
        break;
    default:
        c.Yes = true; // the year Edit9 proposes
    }
    return c;
}

QString NewYear(Session& s, const Command& c)
{
    Model& m = s.model();
    if (!c.Yes)
        s.type(QStringLiteral("Edit9"), c.Text);
    const QString text = s.text(QStringLiteral("Edit9"));
    const bool answer = c.Pick < 0.5;
    QString done = QStringLiteral("%1click \"Nowy rok\"").arg(c.Yes ? QString() : QStringLiteral("type %1 into Edit9, ").arg(Quoted(c.Text)));
    const auto typed = WholeNumber(text);
    const auto year = typed ? std::optional<uint16_t>(static_cast<uint16_t>(*typed)) : std::nullopt;
    // A year file of its own that holds records is taken over only when the librarian says so.
    const bool asks = year && !m.isRegistered(*year) && *year != m.ActiveYear && m.Files.YearFiles.count(*year)
        && m.Files.YearFiles[*year].holdsRecords();
    if (asks) {
        s.expect().KnownFaults.insert(NewYearReplacesUnregisteredFile);
        s.expectQuestion(QStringLiteral("Plik %1 zawiera już dane. Zastąpić je danymi roku %2?").arg(YearFileName(*year)).arg(m.ActiveYear), answer);
        done += answer ? QStringLiteral(", replace: yes") : QStringLiteral(", replace: no");
    }
    const ChoicesBefore before = TakeChoices(m);
    s.click(QStringLiteral("Button8"));
    if (!year) {
        s.expect().Errors << IntegerError(text);
        return done;
    }
    if (m.isRegistered(*year) || (asks && !answer))
        return done;
    // The working year's changes are written to its own file before its data move on.
    if (m.Touched.count(YearFileName(m.ActiveYear)) || !(m.Files.YearFiles.count(m.ActiveYear) && m.Files.YearFiles[m.ActiveYear] == m.Year)) {
        m.saveWorkingYear();
        s.expect().Written.insert(YearFileName(m.ActiveYear));
    }
    m.Years.push_back(MYear { *year, false });
    m.ActiveYear = *year;
    m.touch(YearsFile);
    m.touch(YearFileName(*year));
    ShowLoaded(s, before, false);
    return done;
}

QString ClickYearRow(Session& s, const Command& c)
{
    const QString list = QStringLiteral("ListBox2");
    const int row = RowOf(s, list, c.Pick);
    s.clickRow(list, row);
    return QStringLiteral("click row %1 of ListBox2 %2").arg(row).arg(Quoted(s.rows(list).value(row)));
}

QString ActivateYear(Session& s, const Command&)
{
    Model& m = s.model();
    const int row = s.selectedRow(QStringLiteral("ListBox2"));
    const QString working = YearFileName(m.ActiveYear);
    const QByteArray image = s.memoryImage(working);
    const ChoicesBefore before = TakeChoices(m);
    s.click(QStringLiteral("Button15"));
    if (row < 0 || row >= static_cast<int>(m.Years.size()))
        return QStringLiteral("click \"Ustaw jako aktywny\" (no row selected)");
    m.saveWorkingYear();
    s.expect().WrittenImages.insert(working, image);
    for (MYear& entry : m.Years)
        entry.Active = false;
    m.Years[static_cast<size_t>(row)].Active = true;
    m.ActiveYear = m.Years[static_cast<size_t>(row)].Year;
    if (!m.Files.YearFiles.count(m.ActiveYear))
        m.Files.YearFiles[m.ActiveYear] = MYearData {};
    m.Year = m.Files.YearFiles[m.ActiveYear];
    m.MemberOrder = m.sortedMemberOrder();
    m.touch(YearsFile);
    s.expect().TablesReplaced = true;
    ShowLoaded(s, before, false);
    return QStringLiteral("click \"Ustaw jako aktywny\" (%1)").arg(m.ActiveYear);
}

QString PickSortDirection(Session& s, const Command& c)
{
    s.click(c.Choice == 0 ? QStringLiteral("RadioButton3") : QStringLiteral("RadioButton4"));
    s.model().SearchMode = static_cast<uint8_t>(c.Choice + 1);
    return c.Choice == 0 ? QStringLiteral("click \"Rosnąco\"") : QStringLiteral("click \"Malejąco\"");
}

QString SortYears(Session& s, const Command&)
{
    Model& m = s.model();
    s.click(QStringLiteral("Button21"));
    if (m.SearchMode == 1 || m.SearchMode == 2) {
        const bool up = m.SearchMode == 1;
        std::stable_sort(m.Years.begin(), m.Years.end(),
            [up](const MYear& a, const MYear& b) { return up ? a.Year < b.Year : a.Year > b.Year; });
    }
    for (MYear& entry : m.Years)
        entry.Active = entry.Year == m.ActiveYear;
    m.touch(YearsFile);
    return QStringLiteral("click \"Sortuj\" (direction %1)").arg(m.SearchMode);
}

QString CarryOver(Session& s, const Command&)
{
    Model& m = s.model();
    const size_t registered = s.fixture().S.Years.size();
    const bool noActive = std::none_of(m.Years.begin(), m.Years.end(), [](const MYear& e) { return e.Active; });
    if (noActive || !m.isRegistered(m.ActiveYear))
        s.expect().KnownFaults.insert(CarryOverReplacesWorkingYear);
    const ChoicesBefore before = TakeChoices(m);
    s.click(QStringLiteral("Button24"));
    const std::vector<TYearEntry>& years = s.fixture().S.Years;
    if (years.size() == registered) {
        s.expect().AnyMessage = true; // refused, and says which file it could not use
        return QStringLiteral("click \"Przepisz czytelników\" (refused)");
    }
    // Into a year neither registered nor holding a file of its own.
    const uint16_t year = years.back().Year;
    if (m.isRegistered(year) || m.Files.YearFiles.count(year))
        s.expect().Mismatches << QStringLiteral("(d) \"Przepisz czytelników\" wrote into %1, which was registered or had a file").arg(YearFileName(year));
    m.Files.YearFiles[year] = m.carriedOver();
    m.Years.push_back(MYear { year, false });
    m.touch(YearsFile);
    ShowLoaded(s, before, false);
    return QStringLiteral("click \"Przepisz czytelników\" (into %1)").arg(year);
}

// --- The left column, the menu, the timers ------------------------------------------------------------

QString Save(Session& s, const Command&)
{
    s.trigger(QStringLiteral("Zapisz1"));
    s.model().saveAll();
    s.expect().Written = { ReadersFile, OrderFile, YearsFile, YearFileName(s.model().ActiveYear) };
    return QStringLiteral("menu \"&Plik\" > \"&Zapisz\"");
}

QString Autosave(Session& s, const Command&)
{
    QMetaObject::invokeMethod(&Timer(s, QStringLiteral("Timer1")), "timeout");
    s.model().saveAll();
    s.expect().Written = { ReadersFile, OrderFile, YearsFile, YearFileName(s.model().ActiveYear) };
    return QStringLiteral("the autosave timer fires");
}

// The questions a discarding command asks, answered as the command says.
bool ExpectDiscardQuestion(Session& s, bool yes)
{
    if (!s.form().unsavedMarkUp() && !s.fixture().S.anyDirty())
        return false;
    s.expect().KnownFaults.insert(ReloadDiscardsUnasked);
    s.expectQuestion(QStringLiteral("Niezapisane zmiany zostaną utracone. Kontynuować?"), yes);
    return true;
}

QString Reload(Session& s, const Command& c)
{
    Model& m = s.model();
    const bool asks = ExpectDiscardQuestion(s, c.Yes);
    if (m.Files.Years && std::none_of(m.Files.Years->begin(), m.Files.Years->end(), [](const MYear& e) { return e.Active; }))
        s.expect().KnownFaults.insert(ReloadWithoutActiveYear);
    if (m.ChosenReader != 0)
        s.expect().KnownFaults.insert(ContactsLostOrMixed);
    const ChoicesBefore before = TakeChoices(m);
    s.trigger(QStringLiteral("Wczytaj1"));
    const QString done = QStringLiteral("menu \"&Plik\" > \"&Wczytaj\"%1").arg(asks ? (c.Yes ? QStringLiteral(", discard: yes") : QStringLiteral(", discard: no")) : QString());
    if (asks && !c.Yes)
        return done;
    m.reload();
    s.expect().TablesReplaced = true;
    m.ReloadedSinceChosen = true;
    ShowLoaded(s, before, true);
    return done;
}

Command MakeClock(Session&, Random& random)
{
    Command c;
    c.Choice = random.below(3);
    c.Pick = random.fraction();
    return c;
}

QString ClockTick(Session& s, const Command& c)
{
    QDateTime& moment = s.fixture().Clock.Moment;
    const QDate before = moment.date();
    QString done;
    switch (c.Choice) {
    case 0: // a minute past midnight
        moment = QDateTime(moment.date().addDays(1), QTime(0, 0, 5));
        done = QStringLiteral("the clock passes midnight");
        break;
    case 1: // some hours later
        moment = moment.addSecs(static_cast<qint64>(c.Pick * 20 * 3600));
        done = QStringLiteral("the clock moves %1 minutes on").arg(static_cast<int>(c.Pick * 20 * 60));
        break;
    default: // the computer slept for days
        moment = moment.addDays(1 + static_cast<int>(c.Pick * 40)).addSecs(3600);
        done = QStringLiteral("the computer sleeps until %1").arg(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    if (moment.date() != before && !(moment.time().hour() == 0 && moment.time().minute() == 0))
        s.expect().KnownFaults.insert(TodayRenewedOnlyAtMidnight);
    QMetaObject::invokeMethod(&Timer(s, QStringLiteral("Timer2")), "timeout");
    s.model().Today = moment.date();
    return done + QStringLiteral(", the clock ticks");
}

QString Exit(Session& s, const Command& c)
{
    Model& m = s.model();
    QString done;
    switch (c.Choice) {
    case 0:
        s.trigger(QStringLiteral("Zakocz1"));
        done = QStringLiteral("menu \"&Plik\" > \"Z&akończ\"");
        break;
    case 1:
        s.click(QStringLiteral("BitBtn1"));
        done = QStringLiteral("click \"&Wyjście\"");
        break;
    default:
        s.form().close();
        done = QStringLiteral("close the window");
    }
    m.saveAll();
    s.expect().Written = { ReadersFile, OrderFile, YearsFile, YearFileName(m.ActiveYear) };
    s.markClosed();
    return done;
}

QString Start(Session& s, const Command&)
{
    s.restart();
    s.expect().TablesReplaced = true;
    return QStringLiteral("start the program again in the same folder");
}

QString Archive(Session& s, const Command&)
{
    Model& m = s.model();
    const QString key = m.Settings.ArchivePath + QLatin1Char('/')
        + s.fixture().Clock.Moment.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".7z");
    s.click(QStringLiteral("Button10"));
    m.Archives[QDir::cleanPath(key)] = m.Files;
    m.Settings.LastArchiveDate = DayCount(m.Today);
    m.Files.Settings = m.Settings.lines();
    m.Archives[QDir::cleanPath(key)].Settings = m.Files.Settings;
    return QStringLiteral("click \"Archiwum\" (%1)").arg(key);
}

Command MakeRestore(Session& s, Random& random)
{
    Command c;
    const QStringList archives = s.model().Archives.keys();
    const int kind = random.below(10);
    c.Text = kind == 0 ? QString() : kind == 1 || archives.isEmpty() ? QStringLiteral("opc.dat") : random.pick(archives);
    c.Yes = random.chance(0.7);
    return c;
}

QString Restore(Session& s, const Command& c)
{
    Model& m = s.model();
    const bool asks = ExpectDiscardQuestion(s, c.Yes);
    const bool isArchive = m.Archives.contains(c.Text);
    if (!asks || c.Yes)
        s.fixture().Services.FileAnswers.enqueue(c.Text.isEmpty() ? QString() : QDir::current().absoluteFilePath(c.Text));
    const ChoicesBefore before = TakeChoices(m);
    s.click(QStringLiteral("Button25"));
    QString done = QStringLiteral("click \"Przywróć z archiwum\"%1").arg(asks ? (c.Yes ? QStringLiteral(", discard: yes") : QStringLiteral(", discard: no")) : QString());
    if (asks && !c.Yes)
        return done;
    if (c.Text.isEmpty())
        return done + QStringLiteral(", cancel");
    done += QStringLiteral(", choose %1").arg(Quoted(c.Text));
    if (!isArchive) {
        s.expect().AnyMessage = true; // says that the file is no archive, and that nothing changed
        return done;
    }
    // The archive's files replace those of the folder; the settings in memory stay.
    const MFiles& archived = m.Archives[c.Text];
    if (archived.Readers)
        m.Files.Readers = archived.Readers;
    if (archived.Order)
        m.Files.Order = archived.Order;
    if (archived.Years)
        m.Files.Years = archived.Years;
    for (const auto& [year, data] : archived.YearFiles)
        m.Files.YearFiles[year] = data;
    m.Files.Settings = archived.Settings;
    m.reload();
    s.expect().TablesReplaced = true;
    s.expect().Restored = true;
    m.ReloadedSinceChosen = true;
    ShowLoaded(s, before, true);
    return done;
}

// --- The table --------------------------------------------------------------------------------

Maker WithText(const std::function<QString(Random&)>& text, int choices = 1)
{
    return [text, choices](Session&, Random& random) {
        Command c;
        c.Choice = random.below(choices);
        c.Text = text(random);
        c.Pick = random.fraction();
        c.Yes = random.chance(0.5);
        return c;
    };
}

bool Open(Session& s)
{
    return !s.closed();
}

std::vector<CommandType> MakeTable()
{
    const auto open = [](Availability a) { return [a](Session& s) { return Open(s) && a(s); }; };
    const auto rows = [](const QString& list) { return [list](Session& s) { return s.rowCount(list) > 0; }; };
    const auto anyText = [](Random& r) { return r.anyText(); };
    std::vector<CommandType> table = {
        // "Czytelnik"
        { QStringLiteral("choose reader"), 12, open(rows(QStringLiteral("ListBox1"))), Picking(), ChooseReader },
        { QStringLiteral("new reader"), 6, open(WhenEnabled(QStringLiteral("Button4"))), Plain(), NewReader },
        { QStringLiteral("type reader field"), 16, open(AnyReaderEditOpen), MakeReaderText, TypeReaderText },
        { QStringLiteral("choose gender"), 3, open(WhenEnabled(QStringLiteral("ComboBox4"))),
            WithText([](Random& r) { return r.pick(std::array<QString, 3> { QString(), QStringLiteral("x"), QStringLiteral("Nieznana") }); }, 3),
            ChooseGender },
        { QStringLiteral("set reader date"), 4,
            open([](Session& s) { return std::any_of(std::begin(ReaderPickers), std::end(ReaderPickers), [&](const QString& p) { return s.enabled(p); }); }),
            MakeReaderDate, SetReaderDate },
        { QStringLiteral("tick withdrawn"), 3, open(WhenEnabled(QStringLiteral("CheckBox1"))), Plain(), TickWithdrawn },
        { QStringLiteral("add reader"), 6, open(WhenEnabled(QStringLiteral("Button5"))), Plain(), AddReader },
        { QStringLiteral("correct reader"), 8, open(WhenEnabled(QStringLiteral("Button6"))), Plain(), CorrectReader },
        { QStringLiteral("tick search"), 2, open([](Session& s) { return s.enabled(QStringLiteral("CheckBox2")) && !s.c<QAbstractButton>(QStringLiteral("CheckBox2")).isChecked(); }), Plain(), TickSearch },
        { QStringLiteral("choose search field"), 3, open(WhenEnabled(QStringLiteral("ComboBox3"))),
            WithText([](Random& r) { return r.pick(std::array<QString, 2> { QStringLiteral("x"), QStringLiteral("Nazwisk") }); }, 4),
            ChooseSearchField },
        { QStringLiteral("search readers"), 3, open(WhenEnabled(QStringLiteral("Button2"))), MakeSearch, Search },
        { QStringLiteral("show readers"), 3, open(WhenEnabled(QStringLiteral("ComboBox2"))),
            WithText([](Random& r) { return r.chance(0.5) ? QStringLiteral("A") : QString(); }, 4), Show },
        { QStringLiteral("sort readers"), 2, open(Always()), Plain(), SortReaders },
        { QStringLiteral("reader contact"), 4, open(WhenEnabled(QStringLiteral("Button27"))), MakeContact, ReaderContact },
        { QStringLiteral("about"), 1, open(Always()), Plain(), About },
        // "Wypożyczenia"
        { QStringLiteral("enrol"), 8, open(WhenEnabled(QStringLiteral("Button11"))), Plain(), Enrol },
        { QStringLiteral("click member row"), 5, open(rows(QStringLiteral("ListBox3"))), Picking(), ClickMemberRow },
        { QStringLiteral("choose member"), 8, open(WhenEnabled(QStringLiteral("Button16"))), Picking(), ChooseMember },
        { QStringLiteral("type workplace"), 3, open(WhenEnabled(QStringLiteral("Edit12"))), WithText(anyText), TypeWorkplace },
        { QStringLiteral("choose occupation"), 3, open(WhenEnabled(QStringLiteral("ComboBox1"))),
            WithText([](Random& r) { return r.pick(std::array<QString, 3> { QString(), QStringLiteral("Z"), QStringLiteral("uczeń") }); }, 10),
            ChooseOccupation },
        { QStringLiteral("correct member"), 4, open(WhenEnabled(QStringLiteral("Button17"))), Plain(), CorrectMember },
        { QStringLiteral("save year"), 2, open(WhenEnabled(QStringLiteral("Button9"))), Plain(), SaveYear },
        { QStringLiteral("member contact"), 2, open(WhenEnabled(QStringLiteral("Button28"))), MakeContact, MemberContact },
        { QStringLiteral("sort members"), 2, open(Always()), Plain(), SortMembers },
        { QStringLiteral("list loans"), 6, open(WhenEnabled(QStringLiteral("Button12"))), WithText([](Random&) { return QString(); }, 2), ListLoans },
        { QStringLiteral("click loan row"), 8, open(rows(QStringLiteral("ListBox4"))), Picking(), ClickLoanRow },
        { QStringLiteral("arrow in loans"), 2, open([](Session& s) { return s.rowCount(QStringLiteral("ListBox4")) > 1; }), WithText([](Random&) { return QString(); }, 2), MoveInLoans },
        { QStringLiteral("type book number"), 8, open(WhenEnabled(QStringLiteral("Edit14"))), MakeBookNumber, TypeBookNumber },
        { QStringLiteral("set loan date"), 3, open(WhenEnabled(QStringLiteral("DateTimePicker4"))), MakeLoanDate,
            [](Session& s, const Command& c) { return SetLoanDate(s, c, QStringLiteral("DateTimePicker4")); } },
        { QStringLiteral("set return date"), 3, open(WhenEnabled(QStringLiteral("DateTimePicker5"))), MakeLoanDate,
            [](Session& s, const Command& c) { return SetLoanDate(s, c, QStringLiteral("DateTimePicker5")); } },
        { QStringLiteral("lend"), 8, open(WhenEnabled(QStringLiteral("Button19"))), Plain(), Lend },
        { QStringLiteral("return"), 8, open(WhenEnabled(QStringLiteral("Button20"))), Plain(), Return },
        { QStringLiteral("pick loan search"), 3, open(Always()), WithText([](Random&) { return QString(); }, 3), PickLoanSearch },
        { QStringLiteral("type loan search"), 3, open(WhenEnabled(QStringLiteral("Edit13"))), MakeLoanSearchText, TypeLoanSearch },
        { QStringLiteral("search loans"), 3, open(WhenEnabled(QStringLiteral("Button18"))), Plain(), SearchLoans },
        { QStringLiteral("listing"), 3, open(Always()), WithText([](Random&) { return QString(); }, 3), Listing },
        { QStringLiteral("sort loans"), 2, open(Always()), Plain(), SortLoans },
        // "Zaległości"
        { QStringLiteral("check arrears"), 2, open(Always()), Plain(), CheckArrears },
        // "Ustawienia"
        { QStringLiteral("type setting"), 4, open(Always()), MakeSetting, TypeSetting },
        { QStringLiteral("tick carry-over"), 1, open(Always()), Plain(), TickCarryOver },
        { QStringLiteral("change autosave"), 1, open(Always()), Plain(), ChangeAutosave },
        { QStringLiteral("choose folder"), 1, open(Always()),
            WithText([](Random& r) { return r.chance(0.3) ? QString() : r.pick(ArchiveFolders); }), ChooseFolder },
        { QStringLiteral("save settings"), 2, open(Always()), Plain(), SaveSettings },
        { QStringLiteral("new year"), 3, open(WhenEnabled(QStringLiteral("Button8"))), MakeNewYear, NewYear },
        { QStringLiteral("click year row"), 3, open(rows(QStringLiteral("ListBox2"))), Picking(), ClickYearRow },
        { QStringLiteral("activate year"), 3, open(WhenEnabled(QStringLiteral("Button15"))), Plain(), ActivateYear },
        { QStringLiteral("pick sort direction"), 1, open(Always()), WithText([](Random&) { return QString(); }, 2), PickSortDirection },
        { QStringLiteral("sort years"), 1, open(Always()), Plain(), SortYears },
        { QStringLiteral("carry over"), 2, open(Always()), Plain(), CarryOver },
        // The left column, the menu, the timers and the clock
        { QStringLiteral("save"), 4, open(Always()), Plain(), Save },
        { QStringLiteral("reload"), 4, open(Always()), WithText([](Random&) { return QString(); }), Reload },
        { QStringLiteral("autosave"), 3, open([](Session& s) { return Timer(s, QStringLiteral("Timer1")).isActive(); }), Plain(), Autosave },
        { QStringLiteral("clock"), 2, open(Always()), MakeClock, ClockTick },
        { QStringLiteral("exit"), 2, open(Always()), WithText([](Random&) { return QString(); }, 3), Exit },
        { QStringLiteral("start"), 1, [](Session& s) { return s.closed(); }, Plain(), Start },
        { QStringLiteral("archive"), 1, open(Always()), Plain(), Archive },
        { QStringLiteral("restore"), 2, open(Always()), MakeRestore, Restore },
    };
    return table;
}

} // namespace

const std::vector<CommandType>& CommandTypes()
{
    static const std::vector<CommandType> table = MakeTable();
    return table;
}

const CommandType* FindCommandType(const QString& kind)
{
    for (const CommandType& type : CommandTypes()) {
        if (type.Kind == kind)
            return &type;
    }
    return nullptr;
}

} // namespace seq
