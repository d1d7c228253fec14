/*
 * Two constant tables tie the catalogue's categories and units to CLDR's names, and small
 * functions search them in both directions. A category leads to its CLDR quantity and input unit;
 * an identifier that comes back from ICU is cut into simple parts, and each part is looked up as a
 * unit. The tables depend on each other: the input unit of every quantity also needs a row among
 * the units, because its identifier for ICU is read from there.
 */
#include "cldrunits_p.h"

#include <algorithm>
#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const CldrQuantity quantities[] = {
    {LengthCategory,         "length",       Meter},
    {AreaCategory,           "area",         SquareMeter},
    {VolumeCategory,         "volume",       CubicMeter},
    {TemperatureCategory,    "temperature",  Kelvin},
    {SpeedCategory,          "speed",        MeterPerSecond},
    {MassCategory,           "mass",         Kilogram},
    {PressureCategory,       "pressure",     Pascal},
    {EnergyCategory,         "energy",       Joule},
    {PowerCategory,          "power",        Watt},
    {TimeCategory,           "duration",     Second},
    {FuelEfficiencyCategory, "consumption",  LitersPer100Kilometers},
    {DensityCategory,        "mass-density", KilogramPerCubicMeter},
};

// An identifier stands in one row only, but a unit may stand in several: Kilocalorie has both
// "foodcalorie" and "kilocalorie". The order of such rows decides which identifier
// cldrIdentifier() gives.
struct CldrUnit {
    const char *identifier;
    UnitId unit;
};

// Every unit that CLDR's preferences for the quantities above name, and the
// input units. InvalidUnit marks the few that the catalogue lacks: an answer
// in one of them leaves the amount as it is.
const CldrUnit units[] = {
    {"centimeter",                  Centimeter},
    {"foot",                        Foot},
    {"inch",                        Inch},
    {"kilometer",                   Kilometer},
    {"meter",                       Meter},
    {"mile",                        Mile},
    {"mile-scandinavian",           InvalidUnit}, // 10 km
    {"millimeter",                  Millimeter},
    {"yard",                        Yard},
    {"acre",                        Acre},
    {"hectare",                     SquareHectometer},
    {"square-centimeter",           SquareCentimeter},
    {"square-foot",                 SquareFoot},
    {"square-inch",                 SquareInch},
    {"square-kilometer",            SquareKilometer},
    {"square-meter",                SquareMeter},
    {"square-mile",                 SquareMile},
    {"barrel",                      OilBarrel},
    {"cubic-centimeter",            CubicCentimeter},
    {"cubic-foot",                  CubicFoot},
    {"cubic-inch",                  CubicInch},
    {"cubic-meter",                 CubicMeter},
    {"cup",                         Cup},
    {"fluid-ounce",                 FluidOunce},
    {"fluid-ounce-imperial",        FluidOunceImperial},
    {"gallon",                      GallonUSLiquid},
    {"gallon-imperial",             GallonImperial},
    {"liter",                       Liter},
    {"milliliter",                  Milliliter},
    {"pint",                        PintUSLiquid},
    {"quart",                       QuartUSLiquid},
    {"tablespoon",                  TablespoonUS}, // CLDR's spoons are the US ones
    {"teaspoon",                    TeaspoonUS},
    {"celsius",                     DegreeCelsius},
    {"fahrenheit",                  DegreeFahrenheit},
    {"kelvin",                      Kelvin},
    {"kilometer-per-hour",          KilometerPerHour},
    {"meter-per-second",            MeterPerSecond},
    {"mile-per-hour",               MilePerHour},
    {"gram",                        Gram},
    {"kilogram",                    Kilogram},
    {"microgram",                   Microgram},
    {"milligram",                   Milligram},
    {"ounce",                       Ounce},
    {"pound",                       Pound},
    {"stone",                       Stone},
    {"ton",                         ShortTon}, // CLDR's ton is the US one
    {"tonne",                       Ton},
    {"hectopascal",                 Hectopascal},
    {"inch-ofhg",                   InchesOfMercury},
    {"megapascal",                  Megapascal},
    {"millibar",                    Millibar},
    {"millimeter-ofhg",             MillimetersOfMercury},
    {"pascal",                      Pascal},
    {"pound-force-per-square-inch", PoundForcePerSquareInch},
    {"foodcalorie",                 Kilocalorie},
    {"joule",                       Joule},
    {"kilocalorie",                 Kilocalorie},
    {"kilowatt-hour",               KilowattHour},
    {"gigawatt",                    Gigawatt},
    {"horsepower",                  MechanicalHorsepower}, // 745.7 W
    {"kilowatt",                    Kilowatt},
    {"megawatt",                    Megawatt},
    {"milliwatt",                   Milliwatt},
    {"watt",                        Watt},
    {"day",                         Day},
    {"hour",                        Hour},
    {"microsecond",                 Microsecond},
    {"millisecond",                 Millisecond},
    {"minute",                      Minute},
    {"nanosecond",                  Nanosecond},
    {"second",                      Second},
    {"liter-per-100-kilometer",     LitersPer100Kilometers},
    {"liter-per-kilometer",         InvalidUnit},
    {"mile-per-gallon",             MilePerUSGallon},
    {"mile-per-gallon-imperial",    MilePerImperialGallon},
    {"kilogram-per-cubic-meter",    KilogramPerCubicMeter},
};
// clang-format on

const CldrUnit *find(QByteArrayView identifier)
{
    // The whole identifier is compared, byte for byte, so neither "Foot" nor "foot-and-inch" finds
    // a row. A mixed identifier has to go through cldrIdentifierParts() first.
    const auto found = std::find_if(std::begin(units), std::end(units),
                                    [identifier](const CldrUnit &unit) { return identifier == unit.identifier; });
    return found == std::end(units) ? nullptr : found;
}

} // namespace

const CldrQuantity *cldrQuantity(CategoryId category)
{
    const auto found = std::find_if(std::begin(quantities), std::end(quantities),
                                    [category](const CldrQuantity &quantity) { return quantity.category == category; });
    // A category has one row at most, so the first match is the only one. The pointer leads into
    // the constant table: it stays valid, and the caller must not delete it.
    return found == std::end(quantities) ? nullptr : found;
}

QList<CldrQuantity> cldrQuantities()
{
    return QList<CldrQuantity>(std::begin(quantities), std::end(quantities));
}

UnitId unitForCldrIdentifier(QByteArrayView identifier)
{
    const CldrUnit *unit = find(identifier);
    // A row that is listed as missing and an identifier without a row both end as InvalidUnit
    // here. isKnownCldrIdentifier() tells them apart: "mile-scandinavian" has a row, "furlong" has
    // none.
    return unit ? unit->unit : InvalidUnit;
}

bool isKnownCldrIdentifier(QByteArrayView identifier)
{
    return find(identifier) != nullptr;
}

// The parts are views into the caller's bytes, not copies, so those bytes must outlive the list.
QList<QByteArrayView> cldrIdentifierParts(QByteArrayView identifier)
{
    constexpr QByteArrayView joint("-and-");
    QList<QByteArrayView> parts;
    qsizetype begin = 0;
    // In "foot-and-inch" the joint is found at 4, which gives "foot", and the search goes on at 4
    // + 5 = 9. No joint follows, so the loop ends with begin at 9.
    for (qsizetype end; (end = identifier.indexOf(joint, begin)) >= 0; begin = end + joint.size())
        parts.append(identifier.sliced(begin, end - begin));
    // What follows the last joint is a part too: "inch" from 9 on, or the whole of an identifier
    // without a joint. An empty identifier therefore gives one empty part rather than an empty
    // list, and that part matches no row.
    parts.append(identifier.sliced(begin));
    return parts;
}

QByteArray cldrIdentifier(UnitId unit)
{
    // The first row wins where a unit has two, so Kilocalorie gives "foodcalorie".
    const auto found =
        std::find_if(std::begin(units), std::end(units), [unit](const CldrUnit &row) { return row.unit == unit; });
    // InvalidUnit needs its own test: the search does find it, in the row of "mile-scandinavian",
    // and would otherwise return that name.
    return found == std::end(units) || unit == InvalidUnit ? QByteArray() : QByteArray(found->identifier);
}

} // namespace Tesmara
