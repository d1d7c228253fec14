// The process's notifier of new exchange-rate tables.
#include <tesmara/exchangeratenotifier.h>

#include <QCoreApplication>

namespace Tesmara
{

ExchangeRateNotifier::ExchangeRateNotifier() = default;

ExchangeRateNotifier::~ExchangeRateNotifier() = default;

ExchangeRateNotifier *ExchangeRateNotifier::instance()
{
    // Never destroyed: a conversion may read a table as the process ends.
    static ExchangeRateNotifier *const notifier = [] {
        auto *created = new ExchangeRateNotifier;
        // A functor connected without a context object runs in the sender's
        // thread, which must not be a worker that ends.
        if (const QCoreApplication *application = QCoreApplication::instance())
            created->moveToThread(application->thread());
        return created;
    }();
    return notifier;
}

} // namespace Tesmara
