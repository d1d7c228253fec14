#include "numbertext_p.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace Tesmara
{

// The number text for the 'g' and 'G' formats, in place of QString::number
// (which goes through QLocaleData and its allocations) for the amounts that
// units print: std::to_chars finds the shortest digits that read back as the
// value, and those digits are laid out as QString::number lays them out. In a
// unit's format (bench_fastpaths FormatAmount against QString::arg) an amount
// such as 2.5 is written 3.3 times as fast, one in the shortest form 2.5
// times, a converted amount with all its digits 1.8 to 2 times.
//
// With QLocale::FloatingPointShortest they are the answer as they are. With a
// precision of up to 15 significant digits they are too when there are no
// more of them than the precision: a normal double lies closer to them than
// half a unit of their last digit, so rounding the value to the precision
// gives the same digits (and no tie can arise). When there are more, the
// shortest digits rounded to the precision (half up, as Qt rounds the value)
// are the value rounded: a point halfway between two roundings that lay
// between the value and its shortest digits would be a shorter text that
// reads back as the value, or a closer one of the same length. Only when the
// shortest digits end on such a point, one digit past the precision, may the
// value lie on either side of it; QString::number answers then.
//
// Writes the text to `text` (48 bytes); -1 when QString::number must answer.
qsizetype shortNumberText(double value, char format, int precision, char *text)
{
    const bool shortest = precision == QLocale::FloatingPointShortest;
    if (precision < 0 && !shortest)
        precision = 6; // as QString::number
    if ((format != 'g' && format != 'G') || !std::isfinite(value))
        return -1;
    if (!shortest && (precision > 15 || !(std::isnormal(value) || value == 0)))
        return -1;
    if (precision == 0)
        precision = 1;

    char shortestText[32];
    const std::to_chars_result written = std::to_chars(shortestText, shortestText + sizeof shortestText, value,
                                                       std::chars_format::scientific);
    // "-d.ddde+XX": split into sign, digits and decimal exponent.
    const char *p = shortestText;
    if (*p == '-')
        ++p;
    // QString::number writes no sign for a negative zero.
    const bool negative = value < 0;
    char digits[20];
    int digitCount = 0;
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits[digitCount++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), written.ptr, exponent);
    if (!shortest && digitCount > precision) {
        if (digitCount == precision + 1 && digits[precision] == '5')
            return -1;
        const bool up = digits[precision] >= '5';
        digitCount = precision;
        if (up) {
            int i = digitCount - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // 9.99... became 10.0...
                digits[0] = '1';
                ++exponent;
            }
        }
    }
    while (digitCount > 1 && digits[digitCount - 1] == '0')
        --digitCount;

    // The decimal point comes after decpt digits. With a precision the
    // exponent form is taken when decpt <= -4 or decpt > precision, as printf
    // does; the shortest digits take the shorter of the two forms, the decimal
    // one when they are as long.
    const int decpt = exponent + 1;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    bool exponentForm = decpt <= -4 || decpt > precision;
    if (shortest) {
        const int exponentLength = digitCount + (digitCount > 1 ? 1 : 0) + 2 + (magnitude < 100 ? 2 : 3);
        int decimalLength = digitCount + 1; // a point among the digits
        if (decpt <= 0)
            decimalLength = 2 - decpt + digitCount; // "0.", zeros, the digits
        else if (decpt >= digitCount)
            decimalLength = decpt; // the digits and zeros, no point
        exponentForm = decimalLength > exponentLength;
    }
    char *out = text;
    if (negative)
        *out++ = '-';
    if (exponentForm) {
        *out++ = digits[0];
        if (digitCount > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, size_t(digitCount - 1));
            out += digitCount - 1;
        }
        *out++ = format == 'G' ? 'E' : 'e';
        *out++ = exponent < 0 ? '-' : '+';
        if (magnitude < 10)
            *out++ = '0';
        out = std::to_chars(out, text + 48, magnitude).ptr;
    } else if (decpt <= 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = decpt; i < 0; ++i)
            *out++ = '0';
        std::memcpy(out, digits, size_t(digitCount));
        out += digitCount;
    } else {
        for (int i = 0; i < decpt; ++i)
            *out++ = i < digitCount ? digits[i] : '0';
        if (digitCount > decpt) {
            *out++ = '.';
            std::memcpy(out, digits + decpt, size_t(digitCount - decpt));
            out += digitCount - decpt;
        }
    }
    return out - text;
}

QString numberText(double value, char format, int precision)
{
    char text[48];
    const qsizetype size = shortNumberText(value, format, precision, text);
    return size < 0 ? QString::number(value, format, precision) : QString::fromLatin1(text, size);
}

bool printsWhole(const char *text, qsizetype size, long long *whole)
{
    const std::string_view printed(text, std::size_t(size));
    const bool exponent = printed.find_first_of("eE") != std::string_view::npos;
    if (!exponent && printed.find('.') != std::string_view::npos)
        return false;
    double value = 0;
    const char *begin = text + (size > 0 && text[0] == '+' ? 1 : 0);
    const std::from_chars_result read = std::from_chars(begin, text + size, value);
    if (read.ec != std::errc() || read.ptr != text + size || !std::isfinite(value) || value != std::floor(value)
        || std::fabs(value) > 2147483647.0)
        return false;
    *whole = static_cast<long long>(value);
    return true;
}

int clampedPrecision(int precision)
{
    return precision > MaxPrecision ? MaxPrecision : precision;
}

int clampedFieldWidth(int fieldWidth)
{
    return fieldWidth > MaxFieldWidth ? MaxFieldWidth : fieldWidth < -MaxFieldWidth ? -MaxFieldWidth : fieldWidth;
}

} // namespace Tesmara
