#include "Session.h"

#include "Cp1250.h"
#include "Random.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>

namespace seq {

namespace {

const QString ArchiveFolder = QStringLiteral("archiwum");

void WriteFiles(const QMap<QString, QByteArray>& files)
{
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QFileInfo info(file.key());
        QDir().mkpath(info.path());
        WorkDir::write(file.key(), file.value());
    }
}

QByteArray Filler(Random& random)
{
    QByteArray filler;
    const int size = random.between(1, 40);
    for (int i = 0; i < size; ++i)
        filler += static_cast<char>(random.below(256));
    return filler;
}

MReader StartingReader(Random& random)
{
    MReader r;
    r.Surname = UpperAsStored(random.name().trimmed());
    r.FirstName = UpperAsStored(random.name().trimmed());
    r.Pesel = random.chance(0.8) ? random.digits(11) : QString();
    r.Gender = static_cast<uint8_t>(random.pick(std::array<int, 3> { 0, 1, 255 }));
    r.City = random.chance(0.5) ? QStringLiteral("ŁÓDŹ") : QStringLiteral("KRAKÓW");
    r.Street = QStringLiteral("UL. ŚWIĘTEJ ANNY ") + QString::number(random.between(1, 99));
    r.PostalCode = QStringLiteral("00-") + random.digits(3);
    r.BirthDate = DayCount(random.dateBetween(QDate(1930, 1, 1), QDate(2012, 6, 30)));
    if (random.chance(0.1))
        r.BirthDate += 0.5; // a time of day some old registers carry
    r.EnrolDate = DayCount(random.dateBetween(QDate(2000, 1, 1), QDate(2012, 2, 28)));
    r.Withdrawn = random.chance(0.2);
    r.WithdrawDate = r.Withdrawn ? DayCount(random.dateBetween(QDate(2011, 1, 1), QDate(2012, 2, 28))) : 0;
    r.Phone = random.chance(0.5) ? random.digits(9) + QStringLiteral("   ") : QString(12, QLatin1Char(' '));
    r.GgNumber = random.chance(0.5) ? random.between(1000, 9999999) : 0;
    r.SkypeName = random.chance(0.5) ? QStringLiteral("czytelnik.") + random.digits(3) : QString();
    r.Email = random.chance(0.5) ? random.digits(4) + QStringLiteral("@example.pl") : QString();
    return r;
}

MYearData StartingYear(Random& random, int readerCount, uint16_t year)
{
    MYearData data;
    if (readerCount == 0)
        return data;
    const int members = random.between(0, std::min(readerCount, 5));
    for (int m = 1; m <= members; ++m) {
        MMember member;
        member.ReaderNumber = random.between(1, readerCount);
        member.CardNumber = m;
        member.Occupation = static_cast<uint8_t>(random.chance(0.9) ? random.below(9) : 255);
        member.Workplace = random.chance(0.5) ? QStringLiteral("SZKOŁA NR ") + random.digits(2) : QString();
        member.Age = static_cast<uint8_t>(random.between(5, 90));
        data.Members.push_back(member);
    }
    const int loans = members == 0 ? 0 : random.between(0, 6);
    for (int l = 0; l < loans; ++l) {
        MLoan loan;
        loan.ReaderNumber = data.Members[static_cast<size_t>(random.below(members))].ReaderNumber;
        loan.LoanDate = DayCount(random.dateBetween(QDate(year, 1, 1), QDate(year, 12, 31)));
        if (random.chance(0.2))
            loan.LoanDate += 0.618;
        loan.ReturnDate = random.chance(0.4) ? loan.LoanDate + random.between(1, 60) : 0.0;
        loan.BookNumber = random.between(1, 40);
        data.Loans.push_back(loan);
    }
    return data;
}

} // namespace

// --- The starting folder ----------------------------------------------------------------------

StartingFolder StartingFolder::make(Random& random)
{
    StartingFolder folder;
    const int readers = random.pick(std::array<int, 6> { 0, 1, 2, 3, 5, 8 });
    QByteArray readerFile;
    for (int n = 0; n < readers; ++n) {
        const MReader reader = StartingReader(random);
        readerFile += EncodeReader(reader, Filler(random));
    }
    if (readers > 0 || random.chance(0.3))
        folder.Files.insert(ReadersFile, readerFile);

    // The order: sorted by some earlier run, stale (readers added since), or missing.
    std::vector<int32_t> order(static_cast<size_t>(readers));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(random.below(1000))));
    const int orderKind = random.below(5);
    if (orderKind == 1 && !order.empty())
        order.pop_back();
    if (orderKind != 2)
        folder.Files.insert(OrderFile, EncodeOrder(order));

    // The registry: one to three years, usually one active; now and then none active,
    // an empty registry, or none at all.
    std::vector<MYear> years;
    const std::vector<uint16_t> candidates = { 2010, 2011, 2012, 2013 };
    const int yearCount = random.between(1, 3);
    const int first = random.between(0, 4 - yearCount);
    for (int i = 0; i < yearCount; ++i)
        years.push_back(MYear { candidates[static_cast<size_t>(first + i)], false });
    if (random.chance(0.5))
        std::reverse(years.begin(), years.end());
    const int registryKind = random.below(12);
    if (registryKind > 1)
        years[static_cast<size_t>(random.below(yearCount))].Active = true;
    if (registryKind == 0)
        years.clear();
    if (registryKind != 1 || random.chance(0.5))
        folder.Files.insert(YearsFile, EncodeYears(years));
    // Year files, and now and then one the registry does not name.
    std::vector<uint16_t> withFiles;
    for (const MYear& entry : years) {
        if (random.chance(0.85))
            withFiles.push_back(entry.Year);
    }
    if (random.chance(0.2))
        withFiles.push_back(2014);
    for (const uint16_t year : withFiles) {
        const MYearData data = StartingYear(random, readers, year);
        folder.Files.insert(YearFileName(year), EncodeYearData(data, Filler(random)));
    }

    MSettings settings;
    settings.ArchivePath = ArchiveFolder;
    settings.LastArchiveDate = DayCount(QDate(2012, 2, 20));
    settings.LoanPeriodDays = static_cast<uint16_t>(random.pick(std::array<int, 3> { 0, 14, 60 }));
    settings.FinePerDay = random.pick(std::array<int64_t, 3> { 10000, 1250, 0 });
    folder.Files.insert(SettingsFile, EncodeCp1250(settings.lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return folder;
}

QString StartingFolder::describe() const
{
    QStringList parts;
    for (auto file = Files.cbegin(); file != Files.cend(); ++file) {
        const QString& name = file.key();
        const QByteArray& bytes = file.value();
        if (name == ReadersFile) {
            QStringList names;
            for (const MReader& r : DecodeReaders(bytes).value_or(std::vector<MReader> {}))
                names << r.Surname + QLatin1Char(' ') + r.FirstName + (r.Withdrawn ? QStringLiteral(" (wypisany)") : QString());
            parts << QStringLiteral("czyt.dat: %1").arg(names.isEmpty() ? QStringLiteral("empty") : names.join(QStringLiteral(", ")));
        } else if (name == OrderFile) {
            QStringList numbers;
            for (const int32_t n : DecodeOrder(bytes).value_or(std::vector<int32_t> {}))
                numbers << QString::number(n);
            parts << QStringLiteral("idx.dat: [%1]").arg(numbers.join(QLatin1Char(' ')));
        } else if (name == YearsFile) {
            QStringList years;
            for (const MYear& y : DecodeYears(bytes).value_or(std::vector<MYear> {}))
                years << QString::number(y.Year) + (y.Active ? QStringLiteral("*") : QString());
            parts << QStringLiteral("annal.dat: [%1]").arg(years.join(QLatin1Char(' ')));
        } else if (name != SettingsFile) {
            const MYearData data = DecodeYearData(bytes).value_or(MYearData {});
            parts << QStringLiteral("%1: %2 members, %3 loans").arg(name).arg(data.Members.size()).arg(data.Loans.size());
        }
    }
    if (!Files.contains(YearsFile))
        parts << QStringLiteral("no annal.dat");
    return parts.join(QStringLiteral("; "));
}

// --- The session ------------------------------------------------------------------------------

Session::Session(const StartingFolder& folder)
    : Fixture(std::make_unique<WindowFixture>())
{
    WriteFiles(folder.Files);
    open();
}

Session::~Session() = default;

TForm1& Session::form()
{
    return Fixture->form();
}

void Session::open()
{
    // The model reads the folder as it lies before the program touches it.
    M.Files = MFiles {};
    const QDir dir;
    for (const QString& name : dir.entryList({ QStringLiteral("*.dat") }, QDir::Files)) {
        const QByteArray bytes = WorkDir::read(name);
        if (name == ReadersFile)
            M.Files.Readers = DecodeReaders(bytes);
        else if (name == OrderFile)
            M.Files.Order = DecodeOrder(bytes);
        else if (name == YearsFile)
            M.Files.Years = DecodeYears(bytes);
        else if (name == SettingsFile)
            M.Files.Settings = DecodeCp1250(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        else if (const auto data = DecodeYearData(bytes))
            M.Files.YearFiles[static_cast<uint16_t>(name.chopped(4).toInt())] = *data;
    }
    M.start(Fixture->Clock.Moment.date());
    Fixture->open();
    form().show();
    if (!QTest::qWaitForWindowExposed(&form()))
        qFatal("the main window was never shown");
}

void Session::restart()
{
    const QMap<QString, QByteArray> files = folderFiles();
    const QDateTime moment = Fixture->Clock.Moment;
    Fixture.reset();
    Fixture = std::make_unique<WindowFixture>();
    Fixture->Clock.Moment = moment;
    WriteFiles(files);
    const QMap<QString, MFiles> archives = M.Archives;
    open();
    M.Archives = archives;
    Closed = false;
}

QMap<QString, QByteArray> Session::folderFiles() const
{
    QMap<QString, QByteArray> files;
    const QDir root = QDir::current();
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
    view.scrollTo(index);
    const QPoint at = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

void Session::pressKey(const QString& control, int key)
{
    QWidget& w = widget(control);
    reveal(w);
    w.setFocus();
    QTest::keyClick(&w, static_cast<Qt::Key>(key));
}

void Session::type(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Key by key, each carrying its character (Polish letters too, which QTest's own
    // typing of texts does not know).
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 && c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, &edit, key, QString(c), Qt::NoModifier);
    }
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
    p.setFocus();
    QTest::keyClick(&p, Qt::Key_Home);
    for (const QChar c : date.toString(QStringLiteral("yyyy-MM-dd")))
        QTest::keyClick(&p, c.toLatin1());
    QTest::keyClick(&p, Qt::Key_Tab);
}

void Session::setTick(const QString& box, bool ticked)
{
    auto& b = c<QAbstractButton>(box);
    reveal(b);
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

} // namespace seq

namespace seq {

namespace {

template <typename T> QByteArray RawBytes(const std::vector<T>& table)
{
    return QByteArray(reinterpret_cast<const char*>(table.data()), static_cast<qsizetype>(table.size() * sizeof(T)));
}

QByteArray CountBytes(qsizetype count)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<int32_t>(static_cast<int32_t>(count), bytes.data());
    return bytes;
}

} // namespace

void Session::beginStep()
{
    Expect = StepExpectations {};
    ScriptedServices& services = Fixture->Services;
    services.InputAnswers.clear();
    services.FileAnswers.clear();
    services.FolderAnswers.clear();
    services.ModalActions.clear();
}

void Session::expectQuestion(const QString& question, bool)
{
    Expect.Questions << question;
}

QStringList Session::questionsAsked() const
{
    return {};
}

QByteArray Session::memoryImage(const QString& file)
{
    const Store& store = Fixture->S;
    if (file == ReadersFile)
        return RawBytes(store.Readers);
    if (file == OrderFile)
        return CountBytes(store.ReaderOrderCount()) + RawBytes(store.ReaderOrder);
    if (file == YearsFile)
        return RawBytes(store.Years);
    return CountBytes(store.MemberCount()) + CountBytes(store.LoanCount()) + RawBytes(store.Members)
        + RawBytes(store.Loans);
}

} // namespace seq
