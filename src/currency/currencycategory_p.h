// The currency category: conversions that first read the cached exchange-rate
// table, and the download that keeps that table fresh.
#pragma once

#include "../core/unitcategory_p.h"

#include <tesmara/updatejob.h>

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <shared_mutex>

namespace Tesmara
{
struct DownloadResult;
struct UpdateResult;

// Where the exchange-rate document is cached; computed anew on every call,
// since it depends on the client application's name.
QString cacheFilePath();

// Logged when a rate document, read or downloaded, is not usable.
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

    // Applies every usable rate entry of the document at path; true when the
    // file was read to its end without an XML error.
    bool readRateTable(const QString &path);
    // readRateTable() whose result becomes tableLoaded, as after a download.
    void reloadRateTable(const QString &path);
    // True when the document has no XML error and at least one rate entry that
    // names a currency of this category; applies nothing.
    bool holdsRateEntries(const QByteArray &document) const;

    // True while a download is in flight.
    bool downloadPending() const { return m_downloadPending; }

    // Set once a read of the cache file succeeded; conversions read the file
    // until then. Atomic because conversions test it from any thread.
    std::atomic<bool> tableLoaded{false};

private:
    // Reads the cache file before the first conversion, and at every
    // conversion until a read succeeds.
    void loadTableOnce();
    // What read() gives from the factors of one rate table.
    template<typename Read>
    auto readingOneTable(Read read);
    bool applyRateTable(const QString &path);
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
    // The download in flight, and the jobs that wait for its end.
    bool m_downloadPending = false;
    QMetaObject::Connection m_downloadConnection;
    QList<QPointer<UpdateJob>> m_waitingJobs;
};

} // namespace Tesmara
