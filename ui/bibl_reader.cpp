#include "ui/bibl.h"

void TForm1::Button1Click()
{
    // Filled in by the reader work.
}

void TForm1::ListBox1Click()
{
    // Filled in by the reader work.
}

void TForm1::Button4Click()
{
    // Filled in by the reader work.
}

void TForm1::Button5Click()
{
    // Filled in by the reader work.
}

void TForm1::Button6Click()
{
    // Filled in by the reader work.
}

void TForm1::CheckBox1Click()
{
    // Filled in by the reader work.
}

void TForm1::ClearReaderEdits()
{
    // Filled in by the reader work.
}

void TForm1::ReadReaderEdits()
{
    // Filled in by the reader work.
}

void TForm1::ComboBox2Change()
{
    // Filled in by the reader work.
}

void TForm1::CheckBox2Click()
{
    // Filled in by the reader work.
}

void TForm1::ComboBox3Change()
{
    // Filled in by the reader work.
}

void TForm1::Button2Click()
{
    // Filled in by the reader work.
}

void TForm1::Czytelnikw1Click()
{
    // Filled in by the reader work.
}

void TForm1::Button27Click()
{
    // Filled in by the reader work.
}
