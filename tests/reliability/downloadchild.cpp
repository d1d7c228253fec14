// One synchronisation of the rate table in a process of its own, so that a
// test can tell the memory that a download takes. Arguments: the document's
// address and the certificate of the server to trust. Prints the job's error,
// its text, and the process's peak resident set in KiB before the download and
// after it, one to a line.
#include "currency/currencytable_p.h"
#include "currency/onlineupdate_p.h"

#include <tesmara/unitcategory.h>
#include <tesmara/updatejob.h>

#include <QCoreApplication>
#include <QFile>
#include <QMetaEnum>
#include <QNetworkProxy>
#include <QSslConfiguration>

#include <chrono>
#include <cstdio>

#include <sys/resource.h>

namespace
{
// The process's own peak: Linux's VmHWM. getrusage()'s maximum also counts
// the parent's resident set at the fork.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    struct rusage usage;
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
}

void print(Tesmara::UpdateJob::Error error, const QString &text)
{
    std::printf("%s\n%s\n", QMetaEnum::fromType<Tesmara::UpdateJob::Error>().valueToKey(error),
                text.toUtf8().constData());
}
} // namespace

int main(int argc, char **argv)
{
    using namespace Tesmara;
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: downloadchild URL CERTIFICATE\n", stderr);
        return 2;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QString::fromLocal8Bit(argv[2]));
    QSslConfiguration::setDefaultConfiguration(configuration);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CurrencyTestHooks &hooks = currencyTestHooks();
    hooks.rateTableUrl = QUrl(QString::fromLocal8Bit(argv[1]));
    hooks.skipInterfaceWalk = true;

    UnitCategory category = createCurrencyCategory();
    const long before = peakKiB();
    UpdateJob *job = category.syncConversionTable(std::chrono::seconds(0));
    if (!job) {
        print(UpdateJob::lastError(), UpdateJob::lastErrorString());
        return 1;
    }
    QObject::connect(job, &UpdateJob::finished, [job] {
        print(job->error(), job->errorString());
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    std::printf("%ld\n%ld\n", before, peakKiB());
    return 0;
}
