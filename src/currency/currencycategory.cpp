// The exchange-rate table: the cached copy of the bank's reference-rate
// document, read before the first conversion of an online currency, after
// every download, and whenever a conversion finds the file changed; the
// conversions between currencies with fixed factors never look at it.
#include "cachefile_p.h"
#include "currencycategory_p.h"
#include "currencytable_p.h"
#include "ratedocument_p.h"

#include "../core/factorconversion_p.h"
#include "../core/logging_p.h"
#include "../core/unit_p.h"
#include "../core/value_p.h"

#include <tesmara/exchangeratenotifier.h>

#include <QStandardPaths>

#include <mutex>

namespace Tesmara
{

namespace
{
void announce(const QDate &date)
{
    Q_EMIT ExchangeRateNotifier::instance()->tableRead(date);
}
} // namespace

QString cacheFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/libtesmara/currency.xml");
}

CurrencyCategoryPrivate::CurrencyCategoryPrivate(CategoryId id, const QString &name, const QString &description)
    : UnitCategoryPrivate(id, name, description)
    , m_onlineUnits(onlineCurrencies())
{
}

CurrencyCategoryPrivate::~CurrencyCategoryPrivate()
{
    // A download outlives a category that a test built on its own; its
    // handler must not reach this object then.
    QObject::disconnect(m_downloadConnection);
}

bool CurrencyCategoryPrivate::needsTable(const UnitPrivate *unit) const
{
    const unsigned bit = unit ? unsigned(unit->id - Eur) : 64;
    return bit >= 64 || (m_onlineUnits >> bit & 1) != 0;
}

std::pair<double, double> CurrencyCategoryPrivate::readFactors(const UnitPrivate &from, const UnitPrivate &to)
{
    const auto read = [&] {
        const double fromFactor = from.multiplier();
        if (betweenFactorReads)
            betweenFactorReads();
        return std::pair(fromFactor, to.multiplier());
    };
    const unsigned before = m_ratesVersion.load(std::memory_order_acquire);
    if ((before & 1) == 0) {
        const auto factors = read();
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_ratesVersion.load(std::memory_order_relaxed) == before)
            return factors;
    }
    // A read of the table is under way, or overtook this one: wait for it.
    const std::shared_lock<std::shared_mutex> locker(m_ratesLock);
    return read();
}

Value CurrencyCategoryPrivate::convert(const Value &value, const Unit &toUnit)
{
    const ValuePrivate *source = ValuePrivate::get(value);
    const UnitPrivate *from = source ? UnitPrivate::get(source->unit) : nullptr;
    const UnitPrivate *to = UnitPrivate::get(toUnit);
    if (!from || !to)
        return UnitCategoryPrivate::convert(value, toUnit);
    if (needsTable(from) || needsTable(to))
        loadTableIfDue();
    if (from == to)
        return ValuePrivate::make(source->number, toUnit); // no steps: the number as it is
    // What toDefault() and fromDefault() of two units with factors compute,
    // kept clear of overflow.
    const auto [fromFactor, toFactor] = readFactors(*from, *to);
    return ValuePrivate::make(convertByFactors(source->number, fromFactor, toFactor), toUnit);
}

std::pair<double, double> CurrencyCategoryPrivate::factorsOf(const UnitPrivate &from, const UnitPrivate &to)
{
    if (needsTable(&from) || needsTable(&to))
        loadTableIfDue();
    return readFactors(from, to);
}

bool CurrencyCategoryPrivate::hasOnlineConversionTable() const
{
    return true;
}

bool CurrencyCategoryPrivate::readRateTable(const QString &path)
{
    const std::unique_lock<std::shared_mutex> locker(m_ratesLock);
    loadTable(path);
    lookAgainAfter(Clock::now() + cacheLookInterval);
    return tableLoaded.load(std::memory_order_relaxed);
}

void CurrencyCategoryPrivate::reloadRateTable(const QString &path)
{
    readRateTable(path);
    // Without the lock: a slot may convert.
    announce(tableDate());
}

void CurrencyCategoryPrivate::loadTableIfDue()
{
    // A clock read and a compare while no look is due: a conversion then
    // costs what any conversion costs, with a table or without.
    const Clock::time_point now = Clock::now();
    if (!lookDue(now))
        return;
    bool changed = false;
    QDate date;
    {
        const std::unique_lock<std::shared_mutex> locker(m_ratesLock);
        if (!lookDue(now))
            return;
        const QString path = cacheFilePath();
        cacheLooks.fetch_add(1, std::memory_order_relaxed);
        // A file unchanged since its last read would read the same, so it is
        // neither read nor logged again.
        if (!m_everRead || FileState::of(path) != m_readFile) {
            cacheReads.fetch_add(1, std::memory_order_relaxed);
            changed = loadTable(path);
        }
        // Set last, so that threads that meet the first read wait for it.
        lookAgainAfter(now + cacheLookInterval);
        date = m_tableDate;
    }
    if (changed)
        announce(date);
}

CurrencyCategoryPrivate::CacheState CurrencyCategoryPrivate::lookAtCacheNow()
{
    bool changed = false;
    CacheState state;
    {
        const std::unique_lock<std::shared_mutex> locker(m_ratesLock);
        const QString path = cacheFilePath();
        if (!m_everRead || FileState::of(path) != m_readFile) {
            cacheReads.fetch_add(1, std::memory_order_relaxed);
            changed = loadTable(path);
            lookAgainAfter(Clock::now() + cacheLookInterval);
        }
        state = {m_readFile, tableLoaded.load(std::memory_order_relaxed), m_tableDate};
    }
    if (changed)
        announce(state.date);
    return state;
}

bool CurrencyCategoryPrivate::loadTable(const QString &path)
{
    const CacheFile file = applyRateTable(path);
    const bool changed = file.state.exists || (m_everRead && m_readFile.exists);
    tableLoaded.store(file.status == CacheFile::Read, std::memory_order_release);
    m_readFile = file.state;
    m_everRead = true;
    return changed;
}

bool CurrencyCategoryPrivate::lookDue(Clock::time_point now) const
{
    return now.time_since_epoch().count() >= m_nextLook.load(std::memory_order_relaxed);
}

void CurrencyCategoryPrivate::lookAgainAfter(Clock::time_point time)
{
    m_nextLook.store(time.time_since_epoch().count(), std::memory_order_relaxed);
}

QDate CurrencyCategoryPrivate::tableDate()
{
    const std::shared_lock<std::shared_mutex> locker(m_ratesLock);
    return m_tableDate;
}

void CurrencyCategoryPrivate::setFactors(const RateDocument &document)
{
    // Each factor is written once, straight from the old table's to the new
    // one's: a reader of one unit's factor alone never sees a third value.
    const CurrencyTable &table = currencyTable();
    for (std::size_t i = 0; i < table.rowCount; ++i) {
        const Unit unit = unitsById.value(table.rows[i].id);
        if (!unit.isValid())
            continue;
        double factor = table.rows[i].factor;
        for (const RateEntry &entry : document.entries) {
            if (entry.unit == unit && isUsableRate(entry.rate))
                factor = 1.0 / entry.rate;
        }
        UnitPrivate::get(unit)->setMultiplier(factor);
    }
}

CacheFile CurrencyCategoryPrivate::applyRateTable(const QString &path)
{
    // Called under the write lock; conversions without the lock see the count
    // odd, or changed, and take the lock instead.
    m_ratesVersion.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    struct Done {
        std::atomic<unsigned> &version;
        ~Done() { version.fetch_add(1, std::memory_order_release); }
    } done{m_ratesVersion};

    CacheFile file = readCacheFile(path, unitsByName);
    // One table: what the file gives, as a process that reads it first would
    // have it, and nothing left of the one before.
    setFactors(file.document);
    for (const RateEntry &entry : file.document.entries) {
        if (isUsableRate(entry.rate))
            qCDebug(logCategory).noquote() << "currency updated:" << entry.unit.description() << entry.rate;
    }
    m_tableDate = file.document.date;
    if (file.status == CacheFile::Damaged)
        qCCritical(logCategory).noquote()
            << QStringLiteral("the exchange-rate cache %1 is damaged: %2").arg(path, file.damage);
    return file;
}

} // namespace Tesmara
