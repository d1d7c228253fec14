// The library's logging category, "fenro.tesmara", enabled from the info level.
#pragma once

#include <QLoggingCategory>

namespace Tesmara
{
const QLoggingCategory &logCategory();
}
