/*
 * Filters the application's events and turns a language change into changed().
 */
#include "languagewatch_p.h"

#include <QCoreApplication>
#include <QEvent>

namespace Tesmara::Quick
{

LanguageWatch::LanguageWatch(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool LanguageWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object also sees events bound for other objects, hence the
    // comparison.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        Q_EMIT changed();
    // False lets the event travel on.
    return false;
}

} // namespace Tesmara::Quick
