// The exchange-rate reader on arbitrary bytes: it never crashes or leaks, and
// afterwards every currency factor is the one it had before or a finite,
// positive number, exactly the one that a plain reading of the rules gives.
// The check that decides whether a download may replace the cache file must
// agree with the reader.
#include "fuzztargets.h"

#include "core/unit_p.h"
#include "currency/currencycategory_p.h"
#include "currency/currencytable_p.h"

#include <tesmara/unitcategory.h>

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Tesmara;

namespace
{

// Drops the library's messages, which would flood the output, and passes on
// everything else.
QtMessageHandler previousHandler = nullptr;
void dropLibraryMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && std::strcmp(context.category, "fenro.tesmara") == 0)
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The factors that the document should leave, by the rules alone and the
// slow way: every "Cube" element (any namespace) whose "currency" attribute
// names a unit of the category and whose "rate" reads with toDouble() as a
// finite rate above 1e-12 with a finite reciprocal sets that unit's factor to
// the reciprocal; later entries win; entries before an XML error count.
std::vector<double> expectedFactors(const UnitCategory &category, const QByteArray &document,
                                    std::vector<double> factors)
{
    const QList<Unit> units = category.units();
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Cube")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!attributes.hasAttribute(QLatin1String("currency")))
            continue;
        const Unit unit = category.unit(attributes.value(QLatin1String("currency")).toString());
        const double rate = attributes.value(QLatin1String("rate")).toDouble();
        if (!unit.isValid() || std::abs(rate) <= 1e-12 || !std::isfinite(rate) || rate <= 0
            || !std::isfinite(1.0 / rate))
            continue;
        factors.at(std::size_t(units.indexOf(unit))) = 1.0 / rate;
    }
    return factors;
}

struct Fixture {
    Fixture()
    {
        previousHandler = qInstallMessageHandler(dropLibraryMessages);
        // Debug messages on, so that the message of every applied rate is built too.
        QLoggingCategory::setFilterRules(QStringLiteral("fenro.tesmara.debug=true"));
        for (const Unit &unit : category.units())
            builtFactors.push_back(UnitPrivate::get(unit)->multiplier());
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("currency.xml"));
    // A category of its own: the registry's stays as built.
    const UnitCategory category = createCurrencyCategory();
    CurrencyCategoryPrivate *const data = static_cast<CurrencyCategoryPrivate *>(UnitCategoryPrivate::get(category));
    std::vector<double> builtFactors;
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

} // namespace

QByteArray Fuzz::rateTable(const std::uint8_t *bytes, std::size_t size)
{
    Fixture &f = fixture();
    if (!f.folder.isValid())
        return "no temporary folder";
    const QByteArray document(reinterpret_cast<const char *>(bytes), qsizetype(size));

    // Every input starts from the factors as built: NaN for the online currencies.
    const QList<Unit> units = f.category.units();
    for (qsizetype i = 0; i < units.size(); ++i)
        UnitPrivate::get(units.at(i))->setMultiplier(f.builtFactors.at(std::size_t(i)));

    QFile file(f.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(document) != document.size())
        return "cannot write the document";
    file.close();

    const bool read = f.data->readRateTable(f.path);

    const std::vector<double> expected = expectedFactors(f.category, document, f.builtFactors);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const double before = f.builtFactors.at(std::size_t(i));
        const double after = UnitPrivate::get(units.at(i))->multiplier();
        const QByteArray unit = units.at(i).symbol().toUtf8();
        if (!sameBits(after, before) && !(std::isfinite(after) && after > 0))
            return "factor of " + unit + " became " + QByteArray::number(after, 'g', 17);
        if (!sameBits(after, expected.at(std::size_t(i))))
            return "factor of " + unit + " is " + QByteArray::number(after, 'g', 17) + " instead of "
                + QByteArray::number(expected.at(std::size_t(i)), 'g', 17);
    }

    // A body that the download would accept must read as a complete table.
    if (f.data->holdsRateEntries(document) && !read)
        return "a document accepted for download does not read to its end";
    return QByteArray();
}

#ifdef TESMARA_LIBFUZZER
TESMARA_FUZZ_ENTRY(Fuzz::rateTable)
#endif
