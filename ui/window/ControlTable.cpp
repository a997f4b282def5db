#include "ui/window/ControlTable.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

ControlTable::ControlTable(QWidget& owner, std::function<void()> moveOn)
    : QObject(&owner)
    , MoveOn(std::move(moveOn))
{
}

void ControlTable::connectEvent(QObject& control, On event, const std::function<void()>& handler)
{
    auto* button = qobject_cast<QAbstractButton*>(&control);
    auto* list = qobject_cast<QAbstractItemView*>(&control);
    switch (event) {
    case On::Click:
        if (button)
            QObject::connect(button, &QAbstractButton::clicked, this, handler);
        else if (auto* item = qobject_cast<QAction*>(&control))
            QObject::connect(item, &QAction::triggered, this, handler);
        else
            connectRowChoice(*list, handler);
        break;
    case On::DoubleClick:
        QObject::connect(list, &QAbstractItemView::doubleClicked, this, handler);
        RowEnterHandlers.insert(list, handler);
        list->installEventFilter(this);
        break;
    case On::Toggle:
        QObject::connect(button, &QAbstractButton::toggled, this, handler);
        break;
    case On::Choice: {
        auto* box = qobject_cast<QComboBox*>(&control);
        QObject::connect(box, &QComboBox::activated, this, handler);
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, this, handler);
        break;
    }
    case On::Timeout:
        QObject::connect(qobject_cast<QTimer*>(&control), &QTimer::timeout, this, handler);
        break;
    }
}

void ControlTable::connectRowChoice(QAbstractItemView& list, const std::function<void()>& handler)
{
    // The row shown highlighted and the record the next command acts on never disagree:
    // the highlight moves by a click, a drag over the rows, the keys or a typed letter.
    // The row handler takes the highlighted row; with none it does nothing.
    QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this, handler] {
            if (!HighlightingByProgram)
                handler();
        });
    // A click on the row already highlighted chooses it again.
    QObject::connect(&list, &QAbstractItemView::clicked, this, handler);
}

void ControlTable::highlightRow(QAbstractItemView& list, int row)
{
    const QModelIndex index = list.model()->index(row, 0);
    HighlightingByProgram = true;
    if (index.isValid()) {
        list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list.scrollTo(index);
    } else {
        list.selectionModel()->clear();
    }
    HighlightingByProgram = false;
}

void ControlTable::enterMovesOn(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls) {
        // Drop-down and date boxes type into an edit of their own.
        QList<QObject*> receivers { control };
        for (QLineEdit* inner : control->findChildren<QLineEdit*>())
            receivers.append(inner);
        for (QObject* receiver : receivers) {
            receiver->installEventFilter(this);
            EnterKeyControls.insert(receiver);
        }
    }
}

bool ControlTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QObject::eventFilter(watched, event);
    if (EnterKeyControls.contains(watched)) {
        // A focused push button takes Enter as a press of itself.
        if (auto* button = qobject_cast<QPushButton*>(watched))
            button->click();
        else
            MoveOn();
        return true;
    }
    if (const auto row = RowEnterHandlers.constFind(watched); row != RowEnterHandlers.constEnd()) {
        (*row)();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
