#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "ui/widgets/TextBeginnings.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <cmath>

namespace {

// Every Polish capital with a mark.
const QString MarkedCapitals = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");

const QString LongSurname = QStringLiteral("ŚWIĄTEK-ŻÓŁKIEWSKA-CHMIELEWSKA-BRZĘCZYSZCZYKIEWICZ");

void WriteRegister()
{
    WriteReaders({ ReaderRecord(QStringLiteral("ĆWIK"), QStringLiteral("ŁUCJA")),
        ReaderRecord(LongSurname, QStringLiteral("MARIA-MAGDALENA JÓZEFINA")) });
    WriteReaderOrder({ 1, 2 });
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, { MemberRecord(1, 1), MemberRecord(2, 2) },
        { LoanRecord(1, QDate(2012, 2, 1), 7) });
}

// How far apart two colours are for a reader's eye (WCAG contrast ratio).
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void ChooseReader(WindowFixture& f, int row)
{
    QListView& list = f.control<QListView>(QStringLiteral("ListBox1"));
    list.setCurrentIndex(list.model()->index(row, 0));
    f.control<QPushButton>(QStringLiteral("Button1")).click(); // "Wybierz czytelnika"
}

// The tooltip a hovering mouse would bring up over `widget`; empty when it brings none.
QString ToolTipOver(QWidget& widget)
{
    const QPoint centre = widget.rect().center();
    // A tooltip shown before stays up a moment after it is hidden: a mark tells it apart.
    const QString none = QStringLiteral("(no tooltip)");
    QToolTip::showText(widget.mapToGlobal(centre), none, &widget);
    QHelpEvent help(QEvent::ToolTip, centre, widget.mapToGlobal(centre));
    QCoreApplication::sendEvent(&widget, &help);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown == none ? QString() : shown;
}

} // namespace

class TestLegibility final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsShowEveryMarkInsideTheirRows_data();
    void listsShowEveryMarkInsideTheirRows();
    void longNamesShowTheirBeginning();
    void disabledEditsStayReadable();
    void fittedTextCutsOnlyWhatDoesNotFit();
};

void TestLegibility::listsShowEveryMarkInsideTheirRows_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("fixedPitch");

    QTest::newRow("readers, fixed pitch") << "ListBox1" << 0 << true;
    QTest::newRow("members") << "ListBox3" << 1 << false;
    QTest::newRow("loans, columns in fixed pitch") << "ListBox4" << 1 << true;
    QTest::newRow("years") << "ListBox2" << 3 << false;
}

void TestLegibility::listsShowEveryMarkInsideTheirRows()
{
    QFETCH(QString, list);
    QFETCH(int, tab);
    QFETCH(bool, fixedPitch);
    WindowFixture f;
    WriteRegister();
    f.open();
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(tab);
    QListView& view = f.control<QListView>(list);

    // A font the project installs, at a size where the marks can be seen.
    const QFontInfo shown(view.font());
    const QStringList installed = { QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") };
    QVERIFY2(installed.contains(shown.family()), qPrintable(shown.family()));
    QCOMPARE(shown.fixedPitch(), fixedPitch);
    QVERIFY2(shown.pixelSize() >= 13, qPrintable(QString::number(shown.pixelSize())));

    // The marks above the capitals and the tails below the line stay inside the row, with a
    // pixel to spare on each side: none touches the row above or the list's border.
    const QRect marks = QFontMetrics(view.font()).tightBoundingRect(MarkedCapitals + QStringLiteral("ąęgjy"));
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    const int rowHeight
        = view.itemDelegate()->sizeHint(option, view.model()->index(0, 0)).height();
    QVERIFY2(marks.height() + 2 <= rowHeight,
        qPrintable(QStringLiteral("marks %1 px in rows of %2 px").arg(marks.height()).arg(rowHeight)));
}

void TestLegibility::longNamesShowTheirBeginning()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    f.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form()));

    ChooseReader(f, 1);

    // The label keeps the whole name; it shows the beginning and tells the rest on hovering.
    QLabel& name = f.control<QLabel>(QStringLiteral("Label1"));
    QCOMPARE(name.text(), LongSurname + QStringLiteral("\nMARIA-MAGDALENA JÓZEFINA"));
    const QString drawn = FittedText(name.text(), name.font(), name.contentsRect().size(), true);
    QVERIFY2(drawn.startsWith(QStringLiteral("ŚWIĄTEK")) && drawn.contains(u'…'), qPrintable(drawn));
    QCOMPARE(ToolTipOver(name), name.text());

    // A disabled edit shows the surname from its first letter, the whole in its tooltip.
    QLineEdit& surname = f.control<QLineEdit>(QStringLiteral("Edit1"));
    QVERIFY(!surname.isEnabled());
    QCOMPARE(surname.text(), LongSurname);
    QCOMPARE(surname.cursorPosition(), 0);
    QCOMPARE(ToolTipOver(surname), LongSurname);

    // On the loans tab the member's name is shown the same way.
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(1);
    QListView& members = f.control<QListView>(QStringLiteral("ListBox3"));
    members.setCurrentIndex(members.model()->index(1, 0));
    f.control<QPushButton>(QStringLiteral("Button16")).click(); // "Wybierz czytelnika"
    QLabel& memberSurname = f.control<QLabel>(QStringLiteral("Label35"));
    QCOMPARE(memberSurname.text(), LongSurname);
    QCOMPARE(ToolTipOver(memberSurname), LongSurname);

    // A short name that follows is shown whole, with no tooltip left over.
    ChooseReader(f, 0);
    QCOMPARE(FittedText(name.text(), name.font(), name.contentsRect().size(), true), name.text());
    QCOMPARE(ToolTipOver(name), QString());
    QCOMPARE(ToolTipOver(surname), QString());
}

void TestLegibility::disabledEditsStayReadable()
{
    WindowFixture f;
    f.open();
    for (const char* name : { "Edit1", "ComboBox4", "DateTimePicker1" }) {
        QWidget& control = f.control<QWidget>(QString::fromLatin1(name));
        QVERIFY(!control.isEnabled());
        QWidget& text = control.findChild<QLineEdit*>() ? *control.findChild<QLineEdit*>() : control;
        const QPalette& colours = text.palette();
        const double contrast = Contrast(colours.color(QPalette::Disabled, QPalette::Text),
            colours.color(QPalette::Disabled, QPalette::Base));
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(contrast)));
    }
}

void TestLegibility::fittedTextCutsOnlyWhatDoesNotFit()
{
    QFont font;
    font.setPixelSize(12);
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("KOWALSKA ANNA")) + 2;
    const QSize twoLines(width, 2 * QFontMetrics(font).lineSpacing() + 2);

    QCOMPARE(FittedText(QStringLiteral("KOWALSKA\nANNA"), font, twoLines, true),
        QStringLiteral("KOWALSKA\nANNA"));
    // Wrapped at a blank when that fits.
    QCOMPARE(FittedText(QStringLiteral("KOWALSKA ANNA MARIA"), font, twoLines, true),
        QStringLiteral("KOWALSKA ANNA MARIA"));
    const QString cut = FittedText(LongSurname + QStringLiteral("\nANNA"), font, twoLines, true);
    QVERIFY2(cut.startsWith(QStringLiteral("ŚWI")) && cut.endsWith(QStringLiteral("…\nANNA")),
        qPrintable(cut));
    QVERIFY(QFontMetrics(font).horizontalAdvance(cut.section(u'\n', 0, 0)) <= width);
}

QTEST_MAIN(TestLegibility)
#include "tst_legibility.moc"
