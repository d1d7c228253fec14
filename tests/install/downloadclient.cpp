// A client of the shared library that updates the exchange rates, trusting the
// test server's certificate and reaching the bank's address through the test
// server posing as a proxy on loopback. It prints the folders of the library
// and the network module it runs with, and how the update went.
//
// Usage: downloadclient PROXY_PORT CA_FILE
// Exit status: 0 when the rates came, 3 when no network interface but
// loopback is up (the update cannot start), 1 on any other failure.
#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/unitcategory.h>
#include <tesmara/updatejob.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <link.h>

namespace
{

void print(const char *label, const QString &text)
{
    std::printf("%s: %s\n", label, qPrintable(text));
}

QString folderOf(const char *file)
{
    return QFileInfo(QFile::decodeName(file)).canonicalPath();
}

QString libraryFolder()
{
    Dl_info info;
    if (!dladdr(reinterpret_cast<void *>(&Tesmara::Currency::conversionTableDate), &info))
        return QString();
    return folderOf(info.dli_fname);
}

QString networkModuleFolder()
{
    QString folder;
    dl_iterate_phdr(
        [](dl_phdr_info *object, size_t, void *found) {
            const char *name = std::strrchr(object->dlpi_name, '/');
            if (name && std::strcmp(name, "/tesmara6-network.so") == 0)
                *static_cast<QString *>(found) = folderOf(object->dlpi_name);
            return 0;
        },
        &folder);
    return folder;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: downloadclient PROXY_PORT CA_FILE\n", stderr);
        return 1;
    }
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), quint16(std::atoi(argv[1]))));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QFile::decodeName(argv[2]));
    QSslConfiguration::setDefaultConfiguration(configuration);

    print("library", libraryFolder());
    using Tesmara::UpdateJob;
    Tesmara::UnitCategory currency = Tesmara::Converter().category(Tesmara::CurrencyCategory);
    UpdateJob *job = currency.syncConversionTable();
    if (!job) {
        print("not started", UpdateJob::lastErrorString());
        return UpdateJob::lastError() == UpdateJob::NoNetwork ? 3 : 1;
    }
    QObject::connect(job, &UpdateJob::finished, &app, [job] {
        print("module", networkModuleFolder());
        print("finished", job->error() == UpdateJob::NoError ? QStringLiteral("no error") : job->errorString());
        print("rates of", Tesmara::Currency::conversionTableDate().toString(Qt::ISODate));
        QCoreApplication::exit(job->error() == UpdateJob::NoError ? 0 : 1);
    });
    QTimer::singleShot(60000, &app, [] {
        std::puts("no answer within 60 s");
        QCoreApplication::exit(1);
    });
    return app.exec();
}
