/*
 * Hands every caller the same logging category.
 */
#include "logging_p.h"

namespace Tesmara
{

const QLoggingCategory &logCategory()
{
    // Built on the first call, thread-safely; debug output starts disabled.
    static const QLoggingCategory category("fenro.tesmara", QtInfoMsg);
    return category;
}

} // namespace Tesmara
