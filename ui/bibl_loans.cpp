#include "ui/bibl.h"

void TForm1::Button11Click()
{
    // Filled in by the loans work.
}

void TForm1::ListBox3Click()
{
    // Filled in by the loans work.
}

void TForm1::Button16Click()
{
    // Filled in by the loans work.
}

void TForm1::ListBox3DblClick()
{
    // Filled in by the loans work.
}

void TForm1::Button17Click()
{
    // Filled in by the loans work.
}

void TForm1::Button9Click()
{
    // Filled in by the loans work.
}

void TForm1::Button28Click()
{
    // Filled in by the loans work.
}

void TForm1::Czytelnikwwaktualnymroku1Click()
{
    // Filled in by the loans work.
}

void TForm1::ShowChosenMember()
{
    // Filled in by the loans work.
}

void TForm1::Button12Click()
{
    // Filled in by the loans work.
}

void TForm1::Button13Click()
{
    // Filled in by the loans work.
}

void TForm1::ListBox4Click()
{
    // Filled in by the loans work.
}

void TForm1::Button19Click()
{
    // Filled in by the loans work.
}

void TForm1::Button20Click()
{
    // Filled in by the loans work.
}

void TForm1::RadioButton1Click()
{
    // Filled in by the loans work.
}

void TForm1::RadioButton2Click()
{
    // Filled in by the loans work.
}

void TForm1::RadioButton5Click()
{
    // Filled in by the loans work.
}

void TForm1::Button18Click()
{
    // Filled in by the loans work.
}

void TForm1::Button22Click()
{
    // Filled in by the loans work.
}

void TForm1::Button23Click()
{
    // Filled in by the loans work.
}

void TForm1::Wypoyczoneksiki1Click()
{
    // Filled in by the loans work.
}

void TForm1::ListMemberLoans(bool /*notReturnedOnly*/)
{
    // Filled in by the loans work.
}

void TForm1::ShowTextViewer(const QString& /*title*/)
{
    // Filled in by the loans work.
}

QString TForm1::LoanRow(int /*loanNumber*/) const
{
    // Filled in by the loans work.
    return QString();
}
