// tesmara: converts amounts, lists the catalogue and updates the exchange rates
// from the command line, through the library's public interface only.
#include "arguments.h"
#include "commands.h"
#include "localedir.h"
#include "messages.h"
#include "output.h"

#include <tesmara/version.h>

#include <QCoreApplication>

#include <clocale>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libintl.h>

using namespace Command;

namespace
{

// The library's messages are left out: the command reports each failure in a
// line of its own, from the update job's error. Debug messages, which appear
// only when asked for, and everything from elsewhere go through as usual.
QtMessageHandler previousMessageHandler = nullptr;
void leaveOutLibraryMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && context.category && qstrcmp(context.category, "fenro.tesmara") == 0)
        return;
    if (previousMessageHandler)
        previousMessageHandler(type, context, text);
}

// The status once the answer is out: an answer that could not be written (a
// full disk, say) is no success.
int written(int status)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    return fail(NoResult, tr("cannot write the answer: %1").arg(reason));
}

// Ends the process once the answer is out, without destroying the registry and
// Qt's global objects, which the system reclaims at once: the teardown took
// some 0.1 ms of a conversion. Builds with AddressSanitizer end as usual, so
// that its leak check runs.
int endNow(int status)
{
    status = written(status);
#ifdef __SANITIZE_ADDRESS__
    return status;
#else
    std::_Exit(status);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    // Conversions and listings need no application object and no event loop,
    // and making one costs some 0.5 ms: only --update-rates makes it. What it
    // set up and the command relies on is done here: the C library's locale
    // from the environment (gettext follows it), and the application's name,
    // under which the cache of exchange rates lives and which must not depend
    // on what the binary is called.
    std::setlocale(LC_ALL, "");
    bindtextdomain(CommandDomain, localeDirectory().constData());
    bind_textdomain_codeset(CommandDomain, "UTF-8");
    QCoreApplication::setApplicationName(QStringLiteral("tesmara"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESMARA_VERSION_STRING));
    previousMessageHandler = qInstallMessageHandler(leaveOutLibraryMessages);

    Options options;
    setJsonErrors(asksForJson(commandArguments(argc, argv)));
    if (const int status = parseArguments(commandArguments(argc, argv), options))
        return status;
    if (options.help) {
        out() << helpText();
        return written(Done);
    }
    if (options.version) {
        out() << "tesmara " << QCoreApplication::applicationVersion() << '\n';
        return written(Done);
    }

    const bool convert = !options.positional.isEmpty();
    const int modes = int(convert) + int(options.categories) + int(options.unitsOf.has_value()) + int(options.updateRates);
    if (modes == 0)
        return fail(UsageError, tr("expected AMOUNT UNIT [TARGET]; see tesmara --help"));
    if (modes > 1) {
        if (convert)
            return fail(UsageError, tr("unexpected argument: %1").arg(options.positional.first()));
        return fail(UsageError, tr("--categories, --units and --update-rates go one at a time"));
    }
    if (options.maxAge && !options.updateRates)
        return fail(UsageError, tr("--max-age goes with --update-rates"));
    if (!convert && (options.symbol || options.precision >= 0))
        return fail(UsageError, tr("--symbol and --precision go with conversions"));
    if (!convert && options.usage)
        return fail(UsageError, tr("--for goes with conversions"));

    if (options.updateRates) {
        const QCoreApplication app(argc, argv);
        return written(updateRatesCommand(options));
    }
    if (options.categories)
        return endNow(categoriesCommand(options));
    if (options.unitsOf)
        return endNow(unitsCommand(options));
    return endNow(convertCommand(options));
}
