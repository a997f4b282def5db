#pragma once

#include <QString>
#include <QStringList>

// How a start chooses the folder the register lives in. From a terminal the program keeps
// its data in the current directory; --data FOLDER, or else the environment's
// WELNAROK_DATA, names another. The menu entry starts "welnarok --data ~/Welnarok": a
// launcher runs no shell, so the program itself reads the leading "~" as the home folder,
// and whoever edits the entry sees, and may change, where the register lives.

// What the command line asks of a start. The toolkit's own options (-platform, -style ...)
// are for the toolkit to take out first; anything else the program does not know is refused.
struct StartOptions {
    // The data folder as a full path; empty for the current directory.
    QString DataFolder;
    bool ShowHelp = false;
    bool ShowVersion = false;
    // Shows the window and closes it again as soon as it has been painted: a check that an
    // installed program starts.
    bool SmokeTest = false;
    // A command line the program cannot follow, said in Polish; empty when it can.
    QString Error;
};

StartOptions ReadStartOptions(const QStringList& arguments, const QString& environmentFolder,
    const QString& homeFolder);

// The program's arguments as texts, argv[0] first.
QStringList CommandLine(int argc, char** argv);

// For --help, --version or a command line the program cannot follow: prints the answer
// and returns the exit status. -1 when the program is to start.
int AnswerWithoutStarting(const StartOptions& options);

// Makes the data folder the current directory, creating it on the first start; an empty
// name keeps the current directory. Returns why the folder cannot hold the register, in
// Polish (the current directory is then unchanged), or an empty text.
QString EnterDataFolder(const QString& folder);
