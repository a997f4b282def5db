/*
 * Hands out emptied sub-folders of one temporary folder and restores the current directory after
 * an input; each step is checked by Require, which aborts on failure.
 */
#include "ScratchDirectory.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

ScratchDirectory::ScratchDirectory()
{
    Require(Root.isValid(), "a temporary scratch folder");
}

QString ScratchDirectory::enterEmpty(const QString& name)
{
    QDir folder(Root.filePath(name));
    // A folder left by an earlier input is removed whole before it is made again, so each input
    // starts empty.
    Require(!folder.exists() || folder.removeRecursively(), "emptying a scratch folder");
    Require(QDir(Root.path()).mkpath(name), "making a scratch folder");
    Require(QDir::setCurrent(folder.path()), "entering a scratch folder");
    return folder.path();
}

ScratchDirectory& ProcessScratch()
{
    // Made on the first call.
    static ScratchDirectory scratch;
    return scratch;
}

CurrentDirectoryKept::CurrentDirectoryKept()
    : Kept(QDir::currentPath())
{
}

CurrentDirectoryKept::~CurrentDirectoryKept()
{
    Require(QDir::setCurrent(Kept), "returning to the starting directory");
}

void Require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
