// Reports the end of one download of the exchange-rate table.
#pragma once

#include <tesmara/tesmara_export.h>

#include <QObject>

class QNetworkReply;

namespace Tesmara
{

/**
 * @brief Emits finished() once when the download it reports on has ended, then
 * deletes itself.
 *
 * Returned by UnitCategory::syncConversionTable(). The signal carries no result:
 * whether the update worked shows in Currency::lastConversionTableUpdate() and in
 * the rates. A job whose download never ends lives on; deleting a job early is
 * allowed and only means that no signal arrives.
 */
class TESMARA_EXPORT UpdateJob : public QObject
{
    Q_OBJECT
public:
    /** Reports on @p reply, which it does not own. */
    explicit UpdateJob(QNetworkReply *reply);
    ~UpdateJob() override;

Q_SIGNALS:
    /** The download has ended, successfully or not; new rates are already applied. */
    void finished();

private:
    QNetworkReply *m_reply;
};

} // namespace Tesmara
