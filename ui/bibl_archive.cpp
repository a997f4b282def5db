#include "ui/bibl.h"

void TForm1::Button10Click()
{
    // Filled in by the archive work.
}

void TForm1::Button25Click()
{
    // Filled in by the archive work.
}
