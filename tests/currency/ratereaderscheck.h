// Shared by tst_ratetable and the rate-table fuzz target: the plain
// rate-document reader against QXmlStreamReader on one document.
#pragma once

#include "currency/plainratedocument_p.h"

#include <QByteArray>
#include <QLatin1String>
#include <QXmlStreamReader>

namespace RateReaders
{

inline QByteArray describe(QStringView currency, QStringView rate)
{
    return "(" + currency.toUtf8() + ", " + rate.toUtf8() + ")";
}

// What the two readers disagree on, or an empty text. Whenever the plain
// reader takes a document, QXmlStreamReader must find it well-formed and
// report the same "Cube" elements with a "currency" attribute, in the same
// order, with the same currency and rate texts.
inline QByteArray disagreement(const QByteArray &document)
{
    Tesmara::PlainRateEntries plain;
    if (!Tesmara::readPlainRateDocument(document, plain))
        return QByteArray();

    QXmlStreamReader reader(document);
    qsizetype next = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Cube")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!attributes.hasAttribute(QLatin1String("currency")))
            continue;
        const QStringView currency = attributes.value(QLatin1String("currency"));
        const QStringView rate = attributes.value(QLatin1String("rate"));
        if (next == plain.size())
            return "the plain reader misses the entry " + describe(currency, rate);
        const Tesmara::PlainRateEntry &entry = plain.at(next++);
        const QString plainCurrency = QLatin1String(entry.currency);
        const QString plainRate = QLatin1String(entry.rate);
        if (currency != plainCurrency || rate != plainRate)
            return "the plain reader reads " + describe(plainCurrency, plainRate) + " instead of "
                + describe(currency, rate);
    }
    if (reader.hasError())
        return "the plain reader takes a document with the XML error \"" + reader.errorString().toUtf8() + '"';
    if (next != plain.size())
        return "the plain reader finds " + QByteArray::number(plain.size() - next) + " entries too many";
    return QByteArray();
}

} // namespace RateReaders
