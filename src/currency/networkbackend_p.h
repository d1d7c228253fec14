// The part of the currency update that needs Qt Network. It is built as a
// module of its own (src/network), which the library loads the first time a
// synchronisation has to download, so that a process that only converts never
// loads Qt Network and the libraries behind it.
#pragma once

#include <QMetaObject>

#include <chrono>
#include <functional>

class QNetworkReply;
class QUrl;

namespace Tesmara
{

struct CurrencyTestHooks;

class NetworkBackend
{
public:
    struct Download {
        QNetworkReply *reply;
        QMetaObject::Connection finishedConnection;
    };
    // Runs when the reply has finished, before any other receiver of its
    // finished() signal; failed when the network or the server reported an
    // error, whose text is the reply's errorString().
    using FinishedHandler = std::function<void(QNetworkReply *reply, bool failed)>;

    // True when an interface is up and not a loopback (or the hooks skip the walk).
    virtual bool hasUsableInterface(const CurrencyTestHooks &hooks) const = 0;
    // Starts a GET through the process-wide access manager, which owns the
    // reply; the handler is connected directly, in the reply's thread.
    virtual Download get(const QUrl &url, std::chrono::milliseconds transferTimeout, FinishedHandler onFinished) = 0;

protected:
    ~NetworkBackend() = default;
};

// The module's one exported function, resolved by name.
using NetworkBackendEntry = NetworkBackend *(*)();
inline constexpr char NetworkBackendEntryName[] = "tesmara6NetworkBackend";

} // namespace Tesmara
