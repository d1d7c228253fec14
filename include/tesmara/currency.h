// Information about the cached exchange-rate table.
#pragma once

#include <tesmara/tesmara_export.h>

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
};

} // namespace Tesmara
