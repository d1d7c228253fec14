// The text of a number in C notation, as QString::number writes it, and what
// the formatting calls accept of a precision and a field width.
#pragma once

#include <QString>

namespace Tesmara
{

// The largest precision passed on: a double's exact decimal expansion has at
// most 1074 digits after the point, so more only adds zeros (and Qt's
// formatter asserts far below INT_MAX). Larger ones are taken as this.
inline constexpr int MaxPrecision = 1074;
// The widest field padded to, either way; wider ones are taken as this.
inline constexpr int MaxFieldWidth = 65536;
int clampedPrecision(int precision);
int clampedFieldWidth(int fieldWidth);

// The text QString::number(value, format, precision) gives, found faster for
// the common short amounts.
QString numberText(double value, char format, int precision);

// The same into `text` (48 bytes) for the 'g' and 'G' formats of finite
// numbers up to 15 significant digits or the shortest form; -1 when
// QString::number must answer instead.
qsizetype shortNumberText(double value, char format, int precision, char *text);

// Whether a number's text in C notation shows a whole number within 32 bits
// ("2", "-21", "1e+06", not "2.0" or "2.5"), and which.
bool printsWhole(const char *text, qsizetype size, long long *whole);

} // namespace Tesmara
