#pragma once

#include "bench/BenchDesktopServices.h"
#include "store/register/Store.h"
#include "ui/window/MainWindow.h"

// The main window on the register of the current directory, started as the program
// starts it, shown (offscreen) and painted once, with the benchmark's desktop.
class BenchWindow final {
public:
    BenchWindow();

    Store& store() { return S; }
    MainWindow& form() { return Form; }
    BenchDesktopServices& services() { return Services; }

private:
    SystemClock Clock;
    Store S;
    BenchDesktopServices Services;
    MainWindow Form;
};
