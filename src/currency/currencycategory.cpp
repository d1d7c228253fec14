// The exchange-rate table: the cached copy of the bank's daily reference-rate
// document, read lazily before the first currency conversion and after every
// download.
#include "currencycategory_p.h"

#include "../core/logging_p.h"
#include "../core/unit_p.h"
#include "../core/value_p.h"

#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cmath>
#include <mutex>

namespace Tesmara
{

namespace
{
// Walks the rate entries ("Cube" elements in any namespace) that name a unit of
// the category and hands each unit with its "rate" attribute to apply. True
// when the document is well-formed; a document with an XML error has had the
// entries before the error handed on. The document comes from the network, so
// it goes to Qt's XML reader and nowhere else.
template<typename Apply>
bool forEachRateEntry(const QByteArray &document, const UnitIndex<QString> &unitsByName, Apply apply)
{
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Cube")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!attributes.hasAttribute(QLatin1String("currency")))
            continue;
        const Unit unit = unitsByName.value(attributes.value(QLatin1String("currency")));
        if (!unit.isValid())
            continue;
        apply(unit, attributes.value(QLatin1String("rate")));
    }
    return !reader.hasError();
}

// A rate is units per euro, so only a finite positive rate with a finite
// reciprocal gives a factor; rates of at most 1e-12 count as zero.
bool isUsableRate(double rate)
{
    return !(std::abs(rate) <= 1e-12) && std::isfinite(rate) && rate > 0 && std::isfinite(1.0 / rate);
}

} // namespace

QString cacheFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/libtesmara/currency.xml");
}

CurrencyCategoryPrivate::CurrencyCategoryPrivate(CategoryId id, const QString &name, const QString &description)
    : UnitCategoryPrivate(id, name, description)
{
}

CurrencyCategoryPrivate::~CurrencyCategoryPrivate()
{
    // A download outlives a category that a test built on its own; its
    // handler must not reach this object then.
    QObject::disconnect(m_downloadConnection);
}

Value CurrencyCategoryPrivate::convert(const Value &value, const Unit &toUnit)
{
    if (!tableLoaded.load(std::memory_order_acquire)) {
        const std::unique_lock<std::shared_mutex> locker(m_ratesLock);
        if (!tableLoaded.load(std::memory_order_relaxed))
            tableLoaded.store(applyRateTable(cacheFilePath()), std::memory_order_release);
    }
    const unsigned before = m_ratesVersion.load(std::memory_order_acquire);
    if ((before & 1) == 0) {
        const double number = convertedNumber(value, toUnit);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_ratesVersion.load(std::memory_order_relaxed) == before)
            return ValuePrivate::make(number, toUnit);
    }
    // A read of the table is under way: wait for it.
    const std::shared_lock<std::shared_mutex> locker(m_ratesLock);
    return UnitCategoryPrivate::convert(value, toUnit);
}

bool CurrencyCategoryPrivate::hasOnlineConversionTable() const
{
    return true;
}

bool CurrencyCategoryPrivate::readRateTable(const QString &path)
{
    const std::unique_lock<std::shared_mutex> locker(m_ratesLock);
    return applyRateTable(path);
}

void CurrencyCategoryPrivate::reloadRateTable(const QString &path)
{
    const std::unique_lock<std::shared_mutex> locker(m_ratesLock);
    tableLoaded.store(applyRateTable(path), std::memory_order_release);
}

bool CurrencyCategoryPrivate::applyRateTable(const QString &path)
{
    // Called under the write lock; conversions without the lock see the count
    // odd, or changed, and take the lock instead.
    m_ratesVersion.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    struct Done {
        std::atomic<unsigned> &version;
        ~Done() { version.fetch_add(1, std::memory_order_release); }
    } done{m_ratesVersion};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    // One read of the (small) document; the readers then go over it.
    const bool complete = forEachRateEntry(file.readAll(), unitsByName, [](Unit unit, QStringView rateText) {
        const double rate = rateText.toDouble();
        if (!isUsableRate(rate))
            return;
        UnitPrivate::get(unit)->setMultiplier(1.0 / rate);
        qCDebug(logCategory).noquote() << "currency updated:" << unit.description() << rate;
    });
    if (!complete)
        qCCritical(logCategory, "%s", ParseErrorMessage);
    return complete;
}

bool CurrencyCategoryPrivate::holdsRateEntries(const QByteArray &document) const
{
    bool namesCurrency = false;
    const bool complete =
        forEachRateEntry(document, unitsByName, [&namesCurrency](const Unit &, QStringView) { namesCurrency = true; });
    return complete && namesCurrency;
}

} // namespace Tesmara
