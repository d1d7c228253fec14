// The shipped catalogues (po/<language>.po) as msgfmt builds them into the
// build tree, seen through the library. The registry translates names once per
// process, so CTest runs this test once for each shipped language, named by
// TESMARA_TEST_LANGUAGE: once with LANGUAGE naming it, and once, when
// TESMARA_TEST_BY_LOCALE is set, under its own locale as a user's LANG names
// it (pt_BR.UTF-8, pl_PL.UTF-8), which the test makes itself. Each row of the
// tables below says what one language should read; a language without rows is
// still held to the checks that need none.
#include "../translation/namedlocale.h"
#include "../catalogue/lookupnamesbefore_p.h"

#include <tesmara/converter.h>
#include <tesmara/mixedvalue.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>

#include "text/localizedstring_p.h"
#include "core/unit_p.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <iterator>

using namespace Tesmara;

namespace
{

// Read once, while the statics are initialised and before main runs, so what the tests later write
// to the environment cannot change it. An unset variable and an empty one both give an empty
// array, which initTestCase() refuses. The comparisons with a row's language are exact, character
// by character: "pt_BR" matches only rows that say "pt_BR", not "pt".
const QByteArray thisLanguage = qgetenv("TESMARA_TEST_LANGUAGE");
// Only the presence of the variable counts, not its value: TESMARA_TEST_BY_LOCALE=0 chooses the
// locale run just as =1 does. To get the LANGUAGE run the variable has to be absent.
const bool byLocale = qEnvironmentVariableIsSet("TESMARA_TEST_BY_LOCALE");

// French, Polish and Russian join an amount to its unit with a no-break space
// (U+00A0), Japanese and Chinese with none.

// clang-format off
struct CategoryText { const char *language; const char *row; CategoryId category; bool description; const char16_t *text; };
// The flag says which of a category's two texts is meant: false compares name(), true compares
// description(). A row with false is also looked up again as a name, so its text has to lead back
// to the same category. A new row needs a language that has a directory in the build's locale
// tree, or initTestCase() fails before any test runs.
const CategoryText categoryRows[] = {
    {"de",    "length",                  LengthCategory,     false, u"Länge"},
    {"de",    "area, under its context", AreaCategory,       false, u"Fläche"},
    {"de",    "currency",                CurrencyCategory,   false, u"Währung"},
    {"de",    "binary data description", BinaryDataCategory, true,  u"Größe binärer Daten"},
    {"fr",    "length",                  LengthCategory,     false, u"Longueur"},
    {"fr",    "area, under its context", AreaCategory,       false, u"Superficie"},
    {"fr",    "currency",                CurrencyCategory,   false, u"Devise"},
    {"fr",    "binary data description", BinaryDataCategory, true,  u"Taille des données binaires"},
    {"es",    "length",                  LengthCategory,     false, u"Longitud"},
    {"es",    "area, under its context", AreaCategory,       false, u"Área"},
    {"es",    "currency",                CurrencyCategory,   false, u"Moneda"},
    {"it",    "length",                  LengthCategory,     false, u"Lunghezza"},
    {"it",    "currency",                CurrencyCategory,   false, u"Valuta"},
    {"pt_BR", "length",                  LengthCategory,     false, u"Comprimento"},
    {"pt_BR", "currency",                CurrencyCategory,   false, u"Moeda"},
    {"nl",    "length",                  LengthCategory,     false, u"Lengte"},
    {"nl",    "currency",                CurrencyCategory,   false, u"Valuta"},
    {"pl",    "length",                  LengthCategory,     false, u"Długość"},
    {"pl",    "currency",                CurrencyCategory,   false, u"Waluta"},
    {"ru",    "length",                  LengthCategory,     false, u"Длина"},
    {"ru",    "currency",                CurrencyCategory,   false, u"Валюта"},
    {"ru",    "binary data description", BinaryDataCategory, true,  u"Объём двоичных данных"},
    {"ja",    "length",                  LengthCategory,     false, u"長さ"},
    {"ja",    "currency",                CurrencyCategory,   false, u"通貨"},
    {"zh_CN", "length",                  LengthCategory,     false, u"长度"},
    {"zh_CN", "currency",                CurrencyCategory,   false, u"货币"},
};

// The description here is what Unit::description() gives, with no number beside it. It can differ
// from the word that follows an amount: Dutch reads "kilometers" here but "2 kilometer" in
// formatRows, and Russian reads "километры" here but "2 километра" and "5 километров" there.
struct UnitText { const char *language; const char *row; UnitId id; const char16_t *description; const char16_t *symbol; };
// Both texts are checked in each row, so a symbol that stays as in English is written out as well.
// The row text becomes the QtTest data tag, which is what tells a failure apart from others of the
// same language; keep it distinct within a language.
const UnitText unitRows[] = {
    {"de",    "kilometer",                        Kilometer,     u"Kilometer",             u"km"},
    {"de",    "degree Celsius",                   DegreeCelsius, u"Grad Celsius",          u"°C"},
    {"de",    "translated symbol",                Teaspoon,      u"Teelöffel",             u"TL"},
    {"de",    "kilobyte",                         Kilobyte,      u"Kilobyte",              u"kB"},
    {"de",    "currency name, code kept",         Usd,           u"US-Dollar",             u"USD"},
    {"de",    "currency with a German name",      Chf,           u"Schweizer Franken",     u"CHF"},
    {"de",    "unit of everyday use",             KilowattHour,  u"Kilowattstunden",       u"kWh"},
    {"fr",    "kilometer",                        Kilometer,     u"kilomètres",            u"km"},
    {"fr",    "degree Celsius",                   DegreeCelsius, u"degrés Celsius",        u"°C"},
    {"fr",    "translated symbol",                Teaspoon,      u"cuillères à café",      u"c. à c."},
    {"fr",    "octets",                           Kilobyte,      u"kilooctets",            u"ko"},
    {"fr",    "currency name, code kept",         Usd,           u"dollar des États-Unis", u"USD"},
    {"fr",    "currency with a French name",      Chf,           u"franc suisse",          u"CHF"},
    {"fr",    "unit of everyday use",             KilowattHour,  u"kilowattheures",        u"kWh"},
    {"es",    "kilometer",                        Kilometer,     u"kilómetros",            u"km"},
    {"es",    "translated symbol",                Teaspoon,      u"cucharaditas",          u"cdta."},
    {"es",    "currency name, code kept",         Usd,           u"dólar estadounidense",  u"USD"},
    {"it",    "kilometer",                        Kilometer,     u"chilometri",            u"km"},
    {"it",    "currency name, code kept",         Usd,           u"dollaro statunitense",  u"USD"},
    {"pt_BR", "kilometer",                        Kilometer,     u"quilômetros",           u"km"},
    {"pt_BR", "translated symbol",                Teaspoon,      u"colheres de chá",       u"c. chá"},
    {"pt_BR", "currency name, code kept",         Usd,           u"dólar americano",       u"USD"},
    {"nl",    "kilometer",                        Kilometer,     u"kilometers",            u"km"},
    {"nl",    "translated symbol",                Teaspoon,      u"theelepels",            u"tl"},
    {"nl",    "currency name, code kept",         Usd,           u"Amerikaanse dollar",    u"USD"},
    {"pl",    "kilometer",                        Kilometer,     u"kilometry",             u"km"},
    {"pl",    "translated symbol",                Teaspoon,      u"łyżeczki",              u"łyżecz."},
    {"pl",    "currency name, code kept",         Usd,           u"dolar amerykański",     u"USD"},
    {"ru",    "kilometer, Cyrillic symbol",       Kilometer,     u"километры",             u"км"},
    {"ru",    "kilobyte, Cyrillic symbol",        Kilobyte,      u"килобайты",             u"кБ"},
    {"ru",    "symbol with a no-break space",     Teaspoon,      u"чайные ложки",          u"ч.\u00a0л."},
    {"ru",    "currency name, code kept",         Usd,           u"доллар США",            u"USD"},
    {"ja",    "kilometer",                        Kilometer,     u"キロメートル",          u"km"},
    {"ja",    "currency name, code kept",         Usd,           u"米ドル",                u"USD"},
    {"zh_CN", "kilometer",                        Kilometer,     u"千米",                  u"km"},
    {"zh_CN", "currency name, code kept",         Usd,           u"美元",                  u"USD"},
};

// Negative whole amounts take the form of their magnitude.
struct FormatText { const char *language; const char *row; UnitId id; double amount; bool withSymbol; const char16_t *text; };
// This table is read twice. formats() takes the rows of the run's own language, and
// switchingLanguageChangesTexts() takes the whole amounts without symbols of the other languages.
// A row such as Polish "22 km" therefore runs once in the Polish run and again, tagged "pl: 22
// km", in the German one; a wrong text shows up in both places.
const FormatText formatRows[] = {
    {"de",    "2 km, plural",                  Kilometer,     2,   false, u"2 Kilometer"},
    {"de",    "1 km, singular",                Kilometer,     1,   false, u"1 Kilometer"},
    {"de",    "2 miles, plural",               Mile,          2,   false, u"2 Meilen"},
    {"de",    "1 mile",                        Mile,          1,   false, u"1 Meile"},
    {"de",    "0 miles, plural",               Mile,          0,   false, u"0 Meilen"},
    {"de",    "real amount, decimal comma",    Mile,          2.5, false, u"2,5 Meilen"},
    {"de",    "degrees Celsius",               DegreeCelsius, 2,   false, u"2 Grad Celsius"},
    {"de",    "Mach, number after the word",   Mach,          2,   false, u"Mach 2"},
    {"de",    "1 short ton",                   ShortTon,      1,   false, u"1 amerikanische Tonne"},
    {"de",    "currency",                      Usd,           2,   false, u"2 US-Dollar"},
    {"de",    "symbol",                        Kilometer,     2,   true,  u"2 km"},
    {"de",    "currency code",                 Eur,           3,   true,  u"3 EUR"},
    {"fr",    "2 km, plural",                  Kilometer,     2,   false, u"2\u00a0kilomètres"},
    {"fr",    "1 km, singular",                Kilometer,     1,   false, u"1\u00a0kilomètre"},
    {"fr",    "2 miles, plural",               Mile,          2,   false, u"2\u00a0milles"},
    {"fr",    "1 mile",                        Mile,          1,   false, u"1\u00a0mille"},
    {"fr",    "0 miles, singular",             Mile,          0,   false, u"0\u00a0mille"},
    {"fr",    "real amount, decimal comma",    Mile,          2.5, false, u"2,5\u00a0milles"},
    {"fr",    "degrees Celsius",               DegreeCelsius, 2,   false, u"2\u00a0degrés Celsius"},
    {"fr",    "Mach, number after the word",   Mach,          2,   false, u"Mach\u00a02"},
    {"fr",    "1 short ton",                   ShortTon,      1,   false, u"1\u00a0tonne courte"},
    {"fr",    "currency",                      Usd,           2,   false, u"2\u00a0dollars des États-Unis"},
    {"fr",    "symbol",                        Kilometer,     2,   true,  u"2\u00a0km"},
    {"fr",    "currency code",                 Eur,           3,   true,  u"3\u00a0EUR"},
    {"es",    "2 km, plural",                  Kilometer,     2,   false, u"2 kilómetros"},
    {"es",    "1 km, singular",                Kilometer,     1,   false, u"1 kilómetro"},
    {"es",    "0 km, plural",                  Kilometer,     0,   false, u"0 kilómetros"},
    {"es",    "real amount, decimal comma",    Kilometer,     2.5, false, u"2,5 kilómetros"},
    {"es",    "translated symbol",             Teaspoon,      2,   true,  u"2 cdta."},
    {"es",    "currency",                      Usd,           2,   false, u"2 dólares estadounidenses"},
    {"it",    "2 km, plural",                  Kilometer,     2,   false, u"2 chilometri"},
    {"it",    "1 km, singular",                Kilometer,     1,   false, u"1 chilometro"},
    {"it",    "real amount, decimal comma",    Kilometer,     2.5, false, u"2,5 chilometri"},
    {"it",    "symbol",                        Kilometer,     2,   true,  u"2 km"},
    {"it",    "currency",                      Usd,           2,   false, u"2 dollari statunitensi"},
    {"it",    "euro, the same in the plural",  Eur,           2,   false, u"2 euro"},
    {"pt_BR", "2 km, plural",                  Kilometer,     2,   false, u"2 quilômetros"},
    {"pt_BR", "1 km, singular",                Kilometer,     1,   false, u"1 quilômetro"},
    {"pt_BR", "0 km, singular",                Kilometer,     0,   false, u"0 quilômetro"},
    {"pt_BR", "real amount, decimal comma",    Kilometer,     2.5, false, u"2,5 quilômetros"},
    {"pt_BR", "translated symbol",             Teaspoon,      2,   true,  u"2 c. chá"},
    {"pt_BR", "currency",                      Brl,           2,   false, u"2 reais"},
    {"nl",    "2 km, singular after a number", Kilometer,     2,   false, u"2 kilometer"},
    {"nl",    "1 km",                          Kilometer,     1,   false, u"1 kilometer"},
    {"nl",    "2 miles",                       Mile,          2,   false, u"2 mijl"},
    {"nl",    "2 hours",                       Hour,          2,   false, u"2 uur"},
    {"nl",    "real amount, decimal comma",    Kilometer,     2.5, false, u"2,5 kilometer"},
    {"nl",    "translated symbol",             Teaspoon,      2,   true,  u"2 tl"},
    {"nl",    "currency",                      Usd,           2,   false, u"2 Amerikaanse dollar"},
    // Three forms: 1; 2-4, but not 12-14; the rest. Russian takes the first
    // for 21, 31, ... too.
    {"pl",    "1 km",                          Kilometer,     1,   false, u"1\u00a0kilometr"},
    {"pl",    "2 km",                          Kilometer,     2,   false, u"2\u00a0kilometry"},
    {"pl",    "4 km",                          Kilometer,     4,   false, u"4\u00a0kilometry"},
    {"pl",    "5 km",                          Kilometer,     5,   false, u"5\u00a0kilometrów"},
    {"pl",    "12 km",                         Kilometer,     12,  false, u"12\u00a0kilometrów"},
    {"pl",    "14 km",                         Kilometer,     14,  false, u"14\u00a0kilometrów"},
    {"pl",    "21 km",                         Kilometer,     21,  false, u"21\u00a0kilometrów"},
    {"pl",    "22 km",                         Kilometer,     22,  false, u"22\u00a0kilometry"},
    {"pl",    "25 km",                         Kilometer,     25,  false, u"25\u00a0kilometrów"},
    {"pl",    "112 km",                        Kilometer,     112, false, u"112\u00a0kilometrów"},
    {"pl",    "-2 km",                         Kilometer,     -2,  false, u"-2\u00a0kilometry"},
    {"pl",    "real amount, genitive",         Kilometer,     2.5, false, u"2,5\u00a0kilometra"},
    {"pl",    "symbol",                        Kilometer,     2,   true,  u"2\u00a0km"},
    {"pl",    "1 zloty",                       Pln,           1,   false, u"1\u00a0złoty"},
    {"pl",    "2 zloty",                       Pln,           2,   false, u"2\u00a0złote"},
    {"pl",    "5 zloty",                       Pln,           5,   false, u"5\u00a0złotych"},
    {"ru",    "1 km",                          Kilometer,     1,   false, u"1\u00a0километр"},
    {"ru",    "2 km",                          Kilometer,     2,   false, u"2\u00a0километра"},
    {"ru",    "4 km",                          Kilometer,     4,   false, u"4\u00a0километра"},
    {"ru",    "5 km",                          Kilometer,     5,   false, u"5\u00a0километров"},
    {"ru",    "12 km",                         Kilometer,     12,  false, u"12\u00a0километров"},
    {"ru",    "14 km",                         Kilometer,     14,  false, u"14\u00a0километров"},
    {"ru",    "21 km",                         Kilometer,     21,  false, u"21\u00a0километр"},
    {"ru",    "22 km",                         Kilometer,     22,  false, u"22\u00a0километра"},
    {"ru",    "25 km",                         Kilometer,     25,  false, u"25\u00a0километров"},
    {"ru",    "112 km",                        Kilometer,     112, false, u"112\u00a0километров"},
    {"ru",    "-1 km",                         Kilometer,     -1,  false, u"-1\u00a0километр"},
    {"ru",    "-2 km",                         Kilometer,     -2,  false, u"-2\u00a0километра"},
    {"ru",    "real amount, genitive",         Kilometer,     2.5, false, u"2,5\u00a0километра"},
    {"ru",    "Cyrillic symbol",               Kilometer,     2,   true,  u"2\u00a0км"},
    {"ru",    "Mach, number first",            Mach,          2,   false, u"2\u00a0Маха"},
    {"ru",    "1 ruble",                       Rub,           1,   false, u"1\u00a0рубль"},
    {"ru",    "2 rubles",                      Rub,           2,   false, u"2\u00a0рубля"},
    {"ru",    "5 rubles",                      Rub,           5,   false, u"5\u00a0рублей"},
    // One form.
    {"ja",    "1 km",                          Kilometer,     1,   false, u"1キロメートル"},
    {"ja",    "2 km",                          Kilometer,     2,   false, u"2キロメートル"},
    {"ja",    "real amount, decimal point",    Kilometer,     2.5, false, u"2.5キロメートル"},
    {"ja",    "degrees Celsius, number inside", DegreeCelsius, 2,  false, u"摂氏2度"},
    {"ja",    "Mach, number after the word",   Mach,          2,   false, u"マッハ2"},
    {"ja",    "symbol, spaced",                Kilometer,     2,   true,  u"2 km"},
    {"ja",    "currency",                      Jpy,           2,   false, u"2円"},
    {"zh_CN", "1 km",                          Kilometer,     1,   false, u"1千米"},
    {"zh_CN", "2 km",                          Kilometer,     2,   false, u"2千米"},
    {"zh_CN", "real amount, decimal point",    Kilometer,     2.5, false, u"2.5千米"},
    {"zh_CN", "degrees Celsius",               DegreeCelsius, 2,   false, u"2摄氏度"},
    {"zh_CN", "symbol, spaced",                Kilometer,     2,   true,  u"2 km"},
    {"zh_CN", "currency",                      Cny,           2,   false, u"2元"},
};

// 1.8 m in feet and inches and 5415 s in hours, minutes and seconds: the
// pattern that joins the parts, around the parts' own formats.
struct MixedText { const char *language; const char16_t *height; const char16_t *heightSymbols; const char16_t *duration; };
// One row for a language is enough, as mixedAmounts() stops at the first match, and a shipped
// language with no row fails there. The joining of names and of symbols can differ within a
// language: Japanese runs the named parts together, "5フィート11インチ", but keeps spaces in "5 ft 11
// in". In French, Polish and Russian the space inside a part is a no-break one, while the space
// between two parts is a plain one.
const MixedText mixedRows[] = {
    {"de",    u"5 Fuß 11 Zoll",                   u"5 ft 11 in",             u"1 Stunde 30 Minuten 15 Sekunden"},
    {"fr",    u"5\u00a0pieds 11\u00a0pouces",    u"5\u00a0ft 11\u00a0in", u"1\u00a0heure 30\u00a0minutes 15\u00a0secondes"},
    {"es",    u"5 pies 11 pulgadas",              u"5 ft 11 in",             u"1 hora 30 minutos 15 segundos"},
    {"it",    u"5 piedi 11 pollici",              u"5 ft 11 in",             u"1 ora 30 minuti 15 secondi"},
    {"nl",    u"5 voet 11 inch",                  u"5 ft 11 in",             u"1 uur 30 minuten 15 seconden"},
    {"pt_BR", u"5 pés 11 polegadas",              u"5 ft 11 in",             u"1 hora 30 minutos 15 segundos"},
    {"pl",    u"5\u00a0stóp 11\u00a0cali",       u"5\u00a0ft 11\u00a0in", u"1\u00a0godzina 30\u00a0minut 15\u00a0sekund"},
    {"ru",    u"5\u00a0футов 11\u00a0дюймов",    u"5\u00a0ft 11\u00a0in", u"1\u00a0час 30\u00a0минут 15\u00a0секунд"},
    {"ja",    u"5フィート11インチ",               u"5 ft 11 in",             u"1時間30分15秒"},
    {"zh_CN", u"5英尺11英寸",                     u"5 ft 11 in",             u"1小时30分钟15秒"},
};

// A name as a user might type it and the unit it has to find. Several rows may name the same unit,
// as "Meile" and "mile" do for German, since the translated names are added to the English ones
// and do not replace them.
struct Lookup { const char *language; const char *row; const char16_t *name; UnitId id; };
// These names are looked up with no category given, so a row also holds that no other category
// answers first. What a name means may depend on the language of the registry: "libra" is listed
// for Spanish and Portuguese, "pond" for Dutch, and a row is run only when its own language built
// the registry.
const Lookup lookupRows[] = {
    {"de",    "translated name",                 u"Meile",                Mile},
    {"de",    "English name still works",        u"mile",                 Mile},
    {"de",    "translated name, other category", u"Stunde",               Hour},
    {"de",    "English name, other category",    u"hour",                 Hour},
    {"de",    "translated plural",               u"Zoll",                 Inch},
    {"de",    "name of several words",           u"Grad Celsius",         DegreeCelsius},
    {"de",    "translated symbol",               u"TL",                   Teaspoon},
    {"de",    "plural",                          u"Kilobytes",            Kilobyte},
    {"de",    "name that is its own plural",     u"Kilometer",            Kilometer},
    {"de",    "Swiss spelling without ß",        u"Quadratfuss",          SquareFoot},
    {"de",    "currency synonym",                u"Dollar",               Usd},
    {"de",    "currency, English synonym",       u"dollars",              Usd},
    {"de",    "currency, translated name",       u"Schweizer Franken",    Chf},
    {"de",    "currency code",                   u"JPY",                  Jpy},
    {"de",    "unit of everyday use",            u"Kilowattstunde",       KilowattHour},
    {"de",    "alternative name",                u"L",                    Liter},
    {"de",    "alternative name, translated unit", u"kgf",                Kilopond},
    {"de",    "new unit",                        u"Monat",                Month},
    {"de",    "new name of a unit",              u"Ar",                   SquareDecameter},
    {"de",    "English name of a new unit",      u"fathoms",              Fathom},
    {"fr",    "translated name",                 u"mille",                Mile},
    {"fr",    "English name still works",        u"mile",                 Mile},
    {"fr",    "translated name, other category", u"heure",                Hour},
    {"fr",    "English name, other category",    u"hour",                 Hour},
    {"fr",    "translated plural",               u"pouces",               Inch},
    {"fr",    "name of several words",           u"degré Celsius",        DegreeCelsius},
    {"fr",    "translated symbol",               u"c. à c.",              Teaspoon},
    {"fr",    "octets",                          u"kilooctets",           Kilobyte},
    {"fr",    "plural of several words",         u"pieds carrés",         SquareFoot},
    {"fr",    "without accents",                 u"kilometres",           Kilometer},
    {"fr",    "currency synonym",                u"dollar américain",     Usd},
    {"fr",    "currency, English synonym",       u"dollars",              Usd},
    {"fr",    "currency, translated name",       u"franc suisse",         Chf},
    {"fr",    "currency code",                   u"JPY",                  Jpy},
    {"fr",    "unit of everyday use",            u"kilowattheure",        KilowattHour},
    {"fr",    "alternative name",                u"L",                    Liter},
    {"fr",    "alternative name, translated unit", u"kgf",                Kilopond},
    {"fr",    "new unit",                        u"brasses",              Fathom},
    {"fr",    "new name of a unit",              u"ares",                 SquareDecameter},
    {"fr",    "\"ch\" stays the horsepower's",   u"ch",                   Horsepower},
    {"es",    "nautical mile",                   u"milla náutica",        NauticalMile},
    {"es",    "inch",                            u"pulgada",              Inch},
    {"es",    "pound",                           u"libra",                Pound},
    {"es",    "without accents",                 u"kilometros",           Kilometer},
    {"es",    "English name still works",        u"mile",                 Mile},
    {"es",    "currency synonym",                u"dólar",                Usd},
    {"es",    "\"gr\", the gram as written here", u"gr",                   Gram},
    {"es",    "the grain by its name",           u"grano",                Grain},
    {"es",    "watt hora",                       u"kilowatt hora",        KilowattHour},
    {"es",    "new unit",                        u"siglos",               Century},
    {"it",    "nautical mile",                   u"miglio nautico",       NauticalMile},
    {"it",    "inch",                            u"pollice",              Inch},
    {"it",    "pound",                           u"libbra",               Pound},
    {"it",    "English name still works",        u"mile",                 Mile},
    {"it",    "\"gr\", the gram as written here", u"gr",                   Gram},
    {"it",    "new unit",                        u"giri",                 Turn},
    {"pt_BR", "nautical mile",                   u"milha náutica",        NauticalMile},
    {"pt_BR", "inch",                            u"polegada",             Inch},
    {"pt_BR", "pound",                           u"libra",                Pound},
    {"pt_BR", "without accents",                 u"quilometros",          Kilometer},
    {"pt_BR", "English name still works",        u"mile",                 Mile},
    {"pt_BR", "\"gr\", the gram as written here", u"gr",                   Gram},
    {"pt_BR", "cavalo-força",                    u"cavalo-força",         MechanicalHorsepower},
    {"pt_BR", "new unit",                        u"braças",               Fathom},
    {"nl",    "nautical mile",                   u"zeemijl",              NauticalMile},
    {"nl",    "inch",                            u"duim",                 Inch},
    {"nl",    "pound",                           u"pond",                 Pound},
    {"nl",    "English name still works",        u"mile",                 Mile},
    {"nl",    "voetpond",                        u"voetpond",             FootPoundForce},
    {"nl",    "new unit",                        u"maanden",              Month},
    {"pl",    "nautical mile",                   u"mila morska",          NauticalMile},
    {"pl",    "inch",                            u"cal",                  Inch},
    {"pl",    "pound",                           u"funt",                 Pound},
    {"pl",    "genitive plural",                 u"kilometrów",           Kilometer},
    {"pl",    "without diacritics",              u"kilometrow",           Kilometer},
    {"pl",    "English name still works",        u"inch",                 Inch},
    {"pl",    "new unit",                        u"sążni",                Fathom},
    {"ru",    "nautical mile",                   u"морская миля",         NauticalMile},
    {"ru",    "inch",                            u"дюйм",                 Inch},
    {"ru",    "pound",                           u"фунт",                 Pound},
    {"ru",    "Cyrillic symbol",                 u"км",                   Kilometer},
    {"ru",    "English name still works",        u"mile",                 Mile},
    {"ru",    "currency synonym",                u"доллар",               Usd},
    {"ru",    "Втч",                             u"Втч",                  WattHour},
    {"ru",    "ТВтч",                            u"ТВтч",                 TerawattHour},
    {"ru",    "new unit, Cyrillic symbol",       u"км/с",                 KilometerPerSecond},
    {"ja",    "nautical mile",                   u"海里",                 NauticalMile},
    {"ja",    "inch",                            u"インチ",               Inch},
    {"ja",    "pound",                           u"ポンド",               Pound},
    {"ja",    "English name still works",        u"mile",                 Mile},
    {"ja",    "new unit",                        u"ハロン",                  Furlong},
    {"zh_CN", "nautical mile",                   u"海里",                 NauticalMile},
    {"zh_CN", "inch",                            u"英寸",                 Inch},
    {"zh_CN", "pound",                           u"磅",                   Pound},
    {"zh_CN", "the common name beside the standard one", u"公里",         Kilometer},
    {"zh_CN", "English name still works",        u"mile",                 Mile},
};
// clang-format on

QString text(const char16_t *utf16)
{
    // No length is passed, so the text is read up to its terminating zero. The string literals in
    // the tables all have one; an array of code units without it would be read past its end. The
    // result is a copy that does not depend on the table.
    return QString::fromUtf16(utf16);
}

// Works on any of the tables, whatever their row type, as long as a row has a member called
// language. The number of rows is deduced from the array itself, so the table has to be passed as
// an array and not as a pointer. It gives the first language that has no directory among the
// shipped ones; the pointer is to a string literal and stays valid for the failure message.
template <typename Row, std::size_t count>
const char *unshippedLanguageOf(const Row (&rows)[count], const QStringList &shipped)
{
    for (const Row &row : rows) {
        if (!shipped.contains(QLatin1String(row.language)))
            return row.language;
    }
    // Null is the good result: each row's language was found. The caller tests the pointer for
    // null and uses it as the message when it is not.
    return nullptr;
}

// The locale of a user of the language, such as pl_PL or pt_BR.
QString localeName()
{
    // QLocale fills in the most likely territory when the language comes without one: "pl" becomes
    // "pl_PL", while "pt_BR" stays as it is. The name has no encoding; useTestLanguage() adds
    // ".UTF-8". Both the making of the locale and its use go through here, so the two names cannot
    // drift apart.
    return QLocale(QString::fromLatin1(thisLanguage)).name();
}

// glibc ignores LANGUAGE in the plain "C" locale; C.UTF-8 changes nothing else.
void useLanguage(const QByteArray &language)
{
    // Set on each call, not only at the start: in the run by locale a named one such as
    // pl_PL.UTF-8 may be current, and it has to give way so that LANGUAGE alone decides.
    std::setlocale(LC_ALL, "C.UTF-8");
    // Only the language of the texts changes. The default QLocale is left alone, so numbers keep
    // the decimal sign of the run's own language even while another language's words are in use.
    qputenv("LANGUAGE", language);
}

// The test's language as the run chose it; the locale itself (LANG=pt_BR.UTF-8
// and no LANGUAGE) is made current as a program does at its start.
bool useTestLanguage()
{
    // Two ways to the same language. Both must be repeatable, as initTestCase() calls this once
    // and cleanup() again after each test row.
    if (!byLocale) {
        useLanguage(thisLanguage);
        return true;
    }
    // LANGUAGE outranks the locale's own language in gettext, so it has to be emptied for LANG to
    // decide. That matters after switchingLanguageChangesTexts() too, which leaves a language in
    // it.
    qputenv("LANGUAGE", QByteArray());
    // LC_ALL outranks LANG when setlocale() reads the environment. Left in place, a value from the
    // caller's shell would be used instead of the locale named on the next line.
    qunsetenv("LC_ALL");
    // Polish gives "pl_PL.UTF-8". The locale of this name is the one initTestCase() makes, so that
    // has to happen before the first call in a run by locale.
    qputenv("LANG", localeName().toLatin1() + ".UTF-8");
    // The empty name makes setlocale() take its choice from the environment just written. It
    // returns null, and leaves the current locale in place, when there is no locale of that name;
    // the false that results is a failure in initTestCase().
    return std::setlocale(LC_ALL, "") != nullptr;
}

// Built on first use, once initTestCase has chosen the language.
const Converter &converter()
{
    // A static inside the function, and not one at namespace scope, so that it is not built before
    // main, when no language has been chosen. The first call fixes the language of the names to
    // look units up by for the rest of the process. A call added ahead of useTestLanguage() in
    // initTestCase() would build it with the wrong names, and later calls could not mend that.
    static const Converter registry;
    return registry;
}

} // namespace

// QtTest runs the private slots in the order they are declared, with initTestCase() first and
// cleanup() after each row. The slots share state outside the object: the registry behind
// converter(), the C locale, the environment and the default QLocale. A test that changes the
// language has to leave it so that cleanup() can put it back; the registry cannot be put back, so
// no test may need it built in another language.
class TranslatedCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // QtTest finds a data slot by its name, the test's own with "_data" added, and calls it just
    // before the test. Renaming one of a pair alone leaves the test without its rows.
    void categoryTexts_data();
    void categoryTexts();
    void unitTexts_data();
    void unitTexts();
    void formats_data();
    void formats();
    void lookups_data();
    void lookups();
    void everyNameFindsItsOwnUnit_data();
    void everyNameFindsItsOwnUnit();
    void earlierNamesKeepTheirUnits();
    void switchingLanguageChangesTexts_data();
    void switchingLanguageChangesTexts();
    void mixedAmounts();

private:
    // Holds the locale made for the run by locale. It is a member, not a local of initTestCase(),
    // because the directory is deleted with the object and cleanup() makes the locale current
    // again after each row. In the LANGUAGE run it is created as well but stays unused.
    QTemporaryDir m_locales;
};

// The order of the steps matters: check the tables, point the library at the build's catalogues,
// make the locale, choose the language, and only then build the registry. A check that fails here
// returns at once, and QtTest then does not run the test slots, so none of them sees a half-made
// setting.
void TranslatedCatalogueTest::initTestCase()
{
    // Without a language the row filters would match nothing, and the run would look fine while
    // comparing no texts.
    QVERIFY2(!thisLanguage.isEmpty(), "TESMARA_TEST_LANGUAGE names no language");
    // Rows of a language that is not shipped would never run.
    const QStringList shipped =
        QDir(QStringLiteral(TESMARA_BUILD_LOCALEDIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The build tree has one directory for each language, and its name is the language as the
    // tables and the variable write it. A variable set to "pt-BR" or "pt" would stop here, not
    // silently select no rows.
    QVERIFY(shipped.contains(QString::fromLatin1(thisLanguage)));
    // Checked for the tables in full, not just for this run's rows. A row mistyped as "zh_TW",
    // say, is passed over in each run because no run has that language; here it fails all of them,
    // with "zh_TW" as the message.
    for (const char *unshipped : {unshippedLanguageOf(categoryRows, shipped), unshippedLanguageOf(unitRows, shipped),
                                  unshippedLanguageOf(formatRows, shipped), unshippedLanguageOf(lookupRows, shipped),
                                  unshippedLanguageOf(mixedRows, shipped)})
        QVERIFY2(!unshipped, unshipped);

    // All before the first Converter of the process builds the registry.
    bindTranslationDirectory(TESMARA_BUILD_LOCALEDIR);
    // Needed only in the run by locale, since a test machine need not have the locale installed.
    // An empty text from makeNamedLocale() means success; any other is the reason to show.
    if (byLocale) {
        // False when the temporary directory could not be created, in which case its path is of no
        // use to the next step.
        QVERIFY(m_locales.isValid());
        const QString failure = makeNamedLocale(m_locales.path(), localeName());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    // The message is LANG because only the run by locale can fail here; the LANGUAGE branch
    // returns true in any case.
    QVERIFY2(useTestLanguage(), qgetenv("LANG").constData());
    // The decimal comma is the locale's business, not the catalogue's.
    QLocale::setDefault(QLocale(QString::fromLatin1(thisLanguage)));
    // Called for its effect: the registry is built here, under the language just chosen. The tests
    // can then be run alone or in any order and still meet the same registry, even one that
    // switches the language.
    converter();
}

// QtTest calls this also after a row that failed. A failed QCOMPARE returns from the test at once,
// so switchingLanguageChangesTexts() can end with a foreign language in place; without this the
// rows after it would fail as well and hide the cause.
void TranslatedCatalogueTest::cleanup()
{
    // In the run by locale this does more than name the language again: it empties LANGUAGE and
    // goes from C.UTF-8 back to the named locale, which the switching test does not do itself.
    useTestLanguage();
}

// Gives the test the rows of this run's language only, as the registry can be built in just one
// language for a process.
void TranslatedCatalogueTest::categoryTexts_data()
{
    // The category travels as an int and is cast back in the test. The types here, the types
    // streamed into a row and the types in QFETCH must agree; QtTest checks them when the test
    // runs, not when it is compiled.
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("description");
    QTest::addColumn<QString>("expected");

    for (const CategoryText &row : categoryRows) {
        if (thisLanguage == row.language)
            QTest::newRow(row.row) << int(row.category) << row.description << text(row.text);
    }
}

// Checks one text of a category and, for a name, the way back from it. The German row "Länge" is
// compared with the name of LengthCategory, and then "Länge" has to find LengthCategory. A
// description such as "Größe binärer Daten" is compared and not looked up.
void TranslatedCatalogueTest::categoryTexts()
{
    QFETCH(int, category);
    QFETCH(bool, description);
    QFETCH(QString, expected);

    // Fetched by id, which does not depend on the language, so a wrong translation shows as a
    // wrong text and not as a category that is not found.
    const UnitCategory found = converter().category(CategoryId(category));
    QCOMPARE(description ? found.description() : found.name(), expected);
    // Category names are names to look categories up by, too.
    if (!description)
        QCOMPARE(converter().category(expected).id(), CategoryId(category));
}

void TranslatedCatalogueTest::unitTexts_data()
{
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("symbol");

    for (const UnitText &row : unitRows) {
        if (thisLanguage == row.language)
            QTest::newRow(row.row) << row.id << text(row.description) << text(row.symbol);
    }
}

// Compares the texts that stand without an amount. The Russian kilometer has to read "километры"
// and "км", the French teaspoon "cuillères à café" and "c. à c."; the forms that follow a number
// are the business of formats().
void TranslatedCatalogueTest::unitTexts()
{
    QFETCH(UnitId, id);
    QFETCH(QString, description);
    QFETCH(QString, symbol);

    const Unit unit = converter().unit(id);
    QCOMPARE(unit.description(), description);
    QCOMPARE(unit.symbol(), symbol);
}

// The amount is a double column, so 2 and 2.5 share one table. The whole ones have to print
// without decimals: 2 as "2", not "2,0".
void TranslatedCatalogueTest::formats_data()
{
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("withSymbol");
    QTest::addColumn<QString>("expected");

    for (const FormatText &row : formatRows) {
        if (thisLanguage == row.language)
            QTest::newRow(row.row) << row.id << row.amount << row.withSymbol << text(row.text);
    }
}

// Takes an amount through the catalogue's plural rule, its pattern and the default QLocale at
// once. For 2.5 miles in German the comma comes from the QLocale set in initTestCase(), the word
// "Meilen" from the catalogue. For 21 km the Polish text is "21 kilometrów" and the Russian one
// "21 километр", as the two rules part there.
void TranslatedCatalogueTest::formats()
{
    QFETCH(UnitId, id);
    QFETCH(double, amount);
    QFETCH(bool, withSymbol);
    QFETCH(QString, expected);

    const Unit unit = converter().unit(id);
    // Symbols go through their own call and take no plural form, but the space may still differ
    // from that of the names: Japanese has "2キロメートル" and yet "2 km".
    QCOMPARE(withSymbol ? unit.toSymbolString(amount) : unit.toString(amount), expected);
}

// The English names come in as rows of the language under test, such as "mile" for German, because
// they must work beside the translated ones in that language's registry.
void TranslatedCatalogueTest::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<UnitId>("id");

    for (const Lookup &row : lookupRows) {
        if (thisLanguage == row.language)
            QTest::newRow(row.row) << text(row.name) << row.id;
    }
}

// Searches all categories and compares ids, so a name taken over by a unit of another category
// fails here even though everyNameFindsItsOwnUnit(), which stays within one category, would pass.
void TranslatedCatalogueTest::lookups()
{
    QFETCH(QString, name);
    QFETCH(UnitId, id);

    QCOMPARE(converter().unit(name).id(), id);
}

// The rows come from the registry and not from a table, which is why even a language with no rows
// in the tables is held to this test, and a new category is covered without a change here.
void TranslatedCatalogueTest::everyNameFindsItsOwnUnit_data()
{
    QTest::addColumn<int>("category");

    // QtTest runs initTestCase() before it asks for this data, so the registry already exists in
    // the right language. The tag is the translated category name in UTF-8; newRow() copies it, so
    // the temporary bytes may go.
    for (const UnitCategory &category : converter().categories())
        QTest::newRow(category.name().toUtf8().constData()) << int(category.id());
}

// Walks the names of each unit in one category and looks each one up in that category again. It
// would catch a German "Meile" given to a second unit of length: the lookup can give only one of
// the two, and the other unit's turn fails.
void TranslatedCatalogueTest::everyNameFindsItsOwnUnit()
{
    QFETCH(int, category);

    // Within a category a name belongs to one unit: a translation that gave a
    // later unit the same name would take it from the earlier one. Currencies
    // share generic names on purpose (franc, koruna), so only their own
    // translated names and codes are held to this.
    const UnitCategory units = converter().category(CategoryId(category));
    for (const Unit &unit : units.units()) {
        // The names of a unit are kept as one string with semicolons between them, reached through
        // the library's private header. A string like "a;b;" gives "a" and "b"; the empty part
        // after the last semicolon is dropped, as it is no name to look up. For currencies just
        // two names are taken.
        const QStringList names = category == CurrencyCategory
            ? QStringList{unit.description(), unit.symbol()}
            : UnitPrivate::get(unit)->synonyms.split(u';', Qt::SkipEmptyParts);
        // The message gives the name, the unit it belongs to and the unit found in its place,
        // which is enough to tell the two translations that clash.
        for (const QString &name : names)
            QVERIFY2(units.unit(name) == unit,
                     qPrintable(u"\"%1\" of %2 finds %3"_qs.arg(name, unit.description(), units.unit(name).description())));
    }
}

// What the catalogue found under each name in this language before the units
// people expect came in, it still finds: neither they nor the translations of
// the new units took a name. The fixture has English, German and French only.
void TranslatedCatalogueTest::earlierNamesKeepTheirUnits()
{
    // Only the names recorded for this run's language come back, since the registry knows no
    // others. The test is skipped, and not passed, when there are none, so the report shows that
    // nothing was compared.
    const QList<LookupNamesBefore::Entry> entries = LookupNamesBefore::read(TESMARA_LOOKUP_NAMES_BEFORE, thisLanguage);
    if (entries.isEmpty())
        QSKIP("the fixture has no names of this language");
    // First each name within its own category, where the unit found must be the one recorded. The
    // same name may stand in the list for several categories, which is no conflict at this step.
    for (const LookupNamesBefore::Entry &entry : entries) {
        const Unit found = converter().category(CategoryId(entry.category)).unit(entry.name);
        QVERIFY2(int(found.id()) == entry.unit, qPrintable(entry.name));
    }
    // Then the names again with no category given. One unit is expected for each name here, so a
    // name that several categories have is held to a single answer. A new unit in an earlier
    // category could pass the loop above and still change this answer.
    const QHash<QString, int> first = LookupNamesBefore::firstUnits(entries);
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        QVERIFY2(int(converter().unit(it.key()).id()) == it.value(), qPrintable(it.key()));
}

// The rows are the reverse of those in formats(): the languages that the run is not in. In the
// German run "fr: 2 km, plural" is taken, and the rows marked "de" are left out because they would
// switch to the language already in use.
void TranslatedCatalogueTest::switchingLanguageChangesTexts_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("expected");

    // The whole amounts written by name in every other language (real
    // amounts take the decimal sign of this test's locale).
    for (const FormatText &row : formatRows) {
        // The cast decides what is whole: 2.5 becomes 2, which is not equal to 2.5, so the row is
        // dropped; -2 stays -2 and is kept. The amounts in formatRows have to fit into an int, as
        // a double outside its range has no defined conversion.
        if (thisLanguage != row.language && !row.withSymbol && row.amount == int(row.amount))
            QTest::addRow("%s: %s", row.language, row.row)
                << QByteArray(row.language) << row.id << int(row.amount) << text(row.text);
    }
}

// Goes through three states with one Unit object: the run's own language, another one, and back.
// The texts must follow the language at each call, while the names in the registry must not.
// Nothing is rebuilt on the way, so a text stored when the unit was first read would be caught.
void TranslatedCatalogueTest::switchingLanguageChangesTexts()
{
    QFETCH(QByteArray, language);
    QFETCH(UnitId, id);
    QFETCH(int, amount);
    QFETCH(QString, expected);

    // Fetched once, before the language changes, and used to the end. Fetching it anew after the
    // switch would not show whether a unit already in a program's hands follows the language.
    const Unit unit = converter().unit(id);
    const QString description = unit.description();
    const QString categoryName = unit.category().name();
    // The part before the first semicolon, so a name the registry took in when it was built. It is
    // kept as a string here because the texts of the unit are about to change language.
    const QString name = UnitPrivate::get(unit)->synonyms.section(u';', 0, 0);
    // Saved before the first switch as the text to return to; there need not be a table row for
    // this unit in the run's own language.
    const QString here = unit.toString(amount);
    const QLocale other(QString::fromLatin1(language));

    // The same texts by locale while the process keeps its language...
    QCOMPARE(unit.toString(other, amount), expected);
    // Formatting by a QLocale must not leave its language behind: the process's own text is asked
    // for right after it and has to be unchanged.
    QCOMPARE(unit.description(), description);
    // ... and the names follow the process's language with the formats.
    useLanguage(language);
    // The expected text is the same one the QLocale call gave above. It can be, although the
    // default QLocale is still the run's own, because a whole amount has no decimal sign to differ
    // in.
    QCOMPARE(unit.toString(amount), expected);
    // Compared with the texts by QLocale and not with a table, as the tables do not list the
    // description, symbol and category name for every unit used here. The two ways to a language
    // have to agree on all three.
    QCOMPARE(unit.description(), unit.description(other));
    QCOMPARE(unit.category().name(), unit.category().name(other));
    QCOMPARE(unit.symbol(), unit.symbol(other));
    // The names to look units up by stay those of the registry's build.
    QCOMPARE(converter().unit(name), unit);

    // Back by way of LANGUAGE in both kinds of run. In the run by locale the saved texts came from
    // the named locale, so the checks below also hold that the language reads the same whichever
    // way it was chosen.
    useLanguage(thisLanguage);
    // Returning has to give the first texts exactly. A text remembered from the other language,
    // for example a Russian "2 километра" in the German run, would show here.
    QCOMPARE(unit.toString(amount), here);
    QCOMPARE(unit.description(), description);
    QCOMPARE(unit.category().name(), categoryName);
}

// Every shipped language has its row.
void TranslatedCatalogueTest::mixedAmounts()
{
    // The tables for the other tests may lack a language, but this one is searched for exactly one
    // row, and the result is checked before it is used: one past the end is no row to read.
    const auto row = std::find_if(std::begin(mixedRows), std::end(mixedRows),
                                  [](const MixedText &mixed) { return thisLanguage == mixed.language; });
    QVERIFY2(row != std::end(mixedRows), thisLanguage.constData());
    const Converter &units = converter();
    // The units go from the larger to the smaller, and only the last one takes the rounding. 1.8 m
    // is 5.9 ft, so 5 whole feet (1.524 m) are taken off; the 0.276 m left are 10.87 in, printed
    // as 11.
    const MixedValue height(Value(1.8, Meter), {units.unit(Foot), units.unit(Inch)});
    QCOMPARE(height.toString(), text(row->height));
    QCOMPARE(height.toSymbolString(), text(row->heightSymbols));
    // 5415 s come out even, with no rounding: 1 hour takes 3600, 30 minutes take 1800 and 15
    // seconds are left. The three amounts ask for different plural forms, as in the Russian "1 час
    // 30 минут 15 секунд".
    const MixedValue duration(Value(5415, Second), {units.unit(Hour), units.unit(Minute), units.unit(Second)});
    QCOMPARE(duration.toString(), text(row->duration));
    // Every language's texts by a QLocale of it, whatever the process's is.
    for (const MixedText &other : mixedRows) {
        const QLocale locale(QString::fromLatin1(other.language));
        QCOMPARE(height.toString(locale), text(other.height));
        QCOMPARE(height.toSymbolString(locale), text(other.heightSymbols));
        QCOMPARE(duration.toString(locale), text(other.duration));
    }
}

// Supplies main() with a QCoreApplication, so no display is needed. On Unix that object already
// sets the C locale from the environment; initTestCase() then puts the one the run asks for in its
// place. The moc file is included below because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TranslatedCatalogueTest)

#include "tst_translatedcatalogue.moc"
