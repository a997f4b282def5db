#include "ui/bibl.h"

#include "store/Store.h"

TForm1::TForm1(Store& store, DesktopServices& services, QWidget* parent)
    : QMainWindow(parent), S(store), Services(services)
{
    setWindowTitle(QStringLiteral("Czytelnik"));
    S.LoadAll();
}
