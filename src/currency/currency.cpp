// The state of the exchange-rate table, for clients that show how old the
// rates are: when they came (the cache file's time) and the day they are of
// (the date of the rates that the currency category read).
#include "currencycategory_p.h"

#include "../core/logging_p.h"

#include <tesmara/converter.h>
#include <tesmara/currency.h>

#include <QFileInfo>

namespace Tesmara
{

QDateTime Currency::lastConversionTableUpdate()
{
    const QString path = cacheFilePath();
    const QFileInfo cacheFile(path);
    if (!cacheFile.exists()) {
        qCDebug(logCategory).noquote() << "No cache file available:" << path;
        return {};
    }
    return cacheFile.fileTime(QFileDevice::FileModificationTime);
}

QDate Currency::conversionTableDate()
{
    const UnitCategory category = Converter().category(CurrencyCategory);
    if (!category.hasOnlineConversionTable())
        return QDate();
    auto *currencies = static_cast<CurrencyCategoryPrivate *>(UnitCategoryPrivate::get(category));
    currencies->loadTableIfDue();
    return currencies->tableDate();
}

} // namespace Tesmara
