/*
 * Translates between drop-down and radio-button state and the choices the records keep, treating
 * typed text and out-of-range indexes as no choice.
 */
#include "ui/widgets/ControlChoices.h"

#include "store/register/Records.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>

int ChosenIndex(const QComboBox& box)
{
    const int index = box.currentIndex();
    // An editable box may keep an index while its shown text was typed over, so the index counts
    // only when that item's text matches what is shown.
    if (index < 0 || box.itemText(index) != box.currentText())
        return -1;
    return index;
}

uint8_t StoredChoice(const QComboBox& box)
{
    const int index = ChosenIndex(box);
    return index < 0 ? NoChoice : static_cast<uint8_t>(index);
}

void ShowChoice(QComboBox& box, int index)
{
    box.setCurrentIndex(index >= 0 && index < box.count() ? index : -1);
}

void UncheckRadio(QRadioButton& button)
{
    // An exclusive radio button refuses to be unticked on its own.
    const QSignalBlocker quiet(button);
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(exclusive);
}
