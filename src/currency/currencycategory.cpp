// The exchange-rate table: the cached copy of the bank's reference-rate
// document, read lazily before the first currency conversion and after every
// download; a copy that cannot be read is read again only once it changed.
#include "currencycategory_p.h"
#include "ratedocument_p.h"

#include "../core/logging_p.h"
#include "../core/unit_p.h"
#include "../core/value_p.h"

#include <QFile>
#include <QStandardPaths>

#include <mutex>

namespace Tesmara
{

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

template<typename Read>
auto CurrencyCategoryPrivate::readingOneTable(Read read)
{
    const unsigned before = m_ratesVersion.load(std::memory_order_acquire);
    if ((before & 1) == 0) {
        const auto result = read();
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_ratesVersion.load(std::memory_order_relaxed) == before)
            return result;
    }
    // A read of the table is under way: wait for it.
    const std::shared_lock<std::shared_mutex> locker(m_ratesLock);
    return read();
}

Value CurrencyCategoryPrivate::convert(const Value &value, const Unit &toUnit)
{
    // Tested here as well, so that a conversion with the table loaded makes no call.
    if (!tableLoaded.load(std::memory_order_acquire))
        loadTableIfDue();
    return ValuePrivate::make(readingOneTable([&] { return convertedNumber(value, toUnit); }), toUnit);
}

std::pair<double, double> CurrencyCategoryPrivate::factorsOf(const UnitPrivate &from, const UnitPrivate &to)
{
    if (!tableLoaded.load(std::memory_order_acquire))
        loadTableIfDue();
    return readingOneTable([&] { return std::pair(from.multiplier(), to.multiplier()); });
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
    loadTable(path, FileState::of(path), Clock::now());
}

void CurrencyCategoryPrivate::loadTableIfDue()
{
    if (tableLoaded.load(std::memory_order_acquire))
        return;
    // A clock read and a compare while no look is due: a conversion of a
    // currency without rates then costs what any failed conversion costs.
    const Clock::time_point now = Clock::now();
    if (!lookDue(now))
        return;
    const std::unique_lock<std::shared_mutex> locker(m_ratesLock);
    if (tableLoaded.load(std::memory_order_relaxed) || !lookDue(now))
        return;
    const QString path = cacheFilePath();
    const FileState state = FileState::of(path);
    cacheLooks.fetch_add(1, std::memory_order_relaxed);
    // The file that failed to read, unchanged, would fail again: neither read
    // nor logged.
    if (m_readFailed && state == m_failedFile) {
        lookAgainAfter(now + cacheLookInterval);
        return;
    }
    cacheReads.fetch_add(1, std::memory_order_relaxed);
    loadTable(path, state, now);
}

void CurrencyCategoryPrivate::loadTable(const QString &path, const FileState &state, Clock::time_point now)
{
    const bool loaded = applyRateTable(path);
    tableLoaded.store(loaded, std::memory_order_release);
    m_readFailed = !loaded;
    m_failedFile = state;
    lookAgainAfter(now + cacheLookInterval);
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

    const RateDocument document = readRateDocument(&file, unitsByName);
    for (const RateEntry &entry : document.entries) {
        if (!isUsableRate(entry.rate))
            continue;
        UnitPrivate::get(entry.unit)->setMultiplier(1.0 / entry.rate);
        qCDebug(logCategory).noquote() << "currency updated:" << entry.unit.description() << entry.rate;
    }
    m_tableDate = document.date;
    if (!document.complete)
        qCCritical(logCategory, "%s", ParseErrorMessage);
    return document.complete;
}

} // namespace Tesmara
