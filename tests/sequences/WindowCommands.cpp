#include "CommandSupport.h"

#include "Random.h"
#include "Session.h"
#include "ui/WindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

// The left column, the "Plik" menu, the timers and the clock: saving, reloading, leaving and
// starting again, archiving and restoring, the autosave, midnight.

namespace seq {

namespace {

QString Save(Session& s, const Command&)
{
    s.trigger(QStringLiteral("Zapisz1"));
    s.model().saveAll();
    s.expect().Written = { ReadersFile, OrderFile, YearsFile, YearFileName(s.model().ActiveYear) };
    return QStringLiteral("menu \"&Plik\" > \"&Zapisz\"");
}

QString Autosave(Session& s, const Command&)
{
    QMetaObject::invokeMethod(&Timer(s, QStringLiteral("Timer1")), "timeout");
    s.model().saveAll();
    s.expect().Written = { ReadersFile, OrderFile, YearsFile, YearFileName(s.model().ActiveYear) };
    return QStringLiteral("the autosave timer fires");
}

// The questions a discarding command asks, answered as the command says.
bool ExpectDiscardQuestion(Session& s, bool yes)
{
    // A new entry or a correction being typed is unsaved work too.
    if (!s.form().unsavedMarkUp() && !s.fixture().S.anyDirty() && s.model().Tab == ReaderTab::Browsing)
        return false;
    s.expectQuestion(QStringLiteral("Niezapisane zmiany zostaną utracone. Kontynuować?"), yes);
    return true;
}

QString Reload(Session& s, const Command& c)
{
    Model& m = s.model();
    const bool asks = ExpectDiscardQuestion(s, c.Yes);
    const ChoicesBefore before = TakeChoices(m);
    s.trigger(QStringLiteral("Wczytaj1"));
    const QString done = QStringLiteral("menu \"&Plik\" > \"&Wczytaj\"%1").arg(asks ? (c.Yes ? QStringLiteral(", discard: yes") : QStringLiteral(", discard: no")) : QString());
    if (asks && !c.Yes)
        return done;
    m.reload();
    s.expect().TablesReplaced = true;
    ShowLoaded(s, before, true);
    return done;
}

Command MakeClock(Session&, Random& random)
{
    Command c;
    c.Choice = random.below(3);
    c.Pick = random.fraction();
    return c;
}

QString ClockTick(Session& s, const Command& c)
{
    QDateTime& moment = s.fixture().Clock.Moment;
    QString done;
    switch (c.Choice) {
    case 0: // a minute past midnight
        moment = QDateTime(moment.date().addDays(1), QTime(0, 0, 5));
        done = QStringLiteral("the clock passes midnight");
        break;
    case 1: // some hours later
        moment = moment.addSecs(static_cast<qint64>(c.Pick * 20 * 3600));
        done = QStringLiteral("the clock moves %1 minutes on").arg(static_cast<int>(c.Pick * 20 * 60));
        break;
    default: // the computer slept for days
        moment = moment.addDays(1 + static_cast<int>(c.Pick * 40)).addSecs(3600);
        done = QStringLiteral("the computer sleeps until %1").arg(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    QMetaObject::invokeMethod(&Timer(s, QStringLiteral("Timer2")), "timeout");
    s.model().Today = moment.date();
    return done + QStringLiteral(", the clock ticks");
}

QString Exit(Session& s, const Command& c)
{
    Model& m = s.model();
    QString done;
    switch (c.Choice) {
    case 0:
        s.trigger(QStringLiteral("Zakocz1"));
        done = QStringLiteral("menu \"&Plik\" > \"Z&akończ\"");
        break;
    case 1:
        s.click(QStringLiteral("BitBtn1"));
        done = QStringLiteral("click \"&Wyjście\"");
        break;
    default:
        s.form().close();
        done = QStringLiteral("close the window");
    }
    m.saveAll();
    s.expect().Written = { ReadersFile, OrderFile, YearsFile, YearFileName(m.ActiveYear) };
    s.markClosed();
    return done;
}

QString Start(Session& s, const Command&)
{
    s.restart();
    s.expect().TablesReplaced = true;
    return QStringLiteral("start the program again in the same folder");
}

// "Archiwum", or "Archiwizuj teraz" on the reminder bar: the files as they lie on disk go
// into the dated archive; then the date of archiving is written with the other settings.
QString Archive(Session& s, const Command& c)
{
    Model& m = s.model();
    const QString key = m.Settings.ArchivePath + QLatin1Char('/')
        + s.fixture().Clock.Moment.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".7z");
    const bool fromReminder = c.Choice == 1 && s.widget(QStringLiteral("ArchiveNowButton")).isVisible();
    // With the mark up it asks first whether to save; "Tak" saves, then archives.
    const bool asks = s.form().unsavedMarkUp() || s.fixture().S.anyDirty();
    if (asks)
        s.expectQuestion(QStringLiteral("Nie wszystkie zmiany są zapisane. Zapisać je przed archiwizacją?\n"
                                        "„Nie”: archiwum dostanie pliki w stanie ostatniego zapisu."),
            c.Yes);
    s.click(fromReminder ? QStringLiteral("ArchiveNowButton") : QStringLiteral("Button10"));
    if (asks && c.Yes) {
        m.saveAll();
        s.expect().Written = { ReadersFile, OrderFile, YearsFile, YearFileName(m.ActiveYear) };
    }
    m.Archives[QDir::cleanPath(key)] = m.Files;
    m.Settings.LastArchiveDate = DayCount(m.Today);
    m.Files.Settings = m.Settings.lines();
    return QStringLiteral("click \"%1\" (%2)%3").arg(fromReminder ? QStringLiteral("archive now, on the reminder bar") : QStringLiteral("Archiwum"), key, asks ? (c.Yes ? QStringLiteral(", save first: yes") : QStringLiteral(", save first: no")) : QString());
}

QString CloseReminder(Session& s, const Command&)
{
    s.click(QStringLiteral("CloseArchiveReminderButton"));
    return QStringLiteral("close the archive reminder bar");
}

Command MakeRestore(Session& s, Random& random)
{
    Command c;
    const QStringList archives = s.model().Archives.keys();
    const int kind = random.below(10);
    c.Text = kind == 0 ? QString() : kind == 1 || archives.isEmpty() ? QStringLiteral("opc.dat") : random.pick(archives);
    c.Yes = random.chance(0.7);
    c.Choice = random.chance(0.8) ? 1 : 0; // the register replaced, or not after all
    return c;
}

// What a restore asks before it replaces the register, naming the archive's date, what
// memory holds and where the files replaced will be kept.
QString RestoreQuestion(Session& s, const QString& archiveFile, const QString& safetyArchive)
{
    const Model& m = s.model();
    const QFileInfo archive(archiveFile);
    const QDateTime named = QDateTime::fromString(archive.completeBaseName(), QStringLiteral("yyyy-MM-dd-HHmm"));
    const QString made = named.isValid() && archive.suffix() == u"7z"
        ? QStringLiteral("z dnia %1").arg(named.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
        : QStringLiteral("zapisanego %1").arg(archive.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return QStringLiteral("Przywrócić dane z archiwum %1 (%2)?\n"
                          "Zastąpi obecne dane (czytelników: %3, wypożyczeń w roku %4: %5).\n"
                          "Obecne pliki danych zostaną najpierw zachowane w archiwum %6.")
        .arg(archive.fileName(), made)
        .arg(m.Readers.size())
        .arg(m.ActiveYear)
        .arg(m.Year.Loans.size())
        .arg(QDir::toNativeSeparators(safetyArchive));
}

// The files a restore replaces, as they lie on disk, into its safety archive: one of the same
// minute is updated, keeping what the new set lacks.
void KeepInSafetyArchive(Model& m, const QString& safetyArchive)
{
    MFiles kept = m.Files;
    if (const auto old = m.Archives.constFind(safetyArchive); old != m.Archives.constEnd()) {
        if (!kept.Readers)
            kept.Readers = old->Readers;
        if (!kept.Order)
            kept.Order = old->Order;
        if (!kept.Years)
            kept.Years = old->Years;
        for (const auto& [year, data] : old->YearFiles)
            kept.YearFiles.try_emplace(year, data);
        if (kept.Settings.isEmpty())
            kept.Settings = old->Settings;
    }
    m.Archives[safetyArchive] = kept;
}

QString Restore(Session& s, const Command& c)
{
    Model& m = s.model();
    const bool asks = ExpectDiscardQuestion(s, c.Yes);
    const bool isArchive = m.Archives.contains(c.Text);
    if (!asks || c.Yes)
        s.fixture().Services.FileAnswers.enqueue(c.Text.isEmpty() ? QString() : QDir::current().absoluteFilePath(c.Text));
    const QString safetyArchive = QDir::cleanPath(m.Settings.ArchivePath + QStringLiteral("/sprzed-przywracania-")
        + s.fixture().Clock.Moment.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".7z"));
    const bool replace = c.Choice == 1;
    if ((!asks || c.Yes) && !c.Text.isEmpty())
        s.expectQuestion(RestoreQuestion(s, QDir::current().absoluteFilePath(c.Text), safetyArchive), replace);
    const ChoicesBefore before = TakeChoices(m);
    s.click(QStringLiteral("Button25"));
    QString done = QStringLiteral("click \"Przywróć z archiwum\"%1").arg(asks ? (c.Yes ? QStringLiteral(", discard: yes") : QStringLiteral(", discard: no")) : QString());
    if (asks && !c.Yes)
        return done;
    if (c.Text.isEmpty())
        return done + QStringLiteral(", cancel");
    done += QStringLiteral(", choose %1, replace: %2").arg(Quoted(c.Text), replace ? QStringLiteral("yes") : QStringLiteral("no"));
    if (!replace)
        return done;
    if (!isArchive) {
        s.expect().AnyMessage = true; // says that the file is no archive, and that nothing changed
        return done;
    }
    // The archive is read before the safety archive is written: restoring the safety archive
    // of the same minute brings back what it held when chosen.
    const MFiles archived = m.Archives[c.Text];
    KeepInSafetyArchive(m, safetyArchive);
    // The archive's files replace those of the folder; the settings in memory stay.
    if (archived.Readers)
        m.Files.Readers = archived.Readers;
    if (archived.Order)
        m.Files.Order = archived.Order;
    if (archived.Years)
        m.Files.Years = archived.Years;
    for (const auto& [year, data] : archived.YearFiles)
        m.Files.YearFiles[year] = data;
    m.Files.Settings = archived.Settings;
    m.reload();
    s.expect().TablesReplaced = true;
    s.expect().Restored = true;
    ShowLoaded(s, before, true);
    return done;
}

} // namespace

std::vector<CommandType> WindowCommands()
{
    return {
        { QStringLiteral("save"), 4, Always(), Plain(), Save },
        { QStringLiteral("reload"), 4, Always(), Choosing(2), Reload },
        { QStringLiteral("reload during an entry"), 3, WhenOpenAnd([](Session& s) { return s.model().Tab != ReaderTab::Browsing; }), Choosing(2), Reload },
        { QStringLiteral("autosave"), 3, WhenOpenAnd([](Session& s) { return Timer(s, QStringLiteral("Timer1")).isActive(); }), Plain(), Autosave },
        { QStringLiteral("clock"), 2, Always(), MakeClock, ClockTick },
        { QStringLiteral("exit"), 2, Always(), Choosing(3), Exit },
        { QStringLiteral("start"), 1, [](Session& s) { return s.closed(); }, Plain(), Start },
        { QStringLiteral("archive"), 2, Always(), Choosing(2), Archive },
        { QStringLiteral("close reminder"), 1, WhenOpenAnd([](Session& s) { return s.widget(QStringLiteral("CloseArchiveReminderButton")).isVisible(); }), Plain(), CloseReminder },
        { QStringLiteral("restore"), 2, Always(), MakeRestore, Restore },
    };
}

} // namespace seq
