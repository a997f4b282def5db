#include "ui/widgets/TypedDates.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Drops a dash typed while the current section is still wholly selected, untouched: the
// picker has just moved into it, and the dash is the separator already passed.
class SeparatorAlreadyPassed final : public QObject {
public:
    explicit SeparatorAlreadyPassed(QDateEdit& picker)
        : QObject(&picker)
        , Picker(picker)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent*>(event)->text() != QLatin1String("-"))
            return false;
        const QLineEdit* text = Picker.findChild<QLineEdit*>();
        return text && text->hasSelectedText()
            && text->selectedText() == Picker.sectionText(Picker.currentSection());
    }

private:
    QDateEdit& Picker;
};

} // namespace

void KeepTypedDatesWhole(QDateEdit& picker)
{
    picker.installEventFilter(new SeparatorAlreadyPassed(picker));
}
