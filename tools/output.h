// What the command writes: text in UTF-8 on its standard streams, aligned
// tables, and the JSON objects of units, categories and values.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace Tesmara
{
class Unit;
class UnitCategory;
class Value;
}

namespace Command
{

struct Options;

enum ExitStatus { Done = 0, NoResult = 1, UsageError = 2 };

// Text in UTF-8, as QTextStream wrote it, straight to a C stream: a
// QTextStream sets up a device and a converter on its first use, some 70 µs.
class Output
{
public:
    explicit Output(std::FILE *stream)
        : m_stream(stream)
    {
    }
    Output &operator<<(const QByteArray &utf8)
    {
        std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), m_stream);
        return *this;
    }
    Output &operator<<(const QString &text) { return *this << text.toUtf8(); }
    Output &operator<<(const char *latin1) { return *this << QString::fromLatin1(latin1); }
    Output &operator<<(char latin1) { return *this << QString(QLatin1Char(latin1)); }
    void flush() { std::fflush(m_stream); }

private:
    std::FILE *m_stream;
};

Output &out();

// What a script needs of an error besides its message: its name (the query
// reader's, such as "UnknownUnit", or the command's), the text that was not
// read and where it begins in the query, and the names it may have meant.
struct ErrorDetails {
    QString name;
    QString unmatched;
    qsizetype position = -1;
    QStringList suggestions;
};
// With --json, every error also goes to standard output as a JSON object.
void setJsonErrors(bool json);
// The message on standard error, after what standard output holds; returns the status.
int fail(int status, const QString &message, const ErrorDetails &details = {});
// A remark beside the answer, which stays alone on standard output.
void note(const QString &message);
void printJson(const QJsonValue &json);
// Prints rows as columns separated by two spaces, aligned by the columns the
// cells take on a terminal; the last column is not padded.
void printTable(const QList<QStringList> &rows, const QList<bool> &alignRight);

QString formatValue(const Tesmara::Value &value, const Options &options);
QJsonObject unitJson(const Tesmara::Unit &unit);
QJsonObject categoryJson(const Tesmara::UnitCategory &category);
QJsonObject valueJson(const Tesmara::Value &value, const Options &options);

} // namespace Command
