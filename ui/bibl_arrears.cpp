#include "ui/bibl.h"

void TForm1::Button26Click()
{
    // Filled in by the arrears work.
}

void TForm1::Button29Click()
{
    // Filled in by the arrears work.
}
