#pragma once

#include <QString>
#include <QTemporaryDir>

// Folders of one fuzzing process, emptied for every input: the process keeps one
// temporary folder and hands out fresh sub-folders of it by name.
class ScratchDirectory final {
public:
    ScratchDirectory();

    // An empty folder of that name, made the current directory.
    QString enterEmpty(const QString& name);
    QString path() const { return Root.path(); }

private:
    QTemporaryDir Root;
};

// The process's one scratch folder, made on first use and removed when the process ends
// normally.
ScratchDirectory& ProcessScratch();

// Brings the current directory back when it goes: libFuzzer reads the corpus and writes
// its findings by paths relative to where it started.
class CurrentDirectoryKept final {
public:
    CurrentDirectoryKept();
    ~CurrentDirectoryKept();
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

private:
    QString Kept;
};

// A check of the fuzz target: prints what failed and aborts, which libFuzzer reports
// as a crash with the input that caused it.
void Require(bool holds, const char* what);
