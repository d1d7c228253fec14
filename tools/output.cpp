#include "output.h"

#include "arguments.h"

#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>

#if TESMARA_HAVE_WCWIDTH
#include <wchar.h>
#endif

using namespace Tesmara;

namespace Command
{
namespace
{

// Whether a terminal gives the code point two columns: the wide and fullwidth
// blocks of Unicode's East Asian Width (Hangul, CJK, kana, fullwidth forms).
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0x303e) || (c >= 0x3041 && c <= 0x33ff)
        || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xa000 && c <= 0xa4cf)
        || (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f)
        || (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6) || (c >= 0x20000 && c <= 0x3fffd);
}

// The columns a code point takes on a terminal: what the C library says in
// the user's locale where it knows the character, else combining marks none,
// wide characters two and the rest one.
qsizetype columnsOf(char32_t c)
{
#if TESMARA_HAVE_WCWIDTH
    if (const int width = ::wcwidth(wchar_t(c)); width >= 0)
        return width;
#endif
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || category == QChar::Other_Format)
        return 0;
    return isWide(c) ? 2 : 1;
}

qsizetype displayWidth(const QString &text)
{
    qsizetype width = 0;
    for (const char32_t c : text.toUcs4())
        width += columnsOf(c);
    return width;
}

} // namespace

Output &out()
{
    static Output output(stdout);
    return output;
}

namespace
{
bool jsonErrors = false;

// The name of an error that the query reader did not name: by the status.
QString errorName(int status, const ErrorDetails &details)
{
    if (!details.name.isEmpty())
        return details.name;
    return status == UsageError ? QStringLiteral("UsageError") : QStringLiteral("NoResult");
}
} // namespace

void setJsonErrors(bool json)
{
    jsonErrors = json;
}

int fail(int status, const QString &message, const ErrorDetails &details)
{
    if (jsonErrors && status != Done) {
        printJson(QJsonObject{{QStringLiteral("error"), errorName(status, details)},
                              {QStringLiteral("message"), message},
                              {QStringLiteral("status"), status},
                              {QStringLiteral("unmatched"), details.position < 0 ? QJsonValue() : QJsonValue(details.unmatched)},
                              {QStringLiteral("position"), details.position < 0 ? QJsonValue() : QJsonValue(qint64(details.position))},
                              {QStringLiteral("suggestions"), QJsonArray::fromStringList(details.suggestions)}});
    }
    out().flush();
    // One write, so that the line does not mix with other output.
    Output(stderr) << QStringLiteral("tesmara: ") + message + QLatin1Char('\n');
    return status;
}


void note(const QString &message)
{
    fail(Done, message);
}

void printJson(const QJsonValue &json)
{
    const QJsonDocument document = json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    out() << document.toJson(QJsonDocument::Compact) << '\n';
    out().flush();
}

void printTable(const QList<QStringList> &rows, const QList<bool> &alignRight)
{
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = std::max(widths[column], displayWidth(row.at(column)));
        }
    }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const bool last = column == row.size() - 1;
            const QString &cell = row.at(column);
            const QString padding(widths.at(column) - displayWidth(cell), QLatin1Char(' '));
            if (column > 0)
                line += QLatin1String("  ");
            if (alignRight.value(column))
                line += padding + cell;
            else
                line += last ? cell : cell + padding;
        }
        out() << line << '\n';
    }
    out().flush();
}

// Keys that scripts can rely on in every language (ids, untranslated names
// and symbols), with the translated texts beside them.
QJsonObject unitJson(const Unit &unit)
{
    return {{QStringLiteral("id"), int(unit.id())},
            {QStringLiteral("symbol"), unit.untranslatedSymbol()},
            {QStringLiteral("translatedSymbol"), unit.symbol()},
            {QStringLiteral("name"), unit.description()}};
}

QJsonObject categoryJson(const UnitCategory &category)
{
    return {{QStringLiteral("id"), int(category.id())},
            {QStringLiteral("englishName"), category.untranslatedName()},
            {QStringLiteral("name"), category.name()}};
}

QString formatValue(const Value &value, const Options &options)
{
    // After rounding, the shortest form shows every kept decimal and no noise;
    // whole amounts still get their singular or plural text.
    const int precision = options.precision < 0 ? -1 : QLocale::FloatingPointShortest;
    return options.symbol ? value.toSymbolString(0, 'g', precision) : value.toString(0, 'g', precision);
}

QJsonObject valueJson(const Value &value, const Options &options)
{
    QJsonObject json = unitJson(value.unit());
    json.insert(QStringLiteral("number"), value.number());
    json.insert(QStringLiteral("text"), formatValue(value, options));
    return json;
}

} // namespace Command
