/*
 * Helpers shared by the command tables: ways to build the availability test and the random filler
 * of a table entry, the model side of choosing readers and members, the refresh after a reload or
 * year switch, and the contact dialog as a person uses it. A command's random contact work is
 * packed into its text by `ContactMaker`, unpacked by `DecodeContactWork` when the step runs, and
 * queued with `QueueContactWork` before the click that opens the dialog. `QueueContactWork` fills
 * `shown` with what the dialog opened on. `ExpectContactsShown` and `StoreContactWork` then read
 * `shown` to judge the dialog and to move the model.
 */
#include "CommandSupport.h"

#include "Cp1250.h"
#include "Random.h"
#include "Session.h"
#include "ui/WindowFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace seq {

namespace {

// Joins the fields with U+001F: the store flag as "1" or "0", the link index, then each of the
// four texts as "+" and the text when typed, or "-" when not. For example, storing, no link and
// only "123" typed into GG gives 1␟-1␟-␟+123␟-␟-.
QString EncodeContactWork(const ContactWork& w)
{
    QStringList parts { w.Store ? QStringLiteral("1") : QStringLiteral("0"), QString::number(w.Link) };
    for (int i = 0; i < 4; ++i)
        parts << (w.Typed[i] ? QStringLiteral("+") + w.Texts[i] : QStringLiteral("-"));
    return parts.join(QChar(0x1F));
}


// Stores in 70% of cases, and each of the four fields is typed in 40% of cases. The telephone is
// mostly 3 to 15 digits, the GG field a typed number from 0 to 99999999, and Skype and e-mail any
// text.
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
    // -1 means no link button is clicked; 0, 1 and 2 index the three link buttons in
    // `QueueContactWork` and `DescribeContactWork`.
    work.Link = random.chance(0.2) ? random.below(3) : -1;
    return work;
}

} // namespace

// A text of 50 characters becomes its first 37 characters, then "…", in quotes, followed by " (50
// characters)". A text of 40 or fewer is quoted whole.
QString Quoted(const QString& text)
{
    const QString shown = text.size() > 40 ? text.left(37) + QStringLiteral("…") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"')
        + (text.size() > 40 ? QStringLiteral(" (%1 characters)").arg(text.size()) : QString());
}

// With 5 rows a pick of 0.5 gives row 2, and the `min` keeps a pick of 1.0 on row 4. With no rows
// the result is -1.
int RowOf(Session& s, const QString& list, double pick)
{
    return std::min(static_cast<int>(pick * s.rowCount(list)), s.rowCount(list) - 1);
}

QDate ClockDate(Session& s)
{
    return s.fixture().Clock.Moment.date();
}

// The form must have a timer of that name, because the lookup result is dereferenced directly.
QTimer& Timer(Session& s, const QString& name)
{
    return *s.form().findChild<QTimer*>(name);
}
// --- Table entries ---------------------------------------------------------------------------

Availability WhenOpenAnd(const std::function<bool(Session&)>& condition)
{
    // A closed window offers no command, and the condition is evaluated only while the window is
    // open.
    return [condition](Session& s) { return !s.closed() && condition(s); };
}

Availability WhenEnabled(const QString& control)
{
    return WhenOpenAnd([control](Session& s) { return s.enabled(control); });
}

Availability WhenRows(const QString& list)
{
    return WhenOpenAnd([list](Session& s) { return s.rowCount(list) > 0; });
}

Availability Always()
{
    return WhenOpenAnd([](Session&) { return true; });
}

// A command with every field at its default, for steps that need no chosen values.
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

// All four fields are filled, so one maker serves commands that read any of `Choice`, `Text`,
// `Pick` or `Yes`.
Maker WithText(const std::function<QString(Random&)>& text, int choices)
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

// The same maker with an empty text, for commands that only need a choice, a pick or a yes.
Maker Choosing(int choices)
{
    return WithText([](Random&) { return QString(); }, choices);
}

// --- Texts past a field's capacity ------------------------------------------------------------

QString TextOfLength(Random& random, int length)
{
    // Appends a name, a space and three digits until the text is at least `length` long, then cuts
    // it to exactly `length`. A length of 0 gives an empty text.
    QString text;
    while (text.size() < length)
        text += random.name() + QLatin1Char(' ') + random.digits(3);
    return text.left(length);
}

// Reads the tooltip the window shows now. If it is not the capacity note for `capacity`, a
// mismatch is recorded under invariant (a).
void ExpectCapacityNote(Session& s, int capacity)
{
    const QString note = QStringLiteral("Tu mieści się najwyżej %1 znaków: reszty tekstu nie przyjęto.").arg(capacity);
    if (QToolTip::text() != note)
        s.expect().Mismatches << QStringLiteral("(a) a text past the field's %1 characters was cut, and the edit said \"%2\"").arg(capacity).arg(QToolTip::text());
}

// --- The reader fields of the "Czytelnik" tab --------------------------------------------------

void ClearFields(Session& s, Model& m)
{
    // The withdrawal date goes back to the clock date only when the withdrawn box was ticked.
    // Otherwise the date stays as it was.
    for (QString& text : m.Fields.Texts)
        text.clear();
    m.Fields.Gender = 0;
    if (m.Fields.Withdrawn)
        m.Fields.WithdrawDate = ClockDate(s);
    m.Fields.Withdrawn = false;
    // The occupation box belongs to the loans tab: it keeps showing the chosen member.
}

void ChooseReaderOfRow(Session& s, int row)
{
    Model& m = s.model();
    // A row past the listed readers, or one whose reader is gone, leaves every choice as it was.
    if (row >= static_cast<int>(m.Listed.size()) || !m.hasReader(m.Listed[static_cast<size_t>(row)]))
        return;
    const int32_t n = m.Listed[static_cast<size_t>(row)];
    m.ChosenReader = n;
    // The label is the surname, a line break, then the first name.
    m.ChosenReaderLabel = m.reader(n).Surname + QLatin1Char('\n') + m.reader(n).FirstName;
    m.CurrentContacts = MContacts::of(m.reader(n));
    // Choosing a reader ends a new entry, and the contacts become that reader's own.
    m.EntryIsCurrent = false;
    m.Fields = m.fieldsOf(m.reader(n), ClockDate(s));
}

// Does nothing unless a new entry is under way. The contacts then return to the chosen reader's,
// or to blank ones when no reader is chosen.
void EndNewEntry(Model& m)
{
    if (!m.EntryIsCurrent)
        return;
    m.CurrentContacts = m.hasReader(m.ChosenReader) ? MContacts::of(m.reader(m.ChosenReader)) : MContacts::blank();
    m.EntryIsCurrent = false;
}
// --- The one refresh path after a load or a change of the working year ------------------------


ChoicesBefore TakeChoices(const Model& m)
{
    // The reader record is copied only when the chosen reader exists; otherwise `Reader` stays 0
    // and `ShowLoaded` drops the choice.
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

// The reader stays chosen only if its whole record is equal before and after. For example, if
// reader 5 had its phone changed in the loaded files, the chosen reader becomes 0 with a blank
// label and blank contacts.
void ShowLoaded(Session& s, const ChoicesBefore& before, bool everything)
{
    Model& m = s.model();
    if (everything) {
        const bool sameReader = before.Reader != 0 && m.hasReader(before.Reader) && m.reader(before.Reader) == before.ReaderRecord;
        m.ChosenReader = sameReader ? before.Reader : 0;
        m.ChosenReaderLabel = sameReader ? m.reader(before.Reader).Surname + QLatin1Char('\n') + m.reader(before.Reader).FirstName : QString();
        m.CurrentContacts = sameReader ? MContacts::of(m.reader(before.Reader)) : MContacts::blank();
        m.EntryIsCurrent = false;
        m.Tab = ReaderTab::Browsing;
        ClearFields(s, m);
        // The reader list shows the full order again, with no rows cut away.
        m.Listed = m.Order;
        m.CutRows = 0;
    }
    const int32_t member = before.Member;
    // A member is kept when the year is unchanged and the same member number still has the same
    // reader and card. Other fields may differ; the record is then taken anew from the loaded
    // data.
    const bool sameMember = member != 0 && m.hasMember(member) && before.Year == m.ActiveYear
        && m.member(member).ReaderNumber == before.MemberRecord.ReaderNumber
        && m.member(member).CardNumber == before.MemberRecord.CardNumber;
    if (sameMember) {
        m.ChosenMember = member;
        m.ChosenMemberRecord = m.member(member);
        m.showChosenMember();
        // Because the member is the one chosen before, the check of the loan date is not triggered
        // here.
        ExpectChosenMemberShown(s, member);
    } else {
        m.clearChosenMember();
    }
    // Whatever happened, the loan list is emptied and no loan is selected.
    m.ListedLoans.clear();
    m.SelectedLoan = 0;
}



Maker ContactMaker()
{
    return [](Session&, Random& random) {
        Command c;
        // The work travels in the command's text, so a replayed step does the same typing and
        // clicking without drawing random numbers again.
        c.Text = EncodeContactWork(MakeContactWork(random));
        return c;
    };
}

ContactWork DecodeContactWork(const QString& text)
{
    // Missing parts read as empty strings: the store flag then reads false, and the untyped fields
    // keep empty texts.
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

// The description lists the actions in the order `QueueContactWork` performs them: the typing,
// "Zapisz", the link, then closing.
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

void ExpectChosenMemberShown(Session& s, int32_t memberBefore)
{
    const Model& m = s.model();
    const int row = s.selectedRow(QStringLiteral("ListBox3"));
    // If the selected row lies within the member order, it must hold the chosen member. With no
    // selection, or one past the order, the check passes only when the chosen member is unlisted
    // or none is chosen.
    const bool listed = std::find(m.MemberOrder.begin(), m.MemberOrder.end(), m.ChosenMember) != m.MemberOrder.end();
    const bool highlighted = row >= 0 && row < static_cast<int>(m.MemberOrder.size())
        ? m.MemberOrder[static_cast<size_t>(row)] == m.ChosenMember
        : !listed || m.ChosenMember == 0;
    if (!highlighted)
        s.expect().Mismatches << QStringLiteral("(b) ListBox3 highlights row %1, the chosen member is %2").arg(row).arg(m.ChosenMember);
    const QDate loanDate = s.date(QStringLiteral("DateTimePicker4"));
    // Choosing a different member must put DateTimePicker4 back to the clock date; keeping the
    // same member leaves the date alone.
    if (m.ChosenMember != memberBefore && loanDate != ClockDate(s))
        s.expect().Mismatches << QStringLiteral("(b) another member was chosen, but the loan date stays %1").arg(loanDate.toString(Qt::ISODate));
}

void SaveReadersFirst(Session& s)
{
    Model& m = s.model();
    // Only the reader files the model marked as touched are expected to be written. The model then
    // counts them as saved.
    for (const QString& file : { ReadersFile, OrderFile }) {
        if (m.Touched.count(file))
            s.expect().Written.insert(file);
    }
    m.saveReaderFiles();
}

// Queues the work for the next modal dialog; `shown` receives the four texts it showed.
void QueueContactWork(Session& s, const ContactWork& work, QStringList& shown)
{
    // `s` and `shown` are captured by reference, so they must outlive the click that opens the
    // dialog. The four edits are read before anything is typed, so `shown` holds what the dialog
    // opened on.
    s.fixture().Services.ModalActions.enqueue([&s, work, &shown](QDialog& dialog) {
        static const char* edits[4] = { "Edit1", "Edit2", "Edit3", "Edit4" };
        for (const char* name : edits)
            shown << dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
        for (int i = 0; i < 4; ++i) {
            if (work.Typed[i])
                s.type(*dialog.findChild<QLineEdit*>(QLatin1String(edits[i])), work.Texts[i]);
        }
        // "Zapisz" is clicked before any link button, matching the order `DescribeContactWork`
        // reports.
        if (work.Store)
            dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        static const char* links[3] = { "Button2", "BitBtn1", "BitBtn2" };
        if (work.Link >= 0)
            dialog.findChild<QPushButton*>(QLatin1String(links[work.Link]))->click();
    });
}

// The contact values the dialog stores into the record it works on: the telephone first,
// then the GG number, which stops the rest when it is no number.
bool StoreContactWork(Session& s, const ContactWork& w, const QStringList& shown, MContacts& contacts)
{
    if (!w.Store)
        return false;
    // A field that was not typed keeps the text the dialog showed. The telephone is mapped to
    // Windows-1250 and cut to 12 characters.
    const QString phone = w.Typed[0] ? w.Texts[0] : shown.value(0);
    contacts.Phone = AsStored(phone).left(12);
    const QString ggText = w.Typed[1] ? w.Texts[1] : shown.value(1);
    const std::optional<int32_t> gg = WholeNumber(ggText);
    // The telephone is already in `contacts` when the GG number fails to parse. Callers therefore
    // compare the contacts, not only this result.
    if (!gg) {
        s.expect().Errors << IntegerError(ggText);
        return false;
    }
    contacts.GgNumber = *gg;
    // Skype and e-mail are each mapped to Windows-1250 and cut to 100 characters.
    contacts.SkypeName = AsStored(w.Typed[2] ? w.Texts[2] : shown.value(2)).left(100);
    contacts.Email = AsStored(w.Typed[3] ? w.Texts[3] : shown.value(3)).left(100);
    return true;
}

// What the contact dialog must show for the values it opens on.
void ExpectContactsShown(Session& s, const MContacts& contacts, const QStringList& shown)
{
    // The telephone without the spaces that pad it, so that typing is not pushed past its width.
    QString phone = contacts.Phone;
    // For example, a phone of "601 222 " is expected as "601 222". Inner spaces stay.
    while (phone.endsWith(QLatin1Char(' ')))
        phone.chop(1);
    // The GG number is expected as plain decimal text.
    const QStringList expected = { phone, QString::number(contacts.GgNumber),
        contacts.SkypeName, contacts.Email };
    if (shown != expected)
        s.expect().Mismatches << QStringLiteral("(a) the contact dialog shows %1, the record holds %2")
                                     .arg(shown.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
}
} // namespace seq
