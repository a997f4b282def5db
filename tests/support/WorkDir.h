#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

// A fresh temporary working directory made current for one test case; the previous
// current directory comes back when it goes.
class WorkDir final {
public:
    WorkDir() : Previous(QDir::currentPath())
    {
        if (!Dir.isValid() || !QDir::setCurrent(Dir.path()))
            qFatal("cannot make a temporary working directory");
    }
    ~WorkDir() { QDir::setCurrent(Previous); }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return Dir.path(); }
    QString file(const QString& name) const { return Dir.filePath(name); }

    static void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a fixture file");
    }
    static QByteArray read(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Everything under the folder, hidden entries too, by path relative to it: a file with
    // its bytes, a folder as "<folder>". What must stay the same when nothing may change.
    static QMap<QString, QByteArray> tree(const QString& folder)
    {
        QMap<QString, QByteArray> entries;
        const QDir root(folder);
        QDirIterator it(folder,
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            entries.insert(root.relativeFilePath(path),
                it.fileInfo().isDir() ? QByteArray("<folder>") : read(path));
        }
        return entries;
    }

private:
    QString Previous;
    QTemporaryDir Dir;
};
