/*
 * Reads and writes whole files with bare POSIX calls and no buffering of their own, giving
 * reference times for the register's file code. Failures show as skipped files, empty bytes, false
 * or -1.
 */
#include "bench/PlainFiles.h"

#include <QDir>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// read may return fewer bytes than asked, so it loops; 0 before the end or -1 counts as failure.
bool ReadAll(int fd, char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, data, static_cast<size_t>(size));
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

QList<NamedBytes> PlainRead(const QStringList& fileNames)
{
    QList<NamedBytes> files;
    for (const QString& name : fileNames) {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY);
        // Files that cannot be opened are left out; after a failed stat or read the name is kept
        // with empty bytes.
        if (fd < 0)
            continue;
        struct stat info {};
        NamedBytes file{name, {}};
        if (::fstat(fd, &info) == 0) {
            file.bytes.resize(info.st_size);
            if (!ReadAll(fd, file.bytes.data(), info.st_size))
                file.bytes.clear();
        }
        ::close(fd);
        files.append(file);
    }
    return files;
}

bool PlainWrite(const QString& folder, const QList<NamedBytes>& files)
{
    bool all = true;
    for (const NamedBytes& file : files) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(file.name));
        // Created with mode 0644 when absent and truncated when present.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            all = false;
            continue;
        }
        // Each step runs before the flag is read, so the other files are still written after a
        // failure.
        all = WriteAll(fd, file.bytes.constData(), file.bytes.size()) && all;
        all = ::close(fd) == 0 && all;
    }
    return all;
}

qint64 PlainReadIntoNewMemory(const QString& fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY);
    if (fd < 0)
        return -1;
    struct stat info {};
    qint64 read = -1;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        const auto size = static_cast<size_t>(info.st_size);
        // A fresh anonymous mapping on each call, so the measured read also pays for getting new
        // pages; an empty file gives -1.
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED) {
            read = ReadAll(fd, static_cast<char*>(memory), info.st_size) ? info.st_size : -1;
            ::munmap(memory, size);
        }
    }
    ::close(fd);
    return read;
}

qint64 TotalBytes(const QList<NamedBytes>& files)
{
    qint64 total = 0;
    for (const NamedBytes& file : files)
        total += file.bytes.size();
    return total;
}
