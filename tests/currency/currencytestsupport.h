// Shared by the currency tests: a private cache folder, the private data of a
// currency category, modification times, a record of the library's log, and
// the wait for update jobs.
#pragma once

#include "currency/currencycategory_p.h"
#include "currency/currencytable_p.h"

#include <tesmara/unitcategory.h>
#include <tesmara/updatejob.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace CurrencyTest
{

// Points HOME at a fresh folder and switches the standard locations to test
// mode, so that the cache file and the transport-security store of a run land
// in a folder of their own that goes away with the run.
inline bool useTemporaryHome(QTemporaryDir &home)
{
    if (!home.isValid())
        return false;
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    return Tesmara::cacheFilePath().startsWith(home.path());
}

inline Tesmara::CurrencyCategoryPrivate *currencyData(const Tesmara::UnitCategory &category)
{
    return static_cast<Tesmara::CurrencyCategoryPrivate *>(Tesmara::UnitCategoryPrivate::get(category));
}

// Removes the cache file, or whatever a test left in its place.
inline void removeCacheFolder()
{
    const QString folder = QFileInfo(Tesmara::cacheFilePath()).absolutePath();
    if (QFileInfo(folder).isDir())
        QDir(folder).removeRecursively();
    else
        QFile::remove(folder);
}

// Copies a fixture over the cache file, creating its folder.
inline bool installCacheFile(const QString &fixture)
{
    const QString path = Tesmara::cacheFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    return QFile::copy(fixture, path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixture of the bank's layout, dated 2024-03-15, with another date.
inline QByteArray redated(const QByteArray &document, const QDate &date)
{
    QByteArray result = document;
    return result.replace("time='2024-03-15'", "time='" + date.toString(Qt::ISODate).toLatin1() + '\'');
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}


// Sets the modification time of a file or a folder.
inline bool setModificationTime(const QString &path, const QDateTime &time)
{
    const qint64 msecs = time.toMSecsSinceEpoch();
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(msecs / 1000), long(msecs % 1000) * 1000000}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Writes the bytes as the cache file, creating its folder, modified at the time.
inline bool installCache(const QByteArray &bytes, const QDateTime &modified)
{
    const QString path = Tesmara::cacheFilePath();
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeFile(path, bytes)
        && setModificationTime(path, modified);
}

inline QDateTime modificationTime(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

struct LoggedMessage {
    QtMsgType type;
    QString text;
};

// Records what the library logs, debug messages included, while it exists;
// messages of other categories go on to the handler that was installed before.
class MessageLog
{
public:
    MessageLog()
    {
        s_instance = this;
        m_previous = qInstallMessageHandler(&MessageLog::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("fenro.tesmara.debug=true"));
    }
    ~MessageLog()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
        s_instance = nullptr;
    }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QList<LoggedMessage> messages() const
    {
        QMutexLocker locker(&m_mutex);
        return m_messages;
    }
    QStringList texts(QtMsgType type) const
    {
        QStringList result;
        for (const LoggedMessage &message : messages()) {
            if (message.type == type)
                result.append(message.text);
        }
        return result;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_messages.clear();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        MessageLog *log = s_instance;
        if (log && context.category && qstrcmp(context.category, "fenro.tesmara") == 0) {
            QMutexLocker locker(&log->m_mutex);
            log->m_messages.append({type, text});
            return;
        }
        if (log && log->m_previous)
            log->m_previous(type, context, text);
    }

    inline static MessageLog *s_instance = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QList<LoggedMessage> m_messages;
};

// Waits until every job has emitted finished() once and deleted itself, and
// checks that each had the expected error set by then, with a text for any
// error but NoError.
inline bool jobsReported(const QList<Tesmara::UpdateJob *> &jobs,
                         Tesmara::UpdateJob::Error expected = Tesmara::UpdateJob::NoError)
{
    using Tesmara::UpdateJob;
    QList<QPointer<UpdateJob>> alive;
    QList<int> reports(jobs.size(), 0);
    bool asExpected = true;
    QList<QMetaObject::Connection> connections;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        UpdateJob *job = jobs.at(i);
        alive.append(job);
        connections.append(QObject::connect(job, &UpdateJob::finished, [=, &reports, &asExpected] {
            ++reports[i];
            if (job->error() != expected || job->errorString().isEmpty() != (expected == UpdateJob::NoError)) {
                qWarning() << "the job reported" << job->error() << job->errorString() << "instead of" << expected;
                asExpected = false;
            }
        }));
    }
    const bool deleted = QTest::qWaitFor(
        [&alive] { return std::all_of(alive.cbegin(), alive.cend(), [](const auto &job) { return job.isNull(); }); },
        30000);
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
    return deleted && asExpected && std::all_of(reports.cbegin(), reports.cend(), [](int n) { return n == 1; });
}

// Exact comparison of doubles, NaN equal to NaN.
inline bool sameDouble(double actual, double expected)
{
    return (std::isnan(actual) && std::isnan(expected)) || actual == expected;
}

inline QByteArray differs(double actual, double expected)
{
    return QByteArray::number(actual, 'g', 17) + " instead of " + QByteArray::number(expected, 'g', 17);
}

// The euros that one unit of the currency is worth.
inline double factorOf(const Tesmara::UnitCategory &category, const QString &code)
{
    return category.unit(code).toDefault(1.0);
}

// A signal from one thread to another that waits for it, as C++20's
// std::binary_semaphore would be; ThreadSanitizer follows these locks.
class Gate
{
public:
    void open()
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        m_opened.wait(locker, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// Runs `convert` on a thread of its own, pauses its first reader between its
// two reads of the factors, reads the table of `laterTable` meanwhile, and
// lets the reader go on: it must read again rather than mix the two tables.
template<typename Convert>
void overtakeFirstReader(Tesmara::CurrencyCategoryPrivate &data, const QString &laterTable, Convert convert)
{
    Gate paused;
    Gate resume;
    std::atomic<bool> first{true};
    data.betweenFactorReads = [&] {
        if (first.exchange(false)) {
            paused.open();
            resume.wait();
        }
    };
    std::thread converting(convert);
    paused.wait();
    data.reloadRateTable(laterTable);
    resume.open();
    converting.join();
    data.betweenFactorReads = nullptr;
}

} // namespace CurrencyTest

#define CURRENCY_COMPARE_EXACT(actual, expected)                                                                      \
    do {                                                                                                               \
        const double actualValue = (actual);                                                                           \
        const double expectedValue = (expected);                                                                       \
        QVERIFY2(CurrencyTest::sameDouble(actualValue, expectedValue),                                                 \
                 CurrencyTest::differs(actualValue, expectedValue).constData());                                       \
    } while (false)
