// The state of the cached rate document, for clients that show how old the
// rates are: when they came (the file's time) and the day they are of (the
// date the document states).
#include "currencycategory_p.h"

#include "../core/logging_p.h"

#include <tesmara/currency.h>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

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
