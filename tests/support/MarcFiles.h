#pragma once

#include "WorkDir.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// MARC files are made by YAZ's own yaz-marcdump from its line format, as another library
// system's export would be.

enum class MarcForm { Utf8, Marc8, Xml };

// The records (yaz-marcdump's line format) as a file of the given form in the current
// folder, made by yaz-marcdump; the file's name.
inline QString MarcFile(const QString& lines, MarcForm form)
{
    QString text = lines;
    QStringList arguments { QStringLiteral("-i"), QStringLiteral("line") };
    if (form == MarcForm::Marc8) {
        // Its MARC-8 encoder has no code for a precomposed letter such as Ż: decompose first,
        // and say MARC-8 in each leader (position 9 blank).
        text = text.normalized(QString::NormalizationForm_D).replace(QStringLiteral("nam a22"), QStringLiteral("nam  22"));
        arguments << QStringLiteral("-f") << QStringLiteral("utf-8") << QStringLiteral("-t") << QStringLiteral("marc8");
    }
    arguments << QStringLiteral("-o") << (form == MarcForm::Xml ? QStringLiteral("marcxml") : QStringLiteral("marc"));
    WorkDir::write(QStringLiteral("records.line"), text.toUtf8());
    const QString output = form == MarcForm::Xml ? QStringLiteral("records.xml") : QStringLiteral("records.mrc");
    QProcess dump;
    dump.setStandardOutputFile(output);
    dump.start(QStringLiteral("yaz-marcdump"), arguments << QStringLiteral("records.line"));
    if (!dump.waitForFinished() || dump.exitCode() != 0)
        qFatal("yaz-marcdump (package yaz, installed by scripts/setup) could not make the MARC file");
    return output;
}
