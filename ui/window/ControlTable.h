#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QWidget;

// How the controls of a part of the window (the frame, a tab) reach its handlers: a
// connection table, the map from a control's event to the handler it runs; Enter on a list
// row or in an edit; and rows the program highlights without running their handlers.
class ControlTable final : public QObject {
    Q_OBJECT
public:
    enum class On {
        Click, // a button pressed, a menu item chosen, a list row highlighted or clicked
        DoubleClick, // a list row double-clicked; Enter on the row does the same
        Toggle, // a tick box's tick changed, by the user or by the program
        Choice, // a drop-down box's entry chosen or its text edited
        Timeout, // a timer ran out
    };
    // A row of a connection table: this event of this control runs this handler of `Owner`.
    template <class Owner> struct Connection {
        QObject* control;
        On event;
        void (Owner::*handler)();
    };

    // `moveOn` moves the focus on as Tab would, from the owner's place in the window.
    ControlTable(QWidget& owner, std::function<void()> moveOn);

    template <class Owner> void connect(Owner& owner, std::initializer_list<Connection<Owner>> table)
    {
        for (const auto& [control, event, handler] : table)
            connectEvent(*control, event, [&owner, handler = handler] { (owner.*handler)(); });
    }
    // Enter in one of `controls`: a focused button is pressed, elsewhere the focus moves on.
    void enterMovesOn(std::initializer_list<QWidget*> controls);
    // The program highlights the row of a choice it made (-1: none), without running the
    // list's row handler: the choice is made already.
    void highlightRow(QAbstractItemView& list, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectEvent(QObject& control, On event, const std::function<void()>& handler);
    // A list box runs its row handler for the row it highlights, however the row got there
    // (a click, a drag, the keys), and again for a click on the row already highlighted.
    void connectRowChoice(QAbstractItemView& list, const std::function<void()>& handler);

    std::function<void()> MoveOn;
    QSet<QObject*> EnterKeyControls; // where Enter moves on
    // Each list box with its double-click handler, which Enter on a row runs too.
    QHash<QObject*, std::function<void()>> RowEnterHandlers;
    bool HighlightingByProgram = false; // highlightRow at work: no row handler runs
};
