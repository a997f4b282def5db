#include "bench/WindowFigures.h"

#include "bench/BenchWindow.h"
#include "bench/FigureTable.h"
#include "bench/Measure.h"
#include "store/LoanTexts.h"
#include "store/Store.h"
#include "ui/StoreListModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>

namespace {

template <typename T>
T& Control(QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QLatin1StringView(name));
    Q_ASSERT_X(control, "Control", name);
    return *control;
}

StoreListModel& ListModel(QListView& view)
{
    auto* model = qobject_cast<StoreListModel*>(view.model());
    Q_ASSERT(model);
    return *model;
}

// Until the change is on screen: the posted layout done and the widget painted.
void Repaint(QWidget& widget)
{
    QApplication::processEvents();
    widget.repaint();
}

} // namespace

void MeasureWindowFigures(const BenchContext& context, FigureTable& table)
{
    BenchWindow window;
    Store& store = window.store();
    TForm1& form = window.form();
    BenchDesktopServices& services = window.services();

    auto& tabs = Control<QTabWidget>(form, "PageControl1");
    auto& readerList = Control<QListView>(form, "ListBox1");
    auto& memberList = Control<QListView>(form, "ListBox3");

    // What FillReaderList does: the rows become the alphabetical order, in one reset.
    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet1"));
    Repaint(form);
    const double readerRefill = MedianSeconds(context.runs, [&] {
        ListModel(readerList).reset([&] { store.ListedReaders = store.ReaderOrder; });
        Repaint(*readerList.viewport());
    });
    table.add({ .name = QStringLiteral("FillReaderList (%1 rows), until painted").arg(readerList.model()->rowCount()),
                .value = readerRefill, .maxValue = 0.005 });

    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet2"));
    Repaint(form);
    const double memberRefill = MedianSeconds(context.runs, [&] {
        ListModel(memberList).reset();
        Repaint(*memberList.viewport());
    });
    table.add({ .name = QStringLiteral("FillMemberList (%1 rows), until painted").arg(memberList.model()->rowCount()),
                .value = memberRefill, .maxValue = 0.005 });

    // Tick "Wyszukaj", choose "Nazwisko", press "Wyszukaj" and answer the input box.
    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet1"));
    Repaint(form);
    const QString searched = QStringLiteral("Kowal");
    services.answerInput(searched);
    auto& searchField = Control<QComboBox>(form, "ComboBox3");
    const double search = MedianSeconds(
        context.runs,
        [&] {
            Control<QPushButton>(form, "Button2").click();
            Repaint(*readerList.viewport());
        },
        [&] {
            Control<QCheckBox>(form, "CheckBox2").setChecked(true);
            searchField.setCurrentIndex(0);
            Q_EMIT searchField.activated(0);
        });
    table.add({ .name = QStringLiteral("reader surname search, until painted"), .value = search,
                .note = QStringLiteral("\"%1\" found %2 of %3 readers").arg(searched).arg(store.ListedCount()).arg(store.ReaderCount()),
                .correct = store.ListedCount() > 0 });

    // "Wyświetl wszystkie książki z roku": the lines built and put into the text viewer.
    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet2"));
    Repaint(form);
    services.forgetShown();
    const double listing = MedianSeconds(context.runs, [&] { Control<QPushButton>(form, "Button22").click(); });
    qsizetype lines = 0;
    const double lineTexts = MedianSeconds(context.runs, [&] { lines = YearListingLines(store).size(); });
    table.add({ .name = QStringLiteral("year listing of %1 loans into the viewer").arg(store.LoanCount()),
                .value = listing,
                .note = QStringLiteral("%1 lines; making them takes %2 s, the rest is the text box")
                            .arg(lines).arg(lineTexts, 0, 'f', 2),
                .correct = services.shown().size() == context.runs && lines > 0 });
}
