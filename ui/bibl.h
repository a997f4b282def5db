#pragma once

#include <QMainWindow>

class DesktopServices;
class Store;

// The main window. (The whole form comes with the main-window work.)
class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    TForm1(Store& store, DesktopServices& services, QWidget* parent = nullptr);

private:
    Store& S;
    DesktopServices& Services;
};
