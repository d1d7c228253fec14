// The reader of rate documents. They come from the network, so they go to Qt's
// XML reader and nowhere else.
#include "currencytable_p.h"
#include "ratedocument_p.h"

#include "../core/unitcategory_p.h"

#include <tesmara/ids.h>

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Tesmara
{

namespace
{

void addEntry(RateDocument &day, const Unit &unit, QStringView currency, QStringView rateText)
{
    if (unit.id() == Eur) {
        if (day.euroCurrency.isEmpty())
            day.euroCurrency = currency.toString();
        return;
    }
    const unsigned bit = unsigned(unit.id() - Eur);
    // An id below Eur wraps to a large unsigned number, so the one comparison rejects both ends of
    // the range and keeps the shift under 64, where it is defined.
    if (bit >= 64 || (onlineCurrencies() >> bit & 1) == 0)
        return;
    // A missing, empty or malformed rate gives 0 here, which isUsableRate() refuses, so the entry
    // is noted as unusable rather than dropped.
    const double rate = rateText.toDouble();
    if (!isUsableRate(rate) && day.unusableCurrency.isEmpty()) {
        day.unusableCurrency = currency.toString();
        day.unusableRate = rateText.toString();
    }
    for (RateEntry &entry : day.entries) {
        if (entry.unit == unit) {
            // NaN differs even from itself, so without the second test two rates both written as
            // nan would count as a conflict. With 1.08 and then 0, the conflict is noted and 1.08
            // stays; with 0 and then 1.08, it is noted too and 1.08 replaces the 0.
            if (entry.rate != rate && !(std::isnan(entry.rate) && std::isnan(rate))
                && day.conflictingCurrency.isEmpty())
                day.conflictingCurrency = currency.toString();
            // An unusable rate skipped as the table is applied leaves the one before.
            if (isUsableRate(rate) || !isUsableRate(entry.rate))
                entry.rate = rate;
            return;
        }
    }
    day.entries.append({unit, rate});
}

QString errorOf(const QXmlStreamReader &reader)
{
    return QStringLiteral("XML error at line %1, column %2: %3")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(reader.errorString());
}

RateDocument readFrom(QXmlStreamReader &reader, const UnitIndex<QString> &unitsByName)
{
    RateDocument newest; // the newest dated day met so far
    RateDocument undated;
    // The open elements that carry a date, innermost last, with their depths:
    // an entry belongs to the innermost.
    std::vector<std::pair<qsizetype, QDate>> openDays;
    qsizetype depth = 0;
    QString error;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            error = QStringLiteral("it has a document type declaration, which no rate document has");
            break;
        }
        if (token == QXmlStreamReader::EndElement) {
            // Tested before the depth drops, because the date was pushed with the depth of its own
            // element: one opened at depth 3 is closed while depth is still 3.
            if (!openDays.empty() && openDays.back().first == depth)
                openDays.pop_back();
            --depth;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (reader.name() != u"Cube")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // An unreadable time is pushed as an invalid date rather than skipped: it hides the date
        // of an outer element, so the entries inside go to the undated set.
        if (attributes.hasAttribute(QLatin1String("time")))
            openDays.emplace_back(depth, QDate::fromString(attributes.value(QLatin1String("time")), Qt::ISODate));
        if (!attributes.hasAttribute(QLatin1String("currency")))
            continue;
        const QStringView currency = attributes.value(QLatin1String("currency"));
        const Unit unit = unitsByName.value(currency);
        // Skipped before the date is looked at, so a newer day that names no known currency cannot
        // displace an older one that has entries.
        if (!unit.isValid())
            continue;

        const QDate date = openDays.empty() ? QDate() : openDays.back().second;
        RateDocument *day = &undated;
        if (date.isValid()) {
            if (newest.date.isValid() && date < newest.date)
                continue;
            // A newer date discards all that was gathered, the notes on bad rates included. Days
            // 3, 5 and 4 in that order leave only day 5; a second element for day 5 adds to the
            // same entries.
            if (date != newest.date) {
                newest = RateDocument();
                newest.date = date;
            }
            day = &newest;
        }
        addEntry(*day, unit, currency, attributes.value(QLatin1String("rate")));
    }
    // atEnd() is also true after a reader error, so the loop simply ends there and the error has
    // to be asked for here.
    if (error.isEmpty() && reader.hasError())
        error = errorOf(reader);
    RateDocument result = std::move(newest.date.isValid() ? newest : undated);
    // The bank's time is at most a day ahead of any place's: a later table is
    // no table of the bank's.
    if (result.date.isValid() && result.date > QDate::currentDate().addDays(1)) {
        const QString date = result.date.toString(Qt::ISODate);
        result = RateDocument();
        error = QStringLiteral("its rates are dated %1, after tomorrow").arg(date);
    }
    result.error = error;
    return result;
}

} // namespace

std::uint64_t onlineCurrencies()
{
    // Built once, on the first call; the language makes this initialisation thread-safe.
    static const std::uint64_t currencies = [] {
        const CurrencyTable &table = currencyTable();
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < table.rowCount; ++i) {
            const unsigned bit = unsigned(table.rows[i].id - Eur);
            Q_ASSERT(bit < 64);
            if (std::isnan(table.rows[i].factor))
                bits |= std::uint64_t(1) << bit;
        }
        return bits;
    }();
    return currencies;
}

bool isUsableRate(double rate)
{
    // NaN gets past the first test, because it compares false with everything, and is stopped by
    // isfinite(); -1 passes both and is stopped by rate > 0.
    return !(std::abs(rate) <= 1e-12) && std::isfinite(rate) && rate > 0 && std::isfinite(1.0 / rate);
}

qsizetype RateDocument::usableCount() const
{
    return std::count_if(entries.cbegin(), entries.cend(), [](const RateEntry &entry) { return isUsableRate(entry.rate); });
}

bool RateDocument::hasUsableRate(const Unit &unit) const
{
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&unit](const RateEntry &entry) { return entry.unit == unit && isUsableRate(entry.rate); });
}

RateDocument readRateDocument(const QByteArray &document, const UnitIndex<QString> &unitsByName)
{
    QXmlStreamReader reader(document);
    return readFrom(reader, unitsByName);
}

} // namespace Tesmara
