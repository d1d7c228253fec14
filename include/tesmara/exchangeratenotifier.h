// Tells the process that the currency category read a new exchange-rate table.
#pragma once

#include <tesmara/tesmara_export.h>

#include <QDate>
#include <QObject>

namespace Tesmara
{

/**
 * @brief The one object of the process that announces each new exchange-rate
 * table that the currency category reads.
 *
 * The currency category reads its table from the cache file before the first
 * currency conversion, after every download that saved new rates, and again
 * whenever a conversion, a synchronisation or Currency::conversionTableDate()
 * finds that the file has changed since it was last read (another process
 * saved new rates, say): conversions look at the file at most once a second.
 * Each of those reads emits tableRead() once the new table is in use, with
 * the table's date, also when the file turned out damaged or gone, since the
 * rates change then too.
 *
 * @code
 * QObject::connect(Tesmara::ExchangeRateNotifier::instance(), &Tesmara::ExchangeRateNotifier::tableRead,
 *                  label, [label](const QDate &date) { label->setText(date.toString(Qt::ISODate)); });
 * @endcode
 *
 * The signal is emitted in the thread that read the table, which is any
 * thread that converts currencies; a receiver in another thread gets it
 * through that thread's event loop, as with any connection of the automatic
 * type. The object lives in the thread of the application object when there
 * is one as it is first asked for, and in the asking thread otherwise. Only
 * the library creates it; it lasts as long as the process.
 */
class TESMARA_EXPORT ExchangeRateNotifier : public QObject
{
    Q_OBJECT
public:
    /** The notifier of the process, created on the first call. */
    static ExchangeRateNotifier *instance();

Q_SIGNALS:
    /**
     * The currency category read a new table: its rates are in use. @p date
     * is what Currency::conversionTableDate() gives now, the reference date of
     * the new rates; invalid when the table has none, such as when the cache
     * file is damaged or was removed.
     */
    void tableRead(const QDate &date);

private:
    // No data and no d-pointer: clients never create, copy or derive from the
    // one object, so its size is the library's own business. Hidden, as only
    // the library creates it.
    TESMARA_NO_EXPORT ExchangeRateNotifier();
    ~ExchangeRateNotifier() override;
    Q_DISABLE_COPY_MOVE(ExchangeRateNotifier)
};

} // namespace Tesmara
