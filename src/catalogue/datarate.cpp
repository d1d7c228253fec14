// Data rate: bits and bytes per second, with decimal and binary prefixes.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow dataRateRows[] = {
    {BitPerSecond,      "bit/s",  1.0,          Role::Default, "bit per second",      "bits per second",      "bit per second;bits per second;bit/s;b/s;bps"},
    {KilobitPerSecond,  "kbit/s", 1000.0,       Role::Common,  "kilobit per second",  "kilobits per second",  "kilobit per second;kilobits per second;kbit/s;kb/s;kbps"},
    {MegabitPerSecond,  "Mbit/s", 1000000.0,    Role::Common,  "megabit per second",  "megabits per second",  "megabit per second;megabits per second;Mbit/s;Mb/s;Mbps"},
    {GigabitPerSecond,  "Gbit/s", 1e9,          Role::Common,  "gigabit per second",  "gigabits per second",  "gigabit per second;gigabits per second;Gbit/s;Gb/s;Gbps"},
    {TerabitPerSecond,  "Tbit/s", 1e12,         Role::Plain,   "terabit per second",  "terabits per second",  "terabit per second;terabits per second;Tbit/s;Tb/s;Tbps"},
    {BytePerSecond,     "B/s",    8.0,          Role::Plain,   "byte per second",     "bytes per second",     "byte per second;bytes per second;B/s"},
    {KilobytePerSecond, "kB/s",   8000.0,       Role::Common,  "kilobyte per second", "kilobytes per second", "kilobyte per second;kilobytes per second;kB/s;KB/s"},
    {MegabytePerSecond, "MB/s",   8000000.0,    Role::Common,  "megabyte per second", "megabytes per second", "megabyte per second;megabytes per second;MB/s"},
    {GigabytePerSecond, "GB/s",   8e9,          Role::Plain,   "gigabyte per second", "gigabytes per second", "gigabyte per second;gigabytes per second;GB/s"},
    {KibibytePerSecond, "KiB/s",  8192.0,       Role::Plain,   "kibibyte per second", "kibibytes per second", "kibibyte per second;kibibytes per second;KiB/s;kiB/s"},
    {MebibytePerSecond, "MiB/s",  8388608.0,    Role::Common,  "mebibyte per second", "mebibytes per second", "mebibyte per second;mebibytes per second;MiB/s"},
    {GibibytePerSecond, "GiB/s",  8589934592.0, Role::Plain,   "gibibyte per second", "gibibytes per second", "gibibyte per second;gibibytes per second;GiB/s"},
};
// clang-format on

} // namespace

// The factors count bits per second, so a byte unit carries 8 times its prefix: kB/s is 8 × 1000 =
// 8000, while KiB/s is 8 × 1024 = 8192 and GiB/s is 8 × 1024³ = 8589934592. One MB/s is therefore
// 8000000 / 1000000 = 8 Mbit/s. The spelling "KB/s" belongs to the decimal kilobyte, not to the
// binary one. Case carries meaning among the names: "b/s" is the bit and "B/s" the byte, a factor
// of 8 apart. No row needs its own formats, because each description is already the plural that
// the rule puts after "%1 ".
const CategoryTable dataRateTable = {
    DataRateCategory,
    "Data Rate", "Data Rate", nullptr,
    "data rate unit symbol",
    "%1 value, %2 unit symbol (data rate)",
    dataRateRows, std::size(dataRateRows),
    nullptr, 0,
    nullptr, 0,
};

} // namespace Tesmara
