// Binary data: bits and bytes with decimal and binary prefixes.
#include "catalogue_p.h"
#include "../core/unit_p.h"

#include <cmath>
#include <iterator>

namespace Tesmara
{
namespace
{

// The factor is the base-2 exponent of the size in bits, from mebi up; with
// whole exponents both directions scale by an exact power of two.
class BinaryPowerOfTwoUnitPrivate final : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    // The multiplier is an exponent here, so a gibibyte row holds 33 and 2 GiB become 2^33 * 2 =
    // 17179869184 bits. A size in bits written into such a row would be raised as a power again:
    // exp2(8589934592) overflows to infinity. The factor and the factory in a row must therefore
    // be changed together.
    double toDefault(double value) const override { return std::exp2(multiplier()) * value; }
    // The inverse divides by the very power that toDefault() multiplies by, so 17179869184 bits
    // give 2 GiB again. Between a binary and a decimal unit the value passes through bits: 1 GiB
    // is 8589934592 bits, and divided by the gigabyte's 8000000000 that makes 1.073741824 GB. Both
    // overrides must keep using the same power, or a round trip would change the value.
    double fromDefault(double value) const override { return value / std::exp2(multiplier()); }
};

// clang-format off
const UnitRow binaryDataRows[] = {
    {Yobibyte,  "YiB", 83.0,               Role::Plain,   "yobibyte",  "yobibytes",  "YiB;yobibyte;yobibytes", makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Yobibit,   "Yib", 80.0,               Role::Plain,   "yobibit",   "yobibits",   "Yib;yobibit;yobibits",   makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Yottabyte, "YB",  8e+24,              Role::Plain,   "yottabyte", "yottabytes", "YB;yottabyte;yottabytes"},
    {Yottabit,  "Yb",  1e+24,              Role::Plain,   "yottabit",  "yottabits",  "Yb;yottabit;yottabits"},
    {Zebibyte,  "ZiB", 73.0,               Role::Plain,   "zebibyte",  "zebibytes",  "ZiB;zebibyte;zebibytes", makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Zebibit,   "Zib", 70.0,               Role::Plain,   "zebibit",   "zebibits",   "Zib;zebibit;zebibits",   makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Zettabyte, "ZB",  8e+21,              Role::Plain,   "zettabyte", "zettabytes", "ZB;zettabyte;zettabytes"},
    {Zettabit,  "Zb",  1e+21,              Role::Plain,   "zettabit",  "zettabits",  "Zb;zettabit;zettabits"},
    {Exbibyte,  "EiB", 63.0,               Role::Plain,   "exbibyte",  "exbibytes",  "EiB;exbibyte;exbibytes", makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Exbibit,   "Eib", 60.0,               Role::Plain,   "exbibit",   "exbibits",   "Eib;exbibit;exbibits",   makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Exabyte,   "EB",  8e+18,              Role::Plain,   "exabyte",   "exabytes",   "EB;exabyte;exabytes"},
    {Exabit,    "Eb",  1e+18,              Role::Plain,   "exabit",    "exabits",    "Eb;exabit;exabits"},
    {Pebibyte,  "PiB", 53.0,               Role::Plain,   "pebibyte",  "pebibytes",  "PiB;pebibyte;pebibytes", makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Pebibit,   "Pib", 50.0,               Role::Plain,   "pebibit",   "pebibits",   "Pib;pebibit;pebibits",   makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Petabyte,  "PB",  8000000000000000.0, Role::Plain,   "petabyte",  "petabytes",  "PB;petabyte;petabytes"},
    {Petabit,   "Pb",  1000000000000000.0, Role::Plain,   "petabit",   "petabits",   "Pb;petabit;petabits"},
    {Tebibyte,  "TiB", 43.0,               Role::Common,  "tebibyte",  "tebibytes",  "TiB;tebibyte;tebibytes", makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Tebibit,   "Tib", 40.0,               Role::Plain,   "tebibit",   "tebibits",   "Tib;tebibit;tebibits",   makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Terabyte,  "TB",  8000000000000.0,    Role::Common,  "terabyte",  "terabytes",  "TB;terabyte;terabytes"},
    {Terabit,   "Tb",  1000000000000.0,    Role::Common,  "terabit",   "terabits",   "Tb;terabit;terabits"},
    {Gibibyte,  "GiB", 33.0,               Role::Common,  "gibibyte",  "gibibytes",  "GiB;gibibyte;gibibytes", makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Gibibit,   "Gib", 30.0,               Role::Plain,   "gibibit",   "gibibits",   "Gib;gibibit;gibibits",   makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Gigabyte,  "GB",  8000000000.0,       Role::Common,  "gigabyte",  "gigabytes",  "GB;gigabyte;gigabytes"},
    {Gigabit,   "Gb",  1000000000.0,       Role::Common,  "gigabit",   "gigabits",   "Gb;gigabit;gigabits"},
    {Mebibyte,  "MiB", 23.0,               Role::Common,  "mebibyte",  "mebibytes",  "MiB;mebibyte;mebibytes", makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Mebibit,   "Mib", 20.0,               Role::Plain,   "mebibit",   "mebibits",   "Mib;mebibit;mebibits",   makeUnit<BinaryPowerOfTwoUnitPrivate>},
    {Megabyte,  "MB",  8000000.0,          Role::Common,  "megabyte",  "megabytes",  "MB;megabyte;megabytes"},
    {Megabit,   "Mb",  1000000.0,          Role::Common,  "megabit",   "megabits",   "Mb;megabit;megabits"},
    // Kibi units are plain: their factors are sizes, not exponents.
    {Kibibyte,  "KiB", 8192.0,             Role::Common,  "kibibyte",  "kibibytes",  "KiB;kiB;kibibyte;kibibytes"},
    {Kibibit,   "Kib", 1024.0,             Role::Plain,   "kibibit",   "kibibits",   "Kib;kib;kibibit;kibibits"},
    {Kilobyte,  "kB",  8000.0,             Role::Common,  "kilobyte",  "kilobytes",  "kB;KB;kilobyte;kilobytes"},
    {Kilobit,   "kb",  1000.0,             Role::Common,  "kilobit",   "kilobits",   "kb;Kb;kilobit;kilobits"},
    {Byte,      "B",   8.0,                Role::Common,  "byte",      "bytes",      "B;byte;bytes"},
    {Bit,       "b",   1.0,                Role::Default, "bit",       "bits",       "b;bit;bits"},
};

// Each prefixed bit unit has an entry with its symbol spelled out to "bit"; the byte units and the
// plain bit have none, so their lookup returns null and they keep just their synonyms. Capitals
// matter when adding names: the i in "Mibit" separates 2^20 = 1048576 bits from the 1000000 bits
// of "Mbit". The kilobit takes both "kbit" and "Kbit", in one string, because the lookup returns
// the first entry found for an id.
const AlternativeNames binaryDataAlternativeNames[] = {
    {Yobibit,  "Yibit"},
    {Yottabit, "Ybit"},
    {Zebibit,  "Zibit"},
    {Zettabit, "Zbit"},
    {Exbibit,  "Eibit"},
    {Exabit,   "Ebit"},
    {Pebibit,  "Pibit"},
    {Petabit,  "Pbit"},
    {Tebibit,  "Tibit"},
    {Terabit,  "Tbit"},
    {Gibibit,  "Gibit"},
    {Gigabit,  "Gbit"},
    {Mebibit,  "Mibit"},
    {Megabit,  "Mbit"},
    {Kibibit,  "Kibit"},
    {Kilobit,  "kbit;Kbit"},
};
// clang-format on

} // namespace

// The bit is the default unit, so every size in the rows is counted in bits, the byte units
// included: a kilobyte is 8000, not 1000. Name and description differ here and are translated as
// two separate messages, without a context because the fourth field is null. No format exceptions
// are given, so a gibibyte reads "%1 gibibyte" in the singular and "%1 gibibytes" otherwise. The
// counts come from std::size, so an added row or name is picked up without further change.
const CategoryTable binaryDataTable = {
    BinaryDataCategory,
    "Binary Data", "Binary Data Size", nullptr,
    "binary data unit symbol",
    "%1 value, %2 unit symbol (binary data)",
    binaryDataRows, std::size(binaryDataRows),
    nullptr, 0,
    binaryDataAlternativeNames, std::size(binaryDataAlternativeNames),
};

} // namespace Tesmara
