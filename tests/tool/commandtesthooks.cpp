// Linked only into the test build of the command, never into the installed one:
// lets the tests point the download at a local server, trust that server's
// certificate, read a test catalogue, load another network module, and check
// that the command makes no application object where it needs none, each
// through an environment variable.
#include "text/localizedstring_p.h"
#include "currency/onlineupdate_p.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace
{

// Runs before main(), as the command makes an application object only to
// download, after it has read its arguments.
bool installTestHooks()
{
    using namespace Tesmara;
    if (qEnvironmentVariableIsSet("TESMARA_TEST_LOCALEDIR"))
        bindTranslationDirectory(qgetenv("TESMARA_TEST_LOCALEDIR"));

    CurrencyTestHooks &hooks = currencyTestHooks();
    if (qEnvironmentVariableIsSet("TESMARA_TEST_RATE_URL"))
        hooks.rateTableUrl = QUrl(qEnvironmentVariable("TESMARA_TEST_RATE_URL"));
    const QString interfaces = qEnvironmentVariable("TESMARA_TEST_INTERFACES");
    if (interfaces == QLatin1String("none"))
        hooks.networkInterfaces = [] { return QList<QNetworkInterface>(); };
    else if (interfaces == QLatin1String("any"))
        hooks.skipInterfaceWalk = true; // the sandbox may have nothing up but loopback
    hooks.networkModulePath = qEnvironmentVariable("TESMARA_TEST_NETWORK_MODULE");
    return true;
}
const bool testHooksInstalled = installTestHooks();

// Runs when the application object is made.
void configureApplication()
{
    if (qEnvironmentVariableIsSet("TESMARA_TEST_NO_APPLICATION")) {
        std::fputs("tesmara: made an application object\n", stderr);
        std::_Exit(3);
    }
    if (qEnvironmentVariableIsSet("TESMARA_TEST_CA_FILE")) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(qEnvironmentVariable("TESMARA_TEST_CA_FILE"));
        QSslConfiguration::setDefaultConfiguration(configuration);
        // Nothing may leave the machine, not even through a proxy of the environment.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(configureApplication)
