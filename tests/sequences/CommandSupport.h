#pragma once

#include "Commands.h"
#include "Model.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTimer;

// What the commands of every tab share: building their table entries, the reader fields,
// the one refresh path after a load, and the contact dialog as a person uses it.
namespace seq {

class Random;
class Session;

inline const QString NoMemberChosen = QStringLiteral("Nie wybrano czytelnika.");

// A text as a step's description quotes it (long texts shortened, their length said).
QString Quoted(const QString& text);
// The row a fraction picks among the rows the list shows now.
int RowOf(Session& s, const QString& list, double pick);
QDate ClockDate(Session& s);
QTimer& Timer(Session& s, const QString& name);

// --- Table entries ---------------------------------------------------------------------------
using Availability = std::function<bool(Session&)>;
using Maker = std::function<Command(Session&, Random&)>;
// Offered while the window is open and ...
Availability WhenOpenAnd(const std::function<bool(Session&)>& condition);
Availability WhenEnabled(const QString& control);
Availability WhenRows(const QString& list);
Availability Always();
Maker Plain();
Maker Picking(); // a row as a fraction, and one of three ways to choose it
Maker Choosing(int choices);
Maker WithText(const std::function<QString(Random&)>& text, int choices = 1);

// The table entries of each part of the window.
std::vector<CommandType> ReaderCommands();
std::vector<CommandType> LoanCommands();
std::vector<CommandType> SettingsCommands();
std::vector<CommandType> WindowCommands();

// --- Texts past a field's capacity ------------------------------------------------------------
// A text of `length` characters, names and letters.
QString TextOfLength(Random& random, int length);
// The note an edit gives when it refused what went past its capacity.
void ExpectCapacityNote(Session& s, int capacity);

// --- The reader fields -----------------------------------------------------------------------
// What ClearReaderEdits leaves in the fields: empty texts, "Kobieta", no tick, the
// withdrawal picker back at today.
void ClearFields(Session& s, Model& m);
// A new entry over: the reader tab works on the chosen reader's record again.
void EndNewEntry(Model& m);
// Row `row` of ListBox1 highlighted: its reader is chosen and shown in the fields.
void ChooseReaderOfRow(Session& s, int row);

// --- The one refresh path ------------------------------------------------------------------
// The choices as they stood before the data under them were loaded anew.
struct ChoicesBefore {
    int32_t Reader = 0;
    MReader ReaderRecord;
    uint16_t Year = 0;
    int32_t Member = 0;
    MMember MemberRecord;
};
ChoicesBefore TakeChoices(const Model& m);
// After a reload or restore (`everything`) or a year switch: a choice stays only while it
// names the same record, and is shown anew from it; an entry or a correction ends; the loan
// controls are lending with no loan chosen. ("Nowy rok" and the carry-over keep them all.)
void ShowLoaded(Session& s, const ChoicesBefore& before, bool everything);
// A year file names readers by number: the reader files, when changed, are written first.
void SaveReadersFirst(Session& s);
// After a member was chosen (or kept): the member list highlights its row, and a member
// other than `memberBefore` starts lending on today's date.
void ExpectChosenMemberShown(Session& s, int32_t memberBefore);

// --- The contact dialog ------------------------------------------------------------------------
// What a person does in it: types some of the four values, stores them or not, and now and
// then opens a link; carried in a command's text so that a step can be run again alone.
struct ContactWork {
    bool Store = false;
    QString Texts[4];
    bool Typed[4] = {};
    int Link = -1;
};
Maker ContactMaker();
ContactWork DecodeContactWork(const QString& text);
QString DescribeContactWork(const ContactWork& work);
// Queues the work for the next modal dialog; `shown` receives the four texts it showed.
void QueueContactWork(Session& s, const ContactWork& work, QStringList& shown);
// The values the dialog stores into the record it works on: the telephone first, then the
// GG number, which stops the rest when it is no number. True when all four were stored.
bool StoreContactWork(Session& s, const ContactWork& work, const QStringList& shown, MContacts& contacts);
// What the dialog must show for the values it opens on.
void ExpectContactsShown(Session& s, const MContacts& contacts, const QStringList& shown);

} // namespace seq
