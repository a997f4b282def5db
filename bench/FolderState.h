#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What a folder holds: each file's name with its size and time of change. A run of the
// benchmarks must leave the register's folder as it found it.
class FolderState final {
public:
    explicit FolderState(const QString& folder);

    // The files added, removed or changed since `before`, each named once.
    QStringList changedSince(const FolderState& before) const;

private:
    QMap<QString, QString> Files;   // name -> size and time of change
};
