// The data behind a QueryNote, which the reader fills once.
#pragma once

#include <tesmara/query.h>

#include <QSharedData>

namespace Tesmara
{

class QueryNotePrivate : public QSharedData
{
public:
    static QueryNote make(QueryNotePrivate *data)
    {
        QueryNote note;
        note.d = data;
        return note;
    }

    QString name;
    Unit unit;
    QList<Unit> alternatives;
    QStringList alternativeNames;
};

} // namespace Tesmara
