#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#endif

// A tiny file system of its own (a 256 KiB tmpfs), mounted on a temporary folder, that a
// test fills to the last block to see how the program meets a full disk. The mount lives in
// a mount namespace private to the test process, so it never shows outside and goes away
// with the process even if the test crashes. Needs root (or CAP_SYS_ADMIN); where that is
// missing, prepare() says why and the test skips.
class SmallDisk final {
public:
    // Once per process, before the first SmallDisk. Empty when ready, otherwise the reason.
    static QString prepare()
    {
#ifdef Q_OS_LINUX
        if (unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("a private mount namespace needs root: %1").arg(errnoText());
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("cannot make the mounts private: %1").arg(errnoText());
        return {};
#else
        return QStringLiteral("a small file system is mounted on Linux only");
#endif
    }

    SmallDisk()
    {
#ifdef Q_OS_LINUX
        Mounted = Dir.isValid()
            && mount("tmpfs", QFile::encodeName(Dir.path()).constData(), "tmpfs", 0, "size=256k") == 0;
#endif
    }

    ~SmallDisk()
    {
#ifdef Q_OS_LINUX
        if (Mounted)
            umount2(QFile::encodeName(Dir.path()).constData(), MNT_DETACH);
#endif
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return Mounted; }
    QString path() const { return Dir.path(); }
    QString file(const QString& name) const { return Dir.filePath(name); }

    // Takes every free block; true when the disk is then full.
    bool fill()
    {
        QFile filler(file(FillerName));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) { }
        while (filler.write("x", 1) == 1) { }
        return filler.error() != QFileDevice::NoError;
    }

    // Gives the blocks back.
    bool free() { return QFile::remove(file(FillerName)); }

    // Every file under the folder but the filler, with its bytes, by path relative to it:
    // what must stay the same when a write fails.
    static QMap<QString, QByteArray> files(const QString& folder)
    {
        QMap<QString, QByteArray> found;
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = dir.filePath(name);
            if (name == FillerName)
                continue;
            if (QFileInfo(path).isDir()) {
                const QMap<QString, QByteArray> inner = files(path);
                for (auto file = inner.cbegin(); file != inner.cend(); ++file)
                    found.insert(name + QLatin1Char('/') + file.key(), file.value());
            } else {
                QFile file(path);
                found.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
            }
        }
        return found;
    }

    static inline const QString FillerName = QStringLiteral("filler.bin");

private:
#ifdef Q_OS_LINUX
    static QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }
#endif

    QTemporaryDir Dir;
    bool Mounted = false;
};
