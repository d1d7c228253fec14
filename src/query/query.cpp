/*
 * Answers questions about typed text for one locale: reading a quantity, completing a unit name
 * and finding a category. Reading tries a target made of several units first and falls back to the
 * plain reader. The locale sits in shared data that copies have in common, and a moved-from object
 * may have none.
 */
#include <tesmara/query.h>

#include "mixedtarget_p.h"
#include "queryreader_p.h"
#include "unitnames_p.h"

#include "../text/languages_p.h"
#include "../text/localizedstring_p.h"

#include <tesmara/converter.h>

#include <QSharedData>

#include <optional>

namespace Tesmara
{

class QueryPrivate : public QSharedData
{
public:
    explicit QueryPrivate(const QLocale &locale)
        : locale(locale)
    {
    }
    // Const, so copies that share this data cannot change each other's locale.
    const QLocale locale;
};

Query::Query(const QLocale &locale)
    : d(new QueryPrivate(locale))
{
}

Query::Query(const Query &other) = default;
Query::Query(Query &&other) noexcept = default;
Query::~Query() = default;
Query &Query::operator=(const Query &other) = default;

Query &Query::operator=(Query &&other) noexcept
{
    // The other object receives this one's former data and releases it when it is destroyed or
    // assigned to.
    swap(other);
    return *this;
}

void Query::swap(Query &other) noexcept
{
    d.swap(other.d);
}

QLocale Query::locale() const
{
    // The data is null after a move; the default locale then stands in.
    return d ? d->locale : QLocale();
}

QueryResult Query::read(const QString &text) const
{
    // An engaged result is final even when it holds an error, as for an unknown second unit in "5
    // km in mi+xyz"; only nullopt passes the text on.
    if (std::optional<QueryResult> mixed = readWithMixedTarget(text, locale()))
        return *mixed;
    return readQuery(text, locale());
}

QStringList Query::completions(const QString &prefix, qsizetype limit) const
{
    return UnitNames::instance().completions(prefix, limit);
}

UnitCategory Query::category(const QString &text) const
{
    const Converter converter;
    const QString name = text.trimmed();
    bool isNumber = false;
    const int id = name.toInt(&isNumber);
    // Text that parses as an integer is taken as an id and is not tried as a name.
    if (isNumber)
        return converter.category(CategoryId(id));
    // The names of the reader's language and English first, then those of
    // every shipped language, each exactly and then in any letter case.
    QList<QLocale> languages{locale()};
    for (const QString &language : Languages::shipped(TranslationDomain))
        languages.append(QLocale(language));
    const QList<UnitCategory> categories = converter.categories();
    const QString caseless = caselessFolded(name);
    const auto matches = [&](const UnitCategory &category, const QLocale &language, bool anyCase) {
        for (const QString &candidate : {category.name(), category.name(language), category.untranslatedName()}) {
            if (anyCase ? caselessFolded(candidate) == caseless : candidate == name)
                return true;
        }
        return false;
    };
    // The order of the loops sets the priority: a match in any letter case in an earlier language
    // beats an exact match in a later one. Within one language and pass, the first category in the
    // converter's order wins.
    for (const QLocale &language : std::as_const(languages)) {
        for (const bool anyCase : {false, true}) {
            for (const UnitCategory &category : categories) {
                if (matches(category, language, anyCase))
                    return category;
            }
        }
    }
    return UnitCategory();
}

} // namespace Tesmara
