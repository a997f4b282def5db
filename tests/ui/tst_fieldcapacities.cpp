/*
 * For each listed line edit on the main window's tabs or in the contact dialog, types and pastes
 * more text than the field's capacity and checks that exactly the capacity is kept and a tooltip
 * names the limit. Each row gives the edit's object name, the tab to show or -1, and the capacity.
 * One reader is written before the window opens, and Button4 puts the reader edits into editing.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

// Every edit whose text fills a record's field holds at most what the field stores, so
// nothing shown as typed is cut on the way into the record.

class TestFieldCapacities final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editHoldsWhatItsFieldStores_data();
    void editHoldsWhatItsFieldStores();
};

void TestFieldCapacities::editHoldsWhatItsFieldStores_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("tab"); // -1: the contact dialog
    QTest::addColumn<int>("capacity");

    QTest::newRow("Nazwisko") << "Edit1" << 0 << 100;
    QTest::newRow("Imię") << "Edit2" << 0 << 55;
    QTest::newRow("PESEL") << "Edit3" << 0 << 11;
    QTest::newRow("Miejscowość") << "Edit4" << 0 << 150;
    QTest::newRow("Kod pocztowy") << "Edit5" << 0 << 6;
    QTest::newRow("Ulica") << "Edit6" << 0 << 50;
    QTest::newRow("Miejsce pracy") << "Edit12" << 1 << 50;
    QTest::newRow("Kod GUS") << "Edit18" << 3 << 7;
    // The contact dialog's edits reuse names like Edit1; they are looked up inside the dialog, not
    // on the form.
    QTest::newRow("Telefon") << "Edit1" << -1 << 12;
    QTest::newRow("Skype") << "Edit3" << -1 << 100;
    QTest::newRow("E-mail") << "Edit4" << -1 << 100;
}

void TestFieldCapacities::editHoldsWhatItsFieldStores()
{
    QFETCH(QString, edit);
    QFETCH(int, tab);
    QFETCH(int, capacity);
    WindowFixture f;
    // Written before `f.open()` so the window loads this reader.
    WriteReaders({ ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ANNA")) });
    f.open();
    QVERIFY(f.showActive());
    f.control<QPushButton>(QStringLiteral("Button4")).click(); // the reader edits open

    QString typed;
    QString pasted;
    QString said;
    // Typed input is capacity+5 keystrokes; the paste is capacity 'b's plus "+48", e.g. 15
    // characters for capacity 12, of which 12 must stay. The tooltip is read right after the
    // paste.
    const auto work = [&](QLineEdit& field) {
        field.clear();
        QTest::keyClicks(&field, QString(capacity + 5, u'a'));
        typed = field.text();
        field.clear();
        QApplication::clipboard()->setText(QString(capacity, u'b') + QStringLiteral("+48"));
        field.paste();
        pasted = field.text();
        said = QToolTip::text();
    };
    if (tab < 0) {
        // The queued action runs when the contact dialog is put up modally, so it has to be queued
        // before the click that opens it.
        f.Services.ModalActions.enqueue([&](QDialog& contact) {
            contact.show();
            work(*contact.findChild<QLineEdit*>(edit));
        });
        f.control<QPushButton>(QStringLiteral("Button27")).click();
    } else {
        // The tab is switched before the edit is used.
        f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(tab);
        work(f.control<QLineEdit>(edit));
    }

    QCOMPARE(typed, QString(capacity, u'a'));
    QCOMPARE(pasted, QString(capacity, u'b'));
    QCOMPARE(said,
        QStringLiteral("Tu mieści się najwyżej %1 znaków: reszty tekstu nie przyjęto.").arg(capacity));
}

QTEST_MAIN(TestFieldCapacities)
#include "tst_fieldcapacities.moc"
