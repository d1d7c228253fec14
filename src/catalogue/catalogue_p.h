// The catalogue as data: each category is a table of unit rows, one file per
// category, and the list of those tables, which the registry builds and the
// tools walk.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/unitcategory.h>

#include "../core/categorybuilder_p.h"

#include <QByteArray>
#include <QList>

#include <cstddef>

namespace Tesmara
{

// One unit as its table states it. Unless formats are given, the real format is
// "%1 " + description, the integer plural the same, and the singular "%1 " + singular.
struct UnitRow {
    UnitId id;
    const char *symbol;
    double factor;
    Role role;
    const char *singular;
    const char *description;
    const char *synonyms;
    UnitFactory make = nullptr;
};

// The formats of a unit that does not follow the rule above.
struct FormatException {
    UnitId id;
    const char *real;
    const char *singular;
    const char *plural;
};

// Names of a unit that are the same in every language and so are not
// translated: other spellings (British, ASCII forms of symbols, a capital L)
// that are no translations of its synonyms, whose translation keys therefore
// stay as they are. They are found like the synonyms and come after them.
struct AlternativeNames {
    UnitId id;
    const char *names; // separated by ';'
};

struct CategoryTable {
    CategoryId id;
    const char *name;
    const char *description;
    const char *nameContext; // nullptr: name and description have no context
    const char *symbolContext;
    const char *symbolFormatContext;
    const UnitRow *rows;
    std::size_t rowCount;
    const FormatException *exceptions;
    std::size_t exceptionCount;
    const AlternativeNames *alternatives;
    std::size_t alternativeCount;
};

// The three formats of a row, after the rule and the table's exceptions.
struct UnitFormats {
    QByteArray real;
    QByteArray singular;
    QByteArray plural;
};
UnitFormats formatsOf(const CategoryTable &table, const UnitRow &row);

// Builds a category from its table, translating names, symbols, descriptions
// and synonyms now.
UnitCategory buildCategory(const CategoryTable &table);

// The message contexts of the rows' descriptions and synonyms.
inline constexpr char DescriptionContext[] = "unit description in lists";
inline constexpr char SynonymsContext[] = "unit synonyms for matching user input";

// The categories of the catalogue in the order of their ids; currency, which
// has a table of another shape (src/currency), is not among them. X(name)
// stands for the table nameTable, defined in the category's own file. The
// tables are declared from this list and catalogueTables() is made from it,
// so that a category is added here and nowhere else.
// clang-format off
#define TESMARA_CATALOGUE_TABLES(X) \
    X(length)                       \
    X(area)                         \
    X(volume)                       \
    X(temperature)                  \
    X(speed)                        \
    X(mass)                         \
    X(pressure)                     \
    X(energy)                       \
    X(power)                        \
    X(time)                         \
    X(fuelEfficiency)               \
    X(density)                      \
    X(weightPerArea)                \
    X(acceleration)                 \
    X(angle)                        \
    X(frequency)                    \
    X(force)                        \
    X(thermalConductivity)          \
    X(thermalFluxDensity)           \
    X(thermalGeneration)            \
    X(voltage)                      \
    X(electricalCurrent)            \
    X(electricalResistance)         \
    X(permeability)                 \
    X(binaryData)                   \
    X(dataRate)                     \
    X(volumetricFlow)               \
    X(torque)
// clang-format on

#define TESMARA_DECLARE_CATALOGUE_TABLE(name) extern const CategoryTable name##Table;
TESMARA_CATALOGUE_TABLES(TESMARA_DECLARE_CATALOGUE_TABLE)
#undef TESMARA_DECLARE_CATALOGUE_TABLE

// Every table of the list above, in its order.
QList<const CategoryTable *> catalogueTables();

} // namespace Tesmara
