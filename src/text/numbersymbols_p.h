// The digits, decimal point and signs that amounts are formatted with, read
// once per locale rather than from a QLocale at every call.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QLocale;
QT_END_NAMESPACE

namespace Tesmara
{

struct NumberSymbols {
    // The symbols of the C locale: QString::arg's text stands as it is.
    bool plain = true;
    // Each symbol as in the C locale: a text without the others stands.
    bool plainDigits = true;
    bool plainPoint = true;
    bool plainMinus = true;
    bool plainPlus = true;
    char32_t zero = U'0';
    QString decimalPoint;
    QString minus;
    QString plus;
};

// The symbols of a locale, read at the first call for its language, script
// and territory and kept for the life of the process; every thread reads
// them without a lock.
const NumberSymbols &numberSymbols(const QLocale &locale);

// The symbols of the default locale as this thread last read them. The main
// thread reads the default at every call, as Qt lets a program change it
// there (QLocale::setDefault) while others run; any other thread reads it at
// its first call in each tick of the coarse clock, a few milliseconds, so a
// change shows in its calls from the next tick on.
const NumberSymbols &currentNumberSymbols();

} // namespace Tesmara
