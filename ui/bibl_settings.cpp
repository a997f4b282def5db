#include "ui/bibl.h"

void TForm1::Button3Click()
{
    // Filled in by the settings work.
}

void TForm1::Button14Click()
{
    // Filled in by the settings work.
}

void TForm1::Button7Click()
{
    // Filled in by the settings work.
}

void TForm1::Button8Click()
{
    // Filled in by the settings work.
}

void TForm1::ListBox2Click()
{
    // Filled in by the settings work.
}

void TForm1::Button15Click()
{
    // Filled in by the settings work.
}

void TForm1::RadioButton3Click()
{
    // Filled in by the settings work.
}

void TForm1::RadioButton4Click()
{
    // Filled in by the settings work.
}

void TForm1::Button21Click()
{
    // Filled in by the settings work.
}

void TForm1::Button24Click()
{
    // Filled in by the settings work.
}
