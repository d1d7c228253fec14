// The network side of the currency update: the rate document's address and
// the hooks through which tests point the download at a local server.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkInterface;

namespace Tesmara
{

// The daily reference-rate document, unless a test hook replaces it.
QUrl rateTableUrl();

// For tests only: nothing in the library sets them.
struct CurrencyTestHooks {
    // Replaces the bank's address when valid.
    QUrl rateTableUrl;
    // Replaces QNetworkInterface::allInterfaces() in the walk for a usable
    // interface; only the network module and the tests that set it call it.
    std::function<QList<QNetworkInterface>()> networkInterfaces;
    // Skips the walk, for machines whose only interface that is up is loopback.
    bool skipInterfaceWalk = false;
    // How long a download may go without receiving anything before it fails.
    std::chrono::milliseconds transferTimeout = std::chrono::seconds(60);
    // Replaces the network module found beside the library when not empty.
    QString networkModulePath;
};
CurrencyTestHooks &currencyTestHooks();

} // namespace Tesmara
