// Power, including the power levels in decibels.
#include "catalogue_p.h"
#include "../core/unit_p.h"

#include <cmath>
#include <iterator>

namespace Tesmara
{
namespace
{

// A power level in decibels relative to the unit's factor, in watts. The
// natural logarithm divided by ln 10 is deliberate: a base-10 logarithm can
// differ in the last digit.
class DecibelUnitPrivate final : public FormulaUnitPrivate<DecibelUnitPrivate>
{
public:
    using FormulaUnitPrivate::FormulaUnitPrivate;
    // Raises ten to a tenth of the level and scales the reference power by it, so every 10 dB is a
    // factor of ten. For decibel milliwatts, 30 gives 10³ × 0.001 = 1 W, 0 gives the reference of
    // 0.001 W itself, and -10 gives 0.0001 W. A finite level never yields a negative power, but a
    // very low one underflows to 0 and one of several thousand overflows to infinity.
    double toDefault(double value) const override { return std::pow(10.0, value / 10.0) * multiplier(); }
    double fromDefault(double value) const override
    {
        // The inverse of toDefault. The division by the reference comes first because a logarithm
        // needs a plain ratio: 1 W in decibel milliwatts is 1 / 0.001 = 1000, whose natural
        // logarithm of about 6.9078, times 10 and divided by ln 10, is 30. Regrouping the factors
        // can change the last bit of the result. Zero watts give minus infinity, which toDefault
        // turns back into 0, and a negative power gives NaN.
        return std::log(value / multiplier()) * 10.0 / 2.302585092994046;
    }
};

// clang-format off
const UnitRow powerRows[] = {
    {Yottawatt,            "YW",    1e+24,              Role::Plain,   "yottawatt",             "yottawatts",             "yottawatt;yottawatts;YW"},
    {Zettawatt,            "ZW",    1e+21,              Role::Plain,   "zettawatt",             "zettawatts",             "zettawatt;zettawatts;ZW"},
    {Exawatt,              "EW",    1e+18,              Role::Plain,   "exawatt",               "exawatts",               "exawatt;exawatts;EW"},
    {Petawatt,             "PW",    1000000000000000.0, Role::Plain,   "petawatt",              "petawatts",              "petawatt;petawatts;PW"},
    {Terawatt,             "TW",    1000000000000.0,    Role::Plain,   "terawatt",              "terawatts",              "terawatt;terawatts;TW"},
    {Gigawatt,             "GW",    1000000000.0,       Role::Plain,   "gigawatt",              "gigawatts",              "gigawatt;gigawatts;GW"},
    {Megawatt,             "MW",    1000000.0,          Role::Plain,   "megawatt",              "megawatts",              "megawatt;megawatts;MW"},
    {Kilowatt,             "kW",    1000.0,             Role::Common,  "kilowatt",              "kilowatts",              "kilowatt;kilowatts;kW"},
    {Hectowatt,            "hW",    100.0,              Role::Plain,   "hectowatt",             "hectowatts",             "hectowatt;hectowatts;hW"},
    {Decawatt,             "daW",   10.0,               Role::Plain,   "decawatt",              "decawatts",              "decawatt;decawatts;daW"},
    {Watt,                 "W",     1.0,                Role::Default, "watt",                  "watts",                  "watt;watts;W"},
    {Deciwatt,             "dW",    0.1,                Role::Plain,   "deciwatt",              "deciwatts",              "deciwatt;deciwatts;dW"},
    {Centiwatt,            "cW",    0.01,               Role::Plain,   "centiwatt",             "centiwatts",             "centiwatt;centiwatts;cW"},
    {Milliwatt,            "mW",    0.001,              Role::Plain,   "milliwatt",             "milliwatts",             "milliwatt;milliwatts;mW"},
    {Microwatt,            "µW",    1e-06,              Role::Plain,   "microwatt",             "microwatts",             "microwatt;microwatts;µW;uW"},
    {Nanowatt,             "nW",    1e-09,              Role::Plain,   "nanowatt",              "nanowatts",              "nanowatt;nanowatts;nW"},
    {Picowatt,             "pW",    1e-12,              Role::Plain,   "picowatt",              "picowatts",              "picowatt;picowatts;pW"},
    {Femtowatt,            "fW",    1e-15,              Role::Plain,   "femtowatt",             "femtowatts",             "femtowatt;femtowatts;fW"},
    {Attowatt,             "aW",    1e-18,              Role::Plain,   "attowatt",              "attowatts",              "attowatt;attowatts;aW"},
    {Zeptowatt,            "zW",    1e-21,              Role::Plain,   "zeptowatt",             "zeptowatts",             "zeptowatt;zeptowatts;zW"},
    {Yoctowatt,            "yW",    1e-24,              Role::Plain,   "yoctowatt",             "yoctowatts",             "yoctowatt;yoctowatts;yW"},
    // The metric horsepower: 75 kilogram-force meters per second.
    {Horsepower,           "hp",    735.49875,          Role::Common,  "horsepower",            "horsepower",             "horsepower;horsepowers;hp"},
    // For decibel units the factor is the reference power in watts.
    {DecibelKilowatt,      "dBk",   1000.0,             Role::Plain,   "decibel kilowatt",      "decibel kilowatts",      "dBk;dBkW;dB(kW)",         makeUnit<DecibelUnitPrivate>},
    {DecibelWatt,          "dBW",   1.0,                Role::Plain,   "decibel watt",          "decibel watts",          "dBW;dB(W)",               makeUnit<DecibelUnitPrivate>},
    {DecibelMilliwatt,     "dBm",   0.001,              Role::Common,  "decibel milliwatt",     "decibel milliwatts",     "dBm;dBmW;dB(mW)",         makeUnit<DecibelUnitPrivate>},
    {DecibelMicrowatt,     "dBµW",  1e-06,              Role::Plain,   "decibel microwatt",     "decibel microwatts",     "dBuW;dBµW;dB(uW);dB(µW)", makeUnit<DecibelUnitPrivate>},
    // 550 foot-pounds-force per second.
    {MechanicalHorsepower, "hp(I)", 745.6998715822702,  Role::Plain,   "mechanical horsepower", "mechanical horsepower",  "mechanical horsepower;mechanical horsepowers;hp(I);bhp"},
    // The BTU of the energy table (1055.05585262 J) per hour.
    {BtuPerHour,           "BTU/h", 1055.05585262 / 3600, Role::Plain,   "BTU per hour",          "BTUs per hour",          "BTU per hour;BTUs per hour;BTU/h;Btu/h;BTU/hr;BTUH"},
};

// These names must stay with Horsepower, the metric unit of 735.49875 W. MechanicalHorsepower is
// about 1.4 % larger, so the same number under the other identifier is a different power: 100 PS
// are 73549.875 W, while 100 hp(I) are about 74569.987 W. The bare "horsepower" and "hp" in the
// rows also mean the metric unit.
const AlternativeNames powerAlternativeNames[] = {
    {Horsepower, "metric horsepower;metric horsepowers;PS"},
};
// clang-format on

} // namespace

// Joins two kinds of units on one scale of watts. In the plain rows the factor is the size of the
// unit, while the four decibel rows name makeUnit in an eighth column and use the factor as a
// reference. So 60 dBm are 10⁶ × 0.001 = 1000 W, which is 1 kW by the factor of Kilowatt and 0 dBk
// by the logarithm. The empty pair before the alternative names stands for the format exceptions
// and has to stay, since the values bind by position.
const CategoryTable powerTable = {
    PowerCategory,
    "Power", "Power", nullptr,
    "power unit symbol",
    "%1 value, %2 unit symbol (power)",
    powerRows, std::size(powerRows),
    nullptr, 0,
    powerAlternativeNames, std::size(powerAlternativeNames),
};

} // namespace Tesmara
