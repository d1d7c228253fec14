/*
 * Builds, for a locale whose languages differ from the process's own, two hash tables from unit
 * names to units: one by exact spelling, one by case-folded spelling. A table is filled on first
 * request by walking each category's units, and later requests for the same language list get the
 * same pointer.
 */
#include "localenames_p.h"

#include "unitnames_p.h"

#include "../core/unit_p.h"
#include "../text/languages_p.h"
#include "../text/localizedstring_p.h"

#include <tesmara/converter.h>
#include <tesmara/unitcategory.h>

#include <QLocale>

#include <map>
#include <memory>
#include <mutex>

namespace Tesmara
{
namespace
{

void addOnce(QList<Unit> &units, const Unit &unit)
{
    // Two names of one unit can fold to the same key, as "Km" and "km" would, and must not list
    // the unit twice.
    if (!units.contains(unit))
        units.append(unit);
}

} // namespace

const LocaleNames *LocaleNames::of(const QLocale &locale)
{
    const TextLocale where(locale);
    const Languages &languages = where.languages();
    if (languages.isEmpty() || &languages == &TextLocale().languages())
        return nullptr;

    // One table per distinct list of catalogues, which the text engine keeps
    // for the life of the process.
    static std::mutex lock;
    // Allocated and never deleted, so the pointers handed out stay valid even while static objects
    // are destroyed at exit.
    static auto *tables = new std::map<const Languages *, std::unique_ptr<LocaleNames>>;
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<LocaleNames> &table = (*tables)[&languages];
    // Filled while the lock is held, so a second thread waits for the complete table; afterwards
    // it is only read, which needs no lock.
    if (!table) {
        table.reset(new LocaleNames);
        const Converter converter;
        for (const UnitCategory &category : converter.categories()) {
            for (const Unit &unit : category.units()) {
                UnitPrivate::get(unit)->forEachNameIn(where, [&](QStringView name) {
                    addOnce(table->m_exact[name.toString()], unit);
                    addOnce(table->m_caseless[caselessFolded(name)], unit);
                });
            }
        }
    }
    return table.get();
}

QList<Unit> LocaleNames::caselessReadings(const QString &name) const
{
    return m_caseless.value(caselessFolded(name));
}

} // namespace Tesmara
