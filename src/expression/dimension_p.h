// A dimension: the exponents of the base quantities that a unit is made of,
// with information (bits) and currency as bases of their own, and the plane
// angle too, so that rad/s and Hz stay apart.
#pragma once

#include <tesmara/unitexpression.h>

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

namespace Tesmara
{

struct Dimension {
    static constexpr int BaseCount = 10;
    // Written and resulting exponents stay within this bound.
    static constexpr int MaxExponent = 20;

    std::array<std::int8_t, BaseCount> exponents{};

    int exponent(UnitExpression::BaseQuantity base) const { return exponents[std::size_t(base)]; }
    bool operator==(const Dimension &other) const { return exponents == other.exponents; }
    bool operator!=(const Dimension &other) const { return !(*this == other); }

    // This dimension times other to the power; false, and unchanged, when an
    // exponent would leave the bound.
    bool multiplyBy(const Dimension &other, int power);

    // The coherent unit in base symbols, such as "kg·m/s²" or "EUR/kg"; "1"
    // for none.
    QString text() const;
};

// Writes an exponent in superscript digits, such as "⁻²".
QString superscript(int exponent);

// The superscript digits and signs that exponents are written in.
inline bool isSuperscriptDigit(QChar c)
{
    return c == u'¹' || c == u'²' || c == u'³' || c == u'⁰' || (c.unicode() >= 0x2074 && c.unicode() <= 0x2079);
}
inline bool isSuperscriptSign(QChar c)
{
    return c == u'⁻' || c == u'⁺';
}

} // namespace Tesmara
