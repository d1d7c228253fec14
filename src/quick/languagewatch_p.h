// Tells the QML types when the application's language changes; not part of
// the module's API.
#pragma once

#include <QObject>

namespace Tesmara::Quick
{

// Emits changed() when the application receives QEvent::LanguageChange. Qt
// sends that event to the application object alone (installing or removing a
// translator does, and so does an app that switches gettext's language and
// says so), so the watch filters the application's events.
class LanguageWatch : public QObject
{
    Q_OBJECT
public:
    explicit LanguageWatch(QObject *parent);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace Tesmara::Quick
