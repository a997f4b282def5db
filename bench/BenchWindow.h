#pragma once

#include "bench/BenchDesktopServices.h"
#include "store/Store.h"
#include "ui/bibl.h"

// The main window on the register of the current directory, started as the program
// starts it, shown (offscreen) and painted once, with the benchmark's desktop.
class BenchWindow final {
public:
    BenchWindow();

    Store& store() { return S; }
    TForm1& form() { return Form; }
    BenchDesktopServices& services() { return Services; }

private:
    SystemClock Clock;
    Store S;
    BenchDesktopServices Services;
    TForm1 Form;
};
