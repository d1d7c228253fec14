/*
 * Combines dimensions by adding their exponents and writes the result as a readable quotient of
 * unit symbols. A dimension is an array of small exponents, one per base quantity; text() sorts
 * the nonzero ones by sign, marks powers with superscript() and leaves the joining to fraction().
 */
#include "dimension_p.h"

#include <QStringList>

#include <cstdlib>

namespace Tesmara
{
namespace
{

// The factors as a quotient: "a·b", "a/c", "a·b/(c·d)", "1/c".
QString fraction(const QStringList &above, const QStringList &below)
{
    const QString dot = QStringLiteral("·");
    QString text = above.isEmpty() ? QStringLiteral("1") : above.join(dot);
    if (below.size() == 1)
        text += u'/' + below.first();
    else if (below.size() > 1)
        text += QStringLiteral("/(") + below.join(dot) + u')';
    return text;
}

} // namespace

bool Dimension::multiplyBy(const Dimension &other, int power)
{
    // Worked out on a copy, so a refused product leaves the dimension untouched, and other may be
    // this same object without its exponents changing midway.
    Dimension result = *this;
    for (int i = 0; i < BaseCount; ++i) {
        const int exponent = exponents[std::size_t(i)] + other.exponents[std::size_t(i)] * power;
        if (std::abs(exponent) > MaxExponent)
            return false;
        result.exponents[std::size_t(i)] = std::int8_t(exponent);
    }
    *this = result;
    return true;
}

QString superscript(int exponent)
{
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    // The sign is taken off first, so each character is a digit that can index the table; -12
    // becomes ⁻¹².
    QString text = QString::number(std::abs(exponent));
    for (QChar &c : text)
        c = QChar(digits[c.unicode() - '0']);
    return exponent < 0 ? QStringLiteral("⁻") + text : text;
}

QString Dimension::text() const
{
    // In the order that people write them: kg·m²/(s³·A).
    static const struct {
        UnitExpression::BaseQuantity base;
        const char16_t *symbol;
    } order[] = {
        {UnitExpression::Currency, u"EUR"},
        {UnitExpression::Mass, u"kg"},
        {UnitExpression::Length, u"m"},
        {UnitExpression::Information, u"bit"},
        {UnitExpression::PlaneAngle, u"rad"},
        {UnitExpression::Time, u"s"},
        {UnitExpression::ElectricCurrent, u"A"},
        {UnitExpression::Temperature, u"K"},
        {UnitExpression::AmountOfSubstance, u"mol"},
        {UnitExpression::LuminousIntensity, u"cd"},
    };
    QStringList above;
    QStringList below;
    for (const auto &base : order) {
        const int power = exponent(base.base);
        if (power == 0)
            continue;
        const QString symbol = QString::fromUtf16(base.symbol);
        // The side of the quotient carries the sign, so only the size is written: kg 1, m 2, s -3
        // and A -1 give kg·m²/(s³·A).
        const int size = std::abs(power);
        (power > 0 ? above : below).append(size == 1 ? symbol : symbol + superscript(size));
    }
    return fraction(above, below);
}

} // namespace Tesmara
