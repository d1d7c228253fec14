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
     * The reference date that the cached rate document states: the "time"
     * attribute of its first dated "Cube" element, in any namespace, as an ISO
     * date (YYYY-MM-DD). An invalid QDate when there is no cache file, the file
     * cannot be read, the XML breaks off before a dated element, or the date is
     * not a valid ISO date. Reads the file on every call and applies nothing.
     */
    static QDate conversionTableDate();
};

} // namespace Tesmara
