// The reference date of the cached rate document, for clients that show how
// old the rates are; the modification time alone only tells when they came.
#include "currencycategory_p.h"

#include <tesmara/currency.h>

#include <QFile>
#include <QXmlStreamReader>

namespace Tesmara
{

QDate Currency::conversionTableDate()
{
    QFile file(cacheFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QDate();
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Cube")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.hasAttribute(QLatin1String("time")))
            return QDate::fromString(attributes.value(QLatin1String("time")).toString(), Qt::ISODate);
    }
    return QDate();
}

} // namespace Tesmara
