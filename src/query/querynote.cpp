/*
 * Holds the accessors of a note on how an ambiguous name was read, and its English wording. A note
 * without data, such as a default-constructed one, answers with empty values.
 */
#include "querynote_p.h"

namespace Tesmara
{

QueryNote::QueryNote() = default;
QueryNote::QueryNote(const QueryNote &other) = default;
QueryNote::QueryNote(QueryNote &&other) noexcept = default;
QueryNote::~QueryNote() = default;
QueryNote &QueryNote::operator=(const QueryNote &other) = default;

QueryNote &QueryNote::operator=(QueryNote &&other) noexcept
{
    swap(other);
    return *this;
}

void QueryNote::swap(QueryNote &other) noexcept
{
    d.swap(other.d);
}

QString QueryNote::name() const
{
    return d ? d->name : QString();
}

Unit QueryNote::unit() const
{
    return d ? d->unit : Unit();
}

QList<Unit> QueryNote::alternatives() const
{
    return d ? d->alternatives : QList<Unit>();
}

QStringList QueryNote::alternativeNames() const
{
    return d ? d->alternativeNames : QStringList();
}

QString QueryNote::toString() const
{
    if (!d)
        return QString();
    // Both arguments go into one arg() call, so a "%2" inside the name is not itself replaced.
    QString text = QStringLiteral("\"%1\" is read as %2").arg(d->name, d->unit.description());
    QStringList others;
    // The two lists run in parallel: each alternative needs an entry in the names, empty where it
    // has no name to suggest, and such entries are left out.
    for (qsizetype i = 0; i < d->alternatives.size(); ++i) {
        if (!d->alternativeNames.at(i).isEmpty())
            others.append(QStringLiteral("\"%1\" for %2").arg(d->alternativeNames.at(i), d->alternatives.at(i).description()));
    }
    if (!others.isEmpty())
        text += QStringLiteral("; write ") + others.join(QLatin1String(", "));
    return text;
}

} // namespace Tesmara
