// A client that reads queries as people type them: converts each argument
// ("5km in mi", "3 ft 2 in to cm", "€100"), or "1 nautical mile in km" without
// one, and says what is wrong with one it cannot read.
#include <tesmara/query.h>

#include <QStringList>
#include <QTextStream>

int main(int argc, char **argv)
{
    QStringList texts;
    for (int i = 1; i < argc; ++i)
        texts.append(QString::fromLocal8Bit(argv[i]));
    if (texts.isEmpty())
        texts.append(QStringLiteral("1 nautical mile in km"));

    QTextStream out(stdout);
    const Tesmara::Query reader; // amounts in the C form or the default locale's
    int status = 0;
    for (const QString &text : std::as_const(texts)) {
        const Tesmara::QueryResult query = reader.read(text);
        if (!query.isValid()) {
            out << query.errorString() << '\n'; // "unknown unit: kilomter (did you mean kilometer, ...?)"
            status = 1;
            continue;
        }
        // The target, every common unit for "all", or the default unit.
        for (const Tesmara::Unit &target : query.targets())
            out << query.convertedTo(target).toString() << '\n'; // "1.852 kilometers"
    }
    return status;
}
