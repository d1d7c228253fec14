// A locale for a test of what a user's LANG does, present whether or not the
// machine has that locale installed.
#pragma once

#include <QFile>
#include <QString>

// Makes setlocale() find <name>.UTF-8 (such as pt_BR.UTF-8) under folder,
// where LOCPATH then points, as a link to the data of glibc's C.UTF-8: gettext
// takes the languages from the locale's name alone, and the library reads
// nothing else of it. Returns why it could not, or an empty string.
inline QString makeNamedLocale(const QString &folder, const QString &name)
{
    QString data;
    for (const char *candidate : {"/usr/lib/locale/C.utf8", "/usr/lib/locale/C.UTF-8"}) {
        if (QFile::exists(QLatin1String(candidate) + QStringLiteral("/LC_CTYPE")))
            data = QLatin1String(candidate);
    }
    if (data.isEmpty())
        return QStringLiteral("no C.UTF-8 locale data under /usr/lib/locale");
    const QString locale = folder + QLatin1Char('/') + name + QStringLiteral(".UTF-8");
    if (!QFile::exists(locale) && !QFile::link(data, locale))
        return QStringLiteral("cannot link ") + locale;
    qputenv("LOCPATH", QFile::encodeName(folder));
    return QString();
}
