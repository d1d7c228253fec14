// Linked only into the test build of the command, never into the installed one:
// lets the tests point the download at a local server, trust that server's
// certificate and read a test catalogue, each through an environment variable.
#include "core/localizedstring_p.h"
#include "currency/onlineupdate_p.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

namespace
{

// Runs when the application object is made, before the command builds the
// registry, whose names are translated once.
void installTestHooks()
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

    if (qEnvironmentVariableIsSet("TESMARA_TEST_CA_FILE")) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(qEnvironmentVariable("TESMARA_TEST_CA_FILE"));
        QSslConfiguration::setDefaultConfiguration(configuration);
        // Nothing may leave the machine, not even through a proxy of the environment.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTestHooks)
