// The query reader on arbitrary text: the input as UTF-8, read in the C form,
// in German and in the two English measurement systems, and as a prefix to
// complete. Whatever it reads must hold together: a valid result has a valid
// amount in a unit among its readings, targets of its own category, notes on
// its own units, and for a mixed target several units that split the amount
// without failing; a failed one says why and where in the text.
#include "fuzztargets.h"

#include <tesmara/mixedvalue.h>
#include <tesmara/query.h>

#include <QLocale>
#include <QString>

#include <cmath>

using namespace Tesmara;

namespace
{

QByteArray checkResult(const QString &text, const QueryResult &result)
{
    if (result.isValid() != (result.error() == QueryResult::NoError))
        return "isValid() disagrees with error()";
    if (result.suggestions().size() > 3)
        return "more than three suggestions";
    if (!result.isValid()) {
        if (result.errorString().isEmpty())
            return "an error without its text";
        if (!result.readings().isEmpty() || !result.targets().isEmpty() || !result.parts().isEmpty()
            || !result.notes().isEmpty())
            return "a failed query with readings, targets, parts or notes";
        const qsizetype position = result.unmatchedPosition();
        if (position < 0 || position > text.size())
            return "an error outside the text";
        return QByteArray();
    }
    if (result.isExpression()) {
        if (!result.expression().hasDimensionOf(result.targetExpression()))
            return "a query read as expressions of two dimensions";
        if (std::isfinite(result.amount()) && std::isnan(result.convertedAmount()))
            return "a query read as expressions without its converted amount";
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
    if (result.unmatchedPosition() != -1)
        return "a read query with an error's position";
    for (const QueryNote &note : result.notes()) {
        if (note.unit() != result.unit() && note.unit() != result.target())
            return "a note on a unit that the query does not read";
        if (note.alternatives().size() != note.alternativeNames().size() || note.alternatives().contains(note.unit()))
            return "a note whose alternatives do not hold together";
    }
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
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        const Query reader(locale);
        const QByteArray problem = checkResult(text, reader.read(text));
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
