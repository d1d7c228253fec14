// Temperature: kelvins, the Rankine scale and the six scales with offsets.
#include "catalogue_p.h"
#include "../core/unit_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// Each scale maps onto kelvins one operation at a time, in the order written,
// so that results agree to the last bit; do not regroup or merge the steps.

class CelsiusUnitPrivate final : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    // The degree is as large as the kelvin, so only the zero point moves: 25 °C is 298.15 K.
    double toDefault(double value) const override { return value + 273.15; }
    // No lower limit is applied: 0 K gives -273.15, and a negative input gives a value below that.
    double fromDefault(double value) const override { return value - 273.15; }
};

// Adding 459.67 moves the zero to absolute zero, which leaves a Rankine value. The Rankine row
// itself needs no class, as its factor of 5/9 does the rest.
class FahrenheitUnitPrivate final : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    // 212 °F: 671.67 × 5 = 3358.35, and divided by 9 this is 373.15 K. The integers become doubles
    // because they meet a double; a separate 5 / 9 would be integer division and give 0.
    double toDefault(double value) const override { return ((value + 459.67) * 5) / 9; }
    // 273.15 K: × 9 / 5 gives 491.67, and less 459.67 this is 32 °F.
    double fromDefault(double value) const override { return ((value * 9) / 5) - 459.67; }
};

// This scale runs downwards, with 0 at the boiling point of water (373.15 K) and 150 at its
// freezing point, so hotter means a smaller number and anything above 373.15 K is negative.
class DelisleUnitPrivate final : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    // The sum doubles the value, and the negative divisor turns the direction round: 150 gives 300
    // / -3 = -100, hence 273.15 K.
    double toDefault(double value) const override { return ((value + value) / (-3)) + 373.15; }
    // Subtracting from 373.15 reverses the direction: 273.15 K leaves 100, × 3 × 0.5 = 150.
    double fromDefault(double value) const override { return ((373.15 - value) * 3) * 0.5; }
};

// The temperature scale on which water freezes at 0 and boils at 33, so one of its degrees spans
// 100/33 kelvins. It has nothing to do with the newton of force.
class NewtonUnitPrivate final : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    // 33 °N: 3300 / 33 = 100, plus 273.15 is 373.15 K.
    double toDefault(double value) const override { return ((value * 100) / 33) + 273.15; }
    // The offset must go before scaling: 373.15 K leaves 100, × 33 / 100 = 33.
    double fromDefault(double value) const override { return ((value - 273.15) * 33) / 100; }
};

// Water freezes at 0 and boils at 80 on this scale, so a degree is 1.25 kelvins.
class ReaumurUnitPrivate final : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    // Multiplying by 0.25 is the same as dividing by 4, as 0.25 is exact in binary: 80 × 5 × 0.25
    // = 100, hence 373.15 K.
    double toDefault(double value) const override { return 273.15 + ((value * 5) * 0.25); }
    // 373.15 K leaves 100, × 4 / 5 = 80.
    double fromDefault(double value) const override { return ((value - 273.15) * 4) / 5; }
};

// Unlike the other scales here, this one puts the freezing point of water at 7.5 and the boiling
// point at 60, so it has an offset on both sides of the conversion.
class RomerUnitPrivate final : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    // The scale's own offset goes first: 60 - 7.5 = 52.5, × 40 / 21 = 100, hence 373.15 K.
    double toDefault(double value) const override { return (((value - 7.5) * 40) / 21) + 273.15; }
    // The same steps backwards: 373.15 K leaves 100, × 21 / 40 = 52.5, plus 7.5 is 60.
    double fromDefault(double value) const override { return (((value - 273.15) * 21) / 40) + 7.5; }
};

// clang-format off
const UnitRow temperatureRows[] = {
    {Kelvin,           "K",   1.0,       Role::Default, "kelvin",            "kelvins",    "kelvin;kelvins;K"},
    // The scales with offsets ignore their factor.
    {DegreeCelsius,    "°C",  1.0,       Role::Common,  "degree Celsius",    "Celsius",    "Celsius;°C;C",                  makeUnit<CelsiusUnitPrivate>},
    {DegreeFahrenheit, "°F",  1.0,       Role::Common,  "degree Fahrenheit", "Fahrenheit", "Fahrenheit;°F;F",               makeUnit<FahrenheitUnitPrivate>},
    {Rankine,          "R",   5.0 / 9.0, Role::Plain,   "Rankine",           "Rankine",    "Rankine;°R;R;Ra"},
    {DegreeDelisle,    "°De", 1.0,       Role::Plain,   "degree Delisle",    "Delisle",    "Delisle;°De;De",                makeUnit<DelisleUnitPrivate>},
    {DegreeNewton,     "°N",  1.0,       Role::Plain,   "degree Newton",     "Newton",     "Newton;°N;N",                   makeUnit<NewtonUnitPrivate>},
    {DegreeReaumur,    "°Ré", 1.0,       Role::Plain,   "degree Réaumur",    "Réaumur",    "Réaumur;°Ré;Ré;Reaumur;°Re;Re", makeUnit<ReaumurUnitPrivate>},
    {DegreeRomer,      "°Rø", 1.0,       Role::Plain,   "degree Rømer",      "Rømer",      "Rømer;°Rø;Rø;Romer;°Ro;Ro",     makeUnit<RomerUnitPrivate>},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException temperatureFormats[] = {
    {DegreeCelsius,    "%1 degrees Celsius",    "%1 degree Celsius",    "%1 degrees Celsius"},
    {DegreeFahrenheit, "%1 degrees Fahrenheit", "%1 degree Fahrenheit", "%1 degrees Fahrenheit"},
    {DegreeDelisle,    "%1 degrees Delisle",    "%1 degree Delisle",    "%1 degrees Delisle"},
    {DegreeNewton,     "%1 degrees Newton",     "%1 degree Newton",     "%1 degrees Newton"},
    {DegreeReaumur,    "%1 degrees Réaumur",    "%1 degree Réaumur",    "%1 degrees Réaumur"},
    {DegreeRomer,      "%1 degrees Rømer",      "%1 degree Rømer",      "%1 degrees Rømer"},
};

// The forms with "degree" and "degrees" stand here because the names in the rows hold only the
// bare scale names and symbols. ℃ and ℉ are single characters, distinct from the degree sign
// followed by a letter in the rows, so both spellings are needed.
const AlternativeNames temperatureAlternativeNames[] = {
    {Kelvin,           "degK;°K"},
    {DegreeCelsius,    "degC;℃;degree Celsius;degrees Celsius"},
    {DegreeFahrenheit, "degF;℉;degree Fahrenheit;degrees Fahrenheit"},
    {Rankine,          "degR;degree Rankine;degrees Rankine"},
    {DegreeDelisle,    "degree Delisle;degrees Delisle"},
    {DegreeNewton,     "degree Newton;degrees Newton"},
    {DegreeReaumur,    "degree Réaumur;degrees Réaumur"},
    {DegreeRomer,      "degree Rømer;degrees Rømer"},
};
// clang-format on

} // namespace

// Kelvin and Rankine are converted by their factors alone, while the six scales with a makeUnit
// entry use their classes; without that entry, a scale's factor of 1 would make its degrees count
// as kelvins. Kelvins link the scales: 100 °C becomes 373.15 K, which is 80 °Ré. The same six
// scales have format exceptions, so the integer 1 reads "1 degree Celsius" but a real 1.5 reads
// "1.5 degrees Celsius".
const CategoryTable temperatureTable = {
    TemperatureCategory,
    "Temperature", "Temperature", nullptr,
    "temperature unit symbol",
    "%1 value, %2 unit symbol (temperature)",
    temperatureRows, std::size(temperatureRows),
    temperatureFormats, std::size(temperatureFormats),
    temperatureAlternativeNames, std::size(temperatureAlternativeNames),
};

} // namespace Tesmara
