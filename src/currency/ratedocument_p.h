// The bank's reference-rate documents as QXmlStreamReader reads them, cached or
// downloaded: the rates of the newest day the document lists, and that day's
// date. The daily document lists one day; the 90-day and historical documents
// list many, newest first, but nothing here relies on their order.
#pragma once

#include <tesmara/unit.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVarLengthArray>

class QIODevice;

namespace Tesmara
{
template<typename Key>
class UnitIndex;

struct RateEntry {
    Unit unit;
    double rate; // units per euro as written, which may give no factor (see isUsableRate)
};

struct RateDocument {
    // The newest date among the "Cube" elements with a "time" attribute that
    // hold an entry naming a currency; invalid when no entry is under an ISO
    // date, and then the entries under no date or an unreadable one count.
    QDate date;
    // That day's entries, one per currency: a later entry for the same
    // currency replaces the earlier one, unless its rate is unusable and the
    // earlier one's is not. Bounded by the category's currencies, however long
    // the document.
    QVarLengthArray<RateEntry, 64> entries;
    // The first entry of that day whose rate gives no factor, as written.
    QString unusableCurrency;
    QString unusableRate;
    // Read to its end without an XML error. A document with an error has the
    // newest day of the part before the error.
    bool complete = false;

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
// The same, read from the device piece by piece, so that a large file does
// not have to fit in memory.
RateDocument readRateDocument(QIODevice *device, const UnitIndex<QString> &unitsByName);

} // namespace Tesmara
