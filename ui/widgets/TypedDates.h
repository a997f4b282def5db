#pragma once

class QDateEdit;

// A date typed into the picker the way it is shown ("1985-04-23") or as its digits only
// ("19850423") becomes exactly that date. Left alone, the picker takes a dash typed right
// after a section that filled up, and moved on, by itself as a step past the next section.
void KeepTypedDatesWhole(QDateEdit& picker);
