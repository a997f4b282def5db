/*
 * Commands for the settings and year-registry tab, each built by a maker that picks random inputs
 * and carried out by a runner that drives the window and applies the same change to the Session's
 * model. Runners queue dialog answers or record expected questions, errors and messages before the
 * click that triggers them, because the window consumes them during that click. SaveSettings and
 * NewYear follow the window's own checks in order and stop at the first failure. Only fields
 * checked before that point reach the model. SettingsCommands gathers the makers and runners into
 * the table the sequences draw from.
 */
#include "CommandSupport.h"

#include "Cp1250.h"
#include "Random.h"
#include "Session.h"
#include "ui/WindowFixture.h"

#include <QAbstractButton>
#include <QDir>

#include <algorithm>

// The "Ustawienia" tab: the settings, and the registry of years.

namespace seq {

namespace {

// Folders inside the data folder; the last one the settings file (Windows-1250) cannot name.
const QStringList ArchiveFolders = { QStringLiteral("archiwum"), QStringLiteral("kopie zapasowe"),
    QStringLiteral("archiwum/stare ąę"), QStringLiteral("archiwum→2") };

// A folder the settings file cannot name is refused, with a message naming it.
bool RefusesPath(Session& s, const QString& path)
{
    // Only the first 150 characters are compared, the same cut used wherever a path is stored. If
    // the stored form of that prefix matches it unchanged, the folder is accepted and nothing is
    // expected.
    if (AsStored(path.left(150)) == path.left(150))
        return false;
    s.expect().Messages << QStringLiteral("Ścieżki „%1” nie można zapisać w ustawieniach: zawiera znaki spoza "
                                          "kodowania Windows-1250. Wybierz katalog o innej nazwie.")
                               .arg(path);
    return true;
}

// Choice picks one of the seven fields in SettingEdits. Case 1 gives archive folders, case 3
// decimal amounts with a comma (some invalid), and case 5 the GUS code. Cases 2, 4 and 6 share the
// default of numbers up to 70000.
Command MakeSetting(Session&, Random& random)
{
    Command c;
    c.Choice = random.below(7);
    switch (c.Choice) {
    case 0:
        c.Text = random.typedNumber(0, 120);
        break;
    case 1:
        c.Text = random.pick(ArchiveFolders);
        break;
    case 3:
        // Covers a valid comma decimal, zero, a whole number, three decimal places, letters, empty
        // text and a leading space, so both sides of Amount's check are reached.
        c.Text = random.pick(std::array<QString, 7> { QStringLiteral("1,20"), QStringLiteral("0"), QStringLiteral("2"),
            QStringLiteral("0,125"), QStringLiteral("abc"), QString(), QStringLiteral(" 3,5") });
        break;
    case 5:
        // Half the time a digit string of length 0 to 9 is used. SaveSettings cuts it to 7
        // characters, so lengths 8 and 9 test the cut.
        c.Text = random.chance(0.5) ? random.digits(random.between(0, 9)) : random.anyText();
        break;
    default:
        c.Text = random.typedNumber(0, 70000);
    }
    return c;
}

// Indexed by Command::Choice: the order here is the order SaveSettings reads and checks the
// fields, from autosave minutes through to the unit number.
const QString SettingEdits[7] = { QStringLiteral("Edit7"), QStringLiteral("Edit8"), QStringLiteral("Edit10"),
    QStringLiteral("Edit15"), QStringLiteral("Edit16"), QStringLiteral("Edit18"), QStringLiteral("Edit19") };

QString TypeSetting(Session& s, const Command& c)
{
    s.type(SettingEdits[c.Choice], c.Text);
    return QStringLiteral("type %1 into %2").arg(Quoted(c.Text), SettingEdits[c.Choice]);
}

QString TickCarryOver(Session& s, const Command&)
{
    const QString box = QStringLiteral("CheckBox3");
    // The new state is the opposite of the box's current one, so repeating the command toggles it
    // back and forth.
    const bool ticked = !s.c<QAbstractButton>(box).isChecked();
    s.setTick(box, ticked);
    return QStringLiteral("%1 \"Automatycznie przepisuj do następnego roku\"").arg(ticked ? QStringLiteral("tick") : QStringLiteral("untick"));
}

QString ChangeAutosave(Session& s, const Command&)
{
    // The text is read before the click; only a non-integer leads to an expectation, and the
    // model's settings are not changed by this command.
    const QString text = s.text(QStringLiteral("Edit7"));
    s.click(QStringLiteral("Button3"));
    if (!WholeNumber(text))
        s.expect().Errors << IntegerError(text);
    return QStringLiteral("click \"Zmień\" (Edit7 %1)").arg(Quoted(text));
}

QString ChooseFolder(Session& s, const Command& c)
{
    // The answer is queued before the click because the folder dialog opens during it. An empty
    // answer means cancel, and the model keeps its path.
    s.fixture().Services.FolderAnswers.enqueue(c.Text);
    s.click(QStringLiteral("Button14"));
    if (!c.Text.isEmpty() && !RefusesPath(s, c.Text))
        s.model().Settings.ArchivePath = c.Text.left(150);
    return c.Text.isEmpty() ? QStringLiteral("click \"Wybierz katalog\", cancel")
                            : QStringLiteral("click \"Wybierz katalog\", choose %1").arg(Quoted(c.Text));
}

QString SaveSettings(Session& s, const Command&)
{
    Model& m = s.model();
    MSettings& set = m.Settings;
    // All seven texts and the tick are read before the click, so the model is built from what the
    // window held when saving began.
    QString texts[7];
    for (int i = 0; i < 7; ++i)
        texts[i] = s.text(SettingEdits[i]);
    const bool carry = s.c<QAbstractButton>(QStringLiteral("CheckBox3")).isChecked();
    s.click(QStringLiteral("Button7"));
    const QString done = QStringLiteral("click \"Zapisz ustawienia\"");
    const auto minutes = WholeNumber(texts[0]);
    // Each check that fails returns at once. Values stored before it stay in the model and the
    // settings file image is left unchanged. For example, valid minutes with a refused path keep
    // the new AutosaveMinutes but nothing after it.
    if (!minutes) {
        s.expect().Errors << IntegerError(texts[0]);
        return done;
    }
    set.AutosaveMinutes = *minutes;
    if (RefusesPath(s, texts[1]))
        return done;
    set.ArchivePath = texts[1].left(150);
    const auto interval = WholeNumber(texts[2]);
    if (!interval) {
        s.expect().Errors << IntegerError(texts[2]);
        return done;
    }
    // The cast keeps only the low 16 bits of the typed number; for example, 70000 is stored as
    // 4464.
    set.ArchiveIntervalDays = static_cast<uint16_t>(*interval);
    const auto fine = Amount(texts[3]);
    if (!fine) {
        s.expect().Errors << AmountError(texts[3]);
        return done;
    }
    set.FinePerDay = *fine;
    const auto period = WholeNumber(texts[4]);
    if (!period) {
        s.expect().Errors << IntegerError(texts[4]);
        return done;
    }
    set.LoanPeriodDays = static_cast<uint16_t>(*period);
    // The GUS code has no check: it is cut to 7 characters and kept in its stored form.
    set.GusCode = AsStored(texts[5].left(7));
    const auto unit = WholeNumber(texts[6]);
    if (!unit) {
        s.expect().Errors << IntegerError(texts[6]);
        return done;
    }
    set.UnitNumber = static_cast<uint16_t>(*unit);
    set.AutoCarryOver = carry;
    // Only reached when every field passed, so the file image of the settings changes only on a
    // complete save.
    m.Files.Settings = set.lines();
    return done;
}

QString YearStatistics(Session& s, const Command& c)
{
    // Choice 0 opens the viewer; any other Choice saves the statistics, with Yes deciding whether
    // a file name is queued for the save dialog.
    if (c.Choice == 0) {
        s.click(QStringLiteral("ShowYearStatisticsButton"));
        return QStringLiteral("click \"Statystyka roku\"'s viewer button");
    }
    // Into the data folder, under a name no data file has; or cancelled.
    if (c.Yes)
        s.fixture().Services.SaveFileAnswers.enqueue(QDir::current().absoluteFilePath(QStringLiteral("statystyka.csv")));
    s.click(QStringLiteral("SaveYearStatisticsCsvButton"));
    return c.Yes ? QStringLiteral("save the year statistics as statystyka.csv")
                 : QStringLiteral("save the year statistics, cancel");
}

// Cases 0 to 2 type a year: one already registered (2013 when the registry is empty), a plain
// number, or a typed number in 2009 to 2016. The other three of the six cases leave Edit9 as the
// window proposes it.
Command MakeNewYear(Session& s, Random& random)
{
    Command c;
    const Model& m = s.model();
    switch (random.below(6)) {
    case 0:
        c.Text = m.Years.empty() ? QStringLiteral("2013") : QString::number(m.Years[static_cast<size_t>(random.below(static_cast<int>(m.Years.size())))].Year);
        break;
    case 1:
        c.Text = QString::number(random.between(2009, 2016));
        break;
    case 2:
        c.Text = random.typedNumber(2009, 2016);
        break;
    default:
        c.Yes = true; // the year Edit9 proposes
    }
    return c;
}

QString NewYear(Session& s, const Command& c)
{
    Model& m = s.model();
    if (!c.Yes)
        s.type(QStringLiteral("Edit9"), c.Text);
    const QString text = s.text(QStringLiteral("Edit9"));
    // Pick below one half means the librarian agrees to replace an existing year file.
    const bool answer = c.Pick < 0.5;
    QString done = QStringLiteral("%1click \"Nowy rok\"").arg(c.Yes ? QString() : QStringLiteral("type %1 into Edit9, ").arg(Quoted(c.Text)));
    const auto typed = WholeNumber(text);
    // A whole number is cut to 16 bits as in SaveSettings; non-numbers leave year empty, which
    // both skips the question and leads to the integer error after the click.
    const auto year = typed ? std::optional<uint16_t>(static_cast<uint16_t>(*typed)) : std::nullopt;
    // A year file of its own that holds records is taken over only when the librarian says so.
    const bool asks = year && !m.isRegistered(*year) && *year != m.ActiveYear && m.Files.YearFiles.count(*year)
        && m.Files.YearFiles[*year].holdsRecords();
    if (asks) {
        // The question must be expected before the click, because the window asks it while
        // handling Button8.
        s.expectQuestion(QStringLiteral("Plik %1 zawiera już dane. Zastąpić je danymi roku %2?").arg(YearFileName(*year)).arg(m.ActiveYear), answer);
        done += answer ? QStringLiteral(", replace: yes") : QStringLiteral(", replace: no");
    }
    s.click(QStringLiteral("Button8"));
    if (!year) {
        s.expect().Errors << IntegerError(text);
        return done;
    }
    // An already registered year, or a refused replacement, leaves the model as it was after the
    // click.
    if (m.isRegistered(*year) || (asks && !answer))
        return done;
    // The working year's changes are written to its own file before its data move on.
    if (m.Touched.count(YearFileName(m.ActiveYear)) || !(m.Files.YearFiles.count(m.ActiveYear) && m.Files.YearFiles[m.ActiveYear] == m.Year)) {
        if (m.Touched.count(YearFileName(m.ActiveYear)))
            SaveReadersFirst(s);
        m.saveWorkingYear();
        s.expect().Written.insert(YearFileName(m.ActiveYear));
    }
    // The new year is the working year, and the registry marks it so; the working data and
    // every choice made on them stay.
    for (MYear& entry : m.Years)
        entry.Active = false;
    m.Years.push_back(MYear { *year, true });
    m.ActiveYear = *year;
    m.touch(YearsFile);
    // The new year's file is marked touched even though nothing is written here; the working data
    // now belong to it.
    m.touch(YearFileName(*year));
    if (asks) {
        m.ReplaceAgreed.insert(YearFileName(*year));
        s.expect().AgreedReplaced.insert(YearFileName(*year));
    }
    return done;
}

// "Nowy rok" with the year proposed, then the program left and started again: it opens the
// new year.
QString NewYearAndRestart(Session& s, const Command& c)
{
    Command proposed = c;
    proposed.Yes = true;
    // Counts taken before NewYear, so only the entries added by this step are compared below.
    const qsizetype asked = s.questionsAsked().size();
    const ScriptedServices& services = s.fixture().Services;
    const qsizetype errorsBefore = services.Errors.size();
    const qsizetype messagesBefore = services.Messages.size();
    QString done = NewYear(s, proposed);
    // The questions, conversion errors and messages are those of the program before it ends:
    // checked here, since the program started again shows its own.
    StepExpectations& e = s.expect();
    if (s.questionsAsked().mid(asked) != e.Questions)
        e.Mismatches << QStringLiteral("(f) \"Nowy rok\" asked [%1], expected [%2]")
                            .arg(s.questionsAsked().mid(asked).join(QStringLiteral(" | ")), e.Questions.join(QStringLiteral(" | ")));
    if (services.Errors.mid(errorsBefore) != e.Errors)
        e.Mismatches << QStringLiteral("(f) \"Nowy rok\" showed the conversion errors [%1], expected [%2]")
                            .arg(services.Errors.mid(errorsBefore).join(QStringLiteral(" | ")), e.Errors.join(QStringLiteral(" | ")));
    // Messages are checked by containment only, so extra messages or a different order are not
    // counted as mismatches.
    for (const QString& expected : e.Messages) {
        if (!services.Messages.mid(messagesBefore).contains(expected))
            e.Mismatches << QStringLiteral("(f) \"Nowy rok\" did not show \"%1\"").arg(expected);
    }
    // Cleared so the checks made after the restart compare only what the restarted program shows.
    e.Questions.clear();
    e.Errors.clear();
    e.Messages.clear();
    Command exit = c;
    // Keeps the Choice within 0 to 2, picking among the three ways Exit leaves the program.
    exit.Choice = c.Choice % 3;
    done += QStringLiteral(", then ") + FindCommandType(QStringLiteral("exit"))->Run(s, exit);
    done += QStringLiteral(", then ") + FindCommandType(QStringLiteral("start"))->Run(s, Command {});
    return done;
}

QString ClickYearRow(Session& s, const Command& c)
{
    const QString list = QStringLiteral("ListBox2");
    // RowOf turns the fraction Pick into a row of ListBox2.
    const int row = RowOf(s, list, c.Pick);
    s.clickRow(list, row);
    return QStringLiteral("click row %1 of ListBox2 %2").arg(row).arg(Quoted(s.rows(list).value(row)));
}

QString ActivateYear(Session& s, const Command&)
{
    Model& m = s.model();
    const int row = s.selectedRow(QStringLiteral("ListBox2"));
    const QString working = YearFileName(m.ActiveYear);
    // The working year's memory image and the choices are taken before the click, since activating
    // replaces the working data and the image is what the file must receive.
    const QByteArray image = s.memoryImage(working);
    const ChoicesBefore before = TakeChoices(m);
    s.click(QStringLiteral("Button15"));
    // With no valid selected row the click changes nothing, and the model is left as it was.
    if (row < 0 || row >= static_cast<int>(m.Years.size()))
        return QStringLiteral("click \"Ustaw jako aktywny\" (no row selected)");
    if (m.Touched.count(working))
        SaveReadersFirst(s);
    m.saveWorkingYear();
    s.expect().WrittenImages.insert(working, image);
    for (MYear& entry : m.Years)
        entry.Active = false;
    m.Years[static_cast<size_t>(row)].Active = true;
    m.ActiveYear = m.Years[static_cast<size_t>(row)].Year;
    // A registered year without a file starts from empty year data, which becomes the working
    // data.
    if (!m.Files.YearFiles.count(m.ActiveYear))
        m.Files.YearFiles[m.ActiveYear] = MYearData {};
    m.Year = m.Files.YearFiles[m.ActiveYear];
    m.MemberOrder = m.sortedMemberOrder();
    m.touch(YearsFile);
    s.expect().TablesReplaced = true;
    ShowLoaded(s, before, false);
    return QStringLiteral("click \"Ustaw jako aktywny\" (%1)").arg(m.ActiveYear);
}

QString PickSortDirection(Session& s, const Command& c)
{
    s.click(c.Choice == 0 ? QStringLiteral("RadioButton3") : QStringLiteral("RadioButton4"));
    // SearchMode 1 stands for ascending, 2 for descending; SortYears reads it.
    s.model().SearchMode = static_cast<uint8_t>(c.Choice + 1);
    return c.Choice == 0 ? QStringLiteral("click \"Rosnąco\"") : QStringLiteral("click \"Malejąco\"");
}

QString SortYears(Session& s, const Command&)
{
    Model& m = s.model();
    s.click(QStringLiteral("Button21"));
    // Any other SearchMode leaves the order as it is, but the Active flags are still reset and the
    // registry file is still touched.
    if (m.SearchMode == 1 || m.SearchMode == 2) {
        const bool up = m.SearchMode == 1;
        // A stable sort keeps duplicate years in their previous relative order.
        std::stable_sort(m.Years.begin(), m.Years.end(),
            [up](const MYear& a, const MYear& b) { return up ? a.Year < b.Year : a.Year > b.Year; });
    }
    for (MYear& entry : m.Years)
        entry.Active = entry.Year == m.ActiveYear;
    m.touch(YearsFile);
    return QStringLiteral("click \"Sortuj\" (direction %1)").arg(m.SearchMode);
}

QString CarryOver(Session& s, const Command&)
{
    Model& m = s.model();
    // The registry size in the fixture before the click; an unchanged size afterwards means the
    // carry-over was refused.
    const size_t registered = s.fixture().S.Years.size();
    s.click(QStringLiteral("Button24"));
    SaveReadersFirst(s);
    const std::vector<TYearEntry>& years = s.fixture().S.Years;
    if (years.size() == registered) {
        s.expect().AnyMessage = true; // refused, and says which file it could not use
        return QStringLiteral("click \"Przepisz czytelników\" (refused)");
    }
    // Into a year neither registered nor holding a file of its own.
    const uint16_t year = years.back().Year;
    if (m.isRegistered(year) || m.Files.YearFiles.count(year))
        s.expect().Mismatches << QStringLiteral("(d) \"Przepisz czytelników\" wrote into %1, which was registered or had a file").arg(YearFileName(year));
    // The model stores the carried-over data under that year and adds an inactive registry entry,
    // so the working year stays active.
    m.Files.YearFiles[year] = m.carriedOver();
    m.Years.push_back(MYear { year, false });
    m.touch(YearsFile);
    return QStringLiteral("click \"Przepisz czytelników\" (into %1)").arg(year);
}

} // namespace

// Each entry pairs a command name and a number with the condition under which the command is
// offered, its maker and its runner. The new-year and activate commands are offered only while
// their buttons are enabled.
std::vector<CommandType> SettingsCommands()
{
    return {
        { QStringLiteral("type setting"), 4, Always(), MakeSetting, TypeSetting },
        { QStringLiteral("tick carry-over"), 1, Always(), Plain(), TickCarryOver },
        { QStringLiteral("change autosave"), 1, Always(), Plain(), ChangeAutosave },
        { QStringLiteral("choose folder"), 1, Always(),
            WithText([](Random& r) { return r.chance(0.3) ? QString() : r.pick(ArchiveFolders); }), ChooseFolder },
        { QStringLiteral("save settings"), 2, Always(), Plain(), SaveSettings },
        { QStringLiteral("new year"), 3, WhenEnabled(QStringLiteral("Button8")), MakeNewYear, NewYear },
        { QStringLiteral("new year and restart"), 1, WhenEnabled(QStringLiteral("Button8")), Choosing(3), NewYearAndRestart },
        { QStringLiteral("click year row"), 3, WhenRows(QStringLiteral("ListBox2")), Picking(), ClickYearRow },
        { QStringLiteral("activate year"), 3, WhenEnabled(QStringLiteral("Button15")), Plain(), ActivateYear },
        { QStringLiteral("pick sort direction"), 1, Always(), Choosing(2), PickSortDirection },
        { QStringLiteral("sort years"), 1, Always(), Plain(), SortYears },
        { QStringLiteral("year statistics"), 1, Always(), Choosing(2), YearStatistics },
        { QStringLiteral("carry over"), 2, Always(), Plain(), CarryOver },
    };
}

} // namespace seq
