// The names brought into the catalogue in three steps, with the unit each finds:
// the names of the new units and those given to the units that were there.
// Not one of them found a unit in any category before its step (the lookup
// names of the catalogue before it, in data/), so no earlier lookup changes
// its answer.
#pragma once

#include <tesmara/ids.h>

#include <QString>
#include <QStringList>

#include <cstddef>


namespace AddedNames
{
using namespace Tesmara;

// Pairs unit ids with the names each one gained and unrolls them into flat lists, one list for
// each step in which names were added. A table entry packs several names into one string;
// namesOf() splits these into single names with their unit, and steps() joins each list to the
// data file of names known before that step. tst_addednames.cpp walks the result by index,
// checking each name against the earlier file and against the present catalogue. The order of the
// steps is therefore part of the contract, while the order of entries within a table affects just
// the order of the test rows.
struct UnitNames {
    // A unit may come back in a later table: FluidOunce brings "floz" in the first step and "US fl
    // oz" in the second, and SquareDecameter gains "are" after its metre spellings. Nothing merges
    // such entries, so a name belongs in the table of the step that brought it, not beside the
    // unit's older names.
    UnitId unit;
    // Spelling counts to the letter, case included: "mL" belongs to Milliliter and "ML" to
    // Megaliter, "cal" to Calorie and "Cal" to Kilocalorie. Put no blanks around the separator,
    // because the split does not trim and a blank would become part of the name. A separator at
    // the end would add an empty name, since QString::split keeps empty parts by default. Spaces
    // inside a name, as in "US fl oz", are kept.
    const char *names; // separated by ';'
};

// clang-format off
// The units of everyday use and the alternative spellings, against
// data/lookup-names-before.txt.
inline const UnitNames everydayUnits[] = {
    {Yottameter,             "yottametre;yottametres"},
    {Zettameter,             "zettametre;zettametres"},
    {Exameter,               "exametre;exametres"},
    {Petameter,              "petametre;petametres"},
    {Terameter,              "terametre;terametres"},
    {Gigameter,              "gigametre;gigametres"},
    {Megameter,              "megametre;megametres"},
    {Kilometer,              "kilometre;kilometres"},
    {Hectometer,             "hectometre;hectometres"},
    {Decameter,              "decametre;decametres"},
    {Meter,                  "metre;metres"},
    {Decimeter,              "decimetre;decimetres"},
    {Centimeter,             "centimetre;centimetres"},
    {Millimeter,             "millimetre;millimetres"},
    {Micrometer,             "micrometre;micrometres;micron;microns"},
    {NanometerLength,        "nanometre;nanometres"},
    {Picometer,              "picometre;picometres"},
    {Femtometer,             "femtometre;femtometres"},
    {Attometer,              "attometre;attometres"},
    {Zeptometer,             "zeptometre;zeptometres"},
    {Yoctometer,             "yoctometre;yoctometres"},
    {NauticalMile,           "NM"},
    {AstronomicalUnit,       "AU"},
    {SquareYottameter,       "square yottametre;square yottametres"},
    {SquareZettameter,       "square zettametre;square zettametres"},
    {SquareExameter,         "square exametre;square exametres"},
    {SquarePetameter,        "square petametre;square petametres"},
    {SquareTerameter,        "square terametre;square terametres"},
    {SquareGigameter,        "square gigametre;square gigametres"},
    {SquareMegameter,        "square megametre;square megametres"},
    {SquareKilometer,        "square kilometre;square kilometres"},
    {SquareHectometer,       "square hectometre;square hectometres;ha"},
    {SquareDecameter,        "square decametre;square decametres"},
    {SquareMeter,            "square metre;square metres"},
    {SquareDecimeter,        "square decimetre;square decimetres"},
    {SquareCentimeter,       "square centimetre;square centimetres"},
    {SquareMillimeter,       "square millimetre;square millimetres"},
    {SquareMicrometer,       "square micrometre;square micrometres"},
    {SquareNanometer,        "square nanometre;square nanometres"},
    {SquarePicometer,        "square picometre;square picometres"},
    {SquareFemtometer,       "square femtometre;square femtometres"},
    {SquareAttometer,        "square attometre;square attometres"},
    {SquareZeptometer,       "square zeptometre;square zeptometres"},
    {SquareYoctometer,       "square yoctometre;square yoctometres"},
    {SquareFoot,             "ft2;ft^2"},
    {SquareInch,             "in2;in^2"},
    {SquareMile,             "mi2;mi^2"},
    {CubicYottameter,        "cubic yottametre;cubic yottametres"},
    {CubicZettameter,        "cubic zettametre;cubic zettametres"},
    {CubicExameter,          "cubic exametre;cubic exametres"},
    {CubicPetameter,         "cubic petametre;cubic petametres"},
    {CubicTerameter,         "cubic terametre;cubic terametres"},
    {CubicGigameter,         "cubic gigametre;cubic gigametres"},
    {CubicMegameter,         "cubic megametre;cubic megametres"},
    {CubicKilometer,         "cubic kilometre;cubic kilometres"},
    {CubicHectometer,        "cubic hectometre;cubic hectometres"},
    {CubicDecameter,         "cubic decametre;cubic decametres"},
    {CubicMeter,             "cubic metre;cubic metres"},
    {CubicDecimeter,         "cubic decimetre;cubic decimetres"},
    {CubicCentimeter,        "cubic centimetre;cubic centimetres;cc"},
    {CubicMillimeter,        "cubic millimetre;cubic millimetres"},
    {CubicMicrometer,        "cubic micrometre;cubic micrometres"},
    {CubicNanometer,         "cubic nanometre;cubic nanometres"},
    {CubicPicometer,         "cubic picometre;cubic picometres"},
    {CubicFemtometer,        "cubic femtometre;cubic femtometres"},
    {CubicAttometer,         "cubic attometre;cubic attometres"},
    {CubicZeptometer,        "cubic zeptometre;cubic zeptometres"},
    {CubicYoctometer,        "cubic yoctometre;cubic yoctometres"},
    {Yottaliter,             "yottalitre;yottalitres"},
    {Zettaliter,             "zettalitre;zettalitres"},
    {Exaliter,               "exalitre;exalitres"},
    {Petaliter,              "petalitre;petalitres"},
    {Teraliter,              "teralitre;teralitres"},
    {Gigaliter,              "gigalitre;gigalitres;GL"},
    {Megaliter,              "megalitre;megalitres;ML"},
    {Kiloliter,              "kilolitre;kilolitres;kL"},
    {Hectoliter,             "hectolitre;hectolitres;hL"},
    {Decaliter,              "decalitre;decalitres;daL"},
    {Liter,                  "litre;litres;L"},
    {Deciliter,              "decilitre;decilitres;dL"},
    {Centiliter,             "centilitre;centilitres;cL"},
    {Milliliter,             "millilitre;millilitres;mL"},
    {Microliter,             "microlitre;microlitres;µL;uL"},
    {Nanoliter,              "nanolitre;nanolitres;nL"},
    {Picoliter,              "picolitre;picolitres;pL"},
    {Femtoliter,             "femtolitre;femtolitres"},
    {Attoliter,              "attolitre;attolitres"},
    {Zeptoliter,             "zeptolitre;zeptolitres"},
    {Yoctoliter,             "yoctolitre;yoctolitres"},
    {CubicFoot,              "ft3;ft^3"},
    {CubicInch,              "in3;in^3"},
    {CubicMile,              "mi3;mi^3"},
    {FluidOunce,             "floz"},
    {GallonUSLiquid,         "US gallon;US gallons;US gal"},
    {QuartUSLiquid,          "quart (U.S. liquid);quarts (U.S. liquid);qt;quart;quarts;US qt;US quart;US quarts"},
    {QuartImperial,          "quart (imperial);quarts (imperial);imp qt;imp quart;imp quarts;imperial quart;imperial quarts"},
    {TablespoonUS,           "tablespoon (U.S.);tablespoons (U.S.);US tbsp;US tablespoon;US tablespoons"},
    {TeaspoonUS,             "teaspoon (U.S.);teaspoons (U.S.);US tsp;US teaspoon;US teaspoons"},
    {Kelvin,                 "degK;°K"},
    {DegreeCelsius,          "degC;℃;degree Celsius;degrees Celsius"},
    {DegreeFahrenheit,       "degF;℉;degree Fahrenheit;degrees Fahrenheit"},
    {Rankine,                "degR;degree Rankine;degrees Rankine"},
    {DegreeDelisle,          "degree Delisle;degrees Delisle"},
    {DegreeNewton,           "degree Newton;degrees Newton"},
    {DegreeReaumur,          "degree Réaumur;degrees Réaumur"},
    {DegreeRomer,            "degree Rømer;degrees Rømer"},
    {KilometerPerHour,       "km/hr"},
    {MilePerHour,            "mi/h"},
    {Knot,                   "kn"},
    {Mach,                   "Mach"},
    {Kilogram,               "kilo;kilos"},
    {Microgram,              "mcg"},
    {Ton,                    "metric ton;metric tons"},
    {Grain,                  "grain;grains;gr"},
    {ShortTon,               "short ton;short tons;US ton;US tons;sh tn"},
    {LongTon,                "long ton;long tons;imperial ton;imperial tons;long tn"},
    {TechnicalAtmosphere,    "kgf/cm²;kgf/cm2"},
    {Kilocalorie,            "calorie;calories;food calorie;food calories;Cal"},
    {WattHour,               "watt-hour;watt-hours;Wh"},
    {KilowattHour,           "kilowatt-hour;kilowatt-hours;kWh"},
    {MegawattHour,           "megawatt-hour;megawatt-hours;MWh"},
    {GigawattHour,           "gigawatt-hour;gigawatt-hours;GWh"},
    {TerawattHour,           "terawatt-hour;terawatt-hours;TWh"},
    {Calorie,                "small calorie;small calories;gram calorie;gram calories;cal"},
    {ThermUS,                "US therm;US therms;therm;therms;thm"},
    {FootPoundForce,         "foot-pound-force;foot-pounds-force;foot-pound;foot-pounds;ft·lbf;ft-lbf;ft·lb"},
    {Horsepower,             "metric horsepower;metric horsepowers;PS"},
    {MechanicalHorsepower,   "mechanical horsepower;mechanical horsepowers;hp(I);bhp"},
    {Second,                 "sec;secs"},
    {Minute,                 "mins"},
    {Hour,                   "hr;hrs"},
    {Week,                   "wk;wks"},
    {Year,                   "yr;yrs"},
    {Fortnight,              "fortnight;fortnights"},
    {LitersPer100Kilometers, "l/100km;L/100km"},
    {KilogramPerCubicMeter,  "kg/m3;kg/m^3"},
    {KilogramPerLiter,       "kg/L"},
    {GramPerLiter,           "g/L"},
    {GramPerMilliliter,      "g/mL;g/cm³;g/cm3;g/cc"},
    {OuncePerCubicInch,      "oz/in3"},
    {OuncePerCubicFoot,      "oz/ft3"},
    {PoundPerCubicInch,      "lb/in3"},
    {PoundPerCubicFoot,      "lb/ft3"},
    {PoundPerCubicYard,      "lb/yd3"},
    {RevolutionPerMinute,    "rpm"},
    {Micronewton,            "µN"},
    {Kilopond,               "kgf;kilograms-force"},
    {Yobibit,                "Yibit"},
    {Yottabit,               "Ybit"},
    {Zebibit,                "Zibit"},
    {Zettabit,               "Zbit"},
    {Exbibit,                "Eibit"},
    {Exabit,                 "Ebit"},
    {Pebibit,                "Pibit"},
    {Petabit,                "Pbit"},
    {Tebibit,                "Tibit"},
    {Terabit,                "Tbit"},
    {Gibibit,                "Gibit"},
    {Gigabit,                "Gbit"},
    {Mebibit,                "Mibit"},
    {Megabit,                "Mbit"},
    {Kibibit,                "Kibit"},
    {Kilobit,                "kbit;Kbit"},
};

// The units people expect and their names, against
// data/lookup-names-before-expected-units.txt.
inline const UnitNames expectedUnits[] = {
    {Furlong,            "fur;furlong;furlongs"},
    {Chain,              "chain;chains"},
    {Fathom,             "fathom;fathoms;ftm"},
    {TypographicPoint,   "DTP point;DTP points;DTP pt;PostScript point;PostScript points;typographic point;typographic points"},
    {Pica,               "pica;picas"},
    {SquareDecameter,    "are;ares"},
    {SquareYard,         "sq yard;sq yards;sq yd;square yard;square yards;square yd;yard²;yd2;yd^2;yd²"},
    {OilBarrel,          "barrel;barrels"},
    {CubicYard,          "cu yard;cu yards;cu yd;cubic yard;cubic yards;cubic yd;yard³;yd3;yd^3;yd³"},
    {AcreFoot,           "ac-ft;acre feet;acre foot;acre-feet;acre-foot;ac·ft"},
    {CupImperial,        "cup (imperial);cups (imperial);imp cup;imperial cup;imperial cups"},
    {FluidOunceImperial, "fluid ounce (imperial);fluid ounces (imperial);imp fl oz;imperial fluid ounce;imperial fluid ounces"},
    {FluidOunce,         "US fl oz;US fluid ounce;US fluid ounces"},
    {Cup,                "US cup;US cups"},
    {KilometerPerSecond, "kilometer per second;kilometers per second;km/s;km/sec"},
    {MinutePerKilometer, "min/km;minute per kilometer;minutes per kilometer"},
    {MinutePerMile,      "min/mi;min/mile;minute per mile;minutes per mile"},
    {TroyOunce,          "ozt"},
    {Month,              "mo;month;months"},
    {Decade,             "decade;decades"},
    {Century,            "centuries;century"},
    {Turn,               "rev;revolution;revolutions;tr;turn;turns"},
};

// The data rates, flows and torques and BTU per hour, against
// data/lookup-names-before-data-rates.txt.
inline const UnitNames dataRatesFlowsAndTorques[] = {
    {BitPerSecond,           "bit per second;bits per second;bit/s;b/s;bps"},
    {KilobitPerSecond,       "kilobit per second;kilobits per second;kbit/s;kb/s;kbps"},
    {MegabitPerSecond,       "megabit per second;megabits per second;Mbit/s;Mb/s;Mbps"},
    {GigabitPerSecond,       "gigabit per second;gigabits per second;Gbit/s;Gb/s;Gbps"},
    {TerabitPerSecond,       "terabit per second;terabits per second;Tbit/s;Tb/s;Tbps"},
    {BytePerSecond,          "byte per second;bytes per second;B/s"},
    {KilobytePerSecond,      "kilobyte per second;kilobytes per second;kB/s;KB/s"},
    {MegabytePerSecond,      "megabyte per second;megabytes per second;MB/s"},
    {GigabytePerSecond,      "gigabyte per second;gigabytes per second;GB/s"},
    {KibibytePerSecond,      "kibibyte per second;kibibytes per second;KiB/s;kiB/s"},
    {MebibytePerSecond,      "mebibyte per second;mebibytes per second;MiB/s"},
    {GibibytePerSecond,      "gibibyte per second;gibibytes per second;GiB/s"},
    {CubicMeterPerSecond,    "cubic meter per second;cubic meters per second;m³/s;m3/s;m^3/s;cubic metre per second;cubic metres per second"},
    {CubicMeterPerHour,      "cubic meter per hour;cubic meters per hour;m³/h;m3/h;m^3/h;cubic metre per hour;cubic metres per hour"},
    {LiterPerSecond,         "liter per second;liters per second;l/s;litre per second;litres per second;L/s"},
    {LiterPerMinute,         "liter per minute;liters per minute;l/min;lpm;litre per minute;litres per minute;L/min"},
    {LiterPerHour,           "liter per hour;liters per hour;l/h;litre per hour;litres per hour;L/h"},
    {USGallonPerMinute,      "US gallon per minute;US gallons per minute;gal/min;gpm"},
    {CubicFootPerMinute,     "cubic foot per minute;cubic feet per minute;ft³/min;ft3/min;cfm"},
    {NewtonMeter,            "newton meter;newton meters;N·m;N*m;Nm;newton metre;newton metres"},
    {KilonewtonMeter,        "kilonewton meter;kilonewton meters;kN·m;kN*m;kNm;kilonewton metre;kilonewton metres"},
    {PoundForceFoot,         "pound-force foot;pound-force feet;lbf·ft;lbf*ft;lb·ft;lb-ft;lbf-ft"},
    {PoundForceInch,         "pound-force inch;pound-force inches;lbf·in;lbf*in;lb·in;lb-in;lbf-in"},
    {KilogramForceMeter,     "kilogram-force meter;kilogram-force meters;kgf·m;kgf*m;kp·m;kilogram-force metre;kilogram-force metres"},
    {BtuPerHour,             "BTU per hour;BTUs per hour;BTU/h;Btu/h;BTU/hr;BTUH"},
};
// clang-format on

struct Name {
    // A single name after the split, already decoded from UTF-8, so it can be handed to a lookup
    // as it stands. The test also prints it in the row label after the step number, as in "0:
    // litre".
    QString name;
    // The unit that a lookup of the name must give now, both across the registry and within the
    // unit's own category. Names split from one table entry share it. The test casts it to int for
    // its data column and back to UnitId when it runs.
    UnitId unit;
};

// One step: the names it brought, and the lookup names before it.
struct Step {
    // A bare file name: the test puts "data/" before it and has QFINDTESTDATA find the file. It
    // also labels the step's row in earlierNamesKeepTheirUnits_data() and opens the message shown
    // when a language has no entries, so it should differ from step to step. The pointer is to a
    // string literal, which lives as long as the program and needs no owner.
    const char *fixture; // in data/
    // Flattened from the step's table, in table order and then in the order within each string.
    // For the newest step this list has a second use: everyNewNameIsListed() requires a name that
    // the catalogue has gained since the step's file to appear here, so leaving one out fails the
    // test just as a wrong unit does.
    QList<Name> names;
};

// Taking the array by reference lets the compiler deduce N, so a table can grow without a length
// kept by hand; a plain pointer would have lost the length and would not match this parameter. The
// result is flat: the entry {Liter, "litre;litres;L"} becomes three elements, "litre", "litres"
// and "L", each with Liter as its unit.
template<std::size_t N>
QList<Name> namesOf(const UnitNames (&table)[N])
{
    // Collects without looking for duplicates. A name given twice in a table would become two test
    // rows, and in the hash of everyNewNameIsListed() the later unit would replace the earlier
    // one.
    QList<Name> names;
    // By reference, as the entries are just read; the strings they point to stay in the table.
    for (const UnitNames &entry : table) {
        // The bytes must be decoded as UTF-8 before anything else, since names such as "µL", "℃"
        // and "degree Réaumur" are not ASCII and a Latin-1 reading would turn each of their
        // special characters into several. The split list owns its strings, so the loop may go on
        // using them after the decoded whole is gone. An entry without a separator gives one name:
        // "NM" yields a single element for NauticalMile.
        for (const QString &name : QString::fromUtf8(entry.names).split(u';'))
            names.append({name, entry.unit});
    }
    // Returned by value, so the caller owns a list independent of the table; steps() stores it
    // straight into its Step.
    return names;
}

// In their order; the last is the newest.
inline QList<Step> steps()
{
    // The position in this list is the step number. The test fills m_before in the same order and
    // later indexes both with one number, so a new step goes at the end. The last one is also
    // compared with the catalogue as it is now, which would report the newer names as unlisted if
    // an older step stood there. Each file must stay beside its own table, because a name is
    // required to be absent from the English part of that file. The lists are built anew on each
    // call, so callers keep the result in a variable.
    return {{"lookup-names-before.txt", namesOf(everydayUnits)},
            {"lookup-names-before-expected-units.txt", namesOf(expectedUnits)},
            {"lookup-names-before-data-rates.txt", namesOf(dataRatesFlowsAndTorques)}};
}

} // namespace AddedNames
