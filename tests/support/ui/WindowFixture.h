#pragma once

#include "ScriptedServices.h"
#include "TestClock.h"
#include "WorkDir.h"
#include "store/register/Store.h"
#include "ui/window/MainWindow.h"

#include <QObject>

#include <memory>

// One main window as the program starts it — start-up values, settings, then MainWindow —
// in a temporary working directory of its own, on a test clock (1 March 2012, 10:00),
// with the Polish regional settings and the scripted desktop. Prepare data files in
// the directory first, then open().
class WindowFixture final {
public:
    WindowFixture();
    ~WindowFixture();

    MainWindow& open();
    // Shows the opened window and waits until it is the active window (focus and keys
    // need one); false when it never became active.
    bool showActive();
    MainWindow& form() { return *Form; }

    // A control of the window by its name; a missing or mistyped name stops the test.
    template <class T> T& control(const QString& name)
    {
        return *static_cast<T*>(&object(name, T::staticMetaObject));
    }
    QObject& object(const QString& name, const QMetaObject& type);

    WorkDir Dir;
    TestClock Clock;
    ScriptedServices Services;
    Store S { Clock };

private:
    std::unique_ptr<MainWindow> Form;
};
