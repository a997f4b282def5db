/*
 * Turns the command line into StartOptions, answers what needs no window, and moves into the data
 * folder. ReadStartOptions walks the arguments after argv[0]. A --data value replaces the folder
 * named by the environment. The first unknown argument, or a --data without a value, ends the walk
 * with an error. AnswerWithoutStarting then prints any error, help or version and returns a
 * status, or -1 to go on. EnterDataFolder checks, creates and enters the folder that
 * ReadStartOptions has already made a full path.
 */
#include "app/StartOptions.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

const QString DataOption = QStringLiteral("--data");

// A leading "~" is the home folder; a relative name is taken from the current directory.
QString FullPath(const QString& named, const QString& homeFolder)
{
    // Only a bare "~" or a "~/" prefix is expanded, and "~name" stays as typed: with home
    // "/home/a", "~/Welnarok" becomes "/home/a" + "/Welnarok". cleanPath then folds away any "."
    // and ".." parts.
    QString path = named;
    if (path == QLatin1String("~"))
        path = homeFolder;
    else if (path.startsWith(QLatin1String("~/")))
        path = homeFolder + path.mid(1);
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString Quoted(const QString& text)
{
    return QStringLiteral("„%1”").arg(text);
}

QString QuotedFolder(const QString& folder)
{
    return Quoted(QDir::toNativeSeparators(folder));
}

const char* const Usage
    = "Użycie: welnarok [--data KATALOG]\n"
      "\n"
      "Welnarok, wypożyczalnia biblioteki publicznej, trzyma rejestr w katalogu danych:\n"
      "  --data KATALOG  w podanym katalogu (tworzy go przy pierwszym starcie);\n"
      "                  bez tej opcji w katalogu ze zmiennej WELNAROK_DATA,\n"
      "                  a bez niej w bieżącym katalogu.\n"
      "Pozycja „Welnarok” w menu uruchamia program z --data ~/Welnarok.\n"
      "\n"
      "  --smoke-test    pokazuje okno i zaraz je zamyka (sprawdzenie instalacji)\n"
      "  --version       wersja programu\n"
      "  --help, -h      ten opis\n";

} // namespace

StartOptions ReadStartOptions(const QStringList& arguments, const QString& environmentFolder,
    const QString& homeFolder)
{
    StartOptions options;
    // Starting from the environment's folder lets a --data anywhere on the line override it; with
    // several --data options, the last one wins.
    QString named = environmentFolder;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == DataOption || argument.startsWith(DataOption + QLatin1Char('='))) {
            // A longer argument is the "--data=X" form, and mid skips "--data=". Otherwise the
            // next argument is taken as the folder as it stands, even one beginning with "-", and
            // it is consumed so the loop does not read it again.
            if (argument.size() > DataOption.size())
                named = argument.mid(DataOption.size() + 1);
            else
                named = i + 1 < arguments.size() ? arguments[++i] : QString();
            // "--data=" or a trailing "--data" is refused rather than quietly falling back to
            // WELNAROK_DATA.
            if (named.isEmpty()) {
                options.Error = QStringLiteral(
                    "Po --data podaj katalog z danymi, na przykład: welnarok --data ~/Welnarok");
                return options;
            }
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.ShowHelp = true;
        } else if (argument == QLatin1String("--version")) {
            options.ShowVersion = true;
        } else if (argument == QLatin1String("--smoke-test")) {
            options.SmokeTest = true;
        } else {
            // A mistyped option would otherwise start a register in the wrong folder.
            options.Error = argument.startsWith(QLatin1Char('-'))
                ? QStringLiteral("Nieznana opcja %1.").arg(Quoted(argument))
                : QStringLiteral("Nieoczekiwany argument %1: katalog danych podaje się po --data.")
                      .arg(Quoted(argument));
            return options;
        }
    }
    // With neither --data nor WELNAROK_DATA, DataFolder stays empty, which means the current
    // directory.
    if (!named.isEmpty())
        options.DataFolder = FullPath(named, homeFolder);
    return options;
}

QStringList CommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int AnswerWithoutStarting(const StartOptions& options)
{
    // The checks run in a fixed order: an error first, then help, then version. So "--help
    // --version" prints only the usage. Status 2 marks a command line that cannot be followed.
    if (!options.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(options.Error), Usage);
        return 2;
    }
    if (options.ShowHelp) {
        std::fputs(Usage, stdout);
        return EXIT_SUCCESS;
    }
    if (options.ShowVersion) {
        std::puts("Welnarok " WELNAROK_VERSION);
        return EXIT_SUCCESS;
    }
    // -1 cannot be an exit status here, so main reads it as "start the program".
    return -1;
}

QString EnterDataFolder(const QString& folder)
{
    // mkpath also creates any missing parent folders.
    if (!folder.isEmpty()) {
        const QFileInfo info(folder);
        if (info.exists() && !info.isDir())
            return QStringLiteral("%1 nie jest katalogiem, więc nie może być katalogiem danych.")
                .arg(QuotedFolder(folder));
        if (!info.exists() && !QDir().mkpath(folder))
            return QStringLiteral("Nie można utworzyć katalogu danych %1.")
                .arg(QuotedFolder(folder));
    }
    // Where nothing can be written the program could neither take its lock nor save.
    const QString checked = folder.isEmpty() ? QDir::currentPath() : folder;
    // With no folder named, the current directory is checked instead.
    if (!QFileInfo(checked).isWritable())
        return QStringLiteral("W katalogu danych %1 nie można zapisywać.").arg(QuotedFolder(checked));
    // Entering the folder comes last, so every refusal above leaves the current directory as it
    // was.
    if (!folder.isEmpty() && !QDir::setCurrent(folder))
        return QStringLiteral("Nie można otworzyć katalogu danych %1.").arg(QuotedFolder(folder));
    return QString();
}
