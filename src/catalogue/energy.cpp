// Energy, including the energy of a photon given by its wavelength.
#include "catalogue_p.h"
#include "../core/unit_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// A wavelength in nanometers standing for the energy of one photon, in joules.
// K is h·c in joule nanometers from the exact SI values (h = 6.62607015e-34 J·s,
// c = 299792458 m/s), so that one division is the only rounding after it.
class PhotoUnitPrivate final : public FormulaUnitPrivate<PhotoUnitPrivate>
{
public:
    using FormulaUnitPrivate::FormulaUnitPrivate;
    // Energy falls as the wavelength grows, so no constant factor can express this unit and the
    // row supplies a factory instead. A value of 500 nm gives 1.98645e-16 / 500, about 3.973e-19
    // J; halving the wavelength to 250 nm doubles the energy. Zero is not caught here: with IEEE
    // doubles the division yields an infinity, which goes on to the caller. A negative wavelength
    // gives a negative energy.
    double toDefault(double value) const override { return K / value; }
    // The same expression serves both directions because the relation is its own inverse: K / (K /
    // value) is value again, apart from rounding. One electronvolt, 1.602176634e-19 J, becomes
    // about 1239.84 nm. Zero joules give an infinity, and an infinite energy gives 0 nm. A change
    // to the formula in one of the two methods has to be matched in the other, or a value
    // converted to joules and back would no longer return to where it began.
    double fromDefault(double value) const override { return K / value; }

private:
    // In joule meters h·c is about 1.98645e-25; the factor of 1e9 nanometers per meter brings it
    // to 1.98645e-16. The value thus depends on two choices made elsewhere in this file: the input
    // counts nanometers, and the default unit is the joule, whose factor is 1.0. Changing either
    // would need a new K. Keeping the finished product here, rather than multiplying h, c and 1e9
    // on each call, avoids the additional roundings of those steps.
    static constexpr double K = 1.9864458571489287e-16;
};

// clang-format off
const UnitRow energyRows[] = {
    {Yottajoule,           "YJ",     1e+24,                  Role::Plain,   "yottajoule",             "yottajoules",                     "yottajoule;yottajoules;YJ"},
    {Zettajoule,           "ZJ",     1e+21,                  Role::Plain,   "zettajoule",             "zettajoules",                     "zettajoule;zettajoules;ZJ"},
    {Exajoule,             "EJ",     1e+18,                  Role::Plain,   "exajoule",               "exajoules",                       "exajoule;exajoules;EJ"},
    {Petajoule,            "PJ",     1000000000000000.0,     Role::Plain,   "petajoule",              "petajoules",                      "petajoule;petajoules;PJ"},
    {Terajoule,            "TJ",     1000000000000.0,        Role::Plain,   "terajoule",              "terajoules",                      "terajoule;terajoules;TJ"},
    {Gigajoule,            "GJ",     1000000000.0,           Role::Plain,   "gigajoule",              "gigajoules",                      "gigajoule;gigajoules;GJ"},
    {Megajoule,            "MJ",     1000000.0,              Role::Plain,   "megajoule",              "megajoules",                      "megajoule;megajoules;MJ"},
    {Kilojoule,            "kJ",     1000.0,                 Role::Common,  "kilojoule",              "kilojoules",                      "kilojoule;kilojoules;kJ"},
    {Hectojoule,           "hJ",     100.0,                  Role::Plain,   "hectojoule",             "hectojoules",                     "hectojoule;hectojoules;hJ"},
    {Decajoule,            "daJ",    10.0,                   Role::Plain,   "decajoule",              "decajoules",                      "decajoule;decajoules;daJ"},
    {Joule,                "J",      1.0,                    Role::Default, "joule",                  "joules",                          "joule;joules;J"},
    {Decijoule,            "dJ",     0.1,                    Role::Plain,   "decijoule",              "decijoules",                      "decijoule;decijoules;dJ"},
    {Centijoule,           "cJ",     0.01,                   Role::Plain,   "centijoule",             "centijoules",                     "centijoule;centijoules;cJ"},
    {Millijoule,           "mJ",     0.001,                  Role::Plain,   "millijoule",             "millijoules",                     "millijoule;millijoules;mJ"},
    {Microjoule,           "µJ",     1e-06,                  Role::Plain,   "microjoule",             "microjoules",                     "microjoule;microjoules;µJ;uJ"},
    {Nanojoule,            "nJ",     1e-09,                  Role::Plain,   "nanojoule",              "nanojoules",                      "nanojoule;nanojoules;nJ"},
    {Picojoule,            "pJ",     1e-12,                  Role::Plain,   "picojoule",              "picojoules",                      "picojoule;picojoules;pJ"},
    {Femtojoule,           "fJ",     1e-15,                  Role::Plain,   "femtojoule",             "femtojoules",                     "femtojoule;femtojoules;fJ"},
    {Attojoule,            "aJ",     1e-18,                  Role::Plain,   "attojoule",              "attojoules",                      "attojoule;attojoules;aJ"},
    {Zeptojoule,           "zJ",     1e-21,                  Role::Plain,   "zeptojoule",             "zeptojoules",                     "zeptojoule;zeptojoules;zJ"},
    {Yoctojoule,           "yJ",     1e-24,                  Role::Plain,   "yoctojoule",             "yoctojoules",                     "yoctojoule;yoctojoules;yJ"},
    {GuidelineDailyAmount, "GDA",    8373600.0,              Role::Common,  "guideline daily amount", "guideline daily amount",          "guideline daily amount;guideline daily amount;GDA"},
    {Electronvolt,         "eV",     1.602176634e-19,        Role::Plain,   "electronvolt",           "electronvolts",                   "electronvolt;electronvolts;eV"},
    // Per particle (divided by the Avogadro constant, 6.02214076e23); the symbols are not among the names.
    {JoulePerMole,         "J/mol",  1.6605390671738466e-24, Role::Plain,   "joule per mole",         "joule per mole",                  "joule per mole;joulepermole;joulemol;jmol;j/mol"},
    {KilojoulePerMole,     "kJ/mol", 1.6605390671738467e-21, Role::Plain,   "kilojoule per mole",     "kilojoule per mole",              "kilojoule per mole;kilojoulepermole;kilojoule per mole;kilojoulemol;kjmol;kj/mol"},
    // The Rydberg energy of CODATA 2018.
    {Rydberg,              "Ry",     2.1798723611035e-18,    Role::Plain,   "rydberg",                "rydbergs",                        "rydberg;rydbergs;Ry"},
    {Kilocalorie,          "kcal",   4186.8,                 Role::Common,  "kilocalorie",            "kilocalories",                    "kilocalorie;kilocalories;kcal"},
    // The International Table British thermal unit.
    {BTU,                  "BTU",    1055.05585262,          Role::Common,  "BTU",                    "British Thermal Unit",            "Btu;BTU;Btus;BTUs"},
    {Erg,                  "Erg",    1e-07,                  Role::Common,  "erg",                    "ergs",                            "Erg;erg;Ergs;ergs"},
    // A wavelength standing for the energy of one photon; the factor is unused.
    {NanometerEnergy,      "nm",     1.0,                    Role::Plain,   "nanometer",              "photon wavelength in nanometers", "nm;photon wavelength", makeUnit<PhotoUnitPrivate>},
    {WattHour,             "Wh",     3600.0,                 Role::Plain,   "watt-hour",              "watt-hours",                      "watt-hour;watt-hours;Wh"},
    {KilowattHour,         "kWh",    3600000.0,              Role::Plain,   "kilowatt-hour",          "kilowatt-hours",                  "kilowatt-hour;kilowatt-hours;kWh"},
    {MegawattHour,         "MWh",    3600000000.0,           Role::Plain,   "megawatt-hour",          "megawatt-hours",                  "megawatt-hour;megawatt-hours;MWh"},
    {GigawattHour,         "GWh",    3600000000000.0,        Role::Plain,   "gigawatt-hour",          "gigawatt-hours",                  "gigawatt-hour;gigawatt-hours;GWh"},
    {TerawattHour,         "TWh",    3600000000000000.0,     Role::Plain,   "terawatt-hour",          "terawatt-hours",                  "terawatt-hour;terawatt-hours;TWh"},
    // The thermochemical calorie; "calorie" is the kilocalorie's name.
    {Calorie,              "cal",    4.184,                  Role::Plain,   "small calorie",          "small calories",                  "small calorie;small calories;gram calorie;gram calories;cal"},
    // 100000 BTU of 1054.804 J, the BTU at 59 °F.
    {ThermUS,              "thm",    105480400.0,            Role::Plain,   "US therm",               "US therms",                       "US therm;US therms;therm;therms;thm"},
    // The foot times the pound-force.
    {FootPoundForce,       "ft·lbf", 1.3558179483314004,     Role::Plain,   "foot-pound-force",       "foot-pounds-force",               "foot-pound-force;foot-pounds-force;foot-pound;foot-pounds;ft·lbf;ft-lbf;ft·lb"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException energyFormats[] = {
    {JoulePerMole,     "%1 joules per mole",     "%1 joule per mole",     "%1 joules per mole"},
    {KilojoulePerMole, "%1 kilojoules per mole", "%1 kilojoule per mole", "%1 kilojoules per mole"},
    {BTU,              "%1 BTU",                 "%1 BTU",                "%1 BTU"},
    {Erg,              "%1 ergs",                "%1 erg",                "%1 erg"},
    {NanometerEnergy,  "%1 nanometers",          "%1 nanometer",          "%1 nanometers"},
};

// The calorie of food labels is the kilocalorie.
const AlternativeNames energyAlternativeNames[] = {
    {Kilocalorie, "calorie;calories;food calorie;food calories;Cal"},
};
// clang-format on

} // namespace

// Exceptions and alternative names refer to their rows by id, not by position, so rows can be
// moved without touching them, but an entry must name a unit of this table. The exceptions matter
// where the description is not a usable plural: by the rule, BTU would read "%1 British Thermal
// Unit" and NanometerEnergy "%1 photon wavelength in nanometers". The plain word "calorie" leads
// to the kilocalorie, 4186.8 J, while "small calorie" and "cal" lead to 4.184 J; moving the word
// between the two would change results by a factor of about 1000.
const CategoryTable energyTable = {
    EnergyCategory,
    "Energy", "Energy", nullptr,
    "energy unit symbol",
    "%1 value, %2 unit symbol (energy)",
    energyRows, std::size(energyRows),
    energyFormats, std::size(energyFormats),
    energyAlternativeNames, std::size(energyAlternativeNames),
};

} // namespace Tesmara
