// The names that units have in the language of a query's locale, where that
// is not the language the registry was built in: a reader of Spanish queries
// in an English process finds "kilómetros" as the registry finds "kilometers".
#pragma once

#include <tesmara/unit.h>

#include <QHash>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QLocale;
QT_END_NAMESPACE

namespace Tesmara
{

class LocaleNames
{
public:
    // The names of the locale's languages; null where the registry's own
    // names are those (the process's language, or English alone). Made at a
    // language list's first use and kept for the life of the process.
    static const LocaleNames *of(const QLocale &locale);

    // The units of this exact name, in ascending category id.
    QList<Unit> exactReadings(const QString &name) const { return m_exact.value(name); }
    // The units of the name in any letter case.
    QList<Unit> caselessReadings(const QString &name) const;

private:
    LocaleNames() = default;

    QHash<QString, QList<Unit>> m_exact;
    QHash<QString, QList<Unit>> m_caseless;
};

} // namespace Tesmara
