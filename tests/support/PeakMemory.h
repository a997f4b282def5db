#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// What a piece of work adds to the process's resident memory at its peak (VmHWM), in KiB.
// Linux only: the peak is set back to the present through /proc/self/clear_refs.
class PeakMemory final {
public:
    // Starts measuring; false where the peak cannot be set back.
    bool start()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return false;
        clear.close();
        Base = status("VmRSS:");
        return Base > 0;
    }

    // The peak since start(), above the resident memory at start().
    qint64 addedKiB() const { return status("VmHWM:") - Base; }

private:
    static qint64 status(const char* field)
    {
        QFile file(QStringLiteral("/proc/self/status"));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(qsizetype(qstrlen(field)))
                    .trimmed()
                    .split(' ')
                    .value(0)
                    .toLongLong();
        }
        return -1;
    }

    qint64 Base = 0;
};
