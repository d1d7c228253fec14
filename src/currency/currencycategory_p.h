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
#include <shared_mutex>

namespace Tesmara
{
struct DownloadResult;
struct UpdateResult;

// Where the exchange-rate document is cached; computed anew on every call,
// since it depends on the client application's name.
QString cacheFilePath();

// Logged when a rate document, read or downloaded, is not XML or names none of
// the currencies.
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

    // Applies the usable rates of the newest day of the document at path
    // (see ratedocument_p.h); true when the file was read to its end without
    // an XML error.
    bool readRateTable(const QString &path);
    // readRateTable() whose result becomes tableLoaded, as after a download.
    void reloadRateTable(const QString &path);
    // Reads the cache file, as a conversion does, unless the table is loaded.
    // After a read that failed, or found no file, it looks at the file again
    // only once cacheLookInterval has passed, and reads it again only when
    // its state has changed since.
    void loadTableIfDue();
    // The date of the rates read last (RateDocument::date); invalid before any.
    QDate tableDate();

    // True while a download is in flight.
    bool downloadPending() const { return m_downloadPending; }

    // Set once a read of the cache file succeeded; conversions look at the
    // file until then. Atomic because conversions test it from any thread.
    std::atomic<bool> tableLoaded{false};
    // Set before the first conversion; tests shorten it.
    std::chrono::nanoseconds cacheLookInterval = std::chrono::seconds(1);
    // For tests: how often conversions looked at the cache file's state, and
    // how often they read the file.
    std::atomic<unsigned> cacheLooks{0};
    std::atomic<unsigned> cacheReads{0};

private:
    using Clock = CoarseClock;

    // What read() gives from the factors of one rate table.
    template<typename Read>
    auto readingOneTable(Read read);
    bool applyRateTable(const QString &path);
    // Under the write lock: applyRateTable() on the cache file, whose result
    // becomes tableLoaded; a failure is remembered with the file's state.
    void loadTable(const QString &path, const FileState &state, Clock::time_point now);
    bool lookDue(Clock::time_point now) const;
    void lookAgainAfter(Clock::time_point time);
    void onRatesDownloaded(const DownloadResult &download);
    // Saves a usable downloaded document over the cache file and applies it.
    UpdateResult takeRates(const DownloadResult &download);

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
    // After a read of the cache file that failed (under m_ratesLock): the
    // file's state then, and whether there is one. Conversions test the time of
    // the next look without the lock.
    FileState m_failedFile;
    bool m_readFailed = false;
    std::atomic<Clock::rep> m_nextLook{Clock::rep(0)};
    // The download in flight, and the jobs that wait for its end.
    bool m_downloadPending = false;
    QMetaObject::Connection m_downloadConnection;
    QList<QPointer<UpdateJob>> m_waitingJobs;
};

} // namespace Tesmara
