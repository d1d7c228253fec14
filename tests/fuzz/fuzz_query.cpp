// The query reader on arbitrary text: the input as UTF-8, read in the C form
// and in German, and as a prefix to complete. Whatever it reads must hold
// together: a valid result has a valid amount in a unit among its readings,
// and targets of its own category, a mixed target several units that split
// the amount without failing; a failed one says why.
#include "fuzztargets.h"

#include <tesmara/mixedvalue.h>
#include <tesmara/query.h>

#include <QLocale>
#include <QString>

#include <cmath>

using namespace Tesmara;

namespace
{

QByteArray checkResult(const QueryResult &result)
{
    if (result.isValid() != (result.error() == QueryResult::NoError))
        return "isValid() disagrees with error()";
    if (result.suggestions().size() > 3)
        return "more than three suggestions";
    if (!result.isValid()) {
        if (result.errorString().isEmpty())
            return "an error without its text";
        if (!result.readings().isEmpty() || !result.targets().isEmpty() || !result.parts().isEmpty())
            return "a failed query with readings, targets or parts";
        return QByteArray();
    }
    const Value value = result.value();
    if (!value.isValid() || !std::isfinite(value.number()))
        return "a read query without a finite amount in a valid unit";
    if (!result.readings().contains(result.unit()))
        return "the unit is not among the readings";
    if (result.parts().isEmpty() || result.unitName().isEmpty())
        return "a read query without parts or without the unit's name";
    for (const Unit &target : result.targets()) {
        if (target.category() != result.category())
            return "a target of another category";
    }
    if ((result.targetKind() == QueryResult::UnitTarget) != result.target().isValid())
        return "the target does not match the target kind";
    if (result.targetKind() == QueryResult::MixedUnitsTarget) {
        if (result.targets().size() < 2)
            return "a mixed target of fewer than two units";
        const MixedValue split(value, result.targets());
        if (split.isValid() && split.toString().isEmpty())
            return "a split without its text";
    }
    return QByteArray();
}

} // namespace

QByteArray Fuzz::query(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        const Query reader(locale);
        const QByteArray problem = checkResult(reader.read(text));
        if (!problem.isEmpty())
            return problem;
    }
    if (Query().completions(text, 5).size() > 5)
        return "more completions than the limit";
    return QByteArray();
}

#ifdef TESMARA_LIBFUZZER
TESMARA_FUZZ_ENTRY(Fuzz::query)
#endif
