#include "ui/widgets/FieldCapacity.h"

#include <QLineEdit>
#include <QToolTip>

void HoldAtMost(QLineEdit& edit, int capacity)
{
    edit.setMaxLength(capacity);
    // Also said when a paste was cut, not only when a key was refused.
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, [&edit] {
        QToolTip::showText(edit.mapToGlobal(edit.rect().bottomLeft()),
            QStringLiteral("Tu mieści się najwyżej %1 znaków: reszty tekstu nie przyjęto.")
                .arg(edit.maxLength()),
            &edit);
    });
}
