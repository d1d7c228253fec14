// Information about the cached exchange-rate table.
#pragma once

#include <tesmara/tesmara_export.h>

#include <QDate>
#include <QDateTime>

namespace Tesmara
{

/** @brief State of the exchange-rate table that the currency category uses. */
class TESMARA_EXPORT Currency
{
public:
    /**
     * The time of the last successful download: the modification time of the
     * cache file, or an invalid QDateTime when there is no cache file yet.
     */
    static QDateTime lastConversionTableUpdate();
    /**
     * The reference date of the rates that currency conversions use: the
     * newest date among the dated "Cube" elements (in any namespace, "time"
     * attribute as an ISO date, YYYY-MM-DD) of the cached rate document, whose
     * entries under that date are the rates applied. Comes from the table
     * that the currency category read, which this call reads first as a
     * conversion would when nothing has read it yet, or when the file has
     * changed since it was read (see ExchangeRateNotifier). An invalid QDate
     * when there is no cache file, the file cannot be read or is damaged
     * before a dated element, no date is a valid ISO date, or the rates are
     * dated after tomorrow.
     */
    static QDate conversionTableDate();
};

} // namespace Tesmara
