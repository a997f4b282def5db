#include "bench/BenchWindow.h"

#include <QApplication>

namespace {

// The data layer's start, as before the program creates its window.
Store& Started(Store& store)
{
    store.StartUp();
    return store;
}

} // namespace

BenchWindow::BenchWindow()
    : S(Clock)
    , Form(Started(S), Services)
{
    Form.show();
    QApplication::processEvents();
    Form.repaint();
}
