// The network side of the currency update: the process-wide access manager and
// the hooks through which tests point the download at a local server.
#pragma once

#include <QList>
#include <QNetworkInterface>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace Tesmara
{

// Created on first use in the calling thread; released at exit.
QNetworkAccessManager *sharedNetworkAccessManager();

// The daily reference-rate document, unless a test hook replaces it.
QUrl rateTableUrl();

// For tests only: nothing in the library sets them.
struct CurrencyTestHooks {
    // Replaces the bank's address when valid.
    QUrl rateTableUrl;
    // Replaces QNetworkInterface::allInterfaces() in the walk for a usable interface.
    std::function<QList<QNetworkInterface>()> networkInterfaces;
    // Skips the walk, for machines whose only interface that is up is loopback.
    bool skipInterfaceWalk = false;
    // How long a download may go without receiving anything before it fails.
    std::chrono::milliseconds transferTimeout = std::chrono::seconds(60);
};
CurrencyTestHooks &currencyTestHooks();

// True when an interface is up and not a loopback (or the walk is skipped).
bool hasUsableNetworkInterface();

} // namespace Tesmara
