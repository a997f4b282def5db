#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace seq {

class Random;
class Session;

// One step a person takes, with everything chance chose for it, so that it can be run
// again on its own: rows are picked as a fraction of the rows there are at that moment.
struct Command {
    QString Kind;
    double Pick = 0;
    int Choice = 0;
    QString Text;
    QDate Date;
    bool Yes = false;
};

// A kind of step: how often the generator picks it, whether the window offers it now
// (an enabled control, a row to click), how chance fills it in, and how it is done: the
// window is driven and the model moved beside it. `Run` returns what was done, in words.
struct CommandType {
    QString Kind;
    int Weight;
    std::function<bool(Session&)> Available;
    std::function<Command(Session&, Random&)> Make;
    std::function<QString(Session&, const Command&)> Run;
};

// Every command of the window: the four tabs, the left column, the menu, the dialogs,
// the timers and the clock. A new command is one more entry in this table.
const std::vector<CommandType>& CommandTypes();
const CommandType* FindCommandType(const QString& kind);

} // namespace seq
