// The currency update: the rate document's address, the checks that a
// downloaded document must pass to replace the cached one, the write of the
// cache file, and the hooks through which tests point the download at a local
// server.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QFileDevice;
class QNetworkInterface;

namespace Tesmara
{
struct RateDocument;
struct UpdateResult;

// The daily reference-rate document, unless a test hook replaces it.
QUrl rateTableUrl();

// Why the downloaded document may not replace the cached one (not a complete
// rate document, a rate for the euro, an unusable rate, a currency twice with
// two rates, an older date, too few rates), or NoError when it may. A cached
// document that did not read to its end sets no bounds.
UpdateResult downloadRefusal(const RateDocument &download, const RateDocument &cached);

// Writes all of bytes to the file, opened unbuffered; the system's reason for
// the write that failed ("No space left on device"), or an empty text.
QString writeWhole(QFileDevice &file, const QByteArray &bytes);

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
    // How long a download may take in all, however steadily it trickles.
    std::chrono::milliseconds downloadDeadline = std::chrono::seconds(120);
    // Replaces the network module found beside the library when not empty.
    QString networkModulePath;
};
CurrencyTestHooks &currencyTestHooks();

} // namespace Tesmara
