// The exchange-rate reader on arbitrary bytes: it never crashes or leaks, and
// afterwards every currency factor is the one it had before or a finite,
// positive number. The check that decides whether a download may replace the
// cache file must agree with the reader.
#include "fuzztargets.h"

#include "catalogue/catalogue_p.h"
#include "core/unit_p.h"
#include "currency/currencycategory_p.h"

#include <tesmara/unitcategory.h>

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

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

    for (qsizetype i = 0; i < units.size(); ++i) {
        const double before = f.builtFactors.at(std::size_t(i));
        const double after = UnitPrivate::get(units.at(i))->multiplier();
        if (!sameBits(after, before) && !(std::isfinite(after) && after > 0))
            return "factor of " + units.at(i).symbol().toUtf8() + " became " + QByteArray::number(after, 'g', 17);
    }

    // A body that the download would accept must read as a complete table.
    if (f.data->holdsRateEntries(document) && !read)
        return "a document accepted for download does not read to its end";
    return QByteArray();
}

#ifdef TESMARA_LIBFUZZER
TESMARA_FUZZ_ENTRY(Fuzz::rateTable)
#endif
