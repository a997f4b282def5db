/*
 * Drives the "Czytelnik" tab of the real window through a Session and moves the Model the way the
 * program must answer, one command at a time. Each command type pairs a maker, which draws a
 * Command from Random using what the window allows at that moment, with a performer. The performer
 * clicks, types or triggers in the window, updates the model's tables, lists, fields and Touched
 * marks, and returns a line that describes the step. Some performers return an empty text and do
 * nothing when their control is disabled by the time they run. ReaderCommands gathers every type
 * with its name, a number, its condition, its maker and its performer.
 */
#include "CommandSupport.h"

#include "Cp1250.h"
#include "Random.h"
#include "Session.h"
#include "ui/WindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>

// The "Czytelnik" tab: choosing, adding, correcting and withdrawing readers, the list views,
// the search, the reader sort and the contact dialog; and the About box.

namespace seq {

namespace {

// The exact text, blanks included, that Search adds to the expected messages when nothing is
// found.
const QString NoSearchResult = QStringLiteral("  Brak wyników!!!  ");
// Indexed like MReaderFields::Texts and ReaderCapacities, so one Choice picks the edit, its text
// in the model and its limit together; index 2 is the PESEL edit.
const QString ReaderEdits[6] = { QStringLiteral("Edit1"), QStringLiteral("Edit2"),
    QStringLiteral("Edit3"), QStringLiteral("Edit4"), QStringLiteral("Edit5"),
    QStringLiteral("Edit6") };
// What each of the six fields stores, and so what its edit holds at most.
const int ReaderCapacities[6] = { 100, 55, 11, 150, 6, 50 };
// Index 0 is the birth date, 1 the enrolment date and 2 the withdrawal date, matching the fields
// SetReaderDate writes.
const QString ReaderPickers[3] = { QStringLiteral("DateTimePicker1"),
    QStringLiteral("DateTimePicker2"), QStringLiteral("DateTimePicker3") };

// Choice 0 clicks the row, 1 double-clicks it, and any other value clicks it and then presses
// Button1. All three routes end in ChooseReaderOfRow for the same row. The row's text is read
// before clicking, so the description quotes what was chosen.
QString ChooseReader(Session& s, const Command& c)
{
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
    ChooseReaderOfRow(s, row);
    return QStringLiteral("%1 row %2 of ListBox1 %3").arg(how).arg(row).arg(Quoted(shown));
}

// Contacts then start blank and count as the new entry's own, so whatever the contact dialog
// stores before "&Dodaj czytelnika" goes with the new reader.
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
    // The chosen reader's name leaves the left column: no reader is chosen any more.
    m.ChosenReader = 0;
    m.ChosenReaderLabel.clear();
    return QStringLiteral("click \"&Nowy czytelnik\"");
}

// Chooses evenly among the edits enabled right now and relies on its condition, AnyReaderEditOpen,
// to have found at least one. For the PESEL edit, 60% of texts are exactly eleven digits and the
// rest are any text.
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

// If the edit is disabled at this point, nothing is typed and the step returns an empty text. For
// example, a 150-character text typed into Edit5 (capacity 6) leaves only its first six characters
// in the model.
QString TypeReaderText(Session& s, const Command& c)
{
    const QString& edit = ReaderEdits[c.Choice];
    if (!s.enabled(edit))
        return {};
    s.type(edit, c.Text);
    // Typing past the field's capacity is refused.
    s.model().Fields.Texts[c.Choice] = c.Text.left(ReaderCapacities[c.Choice]);
    return QStringLiteral("type %1 into %2").arg(Quoted(c.Text), edit);
}

// Keeps the edit that MakeReaderText picked but makes the text 1 to 20 characters longer than that
// edit's capacity; for Edit6 (capacity 50) that is 51 to 70 characters. Half of these texts are
// pasted instead of typed.
Command MakeTextPastCapacity(Session& s, Random& random)
{
    Command c = MakeReaderText(s, random);
    c.Text = TextOfLength(random, ReaderCapacities[c.Choice] + random.between(1, 20));
    c.Yes = random.chance(0.5); // pasted rather than typed
    return c;
}

// The model takes the cut text just as TypeReaderText does, and ExpectCapacityNote also records an
// expectation tied to that edit's capacity.
QString TypePastCapacity(Session& s, const Command& c)
{
    const QString& edit = ReaderEdits[c.Choice];
    if (!s.enabled(edit))
        return {};
    if (c.Yes)
        s.paste(edit, c.Text);
    else
        s.type(edit, c.Text);
    s.model().Fields.Texts[c.Choice] = c.Text.left(ReaderCapacities[c.Choice]);
    ExpectCapacityNote(s, ReaderCapacities[c.Choice]);
    return QStringLiteral("%1 %2 into %3 (it holds %4)").arg(c.Yes ? QStringLiteral("paste") : QStringLiteral("type"), Quoted(c.Text), edit).arg(ReaderCapacities[c.Choice]);
}

// The condition of both typing commands: true when at least one of the six edits is enabled, which
// is what MakeReaderText needs to pick one.
bool AnyReaderEditOpen(Session& s)
{
    return std::any_of(std::begin(ReaderEdits), std::end(ReaderEdits), [&](const QString& e) { return s.enabled(e); });
}

// Choice 0 or 1 chooses that entry of ComboBox4 and stores its index as Gender. Any other choice
// types c.Text into the box instead, which leaves no entry chosen, so Gender becomes -1.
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

// Birth dates are drawn from 1920 to 2012, and enrolment and withdrawal dates from 2005 to
// mid-2013. As with the edits, the condition makes sure at least one picker is enabled.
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

// Whether the date is typed with the keys or set, the model takes it as given, into the field that
// matches the picker's index.
QString SetReaderDate(Session& s, const Command& c)
{
    const QString& picker = ReaderPickers[c.Choice];
    if (!s.enabled(picker))
        return {};
    if (c.Yes) {
        s.typeDate(picker, c.Date);
    } else {
        s.setDate(picker, c.Date);
    }
    MReaderFields& f = s.model().Fields;
    (c.Choice == 0 ? f.BirthDate : c.Choice == 1 ? f.EnrolDate : f.WithdrawDate) = c.Date;
    return QStringLiteral("%1 %2 in %3").arg(c.Yes ? QStringLiteral("type") : QStringLiteral("set"), c.Date.toString(Qt::ISODate), picker);
}

// Flips CheckBox1 from the state it shows now. Unticking also resets the model's withdrawal date
// to ClockDate(s); ticking leaves the date as it was.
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

QString AddReader(Session& s, const Command& c)
{
    Model& m = s.model();
    // A PESEL that does not fit makes the window ask first; going back stores nothing.
    const qsizetype questions = s.questionsAsked().size();
    s.answerIfAsked(c.Yes);
    s.click(QStringLiteral("Button5"));
    if (s.askedThisStep(questions) && !c.Yes)
        return QStringLiteral("click \"&Dodaj czytelnika\", PESEL warning: \"Wróć do poprawiania\"");
    // A new reader gets only the contact details stored for this entry (a blank telephone
    // when none were).
    MReader base;
    base.Phone = QString(12, QLatin1Char(' '));
    if (m.EntryIsCurrent) {
        base.Phone = m.CurrentContacts.Phone;
        base.GgNumber = m.CurrentContacts.GgNumber;
        base.SkypeName = m.CurrentContacts.SkypeName;
        base.Email = m.CurrentContacts.Email;
    }
    // The new reader's number is its 1-based position, that is, the new size of Readers. It goes
    // to the end of both Order and the list, and czyt.dat and idx.dat are both marked changed.
    m.Readers.push_back(m.storedFrom(m.Fields, base));
    const auto n = static_cast<int32_t>(m.Readers.size());
    m.Order.push_back(n);
    m.Listed.push_back(n);
    m.touch(ReadersFile);
    m.touch(OrderFile);
    m.Tab = ReaderTab::Browsing;
    // Left true after adding, so the next correction loads its contacts from the chosen reader
    // instead of keeping this entry's.
    m.EntryIsCurrent = true;
    EndNewEntry(m);
    ClearFields(s, m);
    return s.askedThisStep(questions) ? QStringLiteral("click \"&Dodaj czytelnika\", PESEL warning: \"Zapisz mimo to\"")
                                      : QStringLiteral("click \"&Dodaj czytelnika\"");
}

// Button6 does two jobs, decided by Tab. While browsing, it starts a correction of the chosen
// reader; in any other state, it stores the correction being typed, after the same PESEL question
// as adding.
QString CorrectReader(Session& s, const Command& c)
{
    Model& m = s.model();
    if (m.Tab == ReaderTab::Browsing) {
        s.click(QStringLiteral("Button6"));
        if (!m.hasReader(m.ChosenReader)) {
            // With no valid chosen reader the window must show NoMemberChosen, and the tab stays
            // in browsing.
            s.expect().Messages << NoMemberChosen;
            return QStringLiteral("click \"&Popraw dane\" (no reader chosen)");
        }
        // From the chosen reader's stored record, with the contact details stored for it
        // since it was chosen.
        m.Listed = m.Order;
        m.CutRows = 0;
        m.Tab = ReaderTab::Correction;
        m.Fields = m.fieldsOf(m.reader(m.ChosenReader), ClockDate(s));
        m.ChosenReaderLabel = m.reader(m.ChosenReader).Surname + QLatin1Char('\n') + m.reader(m.ChosenReader).FirstName;
        // Contacts are loaded from the reader only when the current ones belong to a new entry;
        // otherwise the ones stored since choosing are kept. Either way they now belong to the
        // chosen reader.
        if (m.EntryIsCurrent)
            m.CurrentContacts = MContacts::of(m.reader(m.ChosenReader));
        m.EntryIsCurrent = false;
        return QStringLiteral("click \"&Popraw dane\" (start a correction)");
    }
    const qsizetype questions = s.questionsAsked().size();
    s.answerIfAsked(c.Yes);
    s.click(QStringLiteral("Button6"));
    // Storing without a valid chosen reader leaves the model untouched.
    if (!m.hasReader(m.ChosenReader))
        return QStringLiteral("click \"&Popraw dane\" (store a correction, no reader chosen)");
    if (s.askedThisStep(questions) && !c.Yes)
        return QStringLiteral("click \"&Popraw dane\" (store the correction), PESEL warning: \"Wróć do poprawiania\"");
    // The base is the stored reader with its contacts replaced by the current ones, so storedFrom
    // lays only the typed fields over it and the comparison below catches a change to either.
    MReader base = m.reader(m.ChosenReader);
    base.Phone = m.CurrentContacts.Phone;
    base.GgNumber = m.CurrentContacts.GgNumber;
    base.SkypeName = m.CurrentContacts.SkypeName;
    base.Email = m.CurrentContacts.Email;
    const MReader stored = m.storedFrom(m.Fields, base);
    // A correction that changes nothing raises no mark; one that does shows the name as
    // stored in the left column.
    if (!(stored == m.reader(m.ChosenReader))) {
        m.reader(m.ChosenReader) = stored;
        m.ChosenReaderLabel = stored.Surname + QLatin1Char('\n') + stored.FirstName;
        m.touch(ReadersFile);
    }
    // The chosen reader is expected to be named whether or not the correction changed anything.
    s.expect().NamedReader = m.ChosenReader;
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
    }
    // Choices 0 to 2 choose surname, first name or PESEL and set SearchMode to 1 to 3. Typing into
    // the box sets it to 0, which means no field is chosen.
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

// When readers exist, 70% of searches take up to six characters of a random reader's surname,
// first name or PESEL, starting anywhere up to the very end. For example, starting at 5 in "Nowak"
// gives an empty fragment. Some fragments are lower-cased or padded; the rest of the searches use
// any text.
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

// The answer is queued for the input dialog, and the edit of the chosen field (Texts[mode - 1]) is
// emptied, only when a field is chosen; with mode 0 nothing is asked.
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
    // Every row of the result counts as cut, since the whole list now shows as a search result.
    m.CutRows = static_cast<int>(m.Listed.size());
    if (m.Listed.empty())
        s.expect().Messages << NoSearchResult;
    // The mode goes back to 0 after every search, so the next search needs a field chosen again.
    m.SearchMode = 0;
    return mode >= 1 && mode <= 3 ? QStringLiteral("click \"Wyszukaj\", answer %1").arg(Quoted(c.Text))
                                  : QStringLiteral("click \"Wyszukaj\" (no field chosen)");
}

// Choices 0 to 2 list the readers that shownReaders gives for "Wszystkich", "Aktywnych" or
// "Wypisanych"; any other choice types c.Text into the box.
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
    // The search mode survives only an empty typed text, the one case in which the box did not
    // change.
    if (c.Choice < 3 || !c.Text.isEmpty())
        m.SearchMode = 0;
    return done;
}

QString SortReaders(Session& s, const Command&)
{
    Model& m = s.model();
    s.trigger(QStringLiteral("Czytelnikw1"));
    // The sorted order replaces Order and is listed in full, with no search cut.
    m.Order = m.sortedReaderOrder();
    m.Listed = m.Order;
    m.CutRows = 0;
    // Written at once, unless readers are unsaved: then with them, after czyt.dat.
    if (m.Touched.count(ReadersFile)) {
        m.touch(OrderFile);
    } else {
        // Written at once: the file copy now equals memory, and idx.dat is expected among the
        // files written in this step.
        m.Files.Order = m.Order;
        s.expect().Written.insert(OrderFile);
    }
    return QStringLiteral("menu \"&Sortuj\" > \"&Czytelników\"");
}

QString ReaderContact(Session& s, const Command& c)
{
    Model& m = s.model();
    // c.Text encodes the work to do in the dialog. Its answers are queued before Button27 is
    // pressed so the dialog finds them waiting. After that, the shown texts are checked against
    // CurrentContacts, and only then are the results stored back into them.
    const ContactWork work = DecodeContactWork(c.Text);
    QStringList shown;
    QueueContactWork(s, work, shown);
    s.click(QStringLiteral("Button27"));
    ExpectContactsShown(s, m.CurrentContacts, shown);
    StoreContactWork(s, work, shown, m.CurrentContacts);
    return QStringLiteral("click \"Kontakt\" on \"Czytelnik\": %1").arg(DescribeContactWork(work));
}

// Only opens the About box; the model does not change.
QString About(Session& s, const Command&)
{
    s.trigger(QStringLiteral("Informacja1"));
    return QStringLiteral("menu \"&O programie\" > \"&Informacja\"");
}

} // namespace

// Each entry gives the name, a number, the condition under which the command may run, the maker of
// its Command and the performer. "sort readers" and "about" may run at any time.
std::vector<CommandType> ReaderCommands()
{
    return {
        { QStringLiteral("choose reader"), 12, WhenRows(QStringLiteral("ListBox1")), Picking(), ChooseReader },
        { QStringLiteral("new reader"), 6, WhenEnabled(QStringLiteral("Button4")), Plain(), NewReader },
        { QStringLiteral("type reader field"), 16, WhenOpenAnd(AnyReaderEditOpen), MakeReaderText, TypeReaderText },
        { QStringLiteral("type past capacity"), 3, WhenOpenAnd(AnyReaderEditOpen), MakeTextPastCapacity, TypePastCapacity },
        { QStringLiteral("choose gender"), 3, WhenEnabled(QStringLiteral("ComboBox4")),
            WithText([](Random& r) { return r.pick(std::array<QString, 3> { QString(), QStringLiteral("x"), QStringLiteral("Nieznana") }); }, 3),
            ChooseGender },
        { QStringLiteral("set reader date"), 4,
            WhenOpenAnd([](Session& s) { return std::any_of(std::begin(ReaderPickers), std::end(ReaderPickers), [&](const QString& p) { return s.enabled(p); }); }),
            MakeReaderDate, SetReaderDate },
        { QStringLiteral("tick withdrawn"), 3, WhenEnabled(QStringLiteral("CheckBox1")), Plain(), TickWithdrawn },
        { QStringLiteral("add reader"), 6, WhenEnabled(QStringLiteral("Button5")), Choosing(1), AddReader },
        { QStringLiteral("correct reader"), 8, WhenEnabled(QStringLiteral("Button6")), Choosing(1), CorrectReader },
        { QStringLiteral("tick search"), 2, WhenOpenAnd([](Session& s) { return s.enabled(QStringLiteral("CheckBox2")) && !s.c<QAbstractButton>(QStringLiteral("CheckBox2")).isChecked(); }), Plain(), TickSearch },
        { QStringLiteral("choose search field"), 3, WhenEnabled(QStringLiteral("ComboBox3")),
            WithText([](Random& r) { return r.pick(std::array<QString, 2> { QStringLiteral("x"), QStringLiteral("Nazwisk") }); }, 4),
            ChooseSearchField },
        { QStringLiteral("search readers"), 3, WhenEnabled(QStringLiteral("Button2")), MakeSearch, Search },
        { QStringLiteral("show readers"), 3, WhenEnabled(QStringLiteral("ComboBox2")),
            WithText([](Random& r) { return r.chance(0.5) ? QStringLiteral("A") : QString(); }, 4), Show },
        { QStringLiteral("sort readers"), 2, Always(), Plain(), SortReaders },
        { QStringLiteral("reader contact"), 4, WhenEnabled(QStringLiteral("Button27")), ContactMaker(), ReaderContact },
        { QStringLiteral("about"), 1, Always(), Plain(), About },
    };
}

} // namespace seq
