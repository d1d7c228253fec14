// A glibc locale made for a test, so that a test of what a user's LANG does
// runs whether or not the machine has that locale installed.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

// Compiles the locale <name>.UTF-8 (such as pt_BR.UTF-8) from glibc's sources
// into folder with localedef and points LOCPATH at that folder, where
// setlocale() then looks for locales instead of the machine's. Returns why it
// could not, or an empty string.
inline QString compileLocale(const QString &folder, const QString &name)
{
    QProcess localedef;
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), name, QStringLiteral("-f"),
                                                  QStringLiteral("UTF-8"), QStringLiteral("-c"),
                                                  folder + QLatin1Char('/') + name + QStringLiteral(".UTF-8")});
    if (!localedef.waitForFinished(60000))
        return QStringLiteral("localedef cannot run: ") + localedef.errorString();
    // It ends with 1 when it only warned, and -c makes it write the locale then.
    if (localedef.exitStatus() != QProcess::NormalExit || localedef.exitCode() > 1)
        return QStringLiteral("localedef cannot make %1.UTF-8 (its sources are in Debian's locales package): %2")
            .arg(name, QString::fromLocal8Bit(localedef.readAll()).trimmed());
    qputenv("LOCPATH", QFile::encodeName(folder));
    return QString();
}
