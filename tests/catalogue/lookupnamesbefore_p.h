// The names that found a unit at an earlier state of the catalogue (the files
// data/lookup-names-before*.txt, made by data/list-lookup-names.sh): the unit
// each name found in each category, in English ("en"), German ("de") and
// French ("fr").
#pragma once

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

namespace LookupNamesBefore
{

struct Entry {
    int category;
    int unit;
    QString name;
};

// The entries of one language, in the order of the file; none when the file
// cannot be read.
inline QList<Entry> read(const QString &path, const QByteArray &language)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4 && fields[0] == language)
            entries.append({fields[1].toInt(), fields[2].toInt(), QString::fromUtf8(fields[3])});
    }
    return entries;
}

// What a lookup across the registry found under each name: the unit of the
// lowest category that had it.
inline QHash<QString, int> firstUnits(const QList<Entry> &entries)
{
    QHash<QString, Entry> first;
    for (const Entry &entry : entries) {
        const auto found = first.constFind(entry.name);
        if (found == first.cend() || entry.category < found->category)
            first.insert(entry.name, entry);
    }
    QHash<QString, int> units;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        units.insert(it.key(), it->unit);
    return units;
}

} // namespace LookupNamesBefore
