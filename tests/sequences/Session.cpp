/*
 * Drives the real main window through a WindowFixture the way a person would, with the Model kept
 * beside it. The constructor writes the starting folder's files, and open lets the model decode
 * them before the window opens. The control helpers find widgets by object name, bring their tab
 * page forward and act through clicks, keys and the clipboard. beginStep resets the step's
 * expectations and the scripted services' answer queues, which expectQuestion and answerIfAsked
 * then fill. restart carries the folder's files, the clock moment and the model's archives over
 * into a fresh fixture.
 */
#include "Session.h"

#include "Cp1250.h"
#include "ui/ListClicks.h"
#include "ui/MemoryImages.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace seq {

namespace {

void WriteFiles(const QMap<QString, QByteArray>& files)
{
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QFileInfo info(file.key());
        // The parent folder is made first, since a file may lie in a subfolder.
        QDir().mkpath(info.path());
        WorkDir::write(file.key(), file.value());
    }
}

} // namespace

// --- The session ------------------------------------------------------------------------------

Session::Session(const StartingFolder& folder)
    : Fixture(std::make_unique<WindowFixture>())
{
    WriteFiles(folder.Files);
    open();
}

Session::~Session() = default;

MainWindow& Session::form()
{
    return Fixture->form();
}

void Session::open()
{
    // The model reads the folder as it lies before the program touches it.
    M.Files = MFiles {};
    const QDir dir;
    // Only *.dat files at the top of the working folder are read; a name that matches none of the
    // fixed files becomes year data when its bytes have that shape, keyed by the name without
    // ".dat" read as a number.
    for (const QString& name : dir.entryList({ QStringLiteral("*.dat") }, QDir::Files)) {
        const QByteArray bytes = WorkDir::read(name);
        if (name == ReadersFile)
            M.Files.Readers = DecodeReaders(bytes);
        else if (name == OrderFile)
            M.Files.Order = DecodeOrder(bytes);
        else if (name == YearsFile)
            M.Files.Years = DecodeYears(bytes);
        else if (name == SettingsFile)
            M.Files.Settings = DecodeSettingsLines(bytes);
        else if (const auto data = DecodeYearData(bytes))
            M.Files.YearFiles[static_cast<uint16_t>(name.chopped(4).toInt())] = *data;
    }
    // The model starts from the fixture clock's date before the window opens, so both work from
    // the same day.
    M.start(Fixture->Clock.Moment.date());
    Fixture->open();
    form().show();
    if (!QTest::qWaitForWindowExposed(&form()))
        qFatal("the main window was never shown");
}

void Session::restart()
{
    // The files are read before the old fixture is destroyed and are written again once the new
    // one exists; the clock moment carries over so that dates do not jump.
    const QMap<QString, QByteArray> files = folderFiles();
    const QDateTime moment = Fixture->Clock.Moment;
    Fixture.reset();
    Fixture = std::make_unique<WindowFixture>();
    Fixture->Clock.Moment = moment;
    WriteFiles(files);
    // open() decodes the files into the model again, so the archives are set aside and put back
    // afterwards.
    const QMap<QString, MFiles> archives = M.Archives;
    open();
    M.Archives = archives;
    Closed = false;
}

QMap<QString, QByteArray> Session::folderFiles() const
{
    QMap<QString, QByteArray> files;
    const QDir root = QDir::current();
    // Hidden files and subfolders are included, and the keys are relative to the current folder,
    // which is the form WriteFiles takes.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(root.relativeFilePath(path), WorkDir::read(path));
    }
    return files;
}

// --- Controls ---------------------------------------------------------------------------------

QWidget& Session::widget(const QString& name)
{
    return *static_cast<QWidget*>(&Fixture->object(name, QWidget::staticMetaObject));
}

bool Session::enabled(const QString& name)
{
    return widget(name).isEnabled();
}

bool Session::actionEnabled(const QString& name)
{
    auto* action = form().findChild<QAction*>(name);
    if (!action)
        qFatal("the main window has no action %s", qPrintable(name));
    return action->isEnabled();
}

int Session::rowCount(const QString& list)
{
    return c<QListView>(list).model()->rowCount();
}

QStringList Session::rows(const QString& list)
{
    QStringList texts;
    const QAbstractItemModel* model = c<QListView>(list).model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

int Session::selectedRow(const QString& list)
{
    // With several rows selected, only the first is reported; the selection can differ from the
    // current row that currentRow reads.
    const QModelIndexList selected = c<QListView>(list).selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int Session::currentRow(const QString& list)
{
    const QModelIndex current = c<QListView>(list).currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Session::reveal(QWidget& control)
{
    // The tab page that holds the control comes to the front, as a person would bring it.
    auto& tabs = c<QTabWidget>(QStringLiteral("PageControl1"));
    // Walks up from the control until an ancestor is a page of PageControl1; a control outside the
    // tabs leaves the current page as it is.
    for (QWidget* w = &control; w; w = w->parentWidget()) {
        const int index = tabs.indexOf(w);
        if (index >= 0) {
            tabs.setCurrentIndex(index);
            return;
        }
    }
}

void Session::click(const QString& button)
{
    auto& b = c<QAbstractButton>(button);
    reveal(b);
    b.click();
}

void Session::trigger(const QString& action)
{
    auto* a = form().findChild<QAction*>(action);
    if (!a)
        qFatal("the main window has no action %s", qPrintable(action));
    a->trigger();
}

void Session::clickRow(const QString& list, int row, bool twice)
{
    auto& view = c<QListView>(list);
    reveal(view);
    const QModelIndex index = view.model()->index(row, 0);
    // Scrolling first keeps the row's rectangle inside the viewport, so the click lands on that
    // row.
    view.scrollTo(index);
    const QPoint at = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

void Session::dragRows(const QString& list, int from, int to)
{
    auto& view = c<QListView>(list);
    reveal(view);
    DragOverRows(view, from, to);
}

void Session::pressKey(const QString& control, int key)
{
    QWidget& w = widget(control);
    reveal(w);
    w.setFocus();
    QTest::keyClick(&w, static_cast<Qt::Key>(key));
}

void Session::focus(QWidget& control)
{
    // Typed as a person types: into a window on the screen, with the control focused (a
    // dialog the scripted services run is not shown by itself).
    QWidget& window = *control.window();
    if (!window.isVisible())
        window.show();
    QApplication::setActiveWindow(&window);
    control.setFocus();
    if (!control.hasFocus())
        qFatal("%s cannot take the focus", qPrintable(control.objectName()));
}

void Session::type(QLineEdit& edit, const QString& text)
{
    focus(edit);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Key by key, each carrying its character (Polish letters too, which QTest's own
    // typing of texts does not know).
    for (const QChar c : text) {
        // ASCII letters and digits carry their Qt::Key, whose values are the uppercase character
        // codes ('a' sends key A with text "a"); every other character goes as Key_unknown with
        // only its text.
        const Qt::Key key = c.unicode() < 0x80 && c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, &edit, key, QString(c), Qt::NoModifier);
    }
}

void Session::paste(const QString& edit, const QString& text)
{
    auto& e = c<QLineEdit>(edit);
    reveal(e);
    focus(e);
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Delete);
    // The system clipboard's contents are replaced by the text.
    QApplication::clipboard()->setText(text);
    e.paste();
}

void Session::type(const QString& edit, const QString& text)
{
    auto& e = c<QLineEdit>(edit);
    reveal(e);
    type(e, text);
}

void Session::choose(const QString& box, int index)
{
    auto& b = c<QComboBox>(box);
    reveal(b);
    b.setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal a user's choice raises, so it is emitted
    // here.
    Q_EMIT b.activated(index);
}

void Session::typeIntoBox(const QString& box, const QString& text)
{
    auto& b = c<QComboBox>(box);
    reveal(b);
    type(*b.lineEdit(), text);
}

void Session::setDate(const QString& picker, QDate date)
{
    auto& p = c<QDateEdit>(picker);
    reveal(p);
    p.setDate(date);
}

void Session::typeDate(const QString& picker, QDate date)
{
    auto& p = c<QDateEdit>(picker);
    reveal(p);
    // Coming into the picker selects its first section, the year, which the digits replace.
    p.clearFocus();
    focus(p);
    for (const QChar c : date.toString(QStringLiteral("yyyy-MM-dd")))
        QTest::keyClick(&p, c.toLatin1());
    // Tab moves focus out of the picker, which commits the typed date.
    QTest::keyClick(&p, Qt::Key_Tab);
}

void Session::setTick(const QString& box, bool ticked)
{
    auto& b = c<QAbstractButton>(box);
    reveal(b);
    // A click happens only when the state differs, so the button's signals fire as they would for
    // a person changing it.
    if (b.isChecked() != ticked)
        b.click();
}

QString Session::text(const QString& edit)
{
    return c<QLineEdit>(edit).text();
}

QDate Session::date(const QString& picker)
{
    return c<QDateEdit>(picker).date();
}


void Session::beginStep()
{
    // The Questions log is left as it is: it spans the session, and askedThisStep compares its
    // size with a count taken earlier.
    Expect = StepExpectations {};
    ScriptedServices& services = Fixture->Services;
    services.InputAnswers.clear();
    services.FileAnswers.clear();
    services.FolderAnswers.clear();
    services.ModalActions.clear();
    services.ConfirmAnswers.clear();
    services.SaveFileAnswers.clear();
}

void Session::expectQuestion(const QString& question, bool yes)
{
    Expect.Questions << question;
    // Answers are queued, so several questions in one step get them in the order they were
    // expected.
    Fixture->Services.YesNoAnswers.enqueue(yes);
}

void Session::answerIfAsked(bool yes)
{
    Expect.MayAsk = true;
    // MayAsk lets the check accept a question in this step without requiring one.
    Fixture->Services.ConfirmAnswers.enqueue(yes);
}

QStringList Session::questionsAsked() const
{
    return Fixture->Services.Questions;
}

QByteArray Session::memoryImage(const QString& file)
{
    return FileImageOfMemory(Fixture->S, file);
}

} // namespace seq
