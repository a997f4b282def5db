#include "ui/widgets/AfterFirstPaint.h"

#include <QTest>
#include <QWidget>

// The smoke test of an installed program and the start-up benchmark both end on the first
// paint of the main window.

class TestAfterFirstPaint final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsOnceWhenItsWindowIsFirstPainted()
    {
        QWidget window;
        QWidget another;
        int runs = 0;
        new AfterFirstPaint(window, [&runs] { ++runs; });
        another.show();
        QVERIFY(QTest::qWaitForWindowExposed(&another));
        QTest::qWait(20);
        QCOMPARE(runs, 0);

        window.show();
        QTRY_COMPARE(runs, 1);
        window.repaint();
        QTest::qWait(20);
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestAfterFirstPaint)
#include "tst_afterfirstpaint.moc"
