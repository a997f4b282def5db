/*
 * Opens the main window as the program does at start: the store starts up from the files in the
 * fixture's directory, and MainWindow is then built on that store and the scripted services.
 */
#include "WindowFixture.h"

#include "store/text/PolishText.h"

#include <QTest>

WindowFixture::WindowFixture()
{
    SetRegionalLocale(QStringLiteral("pl_PL"));
}

WindowFixture::~WindowFixture() = default;

MainWindow& WindowFixture::open()
{
    S.StartUp();
    Form = std::make_unique<MainWindow>(S, Services);
    return *Form;
}

bool WindowFixture::showActive()
{
    Form->show();
    return QTest::qWaitForWindowActive(Form.get());
}

QObject& WindowFixture::object(const QString& name, const QMetaObject& type)
{
    QObject* found = Form ? Form->findChild<QObject*>(name) : nullptr;
    // type.cast turns down a child of a different class, so control<T> never hands back a widget
    // of the wrong type.
    if (!found || !type.cast(found))
        qFatal("the main window has no %s named %s", type.className(), qPrintable(name));
    return *found;
}
