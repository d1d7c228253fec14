// The bank's reference-rate documents as QXmlStreamReader reads them, cached or
// downloaded, always whole from memory, so that the same bytes give the same
// table on both paths: the rates of the newest day the document lists, and
// that day's date. The daily document lists one day; the 90-day and historical
// documents list many, newest first, but nothing here relies on their order.
#pragma once

#include <tesmara/unit.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>

namespace Tesmara
{
template<typename Key>
class UnitIndex;

// The most a rate document may hold, downloaded (counted after decompression)
// or cached; the bank's daily document is some 2 KB, its 90-day one some 50 KB.
inline constexpr qint64 MaxDocumentSize = 1024 * 1024;

// Bit (id - Eur) set for each currency whose factor comes from a rate table;
// the euro, the table's base, and the currencies with factors fixed by law are
// never changed by one.
std::uint64_t onlineCurrencies();

struct RateEntry {
    Unit unit;
    double rate; // units per euro as written, which may give no factor (see isUsableRate)
};

struct RateDocument {
    // The newest date among the "Cube" elements with a "time" attribute that
    // hold an entry naming a currency; invalid when no entry is under an ISO
    // date, and then the entries under no date or an unreadable one count.
    QDate date;
    // That day's entries, one per online currency (see onlineCurrencies();
    // entries of the others count for the date alone): a later entry for the
    // same currency replaces the earlier one, unless its rate is unusable and
    // the earlier one's is not. Bounded by the category's currencies, however
    // long the document.
    QVarLengthArray<RateEntry, 64> entries;
    // The first entry of that day whose rate gives no factor, as written.
    QString unusableCurrency;
    QString unusableRate;
    // The first currency of that day listed again with another rate, as
    // written the second time.
    QString conflictingCurrency;
    // The first entry of that day that names the euro, as written: the euro
    // is the table's base, so it is never among the entries.
    QString euroCurrency;
    // Why the document did not read to its end: the XML reader's error with
    // its place, a document type declaration (which the bank never sends, and
    // the only way to entities), or a date after tomorrow. A document with an
    // error keeps the newest day of the part before the error; one dated
    // after tomorrow keeps nothing.
    QString error;

    // Read to its end without an error.
    bool complete() const { return error.isEmpty(); }
    // The number of currencies with a usable rate.
    qsizetype usableCount() const;
    // Whether the day has a usable rate for the unit.
    bool hasUsableRate(const Unit &unit) const;
};

// A rate is units per euro, so only a finite positive rate with a finite
// reciprocal gives a factor; rates of at most 1e-12 count as zero.
bool isUsableRate(double rate);

// The entries are "Cube" elements, in any namespace, whose "currency" names a
// unit of the index and whose "rate" is read with QStringView::toDouble().
RateDocument readRateDocument(const QByteArray &document, const UnitIndex<QString> &unitsByName);

} // namespace Tesmara
