/*
 * Table entries and run functions for the loans tab and the arrears tab. Each run function drives
 * the window through the session: it clicks, types or scans, and registers any question or message
 * it expects before the action that raises it. It then moves the model the way the window should
 * have moved. Members are 1-based positions in `Year.Members`, and loans are 1-based positions in
 * `Year.Loans`. Choosing a member goes through `chooseMember` followed by
 * `ExpectChosenMemberShown`. Every change to members or loans marks the working year's file as
 * touched. The reader file is marked too when the member contact dialog changes a reader.
 */
#include "CommandSupport.h"

#include "Cp1250.h"
#include "Random.h"
#include "Session.h"
#include "ui/WindowFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <numeric>

// The "Wypożyczenia" tab (enrolment, members, lending and returns, searches and listings,
// the loan and member sorts) and the "Zaległości" tab.

namespace seq {

namespace {

// The two spaces on each side belong to the message and are compared exactly.
const QString NoSuchCard = QStringLiteral("  Nie ma tylu czytelników  ");

// --- Enrolment and members ----------------------------------------------------------------------

// The reader enrolled into the working year with the next card, and chosen.
void EnrolInWorkingYear(Session& s, int32_t reader, int32_t memberBefore)
{
    Model& m = s.model();
    // The new card is one past the larger of the member count and the highest card. Cards 1, 2 and
    // 7 among three members give 8, and cards 1, 1 and 2 give 4.
    int32_t highestCard = 0;
    for (const MMember& member : m.Year.Members)
        highestCard = std::max(highestCard, member.CardNumber);
    // The new member starts from the record of the member chosen before, so occupation and
    // workplace carry over from it.
    MMember member = m.ChosenMemberRecord;
    // With no member chosen before, the occupation is left to pick: none given.
    if (m.ChosenMember == 0)
        member.Occupation = 255;
    member.ReaderNumber = reader;
    member.CardNumber = std::max(static_cast<int32_t>(m.Year.Members.size()), highestCard) + 1;
    // The age is the working year minus the birth year: 2012 and 2000 give 12.
    member.Age = static_cast<uint8_t>(m.ActiveYear - DateOf(m.reader(reader).BirthDate).year());
    m.Year.Members.push_back(member);
    // The new member's number is its position at the end of `Year.Members`, and it joins the end
    // of the list order.
    m.MemberOrder.push_back(static_cast<int32_t>(m.Year.Members.size()));
    m.chooseMember(static_cast<int32_t>(m.Year.Members.size()));
    ExpectChosenMemberShown(s, memberBefore);
    m.touch(YearFileName(m.ActiveYear));
}

// The first member of the year that is the reader; 0 none.
int32_t MemberOfReader(const Model& m, int32_t reader)
{
    // Returns a 1-based position, so 0 can mean that the reader has no member.
    const auto first = std::find_if(m.Year.Members.begin(), m.Year.Members.end(),
        [reader](const MMember& member) { return member.ReaderNumber == reader; });
    return first == m.Year.Members.end() ? 0 : static_cast<int32_t>(first - m.Year.Members.begin()) + 1;
}

// "KOWALSKI JAN (karta 12)": a reader as the desk names one; the name alone with no member.
QString ReaderAtDesk(const Model& m, int32_t reader)
{
    // The card shown is that of the reader's first member in the year.
    const int32_t member = MemberOfReader(m, reader);
    return member == 0 ? m.readerName(reader)
                       : QStringLiteral("%1 (karta %2)").arg(m.readerName(reader)).arg(m.Year.Members[static_cast<size_t>(member - 1)].CardNumber);
}

// A loan of the book not returned: the reader's own, else the first of another's; 0 none.
int32_t OpenLoanOfBook(const Model& m, int32_t book, int32_t reader)
{
    // A return date of 0 marks a loan not yet returned. Say book 17 has loans 2 (reader 9) and 4
    // (reader 5) both out. Reader 5 gets 4, and reader 3 gets 2.
    int32_t another = 0;
    for (int32_t l = 1; l <= static_cast<int32_t>(m.Year.Loans.size()); ++l) {
        const MLoan& loan = m.Year.Loans[static_cast<size_t>(l - 1)];
        if (loan.BookNumber != book || loan.ReturnDate != 0)
            continue;
        if (loan.ReaderNumber == reader)
            return l;
        if (another == 0)
            another = l;
    }
    return another;
}

// A withdrawn member is lent to only when the librarian says so: the question, and whether
// the loan goes ahead with `yes`.
bool ExpectWithdrawnQuestion(Session& s, int32_t reader, bool yes)
{
    const Model& m = s.model();
    // A reader that is missing or not withdrawn raises no question and may be lent to.
    if (!m.hasReader(reader) || !m.reader(reader).Withdrawn)
        return true;
    s.expectQuestion(QStringLiteral("Czytelnik %1 jest wypisany. Wypożyczyć mimo to?").arg(ReaderAtDesk(m, reader)), yes);
    return yes;
}

QString Enrol(Session& s, const Command& c)
{
    Model& m = s.model();
    // Counts as enrolled when any member of the working year already has the chosen reader.
    const bool enrolled = std::any_of(m.Year.Members.begin(), m.Year.Members.end(),
        [&](const MMember& member) { return member.ReaderNumber == m.ChosenReader; });
    // A withdrawn reader is enrolled only when the librarian says so.
    const bool asks = m.hasReader(m.ChosenReader) && !enrolled && m.reader(m.ChosenReader).Withdrawn;
    // The question is registered before the click, because the click is when the window asks it.
    if (asks)
        s.expectQuestion(QStringLiteral("Czytelnik %1 jest wypisany. Czy mimo to dodać go do roku %2?")
                             .arg(m.readerName(m.ChosenReader))
                             .arg(m.ActiveYear),
            c.Yes);
    // Taken before the click, so `ExpectChosenMemberShown` can tell whether the choice moved.
    const int32_t memberBefore = m.ChosenMember;
    s.click(QStringLiteral("Button11"));
    // The outcomes are checked in order: no reader (a message), already enrolled (nothing),
    // declined (nothing); only then is the reader enrolled.
    if (!m.hasReader(m.ChosenReader)) {
        s.expect().Messages << NoMemberChosen;
        return QStringLiteral("click \"Dodaj wybranego czytelnika\" (no reader chosen)");
    }
    if (enrolled)
        return QStringLiteral("click \"Dodaj wybranego czytelnika\" (already enrolled)");
    if (asks && !c.Yes)
        return QStringLiteral("click \"Dodaj wybranego czytelnika\" (withdrawn: no)");
    EnrolInWorkingYear(s, m.ChosenReader, memberBefore);
    return asks ? QStringLiteral("click \"Dodaj wybranego czytelnika\" (withdrawn: yes)")
                : QStringLiteral("click \"Dodaj wybranego czytelnika\"");
}

// Only highlights the row. The model is left alone, because choosing needs "Wybierz czytelnika" or
// a double-click.
QString ClickMemberRow(Session& s, const Command& c)
{
    const QString list = QStringLiteral("ListBox3");
    const int row = RowOf(s, list, c.Pick);
    const QString shown = s.rows(list).value(row);
    s.clickRow(list, row);
    return QStringLiteral("click row %1 of ListBox3 %2").arg(row).arg(Quoted(shown));
}

void ChooseMemberOfRow(Session& s, int row, int32_t memberBefore)
{
    Model& m = s.model();
    // No selection (-1) or a row past the member order leaves the choice as it was.
    if (row < 0 || row >= static_cast<int>(m.MemberOrder.size()) || !m.hasMember(m.MemberOrder[static_cast<size_t>(row)]))
        return;
    m.chooseMember(m.MemberOrder[static_cast<size_t>(row)]);
    ExpectChosenMemberShown(s, memberBefore);
}

QString ChooseMember(Session& s, const Command& c)
{
    const QString list = QStringLiteral("ListBox3");
    const int32_t memberBefore = s.model().ChosenMember;
    // `Picking()` gives a choice of 0, 1 or 2. Choice 0, or an empty list, uses the button with
    // whatever row is selected; 1 and 2 double-click the picked row.
    if (c.Choice == 0 || s.rowCount(list) == 0) {
        const int row = s.selectedRow(list);
        s.click(QStringLiteral("Button16"));
        ChooseMemberOfRow(s, row, memberBefore);
        return QStringLiteral("click \"Wybierz czytelnika\" (row %1 selected)").arg(row);
    }
    const int row = RowOf(s, list, c.Pick);
    const QString shown = s.rows(list).value(row);
    s.clickRow(list, row, true);
    ChooseMemberOfRow(s, row, memberBefore);
    return QStringLiteral("double-click row %1 of ListBox3 %2").arg(row).arg(Quoted(shown));
}

QString TypeWorkplace(Session& s, const Command& c)
{
    s.type(QStringLiteral("Edit12"), c.Text);
    // The edit holds what the field stores.
    s.model().WorkplaceShown = c.Text.left(50);
    if (c.Text.size() > 50)
        ExpectCapacityNote(s, 50);
    return QStringLiteral("type %1 into Edit12 (Miejsce pracy)").arg(Quoted(c.Text));
}

QString ChooseOccupation(Session& s, const Command& c)
{
    const QString box = QStringLiteral("ComboBox1");
    // Choices 0 to 8 pick that item. Choice 9 types the text (empty, "Z" or "uczeń") into the box,
    // and -1 then marks that no item is chosen.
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
    // The card text is read before the click, because it is what the window will parse.
    const QString cardText = s.text(QStringLiteral("Edit11"));
    s.click(QStringLiteral("Button17"));
    if (!m.hasMember(m.ChosenMember)) {
        s.expect().Messages << NoMemberChosen;
        return QStringLiteral("click \"Popraw dane czytelnika\" (no member chosen)");
    }
    const std::optional<int32_t> card = WholeNumber(cardText);
    if (!card) {
        s.expect().Errors << IntegerError(cardText);
        return QStringLiteral("click \"Popraw dane czytelnika\" (Edit11 %1)").arg(Quoted(cardText));
    }
    MMember record = m.ChosenMemberRecord;
    record.CardNumber = *card;
    // An occupation of -1 is stored as 255. The workplace is mapped to Windows-1250, upper-cased
    // and cut to 50 characters.
    record.Occupation = m.OccupationShown < 0 ? 255 : static_cast<uint8_t>(m.OccupationShown);
    record.Workplace = UpperAsStored(AsStored(m.WorkplaceShown)).left(50);
    m.member(m.ChosenMember) = record;
    m.ChosenMemberRecord = record;
    // Names the member whose record invariant (b) lets change in this step.
    s.expect().NamedMember = m.ChosenMember;
    m.touch(YearFileName(m.ActiveYear));
    return QStringLiteral("click \"Popraw dane czytelnika\"");
}

QString SaveYear(Session& s, const Command&)
{
    s.click(QStringLiteral("Button9"));
    // Touched reader files are expected first. The working year's file is expected to be written
    // whatever its state.
    SaveReadersFirst(s);
    s.model().saveWorkingYear();
    s.expect().Written.insert(YearFileName(s.model().ActiveYear));
    return QStringLiteral("click \"Zapisz dane z roku\"");
}

QString MemberContact(Session& s, const Command& c)
{
    Model& m = s.model();
    const ContactWork work = DecodeContactWork(c.Text);
    // Without a chosen member whose reader exists, the click only brings the message, and no
    // dialog work is queued.
    if (m.ChosenMember == 0 || !m.hasReader(m.ChosenMemberRecord.ReaderNumber)) {
        s.click(QStringLiteral("Button28"));
        s.expect().Messages << NoMemberChosen;
        return QStringLiteral("click \"Kontakt\" on \"Wypożyczenia\" (no member chosen)");
    }
    // The dialog shows the member's reader as the reader tab holds it when that reader is
    // chosen there, else as the register holds it; what "Zapisz" takes goes into the
    // register (and into the reader tab's record of its chosen reader).
    const int32_t reader = m.ChosenMemberRecord.ReaderNumber;
    const bool chosenOnReaderTab = !m.EntryIsCurrent && m.ChosenReader == reader;
    // Say reader 8 is chosen on the reader tab with no new entry. The dialog then opens on that
    // tab's contacts, which may hold unsaved edits; otherwise it opens on the register's record.
    const MContacts opened = chosenOnReaderTab ? m.CurrentContacts : MContacts::of(m.reader(reader));
    QStringList shown;
    QueueContactWork(s, work, shown);
    s.click(QStringLiteral("Button28"));
    ExpectContactsShown(s, opened, shown);
    MContacts typed = opened;
    const bool stored = StoreContactWork(s, work, shown, typed);
    // A change is taken even when `StoreContactWork` returns false, because it may have set the
    // phone before refusing the GG number.
    if (stored || !(typed == opened)) {
        MReader& record = m.reader(reader);
        record.Phone = typed.Phone;
        record.GgNumber = typed.GgNumber;
        record.SkypeName = typed.SkypeName;
        record.Email = typed.Email;
        if (chosenOnReaderTab)
            m.CurrentContacts = typed;
        m.touch(ReadersFile);
        s.expect().NamedReader = reader;
    }
    return QStringLiteral("click \"Kontakt\" on \"Wypożyczenia\": %1").arg(DescribeContactWork(work));
}

QString SortMembers(Session& s, const Command&)
{
    s.trigger(QStringLiteral("Czytelnikwwaktualnymroku1"));
    // The model's member order is replaced by its own sorted order, for invariant (b) to compare.
    s.model().MemberOrder = s.model().sortedMemberOrder();
    return QStringLiteral("menu \"&Sortuj\" > \"C&zytelników w aktualnym roku\"");
}

// --- Lending and returns -------------------------------------------------------------------------

QString ListLoans(Session& s, const Command& c)
{
    // Choice 1 lists only loans not returned, and choice 0 lists all of the member's loans.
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
    // A row past the listed loans, or one whose loan is gone, keeps the previous selection.
    if (row < static_cast<int>(m.ListedLoans.size()) && m.hasLoan(m.ListedLoans[static_cast<size_t>(row)]))
        m.SelectedLoan = m.ListedLoans[static_cast<size_t>(row)];
    return QStringLiteral("click row %1 of ListBox4 %2").arg(row).arg(Quoted(shown));
}

// A drag over the rows of a list: the row it ends on is highlighted, and chosen as a click
// on it chooses (the member and year lists offer their buttons).
QString DragRows(Session& s, const Command& c)
{
    // Choice 0 to 3 names the list. A list with fewer than 2 rows drives nothing and yields an
    // empty description.
    static const char* lists[4] = { "ListBox1", "ListBox3", "ListBox4", "ListBox2" };
    const QString list = QLatin1String(lists[c.Choice]);
    const int rows = s.rowCount(list);
    if (rows < 2)
        return {};
    const int from = RowOf(s, list, c.Pick);
    // The target always differs from the start. For 4 rows and a pick of 0.5: from is 2, 498 mod 3
    // is 0, and to is (2+1+0) mod 4 = 3.
    const int to = (from + 1 + static_cast<int>(c.Pick * 997) % (rows - 1)) % rows;
    const QString shown = s.rows(list).value(to);
    s.dragRows(list, from, to);
    Model& m = s.model();
    if (list == u"ListBox1")
        ChooseReaderOfRow(s, to);
    else if (list == u"ListBox4" && to < static_cast<int>(m.ListedLoans.size()) && m.hasLoan(m.ListedLoans[static_cast<size_t>(to)])) {
        m.SelectedLoan = m.ListedLoans[static_cast<size_t>(to)];
    }
    // The member and year lists must enable their choose buttons once a row is highlighted; the
    // other lists need no button.
    const bool offered = list == u"ListBox3" ? s.enabled(QStringLiteral("Button16"))
        : list == u"ListBox2"               ? s.enabled(QStringLiteral("Button15"))
                                            : true;
    if (!offered)
        s.expect().Mismatches << QStringLiteral("(b) a drag highlighted row %1 of %2, but its button stays disabled").arg(to).arg(list);
    return QStringLiteral("drag from row %1 to row %2 of %3 %4").arg(from).arg(to).arg(list, Quoted(shown));
}

QString MoveInLoans(Session& s, const Command& c)
{
    Model& m = s.model();
    const int key = c.Choice == 0 ? Qt::Key_Down : Qt::Key_Up;
    const int before = s.currentRow(QStringLiteral("ListBox4"));
    s.pressKey(QStringLiteral("ListBox4"), key);
    // The arrow keys choose the row they move the highlight to, as a click does; a key that
    // moves nothing (the first row and Up) chooses nothing.
    const int row = s.currentRow(QStringLiteral("ListBox4"));
    // The key chooses only when the highlight actually moved and the new row is both current and
    // selected within the listed loans.
    if (row != before && row == s.selectedRow(QStringLiteral("ListBox4")) && row >= 0
        && row < static_cast<int>(m.ListedLoans.size()))
        m.SelectedLoan = m.ListedLoans[static_cast<size_t>(row)];
    return QStringLiteral("press %1 in ListBox4").arg(c.Choice == 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
}

Command MakeBookNumber(Session&, Random& random)
{
    Command c;
    // In 10% of cases the book number is a minus sign and nine digits; otherwise it is a typed
    // number from 1 to 60.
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
    // `Yes` (30% of cases) types the date into the picker key by key instead of setting it
    // directly.
    c.Date = random.dateBetween(QDate(2011, 6, 1), QDate(2013, 3, 1));
    c.Yes = random.chance(0.3);
    return c;
}

QString SetLoanDate(Session& s, const Command& c, const QString& picker)
{
    if (c.Yes) {
        s.typeDate(picker, c.Date);
    } else {
        s.setDate(picker, c.Date);
    }
    return QStringLiteral("%1 %2 in %3").arg(c.Yes ? QStringLiteral("type") : QStringLiteral("set"), c.Date.toString(Qt::ISODate), picker);
}

Command MakeLend(Session&, Random& random)
{
    Command c;
    c.Yes = random.chance(0.6); // a book still out found on the shelf
    c.Choice = random.below(2); // 1: lent to a withdrawn member all the same
    return c;
}

QString Lend(Session& s, const Command& c)
{
    Model& m = s.model();
    // The book text and the loan date are read before the click, because they are what the window
    // will take.
    const QString bookText = s.text(QStringLiteral("Edit14"));
    const QDate date = s.date(QStringLiteral("DateTimePicker4"));
    // Enrolled means that a member of the working year has the chosen member's reader.
    const bool enrolled = m.ChosenMember != 0
        && std::any_of(m.Year.Members.begin(), m.Year.Members.end(),
            [&](const MMember& member) { return member.ReaderNumber == m.ChosenMemberRecord.ReaderNumber; });
    const std::optional<int32_t> book = WholeNumber(bookText);
    const int32_t reader = m.ChosenMemberRecord.ReaderNumber;
    // A book is never out twice: one still out is lent only when found on the shelf, its open
    // loan returned today first.
    const int32_t stillOut = enrolled && book ? OpenLoanOfBook(m, *book, reader) : 0;
    if (stillOut != 0) {
        const MLoan& loan = m.loan(stillOut);
        s.expectQuestion(QStringLiteral("Książka %1 jest wypożyczona: %2, od %3, i nie została zwrócona.\n"
                                        "Jeśli jest na półce, zwrócić tamto wypożyczenie dziś i wypożyczyć "
                                        "książkę teraz?")
                             .arg(loan.BookNumber)
                             .arg(ReaderAtDesk(m, loan.ReaderNumber), DateText(loan.LoanDate)),
            c.Yes);
    }
    // The withdrawn question is registered only if lending can still go ahead. For example, a book
    // out with another reader and `Yes` false lends nothing and raises no second question.
    const bool lends = enrolled && book && (stillOut == 0 || c.Yes) && ExpectWithdrawnQuestion(s, reader, c.Choice == 1);
    s.click(QStringLiteral("Button19"));
    if (!enrolled) {
        s.expect().Messages << NoMemberChosen;
        return QStringLiteral("click \"Dodaj\" (no member chosen)");
    }
    if (!book) {
        s.expect().Errors << BookNumberError;
        return QStringLiteral("click \"Dodaj\" (book %1)").arg(Quoted(bookText));
    }
    if (!lends)
        return QStringLiteral("click \"Dodaj\" (book %1: not lent)").arg(*book);
    // The loan still out is returned on the model's today, not on the picker's date. The new loan
    // takes the date of DateTimePicker4.
    if (stillOut != 0)
        m.loan(stillOut).ReturnDate = DayCount(m.Today);
    m.Year.Loans.push_back(MLoan { reader, DayCount(date), 0.0, *book });
    // The new loan joins the listed loans under its 1-based number.
    m.ListedLoans.push_back(static_cast<int32_t>(m.Year.Loans.size()));
    m.touch(YearFileName(m.ActiveYear));
    return QStringLiteral("click \"Dodaj\" (book %1 on %2%3)")
        .arg(*book)
        .arg(date.toString(Qt::ISODate), stillOut != 0 ? QStringLiteral(", the loan still out returned first") : QString());
}

QString Return(Session& s, const Command&)
{
    Model& m = s.model();
    const QDate date = s.date(QStringLiteral("DateTimePicker5"));
    const QString book = s.text(QStringLiteral("Edit14"));
    s.click(QStringLiteral("Button20"));
    // With no valid selection nothing changes, yet the selection is cleared in every case.
    if (m.hasLoan(m.SelectedLoan)) {
        m.loan(m.SelectedLoan).ReturnDate = DayCount(date);
        m.touch(YearFileName(m.ActiveYear));
    }
    m.SelectedLoan = 0;
    return QStringLiteral("click \"Oddaj\" (book %1, on %2)").arg(book, date.toString(Qt::ISODate));
}

// --- Scanning -----------------------------------------------------------------------------------

// What a scanner types into "Skanuj", then its Enter: a member's reader card, a card of a
// reader not enrolled (one question: enrol?), a card of nobody (refused), a book number, or
// something that is neither (refused, nothing changes). A card that chooses no member leaves
// none chosen.
QString ScanCard(Session& s, const Command& c)
{
    Model& m = s.model();
    const int32_t memberBefore = m.ChosenMember;
    int32_t reader = 0;
    // `Scan` sends choices 0, 3 and 4 here. Choice 0 takes a member's reader, choice 3 takes a
    // number past the register, and choice 4 takes a reader without a member. If no candidate
    // exists, no step is taken.
    if (c.Choice == 0) {
        if (m.Year.Members.empty())
            return {};
        // The modulo keeps a pick of 1.0 within the members.
        const size_t index = static_cast<size_t>(c.Pick * static_cast<double>(m.Year.Members.size()))
            % m.Year.Members.size();
        reader = m.Year.Members[index].ReaderNumber;
    } else if (c.Choice == 3) {
        // With 20 readers and a pick of 0.25, the reader is 20 + 1 + 250 = 271, which no reader
        // has.
        reader = static_cast<int32_t>(m.Readers.size()) + 1 + static_cast<int32_t>(c.Pick * 1000);
    } else {
        std::vector<int32_t> notEnrolled;
        for (int32_t n = 1; n <= static_cast<int32_t>(m.Readers.size()); ++n)
            if (MemberOfReader(m, n) == 0)
                notEnrolled.push_back(n);
        if (notEnrolled.empty())
            return {};
        reader = notEnrolled[static_cast<size_t>(c.Pick * static_cast<double>(notEnrolled.size())) % notEnrolled.size()];
    }
    // "C" followed by the reader number padded to six digits: reader 42 gives C000042.
    const QString code = QStringLiteral("C%1").arg(std::max(reader, 0), 6, 10, QLatin1Char('0'));
    const int32_t member = m.hasReader(reader) ? MemberOfReader(m, reader) : 0;
    // Only an existing reader without a member brings the enrol question, and its wording depends
    // on whether the reader is withdrawn.
    const bool asks = m.hasReader(reader) && member == 0;
    if (asks) {
        const QString name = m.readerName(reader);
        s.expectQuestion(m.reader(reader).Withdrawn
                ? QStringLiteral("Czytelnik %1 (%2) jest wypisany i nie jest zapisany do roku %3. Czy mimo to zapisać go teraz?")
                      .arg(name, code)
                      .arg(m.ActiveYear)
                : QStringLiteral("Czytelnik %1 (%2) nie jest zapisany do roku %3. Zapisać go teraz?").arg(name, code).arg(m.ActiveYear),
            c.Yes);
    }
    s.type(QStringLiteral("ScanEdit"), code);
    s.pressKey(QStringLiteral("ScanEdit"), Qt::Key_Return);
    if (member != 0) {
        m.chooseMember(member);
        ExpectChosenMemberShown(s, memberBefore);
        return QStringLiteral("scan reader card %1").arg(code);
    }
    if (asks && c.Yes) {
        EnrolInWorkingYear(s, reader, memberBefore);
        return QStringLiteral("scan reader card %1 (not enrolled: enrolled)").arg(code);
    }
    // Both a declined enrolment and an unknown card leave no member chosen.
    m.clearChosenMember();
    return QStringLiteral("scan reader card %1 (%2: nobody chosen)").arg(code, asks ? QStringLiteral("not enrolled, no") : QStringLiteral("no such reader"));
}

QString Scan(Session& s, const Command& c)
{
    // Choice 1 scans a number from 1 to 60 as a book. Choice 2 scans "X" and three digits, which
    // is never parsed, so it is always refused.
    if (c.Choice == 0 || c.Choice >= 3)
        return ScanCard(s, c);
    Model& m = s.model();
    const QString code = c.Text;
    const std::optional<int32_t> book = c.Choice == 1 ? WholeNumber(code) : std::nullopt;
    const bool enrolled = m.ChosenMember != 0
        && std::any_of(m.Year.Members.begin(), m.Year.Members.end(),
            [&](const MMember& member) { return member.ReaderNumber == m.ChosenMemberRecord.ReaderNumber; });
    const int32_t reader = m.ChosenMemberRecord.ReaderNumber;
    const int32_t open = book && enrolled ? OpenLoanOfBook(m, book.value_or(0), reader) : 0;
    // An open loan of the chosen member's own reader is a return; an open loan of another reader
    // refuses the scan.
    const bool own = open != 0 && m.loan(open).ReaderNumber == reader;
    // The withdrawn question is registered only when a lend would otherwise happen.
    const bool lends = book && enrolled && open == 0 && ExpectWithdrawnQuestion(s, reader, c.Yes);
    s.type(QStringLiteral("ScanEdit"), code);
    s.pressKey(QStringLiteral("ScanEdit"), Qt::Key_Return);
    if (!book || !enrolled)
        return QStringLiteral("scan %1 (refused)").arg(Quoted(code));
    if (own) {
        // Returned today, the row shown anew; a loan selected for "Oddaj" is no longer.
        m.loan(open).ReturnDate = DayCount(m.Today);
        if (m.SelectedLoan == open)
            m.SelectedLoan = 0;
        m.touch(YearFileName(m.ActiveYear));
        return QStringLiteral("scan book %1 (returned)").arg(*book);
    }
    if (open != 0)
        return QStringLiteral("scan book %1 (another reader's: refused)").arg(*book);
    if (!lends)
        return QStringLiteral("scan book %1 (withdrawn member: not lent)").arg(*book);
    // A scanned lend is dated today, not by the picker.
    m.Year.Loans.push_back(MLoan { reader, DayCount(m.Today), 0.0, *book });
    m.ListedLoans.push_back(static_cast<int32_t>(m.Year.Loans.size()));
    m.touch(YearFileName(m.ActiveYear));
    return QStringLiteral("scan book %1 (lent)").arg(*book);
}

Command MakeScan(Session&, Random& random)
{
    Command c;
    // Five choices: 0 a member's card, 1 a book, 2 neither, 3 an unknown card, 4 a reader without
    // a member.
    c.Choice = random.below(5);
    c.Pick = random.fraction();
    c.Text = c.Choice == 1 ? QString::number(random.between(1, 60)) : QStringLiteral("X") + random.digits(3);
    c.Yes = random.chance(0.6);
    return c;
}

// --- Searches, listings and arrears --------------------------------------------------------------

QString PickLoanSearch(Session& s, const Command& c)
{
    static const char* radios[3] = { "RadioButton1", "RadioButton2", "RadioButton5" };
    static const char* captions[3] = { "Numer książki", "Nazwisko czytelnika", "Numer karty czytelnika" };
    s.click(QLatin1String(radios[c.Choice]));
    // Search modes 1, 2 and 3 stand for book number, surname and card number, following the three
    // radio buttons.
    s.model().SearchMode = static_cast<uint8_t>(c.Choice + 1);
    return QStringLiteral("click \"%1\"").arg(QString::fromUtf8(captions[c.Choice]));
}

Command MakeLoanSearchText(Session& s, Random& random)
{
    Command c;
    // Numbers run from -1 to the member count plus 2, so cards past the count, and non-positive
    // ones, are searched too.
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
    // Modes 1 and 3 need a number. Mode 1 expects the book-number error, and mode 3 the integer
    // error.
    if (mode == 1 || mode == 3) {
        const std::optional<int32_t> number = WholeNumber(text);
        if (!number) {
            s.expect().Errors << (mode == 1 ? BookNumberError : IntegerError(text));
            return QStringLiteral("click \"Wyszukaj\" on \"Wypożyczenia\" (%1 is no number)").arg(Quoted(text));
        }
        if (mode == 3) {
            // The last member holding the card is chosen as "Wybierz czytelnika" chooses (a
            // card above the member count too: after a carry-over cards are places in the
            // year before); with none, a card above the count is said not to exist.
            int32_t found = 0;
            // The last member holding the card wins. With cards 1, 3 and 3, searching 3 chooses
            // member 3.
            for (int32_t member = 1; member <= static_cast<int32_t>(m.Year.Members.size()); ++member) {
                if (m.member(member).CardNumber == *number)
                    found = member;
            }
            if (found != 0) {
                const int32_t memberBefore = m.ChosenMember;
                m.chooseMember(found);
                ExpectChosenMemberShown(s, memberBefore);
            } else if (*number > static_cast<int32_t>(m.Year.Members.size()))
                s.expect().Messages << NoSuchCard;
            else
                m.showChosenMember();
        }
    }
    // Every search clears the mode, so the next one needs a radio button again.
    m.SearchMode = 0;
    return QStringLiteral("click \"Wyszukaj\" on \"Wypożyczenia\" (kind %1, %2)").arg(mode).arg(Quoted(text));
}

QString Listing(Session& s, const Command& c)
{
    static const char* buttons[3] = { "Button22", "Button23", "Button29" };
    static const char* captions[3] = { "Wyświetl wszystkie książki z roku", "Wszystkie nie zdane książki", "Pokaż raport" };
    // `Yes` queues a click on the viewer's "Button2" ("Do pamięci") for the dialog the button
    // opens.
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
    // The sort is stable, so loans of the same date keep their order. Dates 5, 3 and 5 give the
    // numbers 2, 1, 3.
    std::stable_sort(numbers.begin(), numbers.end(),
        [&](int32_t a, int32_t b) { return m.loan(a).LoanDate < m.loan(b).LoanDate; });
    std::vector<MLoan> sorted;
    for (const int32_t l : numbers)
        sorted.push_back(m.loan(l));
    if (m.SelectedLoan != 0)
        m.SelectedLoan = static_cast<int32_t>(std::find(numbers.begin(), numbers.end(), m.SelectedLoan) - numbers.begin()) + 1;
    m.Year.Loans = sorted;
    m.ListedLoans = m.memberLoans(false);
    // Reordering the loans changes the year file, so the file is touched.
    m.touch(YearFileName(m.ActiveYear));
    return QStringLiteral("menu \"&Sortuj\" > \"&Wypożyczone książki\"");
}

QString CheckArrears(Session& s, const Command&)
{
    s.click(QStringLiteral("Button26"));
    const QString shown = s.c<QLabel>(QStringLiteral("Label38")).text();
    // The label must show the model's count of overdue loans as plain decimal text.
    const int expected = s.model().overdueLoans();
    if (shown != QString::number(expected))
        s.expect().Mismatches << QStringLiteral("(b) Label38 shows %1 overdue loans, the loans hold %2").arg(shown).arg(expected);
    return QStringLiteral("click \"Sprawdź zaległości\"");
}

} // namespace

std::vector<CommandType> LoanCommands()
{
    // Each entry gives the kind, a weight relative to the other entries, when the command is
    // offered, how it is filled in, and how it is run.
    return {
        { QStringLiteral("enrol"), 8, WhenEnabled(QStringLiteral("Button11")), Choosing(1), Enrol },
        { QStringLiteral("drag rows"), 5,
            WhenOpenAnd([](Session& s) {
                // Offered while any of the four draggable lists has at least two rows; `DragRows`
                // itself skips a list with fewer.
                return s.rowCount(QStringLiteral("ListBox1")) > 1 || s.rowCount(QStringLiteral("ListBox3")) > 1
                    || s.rowCount(QStringLiteral("ListBox4")) > 1 || s.rowCount(QStringLiteral("ListBox2")) > 1;
            }),
            Choosing(4), DragRows },
        { QStringLiteral("click member row"), 5, WhenRows(QStringLiteral("ListBox3")), Picking(), ClickMemberRow },
        { QStringLiteral("choose member"), 8, WhenEnabled(QStringLiteral("Button16")), Picking(), ChooseMember },
        { QStringLiteral("type workplace"), 3, WhenEnabled(QStringLiteral("Edit12")), WithText([](Random& r) { return r.anyText(); }), TypeWorkplace },
        { QStringLiteral("choose occupation"), 3, WhenEnabled(QStringLiteral("ComboBox1")),
            WithText([](Random& r) { return r.pick(std::array<QString, 3> { QString(), QStringLiteral("Z"), QStringLiteral("uczeń") }); }, 10),
            ChooseOccupation },
        { QStringLiteral("correct member"), 4, WhenEnabled(QStringLiteral("Button17")), Plain(), CorrectMember },
        { QStringLiteral("save year"), 2, WhenEnabled(QStringLiteral("Button9")), Plain(), SaveYear },
        { QStringLiteral("member contact"), 2, WhenEnabled(QStringLiteral("Button28")), ContactMaker(), MemberContact },
        { QStringLiteral("sort members"), 2, Always(), Plain(), SortMembers },
        { QStringLiteral("list loans"), 6, WhenEnabled(QStringLiteral("Button12")), Choosing(2), ListLoans },
        { QStringLiteral("click loan row"), 8, WhenRows(QStringLiteral("ListBox4")), Picking(), ClickLoanRow },
        { QStringLiteral("arrow in loans"), 2, WhenOpenAnd([](Session& s) { return s.rowCount(QStringLiteral("ListBox4")) > 1; }), Choosing(2), MoveInLoans },
        { QStringLiteral("type book number"), 8, WhenEnabled(QStringLiteral("Edit14")), MakeBookNumber, TypeBookNumber },
        { QStringLiteral("set loan date"), 3, WhenEnabled(QStringLiteral("DateTimePicker4")), MakeLoanDate,
            [](Session& s, const Command& c) { return SetLoanDate(s, c, QStringLiteral("DateTimePicker4")); } },
        { QStringLiteral("set return date"), 3, WhenEnabled(QStringLiteral("DateTimePicker5")), MakeLoanDate,
            [](Session& s, const Command& c) { return SetLoanDate(s, c, QStringLiteral("DateTimePicker5")); } },
        { QStringLiteral("lend"), 8, WhenEnabled(QStringLiteral("Button19")), MakeLend, Lend },
        { QStringLiteral("return"), 8, WhenEnabled(QStringLiteral("Button20")), Plain(), Return },
        { QStringLiteral("scan"), 6, Always(), MakeScan, Scan },
        { QStringLiteral("pick loan search"), 3, Always(), Choosing(3), PickLoanSearch },
        { QStringLiteral("type loan search"), 3, WhenEnabled(QStringLiteral("Edit13")), MakeLoanSearchText, TypeLoanSearch },
        { QStringLiteral("search loans"), 3, WhenEnabled(QStringLiteral("Button18")), Plain(), SearchLoans },
        { QStringLiteral("listing"), 3, Always(), Choosing(3), Listing },
        { QStringLiteral("sort loans"), 2, Always(), Plain(), SortLoans },
        // "Zaległości"
        { QStringLiteral("check arrears"), 2, Always(), Plain(), CheckArrears },
    };
}

} // namespace seq
