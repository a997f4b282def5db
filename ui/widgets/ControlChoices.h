#pragma once

#include <cstdint>

class QComboBox;
class QRadioButton;

// The index of the entry chosen in an editable drop-down box: -1 when nothing is
// chosen or when the text shown was typed rather than chosen.
int ChosenIndex(const QComboBox& box);
// The chosen entry as the records keep it: its index, or 255 when none is chosen.
uint8_t StoredChoice(const QComboBox& box);
// Shows entry `index`; an index with no entry (255 for "none", -1) leaves the box empty.
void ShowChoice(QComboBox& box, int index);
// Unticks a radio button even when it is the ticked one of its group, without
// announcing a click.
void UncheckRadio(QRadioButton& button);
