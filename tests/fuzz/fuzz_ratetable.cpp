// The exchange-rate reader on arbitrary bytes: it never crashes or leaks, and
// afterwards every currency factor is the one it was built with or a finite,
// positive number, exactly the one that a plain reading of the rules gives,
// and the table's date is the newest day's.
// The check that decides whether a download may replace the cache file must
// agree with the reader: the cache file and a download are read alike.
#include "fuzztargets.h"

#include "core/unit_p.h"
#include "currency/currencycategory_p.h"
#include "currency/currencytable_p.h"
#include "currency/onlineupdate_p.h"
#include "currency/ratedocument_p.h"
#include "currency/updatejob_p.h"

#include <tesmara/unitcategory.h>

#include <QDate>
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
// slow way. A document past 1 MiB is not read. An entry is a "Cube" element
// (any namespace) whose "currency" attribute names a unit of the category; its
// day is the "time" attribute, as an ISO date, of the innermost "Cube" around
// it (itself included) that has one. The entries of the newest valid day count
// or, when no entry has a valid day, the others; of those, each for a currency
// without a fixed factor (the euro has one) whose "rate" reads with toDouble()
// as a finite rate above 1e-12 with a finite reciprocal sets that unit's
// factor to the reciprocal; later entries win; entries before an XML error or
// a document type declaration count. A newest day after tomorrow leaves
// nothing, and no date.
struct ExpectedTable {
    std::vector<double> factors;
    QDate date;
};

ExpectedTable expectedTable(const UnitCategory &category, const QByteArray &document, std::vector<double> factors)
{
    struct Entry {
        Unit unit;
        double rate;
        QDate day;
    };
    const QList<Unit> units = category.units();
    if (document.size() > 1024 * 1024)
        return {std::move(factors), QDate()};
    std::vector<Entry> entries;
    std::vector<QDate> days{QDate()}; // the day of each open element, the document's first
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            break;
        if (token == QXmlStreamReader::EndElement)
            days.pop_back();
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const bool cube = reader.name() == u"Cube";
        days.push_back(cube && attributes.hasAttribute(QLatin1String("time"))
                           ? QDate::fromString(attributes.value(QLatin1String("time")).toString(), Qt::ISODate)
                           : days.back());
        if (!cube || !attributes.hasAttribute(QLatin1String("currency")))
            continue;
        const Unit unit = category.unit(attributes.value(QLatin1String("currency")).toString());
        if (unit.isValid())
            entries.push_back({unit, attributes.value(QLatin1String("rate")).toDouble(), days.back()});
    }
    QDate newest;
    for (const Entry &entry : entries) {
        if (entry.day.isValid() && (!newest.isValid() || entry.day > newest))
            newest = entry.day;
    }
    if (newest.isValid() && newest > QDate::currentDate().addDays(1))
        return {std::move(factors), QDate()};
    const std::vector<double> built = factors; // NaN: the online currencies
    for (const Entry &entry : entries) {
        const double rate = entry.rate;
        const std::size_t index = std::size_t(units.indexOf(entry.unit));
        if (entry.day != newest || !std::isnan(built.at(index)) || std::abs(rate) <= 1e-12 || !std::isfinite(rate)
            || rate <= 0 || !std::isfinite(1.0 / rate))
            continue;
        factors.at(index) = 1.0 / rate;
    }
    return {std::move(factors), newest};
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

    const ExpectedTable expected = expectedTable(f.category, document, f.builtFactors);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const double before = f.builtFactors.at(std::size_t(i));
        const double after = UnitPrivate::get(units.at(i))->multiplier();
        const QByteArray unit = units.at(i).symbol().toUtf8();
        if (!sameBits(after, before) && !(std::isfinite(after) && after > 0))
            return "factor of " + unit + " became " + QByteArray::number(after, 'g', 17);
        if (!sameBits(after, expected.factors.at(std::size_t(i))))
            return "factor of " + unit + " is " + QByteArray::number(after, 'g', 17) + " instead of "
                + QByteArray::number(expected.factors.at(std::size_t(i)), 'g', 17);
    }
    if (f.data->tableDate() != expected.date)
        return "the table's date is " + f.data->tableDate().toString(Qt::ISODate).toUtf8() + " instead of "
            + expected.date.toString(Qt::ISODate).toUtf8();

    // A body that the download would accept, read whole as the download reads
    // it, must read as a complete table from the file as well.
    const UpdateResult refusal = downloadRefusal(readRateDocument(document, f.data->unitsByName), RateDocument());
    if (refusal.error == UpdateJob::NoError && !read)
        return "a document accepted for download does not read to its end";
    return QByteArray();
}

#ifdef TESMARA_LIBFUZZER
TESMARA_FUZZ_ENTRY(Fuzz::rateTable)
#endif
