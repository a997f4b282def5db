/*
 * Parses whole numbers from plain text, edits or drop-down boxes, and reports a failed parse
 * through the desktop services' error box. The widget overloads only supply their text to the text
 * version.
 */
#include "ui/widgets/IntegerInput.h"

#include "store/text/NumberTexts.h"
#include "ui/desktop/DesktopServices.h"

#include <QComboBox>
#include <QLineEdit>

std::optional<int32_t> ReadInteger(const QString& text, DesktopServices& services, QWidget* parent)
{
    const std::optional<int32_t> value = StrToInt(text);
    if (!value)
        services.showError(parent, InvalidIntegerMessage(text));
    return value;
}

std::optional<int32_t> ReadInteger(
    const QLineEdit& edit, DesktopServices& services, QWidget* parent)
{
    return ReadInteger(edit.text(), services, parent);
}

std::optional<int32_t> ReadInteger(const QComboBox& box, DesktopServices& services, QWidget* parent)
{
    return ReadInteger(box.currentText(), services, parent);
}

// Does not go through ReadInteger: a fixed hint replaces the message naming the text, and the edit
// gets the focus back with its text selected for retyping.
std::optional<int32_t> ReadBookNumber(QLineEdit& edit, DesktopServices& services, QWidget* parent)
{
    const std::optional<int32_t> value = StrToInt(edit.text());
    if (!value) {
        services.showError(parent, QStringLiteral("Numer książki to liczba całkowita, np. 1024."));
        edit.setFocus();
        edit.selectAll();
    }
    return value;
}
