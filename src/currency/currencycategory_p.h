// The currency category: conversions that first read the cached exchange-rate
// table, and the download that keeps that table fresh.
#pragma once

#include "../core/coarseclock_p.h"
#include "filestate_p.h"

#include "../core/unitcategory_p.h"

#include <tesmara/updatejob.h>

#include <QDate>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <shared_mutex>

namespace Tesmara
{
struct CacheFile;
struct DownloadResult;
struct RateDocument;
struct UpdateResult;

// Where the exchange-rate document is cached; computed anew on every call,
// since it depends on the client application's name.
QString cacheFilePath();

// Logged when a downloaded document is not XML or names none of the currencies.
inline constexpr char ParseErrorMessage[] = "currency conversion fetch could not parse obtained XML, update aborted";

class CurrencyCategoryPrivate final : public UnitCategoryPrivate
{
public:
    CurrencyCategoryPrivate(CategoryId id, const QString &name, const QString &description);
    ~CurrencyCategoryPrivate() override;

    Value convert(const Value &value, const Unit &toUnit) override;
    std::pair<double, double> factorsOf(const UnitPrivate &from, const UnitPrivate &to) override;
    bool hasOnlineConversionTable() const override;
    UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod) override;

    // Makes the document at path the table: every currency takes its factor
    // as built (none for the online ones), then the usable rates of the
    // newest day of the document (see cachefile_p.h and ratedocument_p.h); a
    // damaged file is logged with what is wrong with it. The result becomes
    // tableLoaded, and the file's state the one that conversions compare the
    // cache file's with. True when the file was read to its end without an
    // error. Announces nothing.
    bool readRateTable(const QString &path);
    // readRateTable() as after a download: the new table is announced too.
    void reloadRateTable(const QString &path);
    // What conversions of online currencies do: when a look is due (at most
    // once per cacheLookInterval), looks at the cache file's state and reads
    // the file when it has changed since the last read, or was never read.
    void loadTableIfDue();
    // The date of the rates read last (RateDocument::date); invalid before any.
    QDate tableDate();

    // True while a download is in flight.
    bool downloadPending() const { return m_downloadPending; }

    // Whether the last read of the cache file read it to its end. Atomic, as
    // threads that convert may read it while another reads the table.
    std::atomic<bool> tableLoaded{false};
    // Set before the first conversion; tests shorten it.
    std::chrono::nanoseconds cacheLookInterval = std::chrono::seconds(1);
    // For tests: how often conversions looked at the cache file's state, and
    // how often they read the file.
    std::atomic<unsigned> cacheLooks{0};
    std::atomic<unsigned> cacheReads{0};
    // For tests: called by every read of a pair of factors between its two
    // loads, where a reader that a new table overtakes must not mix them. Set
    // before any thread converts.
    std::function<void()> betweenFactorReads;

private:
    using Clock = CoarseClock;
    // What a synchronisation needs to know of the cache file.
    struct CacheState {
        FileState file;
        bool complete = false;
        QDate date;
    };

    // Whether a conversion of the unit needs the table: true for the online
    // currencies (and for units of no currency, which do not come here).
    bool needsTable(const UnitPrivate *unit) const;
    // The factors of the two units, from one table.
    std::pair<double, double> readFactors(const UnitPrivate &from, const UnitPrivate &to);
    // Under the write lock: readRateTable(), whose result becomes tableLoaded
    // and the file's state the one remembered; true when the table changed
    // (anything but a missing file after a missing file).
    bool loadTable(const QString &path);
    // Under the write lock: applies the file and logs a damaged one.
    CacheFile applyRateTable(const QString &path);
    // Every currency's factor: the document's usable rate, or the one it was
    // built with (none for the online currencies).
    void setFactors(const RateDocument &document);
    // Looks at the cache file now, reads it if it changed, and tells what it holds.
    CacheState lookAtCacheNow();
    bool cacheIsFresh(std::chrono::seconds updateSkipPeriod);
    bool lookDue(Clock::time_point now) const;
    void lookAgainAfter(Clock::time_point time);
    void onRatesDownloaded(const DownloadResult &download);
    // Saves a usable downloaded document over the cache file and applies it.
    UpdateResult takeRates(const DownloadResult &download);

    // Bit (id - Eur) set for each currency whose factor comes from the table.
    const std::uint64_t m_onlineUnits;
    // Writers: the reads of the table. Readers: the conversions, so that one
    // conversion never mixes the rates of two documents. A standard lock, as
    // ThreadSanitizer follows it into the system's locks.
    std::shared_mutex m_ratesLock;
    // Odd while a read of the table changes the factors (under m_ratesLock).
    // A conversion that sees the same even count before and after reading two
    // factors read them from one document, without taking the lock.
    std::atomic<unsigned> m_ratesVersion{0};
    // The date of the rates read last (under m_ratesLock).
    QDate m_tableDate;
    // The state of the cache file at its last read, and whether there was
    // one (under m_ratesLock). Conversions test the time of the next look
    // without the lock.
    FileState m_readFile;
    bool m_everRead = false;
    std::atomic<Clock::rep> m_nextLook{Clock::rep(0)};
    // The download in flight, and the jobs that wait for its end.
    bool m_downloadPending = false;
    QMetaObject::Connection m_downloadConnection;
    QList<QPointer<UpdateJob>> m_waitingJobs;
};

} // namespace Tesmara
