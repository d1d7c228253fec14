// Lookups and formatting on arbitrary input: any name (invalid UTF-16, NUL,
// very long) through Converter::unit, categoryForUnit and Value(double,
// QString), and any amount, field width, format, precision and fill character
// through toString, toSymbolString and round, on a unit of the catalogue.
#include "fuzztargets.h"

#include "core/unit_p.h"
#include "core/unitcategory_p.h"

#include <tesmara/converter.h>
#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Tesmara;

namespace
{

// Reads fixed-size fields from the front of the input; missing bytes read as 0.
class Reader
{
public:
    Reader(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_left(size)
    {
    }

    template<typename T>
    T take()
    {
        T value{};
        const std::size_t count = std::min(sizeof(T), m_left);
        if (count)
            std::memcpy(&value, m_data, count);
        m_data += count;
        m_left -= count;
        return value;
    }

    QByteArray rest() const { return QByteArray(reinterpret_cast<const char *>(m_data), qsizetype(m_left)); }

private:
    const std::uint8_t *m_data;
    std::size_t m_left;
};

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const QList<Unit> &everyUnit()
{
    static const QList<Unit> units = [] {
        QList<Unit> all;
        for (const UnitCategory &category : Converter().categories())
            all += category.units();
        return all;
    }();
    return units;
}

// What Converter answers must be what a walk through the categories in
// ascending id finds first.
QByteArray checkLookups(const Converter &converter, const QString &name)
{
    Unit walkedUnit;
    UnitCategory walkedCategory;
    for (const UnitCategory &category : converter.categories()) {
        if (walkedCategory.isNull() && category.hasUnit(name))
            walkedCategory = category;
        if (walkedUnit.isNull()) {
            const Unit unit = category.unit(name);
            if (unit.isValid())
                walkedUnit = unit;
        }
    }

    const Unit unit = converter.unit(name);
    if (UnitPrivate::get(unit) != UnitPrivate::get(walkedUnit))
        return "Converter::unit differs from the walk through the categories";
    if (UnitCategoryPrivate::get(converter.categoryForUnit(name)) != UnitCategoryPrivate::get(walkedCategory))
        return "Converter::categoryForUnit differs from the walk through the categories";

    const Value named(1.5, name);
    if (named.isNull() || UnitPrivate::get(named.unit()) != UnitPrivate::get(unit) || named.isValid() != unit.isValid())
        return "Value(double, QString) does not hold the unit that Converter::unit finds";
    // A variant that is not a number gives an invalid value.
    bool isNumber = false;
    const double number = QVariant(name).toReal(&isNumber);
    const Value fromVariant(QVariant(name), name);
    if (isNumber ? !sameBits(fromVariant.number(), number) : !std::isnan(fromVariant.number()))
        return "Value(QVariant, QString) does not hold the variant's number";
    return QByteArray();
}

QByteArray checkFormatting(const Value &value, int fieldWidth, char format, int precision, QChar fill)
{
    const QString text = value.toString(fieldWidth, format, precision, fill);
    const QString symbolText = value.toSymbolString(fieldWidth, format, precision, fill);
    if (text.isNull() == value.isValid() || symbolText.isNull() == value.isValid())
        return "a valid value formats to a null string, or an invalid one to text";
    // Without a translation the symbol format is "%1 %2", and in the C locale
    // the number reads exactly as QString::arg writes it. The expected text is
    // put together piece by piece: chaining arg() would rescan the padded number,
    // where a fill of '%' before a digit reads as a placeholder.
    const QString number = QStringLiteral("%1").arg(value.number(), fieldWidth, format, precision, fill);
    if (value.isValid() && symbolText != number + QLatin1Char(' ') + value.unit().symbol())
        return "the symbol string is not what QString::arg makes of the same arguments: " + symbolText.toUtf8();
    return QByteArray();
}

QByteArray checkRounding(const Value &value, unsigned int decimals)
{
    const double before = value.number();
    Value rounded = value;
    rounded.round(decimals);
    if (!sameBits(value.number(), before))
        return "round changed the value it was copied from";
    if (!value.isValid() && !sameBits(rounded.number(), before))
        return "round changed an invalid value";
    if (value.isValid() && (!rounded.isValid() || std::isnan(rounded.number())))
        return "round made a valid value invalid";
    if (UnitPrivate::get(rounded.unit()) != UnitPrivate::get(value.unit()))
        return "round changed the unit";
    return QByteArray();
}

} // namespace

QByteArray Fuzz::lookups(const std::uint8_t *data, std::size_t size)
{
    Reader input(data, size);
    const auto unitIndex = input.take<std::uint16_t>();
    const auto targetIndex = input.take<std::uint16_t>();
    const auto amount = input.take<double>();
    // QString::arg builds a string as long as the field width or the digits
    // asked for; beyond these bounds a fuzz run would only measure allocation.
    const int fieldWidth = input.take<std::int16_t>() % 10001;
    const int precision = input.take<std::int16_t>() % 1001;
    const auto format = input.take<char>();
    const QChar fill(input.take<char16_t>());
    const auto decimals = input.take<std::uint32_t>();
    const auto nameMode = input.take<std::uint8_t>();
    const QByteArray bytes = input.rest();

    // Odd modes read the bytes as raw UTF-16 (lone surrogates included), even
    // ones as UTF-8; the higher bits repeat the name up to 1024 times.
    QString name = nameMode & 1 ? QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2)
                                : QString::fromUtf8(bytes);
    name = name.repeated(qsizetype(1) << ((nameMode >> 1) % 11));

    const Converter converter;
    QByteArray problem = checkLookups(converter, name);
    if (!problem.isEmpty())
        return problem;

    const QList<Unit> &units = everyUnit();
    const Value value(amount, units.at(unitIndex % units.size()));
    for (const Value &candidate : {value, Value(amount, name), Value()}) {
        problem = checkFormatting(candidate, fieldWidth, format, precision, fill);
        if (problem.isEmpty())
            problem = checkRounding(candidate, decimals);
        if (!problem.isEmpty())
            return problem;
    }

    // Conversions of every kind, then the same checks on what they give.
    const Value converted = value.convertTo(units.at(targetIndex % units.size()));
    for (const Value &candidate : {converted, value.convertTo(name), converted.convertTo(name),
                                   value.convertTo(UnitId(std::int32_t(decimals)))}) {
        problem = checkFormatting(candidate, fieldWidth, format, precision, fill);
        if (!problem.isEmpty())
            return problem;
    }
    return QByteArray();
}

#ifdef TESMARA_LIBFUZZER
TESMARA_FUZZ_ENTRY(Fuzz::lookups)
#endif
