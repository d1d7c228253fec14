// Shared by the reliability tests: rate documents made in code, so that each
// test shows the exact bytes it feeds the library.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

namespace Reliability
{

using RateEntry = QPair<QByteArray, QByteArray>; // currency, rate: both as written

// A daily reference-rate document in the bank's layout with these entries.
inline QByteArray rateDocument(const QList<RateEntry> &entries, const QByteArray &date = "2024-03-15")
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
                          "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
                          "<gesmes:subject>Reference rates</gesmes:subject>\n"
                          "<Cube>\n<Cube time=\"" + date + "\">\n";
    for (const RateEntry &entry : entries)
        document += "<Cube currency=\"" + entry.first + "\" rate=\"" + entry.second + "\"/>\n";
    document += "</Cube>\n</Cube>\n</gesmes:Envelope>\n";
    return document;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace Reliability
