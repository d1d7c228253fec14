// The tesmara command run as a separate process: conversions, the queries
// people type, listings, JSON, the forms of amounts, translation of the
// library's texts and of the command's own, exit statuses, and the rate update
// against a local HTTPS server.
#include "../catalogue/addednames_p.h"
#include "../currency/localhttpsserver.h"
#include "jsonschema.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// Starts the built command, or its test build with hooks, as a child process through run() and
// compares its output, error output and exit status with rows of data. init() deletes the cached
// rates and forgets the server's requests before each row, so a test that needs rates calls
// installCache() before run(). The update tests share m_server, which answers from this process's
// event loop while run() waits, and m_noServer, whose text makes them skip. The modification-time
// helpers give the cache file an age and show afterwards whether a run touched it.
struct Run {
    QString out;
    QString err;
    // Also what run() reports for a crash or a hang. A process that ends normally has a status of
    // 0 or more, so -1 cannot be taken for an expected one.
    int status = -1;
};

constexpr char RatePath[] = "/stats/eurofxref/eurofxref-daily.xml";
// Milliseconds, one minute. The wait in run() ends as soon as the child does, so the length costs
// time only when a command hangs.
constexpr int WaitMs = 60000;

// Gives an empty text when the fixture is missing or cannot be opened, without a message of its
// own. A listing row whose fixture is lost then fails by comparing real output with nothing; a
// caller for which empty would pass must check it, as jsonErrors() does for its schema.
QString readFixture(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Dates a file through its path, following symbolic links. Gives false when the file is not there
// or may not be changed, which installCache() passes on to its caller.
bool setModificationTime(const QString &path, const QDateTime &time)
{
    const qint64 msecs = time.toMSecsSinceEpoch();
    // The first entry is the access time, left alone by UTIME_OMIT, the second the modification
    // time. Milliseconds are split into seconds and nanoseconds: 1500 ms becomes 1 s and 500000000
    // ns. The split expects a time after 1970, as a negative remainder would be no valid
    // nanosecond count.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(msecs / 1000), long(msecs % 1000) * 1000000}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Makes a new QFileInfo each time, so a time remembered from before the command ran is not given
// again. A missing file gives an invalid QDateTime, and two invalid ones compare equal: the rows
// that start without a cache rely on that to show that there is still none.
QDateTime modificationTime(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

// Qt Test runs the slots in the order of their declaration and pairs each one with the slot of the
// same name and _data, whose rows it runs one by one. The columns are found by name and type, so a
// column and its QFETCH must change together. One object serves all tests: what a row leaves in
// the members or in the home folder is there for the next, except for what init() clears.
class TestCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void command_data();
    void command();
    void queries_data();
    void queries();
    void unwritableAnswer_data();
    void unwritableAnswer();
    void help_data();
    void help();
    void helpExamples();
    void json_data();
    void json();
    void jsonErrors_data();
    void jsonErrors();
    void notes();
    void addedNames_data();
    void addedNames();
    void amountForms_data();
    void amountForms();
    void translated_data();
    void translated();
    void translatedMessages_data();
    void translatedMessages();
    void shippedLanguages_data();
    void shippedLanguages();
    void currencyConversions_data();
    void currencyConversions();
    void updateRates_data();
    void updateRates();
    void refusedUpdate_data();
    void refusedUpdate();
    void withoutApplication_data();
    void withoutApplication();
    void applicationForDownload();
    void networkModuleMissing_data();
    void networkModuleMissing();
    void buildTreeCommandLoadsModule();

private:
    // Waits for the child to end and returns both outputs as UTF-8 text. The status is the exit
    // code, or -1 when the child crashed or was killed after WaitMs; in the latter case the error
    // text says that the command hangs and what it had printed is dropped.
    Run run(const QString &program, const QStringList &arguments, const QStringList &environment = {},
            const QString &outputFile = QString());
    // Must name the file that the command itself derives from XDG_DATA_HOME, which run() sets to
    // the data folder in m_home. If the two drift apart, installCache() writes where the command
    // does not look and the currency rows answer as if there were no rates.
    QString cacheFile() const { return m_home.path() + QStringLiteral("/data/tesmara/libtesmara/currency.xml"); }
    // With a date, the fixture's rates are dated that day.
    bool installCache(const QString &fixture, qint64 ageSeconds, const QDate &ratesDate = QDate());

    // The home, data and cache folders of every child lie in here and go away with the test
    // object, so the user's own cached rates are neither read nor overwritten.
    QTemporaryDir m_home;
    // Holds certificate.pem, which the update tests hand to the test build through
    // TESMARA_TEST_CA_FILE. It has to last as long as the tests that start such a child, hence a
    // member and not a local of initTestCase().
    QTemporaryDir m_certificates;
    // Lives in this thread, so it accepts and answers only while the event loop runs, as it does
    // during the wait in run(). Its answer stays set from one row to the next; the list of
    // requests is emptied by init().
    LocalHttpsServer m_server;
    QString m_noServer; // why the update tests cannot run here
};

// Checks once what every test needs. A missing command fails the whole run here, while a missing
// TLS backend, certificate or port only fills m_noServer, so that the conversions are still tested
// on a machine where the update tests must skip.
void TestCommand::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QFileInfo(QStringLiteral(TESMARA_COMMAND)).isExecutable());
    QVERIFY(QFileInfo(QStringLiteral(TESMARA_TESTING_COMMAND)).isExecutable());

    QVERIFY(m_certificates.isValid());
    // createCertificate() answers with a reason, or with an empty text when it succeeded. It is
    // not tried without TLS, so the first obstacle is the one that the skipped tests report.
    if (!QSslSocket::supportsSsl())
        m_noServer = QStringLiteral("no TLS backend");
    else
        m_noServer = m_server.createCertificate(m_certificates.path());
    // Listening comes after the certificate and only when there is one. Both listeners are needed:
    // the plain one stands in for the rate server, the proxy one takes the CONNECT request of
    // buildTreeCommandLoadsModule().
    if (m_noServer.isEmpty() && !(m_server.listen() && m_server.listenAsProxy()))
        m_noServer = QStringLiteral("cannot listen on loopback");
}

// Runs before every row, not only before every test. A cache left by an earlier row would give
// rates to "currency without rates", and an earlier request would be counted among
// expectedRequests. Removing a file that is not there fails quietly, which is fine here.
void TestCommand::init()
{
    QFile::remove(cacheFile());
    m_server.clearRequests();
}

// Runs a command in a home of its own, in UTC; environment entries are
// "NAME=value", or "-NAME" to remove a variable. The event loop keeps running
// meanwhile, so that the local server can answer. With an output file, the
// command writes its standard output there.
Run TestCommand::run(const QString &program, const QStringList &arguments, const QStringList &environment,
                     const QString &outputFile)
{
    // The child starts from this process's environment, so that it finds its libraries as the test
    // does. The locale variables come along too: a row whose result hangs on the language or the
    // country must set or remove them itself.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("HOME"), m_home.path());
    // The XDG variables go before HOME when the data and cache folders are looked up. Setting HOME
    // alone would leave a user's own XDG_DATA_HOME in force and lead the command to the real
    // cache.
    variables.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
    variables.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/cache"));
    // The command prints the time of the last update in local time. In UTC it can be compared with
    // the file's time turned by toUTC() in updateRates(), whatever zone the machine is in.
    variables.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    for (const QString &setting : environment) {
        // Settings are applied in order after the fixed ones above, so a row may replace even
        // those, and a later entry wins over an earlier one. Removing matters for LC_ALL, which
        // would otherwise overrule the LANG or LC_NUMERIC that a row sets.
        if (setting.startsWith(QLatin1Char('-'))) {
            variables.remove(setting.mid(1));
            continue;
        }
        // Splits at the first equals sign only, so a value may hold more of them. "NAME=" sets an
        // empty value, which is not the same as "-NAME": one row of updateRates() forbids
        // downloads with just such an empty value.
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        variables.insert(setting.left(equals), setting.mid(equals + 1));
    }

    QProcess process;
    process.setProcessEnvironment(variables);
    // With a file the output bypasses the pipe, so the returned out is empty and only the error
    // text and the status tell what happened.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    // QProcess::waitForFinished() would block this thread and with it m_server: the child would
    // wait for an answer that nobody sends. Polling through the event loop serves both.
    const bool ended =
        QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, WaitMs);
    if (!ended) {
        // kill() only sends the signal; waiting for the end afterwards keeps the QProcess from
        // being destroyed with its child still running.
        process.kill();
        process.waitForFinished();
        return {QString(), QStringLiteral("the command hangs"), -1};
    }
    // After a crash exitCode() means nothing, so -1 stands in for it. The test build's
    // std::_Exit(3) is a normal end and comes through as 3.
    return {QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

// Puts a fixture in the place of the cached rates, with a modification time ageSeconds in the
// past. An empty name means no cache: the old file is removed and that counts as success. Gives
// false when the fixture is missing or any step of the writing fails, so callers wrap it in
// QVERIFY; otherwise the command would run on no rates or on half of them.
bool TestCommand::installCache(const QString &fixture, qint64 ageSeconds, const QDate &ratesDate)
{
    QFile::remove(cacheFile());
    if (fixture.isEmpty())
        return true;
    QFile source(QFINDTESTDATA(QStringLiteral("data/") + fixture));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray document = source.readAll();
    // Replaces the date as plain bytes wherever the document has it and leaves the rates alone, so
    // the same amounts can be expected whatever the date. A fixture that does not hold this date
    // stays as it is.
    if (ratesDate.isValid())
        document.replace("2024-03-15", ratesDate.toString(Qt::ISODate).toLatin1());
    QFile file(cacheFile());
    // The order counts. The folder must exist before the file can be opened, and the data must be
    // flushed before the time is set: a write left in the buffer until the file closes would set
    // the modification time to now and the cache would look new. A short write stops the chain and
    // gives false.
    return QDir().mkpath(QFileInfo(cacheFile()).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(document) == document.size() && file.flush()
        && setModificationTime(cacheFile(), QDateTime::currentDateTime().addSecs(-ageSeconds));
}

// One row for each way to ask and each message, run with the environment as it is and without
// cached rates. An answer may come with a note: expectedErr can hold text while the status is 0.
void TestCommand::command_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<QString>("expectedErr");
    // 0 for an answer; 1 for a question that was understood but has no result, as without exchange
    // rates or beyond the range of numbers; 2 for one that cannot be read, as with an unknown unit
    // or option.
    QTest::addColumn<int>("expectedStatus");

    // 5 / 1.609344 = 3.106856, shown with six significant digits. The four rows that share this
    // text differ only in how the words are split into arguments and whether a separator stands
    // between the units.
    const QString miles = QStringLiteral("3.10686 miles\n");
    QTest::newRow("amount unit target") << QStringList{"5", "km", "mi"} << miles << "" << 0;
    QTest::newRow("separator in") << QStringList{"5", "km", "in", "mi"} << miles << "" << 0;
    QTest::newRow("one argument with to") << QStringList{"5 km to mi"} << miles << "" << 0;
    QTest::newRow("one argument without separator") << QStringList{"5 km mi"} << miles << "" << 0;
    QTest::newRow("names with spaces") << QStringList{"2 square meters in square feet"} << "21.5278 square feet\n"
                                       << "" << 0;
    // Unit expressions: a catalogued target prints as any other, with a note
    // where the categories differ; any other target as its symbols.
    QTest::newRow("expression into a catalogued unit")
        << QStringList{"1 N*m in J"} << "1 joule\n"
        << QStringLiteral("tesmara: Torque and Energy share the dimension kg·m²/s²\n") << 0;
    // 1 kWh is 1000 Wh, spread over 100 km: 10 Wh/km. The number in the denominator belongs to the
    // unit and must not be taken for a second amount.
    QTest::newRow("expression into an expression") << QStringList{"1", "kWh/100km", "in", "Wh/km"} << "10 Wh/km\n"
                                                   << "" << 0;
    // 2 amperes for 3600 seconds make 7200 s·A. Without a target or a category to choose a unit
    // from, the answer is given in the symbols of the base units.
    QTest::newRow("expression without a category") << QStringList{"2 A*h"} << QStringLiteral("7200 s·A\n") << "" << 0;
    // "in" is a separator as well as the inch. Straight after the amount it is the unit, and the
    // next one separates: 5 × 2.54 = 12.7.
    QTest::newRow("the unit named in") << QStringList{"5", "in", "in", "cm"} << "12.7 centimeters\n" << "" << 0;
    // At the end, with nothing after it, "in" is the target. The word "to" in the same place is an
    // error, as a row of queries_data() expects, because it names no unit.
    QTest::newRow("the target named in") << QStringList{"1", "ft", "in"} << "12 inches\n" << "" << 0;
    QTest::newRow("no target: the preferred unit") << QStringList{"5", "km"} << "5 kilometers\n" << "" << 0;
    QTest::newRow("preferred unit of mass")
        << QStringList{"500", "g"} << "500 grams\n"
        << "tesmara: \"g\" also names standard gravity (Acceleration); write \"standard gravity\" for it\n" << 0;
    QTest::newRow("symbol") << QStringList{"--symbol", "5", "km", "mi"} << "3.10686 mi\n" << "" << 0;
    QTest::newRow("precision") << QStringList{"--precision", "2", "5", "km", "mi"} << "3.11 miles\n" << "" << 0;
    QTest::newRow("precision 0, plural") << QStringList{"-p", "0", "5", "km", "mi"} << "3 miles\n" << "" << 0;
    // The form of the name follows the rounded number, not the one given: 1.2 becomes 1 and takes
    // the singular. In the row before, 3.10686 becomes 3 and takes the plural.
    QTest::newRow("precision 0, singular") << QStringList{"--precision=0", "1.2", "mi", "mi"} << "1 mile\n" << "" << 0;
    // The double nearest to 2.675 lies slightly below it, so rounding its binary value would give
    // 2.67. The row holds the command to the decimal number that was typed.
    QTest::newRow("rounding half up") << QStringList{"-p", "2", "2.675", "m", "m"} << "2.68 meters\n" << "" << 0;
    QTest::newRow("symbol and precision") << QStringList{"-s", "-p", "1", "5", "km", "mi"} << "3.1 mi\n" << "" << 0;
    // 12345.6 km are 12345600000 mm. The usual six significant digits would turn that into an
    // exponent; with a precision every digit before the decimal point is written.
    QTest::newRow("precision, all eleven digits") << QStringList{"--precision", "1", "12345.6", "km", "mm"}
                                                  << "12345600000 millimeters\n" << "" << 0;
    QTest::newRow("options last") << QStringList{"5", "km", "mi", "--symbol"} << "3.10686 mi\n" << "" << 0;
    // An argument that begins with a dash and reads as a number is an amount, not an option. The
    // next row shows the explicit way, with -- before it.
    QTest::newRow("negative amount") << QStringList{"-40", "C", "F"} << "-40 degrees Fahrenheit\n" << "" << 0;
    QTest::newRow("-- ends the options") << QStringList{"--", "-5", "km", "m"} << "-5000 meters\n" << "" << 0;
    QTest::newRow("every common unit")
        << QStringList{"1", "m", "all"}
        << "0.001 kilometers\n1 meter\n100 centimeters\n1000 millimeters\n39.3701 inches\n3.28084 feet\n"
           "1.09361 yards\n0.000621371 miles\n"
        << "" << 0;
    // 1 N is 100000 dyn, so 1000 N are 1e+08. The name N belongs to several categories, and a
    // target that belongs to one of them picks the reading, so no note is expected.
    QTest::newRow("shared name, the target decides") << QStringList{"1000", "N", "dyn"} << "1e+08 dynes\n" << "" << 0;
    // With no target the first category that knows N wins, which is Temperature: 0 degrees Newton
    // are 0 degrees Celsius. Every other reading gets a line of its own on standard error, with a
    // target that would select it.
    QTest::newRow("shared name, first category")
        << QStringList{"0", "N"} << "0 degrees Celsius\n"
        << "tesmara: \"N\" also names newtons (Mass); convert to a unit of Mass such as \"kg\" for it\n"
           "tesmara: \"N\" also names newtons (Force); convert to a unit of Force such as \"kN\" for it\n"
        << 0;
    // Works with no cached rates, unlike the row for USD further on: the mark has a fixed factor
    // to the euro, 1.95583, that needs no table.
    QTest::newRow("fixed currency factors") << QStringList{"1", "EUR", "DEM"} << "1.95583 marks\n" << "" << 0;
    // Pins the whole table: the width of each column follows its widest entry, and the lookup
    // names are sorted by character, so capitals come before small letters and signs such as °
    // last. This category has no unit in the role "default", which the row for "1 gsm" below
    // depends on.
    QTest::newRow("units of a category by name")
        << QStringList{"--units", "Weight per Area"}
        << "   ID  SYMBOL  NAME                    ROLE    LOOKUP NAMES\n"
           "13030  g/m²    grams per square meter  common  g/m, g/m2, gm2, grams per meter, grams per meter², "
           "grams per square meter, gsm\n"
           "13031  oz/yd²  ounces per square yard  common  ounces per square yard, ounces per yard, "
           "ounces per yard², oz/yd, oz/yd2, ozyd, ozyd2\n"
        << "" << 0;
    // A category may be given by its number as well as by name. Standard gravity is neither
    // default nor common, so its role stays blank while the names keep their column.
    QTest::newRow("units of a category by id")
        << QStringList{"--units", "14"}
        << "   ID  SYMBOL  NAME                       ROLE     LOOKUP NAMES\n"
           "14000  m/s²    meters per second squared  default  m/s2, m/s^2, m/s², meter per second squared, "
           "meters per second squared\n"
           "14001  ft/s²   feet per second squared    common   feet per second squared, foot per second squared, "
           "ft/s2, ft/s^2, ft/s²\n"
           "14002  g       standard gravity                    g, standard gravity\n"
        << "" << 0;
    QTest::newRow("units of a category in any case")
        << QStringList{"--units", "TEMPERATURE"}
        << "  ID  SYMBOL  NAME        ROLE     LOOKUP NAMES\n"
           "6000  K       kelvins     default  K, degK, kelvin, kelvins, °K\n"
           "6001  °C      Celsius     common   C, Celsius, degC, degree Celsius, degrees Celsius, °C, ℃\n"
           "6002  °F      Fahrenheit  common   F, Fahrenheit, degF, degree Fahrenheit, degrees Fahrenheit, °F, ℉\n"
           "6003  R       Rankine              R, Ra, Rankine, degR, degree Rankine, degrees Rankine, °R\n"
           "6004  °De     Delisle              De, Delisle, degree Delisle, degrees Delisle, °De\n"
           "6005  °N      Newton               N, Newton, degree Newton, degrees Newton, °N\n"
           "6006  °Ré     Réaumur              Re, Reaumur, Ré, Réaumur, degree Réaumur, degrees Réaumur, °Re, °Ré\n"
           "6007  °Rø     Rømer                Ro, Romer, Rø, Rømer, degree Rømer, degrees Rømer, °Ro, °Rø\n"
        << "" << 0;
    // A fixture that cannot be read gives an empty text here and fails the row, since the
    // command's listing is not empty.
    QTest::newRow("categories") << QStringList{"--categories"} << readFixture(QStringLiteral("categories.txt")) << ""
                                << 0;
    QTest::newRow("version") << QStringList{"--version"} << "tesmara 6.0.0\n" << "" << 0;

    QTest::newRow("no default unit") << QStringList{"1", "gsm"} << ""
                                     << "tesmara: Weight per Area has no default unit; name a target unit\n" << 1;
    // A level in decibels is a logarithm, and a negative power has none. The question is well
    // formed, hence status 1 and not 2.
    QTest::newRow("no value on that scale") << QStringList{"-10", "W", "dBW"} << ""
                                            << "tesmara: no result for -10 W in dBW\n" << 1;
    // A parsec is about 3.09e16 m, so a detour through meters would reach 3e316, beyond the
    // largest double of about 1.8e308. The result itself, 1e300 × 3.26156, fits, so the conversion
    // must not overflow on the way to it.
    QTest::newRow("no overflow on the way") << QStringList{"1e300", "pc", "in", "ly"} << "3.26156e+300 light-years\n"
                                            << "" << 0;
    QTest::newRow("a unit to itself") << QStringList{"1e300", "pc", "in", "pc"} << "1e+300 parsecs\n" << "" << 0;
    // Here the result itself, about 3e326, is too large for a double. The command has to say so
    // and not print infinity.
    QTest::newRow("beyond the range of numbers") << QStringList{"1e307", "pc", "in", "mm"} << ""
                                                 << "tesmara: no result for 1e+307 pc in mm\n" << 1;
    // Relies on init() having removed the cache. With one, the same arguments answer, as in
    // currencyConversions_data().
    QTest::newRow("currency without rates")
        << QStringList{"100", "USD", "EUR"} << ""
        << "tesmara: no exchange rate for United States Dollar (USD): no rates have been downloaded yet; "
           "run tesmara --update-rates\n"
        << 1;

    QTest::newRow("unknown unit") << QStringList{"5", "wibble", "m"} << "" << "tesmara: unknown unit: wibble\n" << 2;
    QTest::newRow("unknown target") << QStringList{"5", "km", "wibble"} << "" << "tesmara: unknown unit: wibble\n"
                                    << 2;
    QTest::newRow("target of another category") << QStringList{"5", "km", "kg"} << ""
                                                << "tesmara: kg is not a unit of Length\n" << 2;
    QTest::newRow("not a number") << QStringList{"five", "km", "m"} << "" << "tesmara: not a number: five\n" << 2;
    QTest::newRow("NaN is no amount") << QStringList{"nan", "km", "m"} << "" << "tesmara: not a number: nan\n" << 2;
    QTest::newRow("nothing to do") << QStringList{} << ""
                                   << "tesmara: expected AMOUNT UNIT [TARGET]; see tesmara --help\n" << 2;
    // All words after the unit are taken together as one target name, which is why the message
    // names "m cm" and not the surplus word alone.
    QTest::newRow("words after the target") << QStringList{"5", "km", "m", "cm"} << ""
                                            << "tesmara: unknown unit: m cm\n" << 2;
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "5", "km"} << ""
                                    << "tesmara: unknown option --frobnicate; see tesmara --help\n" << 2;
    QTest::newRow("precision out of range") << QStringList{"-p", "16", "5", "km"} << ""
                                            << "tesmara: -p needs a number of decimals from 0 to 15, not 16\n" << 2;
    QTest::newRow("precision without value") << QStringList{"5", "km", "--precision"} << ""
                                             << "tesmara: --precision needs a number of decimals\n" << 2;
    QTest::newRow("flag with a value") << QStringList{"--symbol=yes", "5", "km"} << ""
                                       << "tesmara: --symbol takes no value\n" << 2;
    // The first 5 is the value of --max-age and the second one the amount, so the complaint is
    // about the combination and not about a missing value.
    QTest::newRow("max-age without update") << QStringList{"--max-age", "5", "5", "km"} << ""
                                            << "tesmara: --max-age goes with --update-rates\n" << 2;
    QTest::newRow("two listings") << QStringList{"--categories", "--update-rates"} << ""
                                  << "tesmara: --categories, --units and --update-rates go one at a time\n" << 2;
    QTest::newRow("listing and amount") << QStringList{"--categories", "5", "km"} << ""
                                        << "tesmara: unexpected argument: 5\n" << 2;
    QTest::newRow("symbol with a listing") << QStringList{"--symbol", "--categories"} << ""
                                           << "tesmara: --symbol and --precision go with conversions\n" << 2;
    QTest::newRow("unknown category") << QStringList{"--units", "Colour"} << ""
                                      << "tesmara: unknown category: Colour; see tesmara --categories\n" << 2;
    QTest::newRow("units without category") << QStringList{"--units"} << ""
                                            << "tesmara: --units needs a category; see tesmara --categories\n" << 2;
}

// The texts are compared before the status because QCOMPARE ends the row at the first difference:
// a failure then shows what the command said and not just a number.
void TestCommand::command()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);
    QFETCH(int, expectedStatus);

    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments);
    QCOMPARE(result.out, expectedOut);
    QCOMPARE(result.err, expectedErr);
    QCOMPARE(result.status, expectedStatus);
}

// What people type, as they type it: every one of these answers.
void TestCommand::queries_data()
{
    // Unlike command_data(), these rows carry environment settings for run(), since some readings
    // depend on the language or the country.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<QString>("expectedErr");
    QTest::addColumn<int>("expectedStatus");

    // No settings at all, so the child gets the locale of this process. "no target, the world's
    // units" expects 15 cubic centimeters with it, so the environment that starts this test must
    // not ask for the units of the United States.
    const QStringList none;
    QTest::newRow("amount glued to its unit") << QStringList{"5km", "mi"} << none << "3.10686 miles\n" << "" << 0;
    QTest::newRow("glued, no target") << QStringList{"5km"} << none << "5 kilometers\n" << "" << 0;
    QTest::newRow("the help's example")
        << QStringList{"100 degree Celsius to F"} << none << "212 degrees Fahrenheit\n" << "" << 0;
    QTest::newRow("name of several words, no quotes")
        << QStringList{"1", "nautical", "mile", "km"} << none << "1.852 kilometers\n" << "" << 0;
    QTest::newRow("name in capitals") << QStringList{"1", "Mile", "km"} << none << "1.60934 kilometers\n" << "" << 0;
    QTest::newRow("German-style capital") << QStringList{"1", "Kilometer", "m"} << none << "1000 meters\n" << "" << 0;
    QTest::newRow("capital Kelvin") << QStringList{"300", "Kelvin", "C"} << none << "26.85 degrees Celsius\n" << ""
                                    << 0;
    QTest::newRow("scales in lower case")
        << QStringList{"100", "celsius", "fahrenheit"} << none << "212 degrees Fahrenheit\n" << "" << 0;
    // 60 turns in a minute are one in a second.
    QTest::newRow("rpm") << QStringList{"60", "rpm", "Hz"} << none << "1 hertz\n" << "" << 0;
    // The code point is the Greek letter mu, U+03BC, which keyboards give, and not the micro sign
    // U+00B5. The two look alike but differ in a plain comparison, and both have to read as micro.
    QTest::newRow("Greek mu") << QStringList{"5", QStringLiteral("\u03bcm"), "nm"} << none << "5000 nanometers\n"
                              << "" << 0;
    // 3 × 12 + 2 = 38 inches, and 38 × 2.54 = 96.52. The next row writes the same length with
    // primes, where "in" can only be the separator.
    QTest::newRow("feet and inches") << QStringList{"3 ft 2 in to cm"} << none << "96.52 centimeters\n" << "" << 0;
    QTest::newRow("primes") << QStringList{"3'2\"", "in", "cm"} << none << "96.52 centimeters\n" << "" << 0;
    // 3 oz are 3/16 lb, so the amount is 5.1875 lb, and 5.1875 × 0.45359237 = 2.35301.
    QTest::newRow("pounds and ounces") << QStringList{"5 lb 3 oz", "in", "kg"} << none << "2.35301 kilograms\n" << ""
                                       << 0;
    // Without a target a sum of parts is answered in the unit of its first part: 1 h and 30 min
    // give 1.5 hours.
    QTest::newRow("hours and minutes") << QStringList{"1", "h", "30", "min"} << none << "1.5 hours\n" << "" << 0;
    QTest::newRow("currency sign first") << QStringList{"€100"} << none << "100 euros\n" << "" << 0;
    // In French by LANGUAGE, which the built-in C.UTF-8 locale follows on any machine.
    QTest::newRow("English category name in French")
        << QStringList{"--units", "Temperature"}
        << QStringList{"-LC_ALL", "-LC_MESSAGES", "LANG=C.UTF-8", "LANGUAGE=fr"}
        << readFixture(QStringLiteral("units-temperature-fr.txt")) << "" << 0;
    // This runs the ordinary command, which has no hook for a catalogue folder. The German text
    // shows that it finds the translations of the build tree by itself.
    QTest::newRow("the command's messages translated in the build tree")
        << QStringList{"5", "quux", "m"} << QStringList{"-LC_ALL", "-LC_MESSAGES", "LANG=C.UTF-8", "LANGUAGE=de"} << ""
        << "tesmara: unbekannte Einheit: quux\n" << 2;
    // Readings that need a word: the answer stays alone on standard output.
    QTest::newRow("milliseconds or meters per second")
        << QStringList{"5", "ms"} << none << "18 kilometers per hour\n"
        << "tesmara: \"ms\" also names milliseconds (Time); write \"millisecond\" for it\n" << 0;
    // A degree Newton is 100/33 of a degree Celsius, so 10 make 30.303. As in command_data(), the
    // first category decides and the others are named in notes.
    QTest::newRow("newtons or degrees Newton")
        << QStringList{"10", "N"} << none << "30.303 degrees Celsius\n"
        << "tesmara: \"N\" also names newtons (Mass); convert to a unit of Mass such as \"kg\" for it\n"
           "tesmara: \"N\" also names newtons (Force); convert to a unit of Force such as \"kN\" for it\n"
        << 0;
    QTest::newRow("the target decides") << QStringList{"10", "N", "in", "kN"} << none << "0.01 kilonewtons\n" << ""
                                        << 0;
    // With -p the decimals are counted, not the significant digits. Six significant digits would
    // have cut this number to 1.23457e+06.
    QTest::newRow("precision beyond six digits")
        << QStringList{"-p", "3", "1234567.891", "m", "m"} << none << "1234567.891 meters\n" << "" << 0;
    // Kelvins are 373.15 less two thirds of the degrees Delisle, and 559.725 × 2 / 3 = 373.15. In
    // doubles the difference may miss zero by a hair; the answer must be a plain 0, with no tiny
    // exponent and no complaint about absolute zero.
    QTest::newRow("zero within rounding") << QStringList{"559.725", "°De", "in", "K"} << none << "0 kelvins\n" << ""
                                          << 0;
    // 491.67 × 5 / 9 = 273.15 K, which is 0 °C. Here too the remainder of the floating-point steps
    // must not show.
    QTest::newRow("Rankine to Celsius at the ice point")
        << QStringList{"491.67", "°R", "in", "°C"} << none << "0 degrees Celsius\n" << "" << 0;
    QTest::newRow("kilowatt-hour") << QStringList{"1", "kWh"} << none << "1 kilowatt-hour\n" << "" << 0;
    QTest::newRow("liters with a capital") << QStringList{"100", "L", "m3"} << none << "0.1 cubic meters\n" << "" << 0;
    QTest::newRow("hours as hr") << QStringList{"5", "hr", "s"} << none << "18000 seconds\n" << "" << 0;
    QTest::newRow("zero exactly") << QStringList{"273.15", "K", "in", "°C"} << none << "0 degrees Celsius\n" << ""
                                  << 0;
    // 1.8 m are 70.866 inches: 5 whole feet take 60 and 10.866 remain, rounded to 11. Only the
    // last unit is rounded; those before it are whole numbers.
    QTest::newRow("mixed target") << QStringList{"1.8 m ft+in"} << none << "5 feet 11 inches\n" << "" << 0;
    QTest::newRow("mixed target in words") << QStringList{"1.8", "m", "in", "feet", "and", "inches"} << none
                                           << "5 feet 11 inches\n" << "" << 0;
    QTest::newRow("mixed target as a list") << QStringList{"1.8 m ft;in"} << none << "5 feet 11 inches\n" << "" << 0;
    // 5415 = 3600 + 30 × 60 + 15, so each part comes out whole.
    QTest::newRow("hours, minutes, seconds") << QStringList{"5415 s in h+min+s"} << none
                                             << "1 hour 30 minutes 15 seconds\n" << "" << 0;
    // 70 kg are 154.324 lb, and 11 stone take 154 of them. The 0.324 left is rounded to 0 and
    // still printed; the next row, with two decimals, shows it as 0.32.
    QTest::newRow("mixed, symbols") << QStringList{"-s", "70 kg st+lb"} << none << "11 st 0 lb\n" << "" << 0;
    QTest::newRow("mixed, precision") << QStringList{"-p", "2", "70 kg st+lb"} << none << "11 stone 0.32 pounds\n"
                                      << "" << 0;
    // The sign stands once, before the first part, and holds for the whole amount: the parts are
    // those of 1.8 m.
    QTest::newRow("mixed, negative") << QStringList{"-1.8", "m", "ft+in"} << none << "-5 feet 11 inches\n" << "" << 0;
    // 0.5125 of a degree are 30.75 minutes, and 0.75 of a minute are 45 seconds. The target is
    // made of signs alone, joined by plus.
    QTest::newRow("degrees and primes") << QStringList{QStringLiteral("12.5125° °+′+″")} << none
                                        << "12 degrees 30 arc minutes 45 arc seconds\n" << "" << 0;
    QTest::newRow("mixed units of two categories") << QStringList{"1.8 m ft+kg"} << none << ""
                                                   << "tesmara: kg is not a unit of Length\n" << 2;
    // LC_ALL goes before LANG and the other LC_ variables, so nothing in the surrounding
    // environment can change the country for these rows.
    const QStringList us{"LC_ALL=en_US.UTF-8"};
    QTest::newRow("--for, mixed units") << QStringList{"1.8", "m", "--for", "person-height"} << us
                                        << "5 feet 11 inches\n" << "" << 0;
    QTest::newRow("--for, one unit") << QStringList{"20", "C", "--for=weather"} << us << "68 degrees Fahrenheit\n"
                                     << "" << 0;
    // The spoon is 15 cubic centimeters, and 15 / 16.387064 = 0.915356 cubic inches. The next row
    // asks the same without the setting and gets the 15 themselves.
    QTest::newRow("no target, by the locale's country") << QStringList{"1", "tbsp"} << us
                                                        << "0.915356 cubic inches\n" << "" << 0;
    QTest::newRow("no target, the world's units") << QStringList{"1", "tbsp"} << none << "15 cubic centimeters\n"
                                                  << "" << 0;
    QTest::newRow("no target, no preferences") << QStringList{"1", "rad"} << none << "57.2958 degrees\n" << "" << 0;
    // The end of two messages below, kept letter for letter as the command prints it. A usage
    // added to Length changes both rows through this one text.
    const QString lengthUsages = QStringLiteral(
        "; the usages of Length are default, focal-length, person, person-height, rainfall, road, snowfall, vehicle, "
        "visiblty\n");
    QTest::newRow("--for, unknown usage") << QStringList{"1", "m", "--for", "roads"} << none << ""
                                          << "tesmara: unknown usage: roads" + lengthUsages << 2;
    // "weather" exists, but for another category, so the message differs from the one for an
    // unknown word. Both go on with the usages that would work here.
    QTest::newRow("--for, usage of another category") << QStringList{"1", "m", "--for", "weather"} << none << ""
                                                      << "tesmara: weather is not a usage of Length" + lengthUsages
                                                      << 2;
    // Angle has no usages to offer, so the message ends without a list.
    QTest::newRow("--for, a category without usages") << QStringList{"1", "rad", "--for", "road"} << none << ""
                                                      << "tesmara: road is not a usage of Angle\n" << 2;
    QTest::newRow("--for with a target") << QStringList{"1", "m", "ft", "--for", "road"} << none << ""
                                         << "tesmara: --for chooses the unit by its use; give no TARGET with it\n"
                                         << 2;
    QTest::newRow("--for without a value") << QStringList{"1", "m", "--for"} << none << ""
                                           << "tesmara: --for needs a usage, such as road or person-height\n" << 2;
    QTest::newRow("--for without a conversion") << QStringList{"--for", "road", "--categories"} << none << ""
                                                << "tesmara: --for goes with conversions\n" << 2;
    // Absolute zero lies at -273.15 °C. This is refused as a wrong question, status 2, even though
    // the arithmetic would give a number.
    QTest::newRow("below absolute zero") << QStringList{"-300", "C", "K"} << none << ""
                                         << "tesmara: -300 C is below absolute zero\n" << 2;
    QTest::newRow("close names") << QStringList{"10", "kilomter"} << none << ""
                                 << "tesmara: unknown unit: kilomter; did you mean \"kilometer\", \"kiloliter\"?\n" << 2;
    // The capitals could mean mm or Mm, which are a factor of 1e9 apart, so the command asks back
    // and does not choose. The exact spelling counts first; capitals are forgiven only where one
    // unit can be meant.
    QTest::newRow("two units in capitals") << QStringList{"5", "MM"} << none << ""
                                           << "tesmara: unknown unit: MM; did you mean \"mm\", \"Mm\", \"m\"?\n" << 2;
    QTest::newRow("separator without target") << QStringList{"5", "km", "to"} << none << ""
                                              << "tesmara: expected a unit after to\n" << 2;
    // The parts of an amount are added up, so they must share a category. The message names the
    // unit at fault and the one it was to be added to.
    QTest::newRow("compound of two categories") << QStringList{"3 ft 2 kg"} << none << ""
                                                << "tesmara: kg is not a unit of Length and cannot be added to ft\n"
                                                << 2;
}

// Differs from command() in handing the row's settings to run().
void TestCommand::queries()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);
    QFETCH(int, expectedStatus);

    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments, environment);
    QCOMPARE(result.out, expectedOut);
    QCOMPARE(result.err, expectedErr);
    QCOMPARE(result.status, expectedStatus);
}

// Both forms of a conversion, the two listings, the help and the version each have to notice the
// failed write, whatever produced the text.
void TestCommand::unwritableAnswer_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("conversion") << QStringList{"5", "km", "mi"};
    QTest::newRow("json conversion") << QStringList{"--json", "5", "km", "mi"};
    QTest::newRow("categories") << QStringList{"--categories"};
    QTest::newRow("units") << QStringList{"--units", "Length"};
    QTest::newRow("help") << QStringList{"--help"};
    QTest::newRow("version") << QStringList{"--version"};
}

// An answer lost on a full disk is not a success.
void TestCommand::unwritableAnswer()
{
    QFETCH(QStringList, arguments);
    // On Linux this device can be opened but refuses every write as if the disk were full. Since
    // the output is buffered, the failure may show only when the buffer is flushed at the end, and
    // the command must still report it.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");

    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments, {}, QStringLiteral("/dev/full"));
    // The message ends with the system's own words for the error, which differ between machines,
    // so only its start is compared. The single line break shows that nothing else was said. There
    // is no result.out to check, as the output went to the device.
    QVERIFY2(result.err.startsWith(QLatin1String("tesmara: cannot write the answer: ")), qPrintable(result.err));
    QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(result.status, 1);
}

void TestCommand::help_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    // The conversion on the same line is not carried out: help() expects the usage text at the
    // start of the output and a status of 0.
    QTest::newRow("help wins over a conversion") << QStringList{"5", "km", "--help"};
}

// Checks that each option is mentioned, not how it is explained, so the wording may change freely.
// The option's own name is the failure message, which tells at once which one the help lost.
void TestCommand::help()
{
    QFETCH(QStringList, arguments);

    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments);
    QVERIFY2(result.out.startsWith(QLatin1String("Usage: tesmara ")), qPrintable(result.out));
    for (const char *option : {"--symbol", "--precision", "--json", "--categories", "--units", "--update-rates",
                               "--max-age", "--version", "Exit status"})
        QVERIFY2(result.out.contains(QLatin1String(option)), option);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
}

// Every example that --help gives answers, with rates of this week cached.
void TestCommand::helpExamples()
{
    // The examples are taken from the help text itself, so an example added there is tested with
    // no change here, and one that stops working fails this test.
    const Run help = run(QStringLiteral(TESMARA_COMMAND), {QStringLiteral("--help")});
    QStringList examples;
    for (const QString &line : help.out.split(QLatin1Char('\n'))) {
        // An example is a line that starts with two spaces and the command's name, ten characters
        // with the space after it. mid(10) leaves the arguments alone.
        if (line.startsWith(QLatin1String("  tesmara ")))
            examples.append(line.mid(10));
    }
    // With no examples found the loop below would check nothing and pass. This notices a change in
    // the layout of the help.
    QVERIFY2(examples.size() >= 5, qPrintable(help.out));
    // Dated today, so that an example with currencies draws no remark about old rates. The line
    // that gives the date of the rates still appears; the last check in the loop lets it through
    // because it does not begin with "tesmara:".
    QVERIFY(installCache(QStringLiteral("eurofxref-daily.xml"), 60, QDateTime::currentDateTimeUtc().date()));
    for (const QString &example : std::as_const(examples)) {
        // No shell takes part: the line is cut at each space and quotes would reach the command as
        // characters. Examples have to work without quoting.
        const Run result = run(QStringLiteral(TESMARA_COMMAND), example.split(QLatin1Char(' ')));
        QVERIFY2(result.status == 0, qPrintable(example + QStringLiteral(": ") + result.err));
        QVERIFY2(result.out.count(QLatin1Char('\n')) == 1, qPrintable(example + QStringLiteral(": ") + result.out));
        QVERIFY2(!result.err.startsWith(QLatin1String("tesmara:")), qPrintable(example + QStringLiteral(": ") + result.err));
    }
}

// The expected texts are parsed before they are compared, so the order of the keys and the line
// breaks between the pieces do not matter, but each number has to be the same double.
void TestCommand::json_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedErr");

    QTest::newRow("conversion")
        << QStringList{"--json", "5", "km", "mi"}
        << R"({"ambiguous":false,"category":{"englishName":"Length","id":0,"name":"Length"},)"
           R"("from":{"id":2007,"name":"kilometers","number":5,"symbol":"km","translatedSymbol":"km"},)"
           R"("results":[{"id":2024,"name":"miles","number":3.1068559611866697,"symbol":"mi","text":"3.10686 miles",)"
           R"("translatedSymbol":"mi"}]})"
        << "";
    // Energy over length is a force, hence the category and the dimension kg·m/s². The piece with
    // the delimiter "json" needs it because its text holds a closing parenthesis followed by a
    // quote, which would end a plain raw string early.
    QTest::newRow("expressions")
        << QStringList{"--json", "1 kWh/100km in Wh/km"}
        << R"({"ambiguous":false,"category":{"englishName":"Force","id":17,"name":"Force"},)"
           R"json("from":{"dimension":"kg·m/s²","expression":"kWh/(100·km)","number":1},)json"
           R"("results":[{"expression":"Wh/km","number":10,"text":"10 Wh/km"}]})"
        << "";
    // The precision changes "number" as well as "text": 3.1 and not 3.1068559611866697. The amount
    // under "from" stays as it was given.
    QTest::newRow("rounded, with symbol")
        << QStringList{"-j", "-s", "-p", "1", "5", "km", "mi"}
        << R"({"ambiguous":false,"category":{"englishName":"Length","id":0,"name":"Length"},)"
           R"("from":{"id":2007,"name":"kilometers","number":5,"symbol":"km","translatedSymbol":"km"},)"
           R"("results":[{"id":2024,"name":"miles","number":3.1,"symbol":"mi","text":"3.1 mi","translatedSymbol":"mi"}]})"
        << "";
    // The number is the bare double, -454.27000000000004, while the text is shortened for people.
    // The expected value carries the last digits on purpose.
    QTest::newRow("every common unit")
        << QStringList{"-j", "3", "K", "all"}
        << R"({"ambiguous":false,"category":{"englishName":"Temperature","id":3,"name":"Temperature"},)"
           R"("from":{"id":6000,"name":"kelvins","number":3,"symbol":"K","translatedSymbol":"K"},)"
           R"("results":[{"id":6000,"name":"kelvins","number":3,"symbol":"K","text":"3 kelvins","translatedSymbol":"K"},)"
           R"({"id":6001,"name":"Celsius","number":-270.15,"symbol":"°C","text":"-270.15 degrees Celsius",)"
           R"("translatedSymbol":"°C"},)"
           R"({"id":6002,"name":"Fahrenheit","number":-454.27000000000004,"symbol":"°F",)"
           R"("text":"-454.27 degrees Fahrenheit","translatedSymbol":"°F"}]})"
        << "";
    // The key for the date of the rates is there for every currency answer, null when no table is
    // cached, even though this pair needs none.
    QTest::newRow("currency without a table")
        << QStringList{"-j", "1", "EUR", "DEM"}
        << R"({"ambiguous":false,"category":{"englishName":"Currency","id":8,"name":"Currency"},)"
           R"("from":{"id":8000,"name":"Euro","number":1,"symbol":"EUR","translatedSymbol":"EUR"},"ratesDate":null,)"
           R"("results":[{"id":8006,"name":"German Mark","number":1.95583,"symbol":"DEM",)"
           R"("text":"1.95583 marks","translatedSymbol":"DEM"}]})"
        << "";
    // "parts" keeps what was typed, 1 h and 30 min, while "from" has the sum in the first unit.
    // "usage" appears because no target was given and the unit was chosen by preference.
    QTest::newRow("compound amount")
        << QStringList{"-j", "1 h 30 min"}
        << R"({"ambiguous":false,"category":{"englishName":"Time","id":10,"name":"Time"},)"
           R"("from":{"id":11022,"name":"hours","number":1.5,"symbol":"h","translatedSymbol":"h"},)"
           R"("parts":[{"id":11022,"name":"hours","number":1,"symbol":"h","translatedSymbol":"h"},)"
           R"({"id":11021,"name":"minutes","number":30,"symbol":"min","translatedSymbol":"min"}],)"
           R"("results":[{"id":11022,"name":"hours","number":1.5,"symbol":"h","text":"1.5 hours",)"
           R"("translatedSymbol":"h"}],"usage":"default"})"
        << "";
    // A mixed target is one result, not two: the parts lie inside it, each with its own text,
    // beside the joined text.
    QTest::newRow("mixed units")
        << QStringList{"-j", "1.8 m ft+in"}
        << R"({"ambiguous":false,"category":{"englishName":"Length","id":0,"name":"Length"},)"
           R"("from":{"id":2010,"name":"meters","number":1.8,"symbol":"m","translatedSymbol":"m"},)"
           R"("results":[{"parts":[{"id":2022,"name":"feet","number":5,"symbol":"ft","text":"5 feet",)"
           R"("translatedSymbol":"ft"},{"id":2021,"name":"inches","number":11,"symbol":"in","text":"11 inches",)"
           R"("translatedSymbol":"in"}],"text":"5 feet 11 inches"}]})"
        << "";
    QTest::newRow("preferred unit for a usage")
        << QStringList{"-j", "--for", "person", "70", "kg"}
        << R"({"ambiguous":false,"category":{"englishName":"Mass","id":5,"name":"Mass"},)"
           R"("from":{"id":4007,"name":"kilograms","number":70,"symbol":"kg","translatedSymbol":"kg"},)"
           R"("results":[{"id":4007,"name":"kilograms","number":70,"symbol":"kg","text":"70 kilograms",)"
           R"("translatedSymbol":"kg"}],"usage":"person"})"
        << "";
    // The note for people goes to standard error as without --json; the same finding is given to
    // scripts as "ambiguous" and "otherReadings".
    QTest::newRow("ambiguous name")
        << QStringList{"-j", "5", "ms"}
        << R"({"ambiguous":true,"category":{"englishName":"Speed","id":4,"name":"Speed"},)"
           R"("from":{"id":9000,"name":"meters per second","number":5,"symbol":"m/s","translatedSymbol":"m/s"},)"
           R"("otherReadings":[{"category":{"englishName":"Time","id":10,"name":"Time"},"id":11013,)"
           R"("name":"milliseconds","symbol":"ms","translatedSymbol":"ms"}],)"
           R"("results":[{"id":9001,"name":"kilometers per hour","number":18,"symbol":"km/h",)"
           R"("text":"18 kilometers per hour","translatedSymbol":"km/h"}],"usage":"default"})"
        << "tesmara: \"ms\" also names milliseconds (Time); write \"millisecond\" for it\n";
    QTest::newRow("units of a category")
        << QStringList{"--json", "--units", "Acceleration"}
        << R"({"category":{"englishName":"Acceleration","id":14,"name":"Acceleration"},"units":[)"
           R"({"common":true,"default":true,"id":14000,"name":"meters per second squared",)"
           R"("names":["m/s2","m/s^2","m/s²","meter per second squared","meters per second squared"],"symbol":"m/s²",)"
           R"("translatedSymbol":"m/s²"},)"
           R"({"common":true,"default":false,"id":14001,"name":"feet per second squared",)"
           R"("names":["feet per second squared","foot per second squared","ft/s2","ft/s^2","ft/s²"],"symbol":"ft/s²",)"
           R"("translatedSymbol":"ft/s²"},)"
           R"({"common":false,"default":false,"id":14002,"name":"standard gravity",)"
           R"("names":["g","standard gravity"],"symbol":"g","translatedSymbol":"g"}]})"
        << "";
    QTest::newRow("categories") << QStringList{"--json", "--categories"} << readFixture(QStringLiteral("categories.json")) << "";
}

// Compares parsed documents and not texts. The parse error is looked at first, because a broken
// output would otherwise turn up only as a null document, without saying what was wrong with it.
void TestCommand::json()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(QString, expectedErr);

    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments);
    QCOMPARE(result.err, expectedErr);
    QCOMPARE(result.status, 0);
    // One line that a script can read whole.
    QCOMPARE(result.out.count(QLatin1Char('\n')), 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(document, QJsonDocument::fromJson(expected.toUtf8()));
}

// "position" is the index of the offending word in the query, counted from 0 with the arguments
// joined by single spaces: in "5 kilomter" the unit starts at 2, in "3 ft 2 kg" the kg at 7. A
// position of -1 stands for an error that has none, such as a wrong option.
void TestCommand::jsonErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("position");

    QTest::newRow("unknown unit") << QStringList{"--json", "5", "kilomter"} << 2 << "UnknownUnit" << 2;
    QTest::newRow("no unit") << QStringList{"5", "km", "to", "--json"} << 2 << "NoUnit" << 5;
    QTest::newRow("no amount") << QStringList{"-j", "five", "km"} << 2 << "NoAmount" << 0;
    QTest::newRow("another category") << QStringList{"--json", "5 mb in kB"} << 2 << "IncompatibleUnits" << 8;
    QTest::newRow("mixed compound") << QStringList{"--json", "3 ft 2 kg"} << 2 << "MixedCompound" << 7;
    QTest::newRow("below absolute zero") << QStringList{"--json", "-300", "°C"} << 2 << "BelowAbsoluteZero" << 0;
    QTest::newRow("a time of a length") << QStringList{"--json", "1:30", "km"} << 2 << "NoAmount" << 0;
    QTest::newRow("empty query") << QStringList{"--json", ""} << 2 << "EmptyQuery" << 0;
    QTest::newRow("nothing to do") << QStringList{"--json"} << 2 << "UsageError" << -1;
    QTest::newRow("unknown option") << QStringList{"--json", "--bogus"} << 2 << "UsageError" << -1;
    QTest::newRow("no exchange rate") << QStringList{"--json", "5", "USD", "in", "EUR"} << 1 << "NoExchangeRate" << -1;
    QTest::newRow("unknown category") << QStringList{"--json", "--units", "Zorkmids"} << 2 << "UsageError" << -1;
}

// With --json every error is one JSON object on standard output that its
// schema allows, beside the message on standard error, with the same status.
void TestCommand::jsonErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(int, position);

    const QJsonObject schema = QJsonDocument::fromJson(readFixture(QStringLiteral("error.schema.json")).toUtf8()).object();
    // A schema that could not be read would be an empty object, and violation() finds nothing
    // wrong with any value under an empty schema. This keeps the test from passing without a
    // check.
    QVERIFY(!schema.isEmpty());
    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out.count(u'\n'), 1);
    QJsonParseError parseError;
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8(), &parseError).object();
    QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));
    const QString wrong = JsonSchema::violation(json, schema);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong + QStringLiteral(" in ") + result.out));
    QCOMPARE(json.value(u"error").toString(), error);
    QCOMPARE(json.value(u"status").toInt(), status);
    // The JSON message and the line on standard error must be the same text, apart from the prefix
    // and the line break.
    QCOMPARE(result.err, QStringLiteral("tesmara: ") + json.value(u"message").toString() + u'\n');
    // The fallback of -1 covers an object without the key, which is what the rows with -1 expect.
    QCOMPARE(json.value(u"position").toInt(-1), position);
    if (error == QLatin1String("UnknownUnit"))
        QCOMPARE(json.value(u"suggestions").toArray().first().toString(), QStringLiteral("kilometer"));

    // A schema that the check refuses where it should.
    QJsonObject broken = json;
    // Refused because the schema does not allow members that it does not list. Together with the
    // wrong type below this shows that violation() can fail, so its empty answer above means
    // something.
    broken.insert(QStringLiteral("extra"), 1);
    QVERIFY(!JsonSchema::violation(broken, schema).isEmpty());
    // Starts again from the answer as it came, so that the second refusal is due to the type of
    // the position and not to the extra member.
    broken = json;
    broken.insert(QStringLiteral("position"), QStringLiteral("2"));
    QVERIFY(!JsonSchema::violation(broken, schema).isEmpty());
}

// A name read by the measurement system of the locale is noted on standard
// error, and in the JSON answer.
void TestCommand::notes()
{
    // QLocale reads the variables itself: no installed locale is needed.
    const QStringList us{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("-LC_ALL"), QStringLiteral("-LC_MEASUREMENT"),
                         QStringLiteral("-LANGUAGE")};
    // The amount is the same in both systems, 2 quarts being 4 pints in either, so only the names
    // and the notes show which was read. Both the unit and the target are ambiguous, and each gets
    // its line.
    Run result = run(QStringLiteral(TESMARA_COMMAND), {QStringLiteral("2 quarts in pints")}, us);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QStringLiteral("4 pints (U.S. liquid)\n"));
    QCOMPARE(result.err, QStringLiteral("tesmara: \"quarts\" is read as quarts (U.S. liquid); write \"imp qt\" for "
                                        "quarts (imperial)\n"
                                        "tesmara: \"pints\" is read as pints (U.S. liquid); write \"pints (imperial)\" "
                                        "for pints (imperial)\n"));
    // Here the number tells the systems apart: a short ton has 2000 pounds, a long one 2240.
    result = run(QStringLiteral(TESMARA_COMMAND), {QStringLiteral("--json"), QStringLiteral("1 ton in lb")}, us);
    QCOMPARE(result.status, 0);
    const QJsonObject answer = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(answer.value(u"results").toArray().first().toObject().value(u"number").toDouble(), 2000.0);
    const QJsonObject note = answer.value(u"notes").toArray().first().toObject();
    QCOMPARE(note.value(u"name").toString(), QStringLiteral("ton"));
    // The note gives the unit that was read and, under "write", the name that would select the
    // other one. The id is compared with the library's own constant, so the test does not repeat
    // its number.
    QCOMPARE(note.value(u"unit").toObject().value(u"id").toInt(), int(Tesmara::ShortTon));
    QCOMPARE(note.value(u"alternatives").toArray().first().toObject().value(u"write").toString(), QStringLiteral("long tn"));
}

// The rows come from the table that the catalogue's own tests share, so a name added there is
// tried from the command line too. The unit is passed as an int because the ids in the JSON answer
// are read as numbers.
void TestCommand::addedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");

    for (const AddedNames::Step &step : AddedNames::steps()) {
        for (const AddedNames::Name &added : step.names)
            QTest::newRow(qPrintable(added.name)) << added.name << int(added.unit);
    }
}

// Each name that the catalogue gained finds its unit from the command line,
// as the amount's unit and as the target, with no remark but the note of a
// name that the measurement system or a convention reads.
void TestCommand::addedNames()
{
    QFETCH(QString, name);
    QFETCH(int, unit);

    // The name stands for the unit and for the target in one run. Each is one argument, even with
    // spaces in it, and the amount is 1 so that nothing but the reading is tested.
    const Run result = run(QStringLiteral(TESMARA_COMMAND), {QStringLiteral("--json"), QStringLiteral("1"), name, name});
    QCOMPARE(result.status, 0);
    const QJsonObject answer = QJsonDocument::fromJson(result.out.toUtf8()).object();
    // Each line on standard error must have its entry under "notes". A remark about other
    // categories has none, so it would make the counts differ and fail the row.
    QCOMPARE(result.err.count(u'\n'), answer.value(u"notes").toArray().size());
    QCOMPARE(answer.value(u"from").toObject().value(u"id").toInt(), unit);
    QCOMPARE(answer.value(u"results").toArray().first().toObject().value(u"id").toInt(), unit);
}

// The same amount in several written forms. The rows with empty settings take the C form, which
// the others accept beside their own.
void TestCommand::amountForms_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<int>("expectedStatus");

    // German numbers from LC_NUMERIC, which QLocale reads by itself, and
    // English texts, since messages stay in C whichever glibc locales there are.
    const QStringList german{"-LC_ALL", "LANG=C", "LC_NUMERIC=de_DE.UTF-8"};
    QTest::newRow("C form") << QStringList{"1.5", "km", "m"} << QStringList{} << "1500 meters\n" << 0;
    QTest::newRow("C exponent") << QStringList{"1.5e-3", "km", "m"} << QStringList{} << "1.5 meters\n" << 0;
    // Refused, not read as 1 or as 15: outside a locale with a decimal comma the meaning cannot be
    // known.
    QTest::newRow("decimal comma in C") << QStringList{"1,5", "km", "m"} << QStringList{} << "" << 2;
    QTest::newRow("German decimal comma") << QStringList{"1,5", "km", "m"} << german << "1500 meters\n" << 0;
    QTest::newRow("German negative") << QStringList{"-0,25", "km", "m"} << german << "-250 meters\n" << 0;
    // The dot groups thousands and the comma starts the decimals: 1000.5 km are 1000500 m.
    QTest::newRow("German grouping") << QStringList{"1.000,5", "km", "m"} << german << "1000500 meters\n" << 0;
    // The dot is followed by one digit only, so it cannot be grouping, and the C form applies: 1.5
    // km and not 15.
    QTest::newRow("C form in German") << QStringList{"1.5", "km", "m"} << german << "1500 meters\n" << 0;
    // 1.5 / 1.609344 = 0.932057, written with the comma of the locale.
    QTest::newRow("German result") << QStringList{"1,5 km to mi"} << german << "0,932057 miles\n" << 0;
    // The text for people has the comma, "0,9 miles", but the numbers stay in the form that JSON
    // demands, with a dot.
    QTest::newRow("German JSON numbers stay C")
        << QStringList{"-j", "-p", "1", "1,5", "km", "mi"} << german
        << R"({"ambiguous":false,"category":{"englishName":"Length","id":0,"name":"Length"},)"
           R"("from":{"id":2007,"name":"kilometers","number":1.5,"symbol":"km","translatedSymbol":"km"},)"
           R"("results":[{"id":2024,"name":"miles","number":0.9,"symbol":"mi","text":"0,9 miles","translatedSymbol":"mi"}]})"
           "\n"
        << 0;
    QTest::newRow("French decimal comma") << QStringList{"2,5", "km", "m"}
                                          << QStringList{"-LC_ALL", "LANG=C", "LC_NUMERIC=fr_FR.UTF-8"}
                                          << "2500 meters\n" << 0;
    QTest::newRow("words are no amount") << QStringList{"one", "km", "m"} << german << "" << 2;
}

// The error output is compared only for refused amounts. The message is expected in English and
// names the first argument, which is the amount in every such row.
void TestCommand::amountForms()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, expectedOut);
    QFETCH(int, expectedStatus);

    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments, environment);
    QCOMPARE(result.out, expectedOut);
    QCOMPARE(result.status, expectedStatus);
    if (expectedStatus == 2)
        QCOMPARE(result.err, QStringLiteral("tesmara: not a number: %1\n").arg(arguments.first()));
}

// These rows use the small catalogue made for the tests, so their German need not be what the
// shipped one says.
void TestCommand::translated_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expectedOut");

    // gettext follows LANGUAGE only in a locale other than plain C.
    const QStringList german{"-LC_ALL", "-LC_MESSAGES", "LANG=C.UTF-8", "LANGUAGE=de"};
    QTest::newRow("German formats") << QStringList{"5", "km", "mi"} << german << "3.10686 Meilen\n";
    QTest::newRow("German names") << QStringList{"5", "Kilometer", "Meilen"} << german << "3.10686 Meilen\n";
    // English names go on working beside the translated ones, so a command line in a script does
    // not depend on the user's language.
    QTest::newRow("English names still work") << QStringList{"5 kilometers to miles"} << german << "3.10686 Meilen\n";
    QTest::newRow("German singular") << QStringList{"1", "Meile", "mi"} << german << "1 Meile\n";
    // One mile is 1.609 km, rounded to 2.
    QTest::newRow("German plural") << QStringList{"-p", "0", "1", "mi", "km"} << german << "2 Kilometer\n";
    // "meters" is expected in English within a German answer: where the catalogue gives no
    // translation the original text is used. The "englishName" stays the same in every language,
    // for scripts to rely on.
    QTest::newRow("German in JSON")
        << QStringList{"-j", "1", "km", "m"} << german
        << R"({"ambiguous":false,"category":{"englishName":"Length","id":0,"name":"Länge"},)"
           R"("from":{"id":2007,"name":"Kilometer","number":1,"symbol":"km","translatedSymbol":"km"},)"
           R"("results":[{"id":2010,"name":"meters","number":1000,"symbol":"m","text":"1000 meters","translatedSymbol":"m"}]})"
           "\n";
    // The counterpart of the rows above: with the plain C locale gettext does not look at
    // LANGUAGE, so English comes out although German was asked for.
    QTest::newRow("plain C ignores LANGUAGE") << QStringList{"5", "km", "mi"}
                                              << QStringList{"LC_ALL=C", "LANGUAGE=de"} << "3.10686 miles\n";
}

// Needs the test build, as only that reads TESMARA_TEST_LOCALEDIR. The setting is appended here
// and not in the rows because it is the same for all.
void TestCommand::translated()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, expectedOut);

    environment.append(QStringLiteral("TESMARA_TEST_LOCALEDIR=") + QStringLiteral(TESMARA_TEST_LOCALEDIR));
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), arguments, environment);
    QCOMPARE(result.out, expectedOut);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
}

// The command's own messages in the shipped languages, beside the library's
// texts; numbers stay in the C form, which LC_NUMERIC decides.
void TestCommand::translatedMessages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    // Looked for with contains(), so an empty entry accepts any output. The rows that expect an
    // error therefore check standard error and the status only.
    QTest::addColumn<QString>("expectedOut"); // a part of the output
    QTest::addColumn<QString>("expectedErr");
    QTest::addColumn<int>("expectedStatus");

    QTest::newRow("German help") << "de" << QStringList{"--help"} << "Aufruf: tesmara [--symbol]" << "" << 0;
    QTest::newRow("French help") << "fr" << QStringList{"-h"} << QStringLiteral("Usage\u00a0: tesmara [--symbol]") << "" << 0;
    // The suggestions are names of the user's language, and the quotation marks are the German
    // ones.
    QTest::newRow("German unknown unit")
        << "de" << QStringList{"5", "Meiln"} << ""
        << "tesmara: unbekannte Einheit: Meiln; meinten Sie „Meile“, „min“, „mil“?\n" << 2;
    QTest::newRow("French unit of another category")
        << "fr" << QStringList{"5", "km", "in", "kg"} << ""
        << "tesmara: kg n'est pas une unité de la catégorie Longueur\n" << 2;
    QTest::newRow("German note") << "de" << QStringList{"5", "ms"} << "18 Kilometer pro Stunde\n"
                                 << "tesmara: „ms“ bezeichnet auch Millisekunden (Zeit); schreiben Sie dafür „Millisekunde“\n"
                                 << 0;
    // French joins an amount to its unit with a no-break space.
    QTest::newRow("French note") << "fr" << QStringList{"5", "ms"} << QStringLiteral("18\u00a0kilomètres par heure\n")
                                 << QStringLiteral("tesmara: «\u00a0ms\u00a0» désigne aussi millisecondes (Temps)\u00a0; pour "
                                                   "cette unité, écrivez «\u00a0milliseconde\u00a0»\n")
                                 << 0;
    // The amount keeps its dot although the words are French, since LANGUAGE changes the texts and
    // not the form of numbers. {age} is filled in by the test, as it grows every day.
    QTest::newRow("French rates")
        << "fr" << QStringList{"100", "USD", "EUR"} << QStringLiteral("91.8527\u00a0euros\n")
        << QStringLiteral("Taux de change du 2024-03-15\ntesmara: les taux de change datent de {age} jours\u00a0; "
                          "lancez tesmara --update-rates pour les renouveler\n")
        << 0;
    // Three feet and two inches once more, 96.52 cm, now with German names in a compound amount.
    QTest::newRow("German compound") << "de" << QStringList{"3", "Fuß", "2", "Zoll", "in", "cm"} << "96.52 Zentimeter\n"
                                     << "" << 0;
    // Only the header and the first unit are compared, enough to show that the headings, the roles
    // and the widths follow the language.
    QTest::newRow("French listing by its French name")
        << "fr" << QStringList{"--units", "Température"}
        << "  ID  SYMBOLE  NOM                RÔLE      NOMS RECONNUS\n"
           "6000  K        kelvins            défaut    K, degK, kelvin, kelvins, °K\n"
        << "" << 0;
    QTest::newRow("French listing by its English name")
        << "fr" << QStringList{"--units", "Temperature"} << "6001  °C       degrés Celsius     courante" << "" << 0;
    QTest::newRow("German listing in lower case")
        << "de" << QStringList{"--units", "temperatur"} << "6001  °C      Grad Celsius     gebräuchlich" << "" << 0;
    // Stable keys beside the translated texts: the symbol hp that German writes PS.
    QTest::newRow("German JSON")
        << "de" << QStringList{"-j", "2", "PS", "in", "PS"}
        << R"({"ambiguous":false,"category":{"englishName":"Power","id":9,"name":"Leistung"},)"
           R"("from":{"id":10021,"name":"Pferdestärken","number":2,"symbol":"hp","translatedSymbol":"PS"},)"
           R"("results":[{"id":10021,"name":"Pferdestärken","number":2,"symbol":"hp","text":"2 Pferdestärken",)"
           R"("translatedSymbol":"PS"}]})"
           "\n"
        << "" << 0;
}

void TestCommand::translatedMessages()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);
    QFETCH(int, expectedStatus);

    // Installed for every row, though only the one with euros needs it. The file is a minute old
    // but its rates are not, so that row gets the remark on their age.
    QVERIFY(installCache(QStringLiteral("eurofxref-daily.xml"), 60));
    // gettext follows LANGUAGE only in a locale other than plain C.
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), arguments,
                           {QStringLiteral("-LC_ALL"), QStringLiteral("-LC_MESSAGES"), QStringLiteral("LANG=C.UTF-8"),
                            QStringLiteral("LANGUAGE=") + language,
                            QStringLiteral("TESMARA_TEST_LOCALEDIR=" TESMARA_BUILD_LOCALEDIR)});
    // Counted in UTC, as the child runs with TZ set to UTC; counting in local time could be a day
    // off.
    expectedErr.replace(QLatin1String("{age}"),
                        QString::number(QDate(2024, 3, 15).daysTo(QDateTime::currentDateTimeUtc().date())));
    QVERIFY2(result.out.contains(expectedOut), qPrintable(result.out));
    QCOMPARE(result.err, expectedErr);
    QCOMPARE(result.status, expectedStatus);
}

// The rows are built from one table, two for each language: a conversion by its own unit names,
// and a listing whose whole text is expected. The category was chosen with long names, so that the
// columns are put to the test by wide and accented letters.
void TestCommand::shippedLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedOut");

    // A conversion by the language's own names, and the listing of a category
    // found by its translated name; French, Polish and Russian join amount and
    // unit with a no-break space.
    const struct {
        // The value for LANGUAGE, also used in the row's name. The texts after it are UTF-16
        // literals, which give the same characters whatever encoding the compiler uses for plain
        // strings.
        const char *language;
        QStringList conversion;
        const char16_t *converted;
        const char16_t *category;
        const char16_t *listing;
    } rows[] = {
        {"de", {"5", "Kilometer", "Meilen"}, u"3.10686 Meilen\n", u"Wärmestromdichte",
          u"   ID  SYMBOL      NAME                           ROLLE         SUCHNAMEN\n"
          u"19000  W/m²        Watt pro Quadratmeter          Standard      W/m2, W/m^2, "
          u"Watt pro Quadratmeter, watt per square meter\n"
          u"19001  Btu/hr/ft²  BTU pro Stunde und Quadratfuß  gebräuchlich  BTU pro Stunde und Quadratfuss, "
          u"BTU pro Stunde und Quadratfuß, Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, "
          u"btu per hour per square foot\n"},
        {"fr", {"5", "kilomètres", "milles"}, u"3.10686\u00a0milles\n", u"Densité de flux thermique",
          u"   ID  SYMBOLE     NOM                              RÔLE      NOMS RECONNUS\n"
          u"19000  W/m²        watts par mètre carré            défaut    W/m2, W/m^2, "
          u"watt par metre carre, watt par mètre carré, watt per square meter, watts par metre carre, "
          u"watts par mètre carré\n"
          u"19001  Btu/hr/ft²  BTU par heure et par pied carré  courante  BTU par heure et par pied carre, "
          u"BTU par heure et par pied carré, Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, "
          u"btu per hour per square foot\n"},
        {"es", {"5", "kilómetros", "millas"}, u"3.10686 millas\n", u"Densidad de flujo térmico",
          u"   ID  SÍMBOLO     NOMBRE                         FUNCIÓN         NOMBRES RECONOCIDOS\n"
          u"19000  W/m²        vatios por metro cuadrado      predeterminada  W/m2, W/m^2, "
          u"vatio por metro cuadrado, vatios por metro cuadrado, watt per square meter\n"
          u"19001  Btu/hr/ft²  BTU por hora por pie cuadrado  habitual        BTU por hora por pie cuadrado, "
          u"Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        {"it", {"5", "chilometri", "miglia"}, u"3.10686 miglia\n", u"Densità di flusso termico",
          u"   ID  SIMBOLO     NOME                            RUOLO        NOMI RICONOSCIUTI\n"
          u"19000  W/m²        watt per metro quadrato         predefinita  W/m2, W/m^2, "
          u"watt per metro quadrato, watt per square meter\n"
          u"19001  Btu/hr/ft²  BTU per ora per piede quadrato  comune       BTU per ora per piede quadrato, "
          u"Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        {"pt_BR", {"5", "quilômetros", "milhas"}, u"3.10686 milhas\n", u"Densidade de fluxo térmico",
          u"   ID  SÍMBOLO     NOME                          FUNÇÃO  NOMES RECONHECIDOS\n"
          u"19000  W/m²        watts por metro quadrado      padrão  W/m2, W/m^2, watt per square meter, "
          u"watt por metro quadrado, watts por metro quadrado\n"
          u"19001  Btu/hr/ft²  BTU por hora por pé quadrado  comum   BTU por hora por pe quadrado, "
          u"BTU por hora por pé quadrado, Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, "
          u"btu per hour per square foot\n"},
        {"nl", {"5", "kilometer", "mijl"}, u"3.10686 mijl\n", u"Warmtestroomdichtheid",
          u"   ID  SYMBOOL     NAAM                            ROL        HERKENDE NAMEN\n"
          u"19000  W/m²        watt per vierkante meter        standaard  W/m2, W/m^2, "
          u"watt per square meter, watt per vierkante meter\n"
          u"19001  Btu/hr/ft²  BTU per uur per vierkante voet  gangbaar   BTU per uur per vierkante voet, "
          u"Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        // A fraction takes the genitive singular.
        {"pl", {"5", "kilometrów", "mile"}, u"3.10686\u00a0mili\n", u"Gęstość strumienia ciepła",
          u"   ID  SYMBOL      NAZWA                               ROLA       ROZPOZNAWANE NAZWY\n"
          u"19000  W/m²        waty na metr kwadratowy             domyślna   W/m2, W/m^2, "
          u"wat na metr kwadratowy, wata na metr kwadratowy, watow na metr kwadratowy, "
          u"watt per square meter, waty na metr kwadratowy, watów na metr kwadratowy\n"
          u"19001  Btu/hr/ft²  BTU na godzinę na stopę kwadratową  popularna  BTU na godzine na stope kwadratowa, "
          u"BTU na godzinę na stopę kwadratową, Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, "
          u"btu per hour per square foot\n"},
        {"ru", {"5", "километров", "миль"}, u"3.10686\u00a0мили\n", u"Плотность теплового потока",
          u"   ID  ОБОЗНАЧЕНИЕ  НАЗВАНИЕ                     РОЛЬ              РАСПОЗНАВАЕМЫЕ НАЗВАНИЯ\n"
          u"19000  Вт/м²        ватты на квадратный метр     по умолчанию      W/m2, W/m^2, "
          u"watt per square meter, Вт/м², ватт на квадратный метр, ватта на квадратный метр, "
          u"ватты на квадратный метр\n"
          u"19001  Btu/hr/ft²   BTU в час на квадратный фут  распространённая  BTU в час на квадратный фут, "
          u"Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        // Japanese and Chinese characters take two columns of a terminal, and their lists are joined by "、".
        {"ja", {"5", "キロメートル", "マイル"}, u"3.10686マイル\n", u"熱流束密度",
          u"   ID  記号        名前                   区分      認識される名前\n"
          u"19000  W/m²        ワット毎平方メートル   既定      W/m2、W/m^2、watt per square meter、ワット毎平方メートル\n"
          u"19001  Btu/hr/ft²  BTU毎時毎平方フィート  よく使う  BTU毎時毎平方フィート、Btu/ft2/hr、Btu/ft^2/hr、Btu/hr/ft2、"
          u"Btu/hr/ft^2、btu per hour per square foot\n"},
        {"zh_CN", {"5", "公里", "英里"}, u"3.10686英里\n", u"热流密度",
          u"   ID  符号        名称                    类型  可识别的名称\n"
          u"19000  W/m²        瓦特每平方米            默认  W/m2、W/m^2、watt per square meter、瓦每平方米、瓦特每平方米\n"
          u"19001  Btu/hr/ft²  英热单位每小时平方英尺  常用  Btu/ft2/hr、Btu/ft^2/hr、Btu/hr/ft2、Btu/hr/ft^2、"
          u"btu per hour per square foot、英热单位每小时平方英尺\n"},
    };
    // A language added to the table gets both of its rows here, named after it, such as "fr
    // listing".
    for (const auto &row : rows) {
        const QString language = QLatin1String(row.language);
        QTest::addRow("%s conversion", row.language) << language << row.conversion << QString::fromUtf16(row.converted);
        QTest::addRow("%s listing", row.language)
            << language << QStringList{QStringLiteral("--units"), QString::fromUtf16(row.category)}
            << QString::fromUtf16(row.listing);
    }
}

// The shipped catalogues as the build compiles them, under LANGUAGE.
void TestCommand::shippedLanguages()
{
    // Compares the entire output, so a changed translation, a heading or a column one space too
    // wide fails. The expected texts have to be renewed together with the catalogues.
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedOut);

    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), arguments,
                           {QStringLiteral("-LC_ALL"), QStringLiteral("-LC_MESSAGES"), QStringLiteral("LANG=C.UTF-8"),
                            QStringLiteral("LANGUAGE=") + language,
                            QStringLiteral("TESMARA_TEST_LOCALEDIR=" TESMARA_BUILD_LOCALEDIR)});
    QCOMPARE(result.out, expectedOut);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
}

// Exchange rates from a cached table. Each row names its cache, because init() has left none.
void TestCommand::currencyConversions_data()
{
    // A fixture's name, empty for none. With ":today" at its end the rates are given today's date;
    // otherwise they keep the old one of the fixture.
    QTest::addColumn<QString>("cache");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<QString>("expectedErr");
    QTest::addColumn<int>("expectedStatus");

    // The answer alone on standard output; the date of the rates, and that
    // they are old, on standard error. {age}: their age in days.
    const QString oldRates = QStringLiteral("Exchange rates of 2024-03-15\n"
                                            "tesmara: the exchange rates are {age} days old; "
                                            "run tesmara --update-rates for new ones\n");
    // The table gives 1.0887 dollars for a euro, and 100 / 1.0887 = 91.8527.
    QTest::newRow("rates of the cached table")
        << "eurofxref-daily.xml" << QStringList{"100", "USD", "EUR"} << "91.8527 euros\n" << oldRates << 0;
    // The same amounts with recent rates: the date is still told, the advice to update is not.
    QTest::newRow("rates of this week")
        << "eurofxref-daily.xml:today" << QStringList{"100", "USD", "EUR"} << "91.8527 euros\n"
        << "Exchange rates of {today}\n" << 0;
    QTest::newRow("code in lower case, sign before the amount")
        << "eurofxref-daily.xml" << QStringList{"$100", "in", "eur"} << "91.8527 euros\n" << oldRates << 0;
    // The date goes into the answer, so standard error stays empty, even for old rates.
    QTest::newRow("rates date in JSON")
        << "eurofxref-daily.xml" << QStringList{"-j", "100", "USD", "EUR"}
        << R"({"ambiguous":false,"category":{"englishName":"Currency","id":8,"name":"Currency"},)"
           R"("from":{"id":8017,"name":"United States Dollar","number":100,"symbol":"USD","translatedSymbol":"USD"},)"
           R"("ratesDate":"2024-03-15","results":[{"id":8000,"name":"Euro","number":91.8526683200147,"symbol":"EUR",)"
           R"("text":"91.8527 euros","translatedSymbol":"EUR"}]})"
           "\n"
        << "" << 0;
    // A table is there but lacks this currency, so the message gives the date of the rates and
    // does not advise an update. The next row finds the same for the target: the message names the
    // currency at fault, on whichever side it stands.
    QTest::newRow("currency missing from the table")
        << "eurofxref-daily.xml" << QStringList{"100", "RUB", "EUR"} << ""
        << "tesmara: no exchange rate for Russian Ruble (RUB): the rates of 2024-03-15 have none\n" << 1;
    QTest::newRow("target missing from the table")
        << "eurofxref-daily.xml" << QStringList{"100", "EUR", "RUB"} << ""
        << "tesmara: no exchange rate for Russian Ruble (RUB): the rates of 2024-03-15 have none\n" << 1;
    // A cache file that holds a web page, as a network's login page might leave. It must be told
    // apart from a missing table, and the user is told how to replace it.
    QTest::newRow("unreadable table")
        << "portal.html" << QStringList{"100", "USD", "EUR"} << ""
        << "tesmara: no exchange rate for United States Dollar (USD): the cached rates cannot be read; "
           "run tesmara --update-rates\n"
        << 1;
}

void TestCommand::currencyConversions()
{
    QFETCH(QString, cache);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);
    QFETCH(int, expectedStatus);

    // Taken once and in UTC, so the date put into the cache, the age and the {today} of the
    // expected text agree with each other.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    // chopped(6) removes ":today" and leaves the fixture's name.
    if (cache.endsWith(QLatin1String(":today")))
        QVERIFY(installCache(cache.chopped(6), 60, today));
    else
        QVERIFY(installCache(cache, 60));
    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments);
    expectedErr.replace(QLatin1String("{age}"), QString::number(QDate(2024, 3, 15).daysTo(today)));
    expectedErr.replace(QLatin1String("{today}"), today.toString(Qt::ISODate));
    QCOMPARE(result.out, expectedOut);
    QCOMPARE(result.err, expectedErr);
    QCOMPARE(result.status, expectedStatus);
}

// Each row sets up three things: what the server would answer, what is cached and how old that is,
// and what the environment allows. expectedRequests then tells an answer from the cache from one
// out of a download.
void TestCommand::updateRates_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("answerStatus");
    QTest::addColumn<QString>("answerFixture");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<qint64>("cacheAge");
    QTest::addColumn<QString>("expectedOut"); // {time}: the cache file's time afterwards
    QTest::addColumn<QString>("expectedErr"); // a part of the error output
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<int>("expectedRequests");

    // Takes away a ban on downloads that the surrounding environment may have, and skips the
    // search for a network interface, since a sandbox may have only loopback. The server of these
    // tests needs no more than that.
    const QStringList allowed{"-FENRO5TESMARA_NO_DOWNLOAD", "TESMARA_TEST_INTERFACES=any"};
    const QString daily = QStringLiteral("eurofxref-daily.xml");
    // 51 currencies have rates after the download: 30 from the table and 21 that need none, as a
    // row of refusedUpdate_data() without a cache shows.
    const QString downloaded = QStringLiteral("Exchange rates downloaded.\nLast update: {time}\n"
                                              "Rates of: 2024-03-15\nCurrencies with rates: 51 of 52\n");
    // Up to date needs a young file and rates of this week.
    const QString upToDate = QStringLiteral("Exchange rates are up to date.\nLast update: {time}\n"
                                            "Rates of: {today}\nCurrencies with rates: 51 of 52\n");
    // In seconds, 172800. The ages in the rows are spelt as qint64 because a row's value must have
    // exactly the type of its column; a plain 0 would be an int.
    const qint64 twoDays = 2 * 24 * 3600;

    QTest::newRow("no cache yet") << QStringList{"--update-rates"} << allowed << 200 << daily << "" << qint64(0)
                                  << downloaded << "Downloading the exchange rates..." << 0 << 1;
    QTest::newRow("stale cache") << QStringList{"--update-rates"} << allowed << 200 << daily << "prefixed.xml"
                                 << twoDays << downloaded << "Downloading the exchange rates..." << 0 << 1;
    // With --json the error output need not have the progress line; the empty expectedErr accepts
    // any. The time is in ISO form here, hence a placeholder of its own.
    QTest::newRow("JSON")
        << QStringList{"--update-rates", "--json"} << allowed << 200 << daily << "" << qint64(0)
        << R"({"currencies":52,"currenciesWithRates":51,"downloaded":true,"lastUpdate":"{isotime}",)"
           R"("ratesDate":"2024-03-15"})"
           "\n"
        << "" << 0 << 1;
    // 60 seconds are below the 3600 allowed and the rates are of today, so the server must not be
    // asked at all. That the answer is set nevertheless makes an unwanted download visible as a
    // request.
    QTest::newRow("fresh cache") << QStringList{"--update-rates", "--max-age", "3600"} << allowed << 200 << daily
                                 << daily + ":today" << qint64(60) << upToDate << "" << 0 << 0;
    // A ban on downloads is no failure as long as none is needed: same answer, status 0.
    QTest::newRow("fresh cache, downloads forbidden")
        << QStringList{"--update-rates", "--max-age=3600"} << QStringList{"FENRO5TESMARA_NO_DOWNLOAD=1"} << 200
        << daily << daily + ":today" << qint64(60) << upToDate << "" << 0 << 0;
    // With an age of 0 allowed, a file of 60 seconds is too old, so the download takes place.
    QTest::newRow("max-age 0") << QStringList{"--update-rates", "--max-age", "0"} << allowed << 200 << daily << daily
                               << qint64(60) << downloaded << "" << 0 << 1;

    // The start of the message is compared; the network library's words follow. The next row looks
    // for those, without a cache this time.
    QTest::newRow("server error")
        << QStringList{"--update-rates"} << allowed << 404 << "" << daily << twoDays << ""
        << "tesmara: cannot update the exchange rates: the download failed: " << 1 << 1;
    QTest::newRow("server error text") << QStringList{"--update-rates"} << allowed << 404 << "" << "" << qint64(0)
                                       << "" << "server replied: Not Found" << 1 << 1;
    // The server answers with success but sends a web page. The status of the reply is not enough,
    // the content has to be a rate document, and the old cache has to survive.
    QTest::newRow("not a rate document")
        << QStringList{"--update-rates"} << allowed << 200 << "portal.html" << daily << twoDays << ""
        << "tesmara: cannot update the exchange rates: the server's answer is not an exchange-rate document\n" << 1
        << 1;
    QTest::newRow("downloads forbidden")
        << QStringList{"--update-rates"} << QStringList{"FENRO5TESMARA_NO_DOWNLOAD=1"} << 200 << daily << ""
        << qint64(0) << ""
        << "tesmara: cannot update the exchange rates: downloads are forbidden by FENRO5TESMARA_NO_DOWNLOAD\n" << 1
        << 0;
    // Being set is what counts, even to nothing. This row needs run() to keep an empty value apart
    // from a removed variable.
    QTest::newRow("downloads forbidden by an empty value")
        << QStringList{"--update-rates"} << QStringList{"FENRO5TESMARA_NO_DOWNLOAD="} << 200 << daily << daily
        << twoDays << "" << "downloads are forbidden by FENRO5TESMARA_NO_DOWNLOAD" << 1 << 0;
    QTest::newRow("no network interface")
        << QStringList{"--update-rates"} << QStringList{"-FENRO5TESMARA_NO_DOWNLOAD", "TESMARA_TEST_INTERFACES=none"}
        << 200 << daily << "" << qint64(0) << ""
        << "tesmara: cannot update the exchange rates: no network interface is up\n" << 1 << 0;
    // A wrong option is found before anything is downloaded: status 2 and no request.
    QTest::newRow("negative max-age")
        << QStringList{"--update-rates", "--max-age", "-5"} << allowed << 200 << daily << "" << qint64(0) << ""
        << "tesmara: --max-age needs a whole number of seconds, 0 or more, not -5\n" << 2 << 0;
}

void TestCommand::updateRates()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, answerStatus);
    QFETCH(QString, answerFixture);
    QFETCH(QString, cache);
    QFETCH(qint64, cacheAge);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);
    QFETCH(int, expectedStatus);
    QFETCH(int, expectedRequests);

    // Skips instead of failing, with the reason that initTestCase() wrote down.
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    // A row without an answer fixture is one for a failed request, whose body does not matter but
    // should be no rate document.
    const QByteArray body = answerFixture.isEmpty() ? QByteArray("not here") : readFixture(answerFixture).toUtf8();
    m_server.setAnswer({answerStatus, answerStatus == 200 ? "OK" : "Not Found", "text/xml", body});
    const QDate today = QDateTime::currentDateTimeUtc().date();
    if (cache.endsWith(QLatin1String(":today")))
        QVERIFY(installCache(cache.chopped(6), cacheAge, today));
    else
        QVERIFY(installCache(cache, cacheAge));
    // Read after installCache() and before the run. With no cache it is invalid, and stays equal
    // to the later one only if no file has appeared.
    const QDateTime before = modificationTime(cacheFile());

    // Both variables are read by the test build only. The first leads the download to the local
    // server, the second makes it trust that server's certificate, without which the TLS handshake
    // would fail.
    environment << QStringLiteral("TESMARA_TEST_RATE_URL=") + m_server.url(QLatin1String(RatePath)).toString()
                << QStringLiteral("TESMARA_TEST_CA_FILE=") + m_certificates.path() + QStringLiteral("/certificate.pem");
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), arguments, environment);

    // Taken after the run, since a successful download gives the file a new time, and the command
    // is expected to print just that one.
    const QDateTime after = modificationTime(cacheFile());
    expectedOut.replace(QLatin1String("{time}"), after.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    expectedOut.replace(QLatin1String("{isotime}"), after.toUTC().toString(Qt::ISODate));
    expectedOut.replace(QLatin1String("{today}"), today.toString(Qt::ISODate));
    QCOMPARE(result.out, expectedOut);
    QVERIFY2(result.err.contains(expectedErr), qPrintable(result.err));
    // With what the command said, should it end otherwise than its output suggests.
    QVERIFY2(result.status == expectedStatus,
             qPrintable(QStringLiteral("status %1: %2").arg(result.status).arg(result.err)));
    // Catches what the texts cannot show: a download repeated, or one made although the cache
    // would have done.
    QCOMPARE(m_server.requests().size(), expectedRequests);
    // Comparing times is enough here: writing the file again, even with the same content, would
    // move its time.
    if (expectedStatus != 0)
        QCOMPARE(after, before); // a failed update leaves the cache file alone
    else if (expectedRequests > 0)
        QCOMPARE(readFixture(answerFixture).toUtf8(), [this] {
            // The saved file must be the server's answer byte for byte, not a version written
            // anew. A file that cannot be opened gives nothing and so fails the comparison.
            QFile file(cacheFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }());
}

// Answers that arrive but must not replace the cache. Each document is made from the good one with
// a single thing wrong, so that the check named in "reason" is the one that refuses it.
void TestCommand::refusedUpdate_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QDate>("cacheDate"); // of the stale cache of the daily document; invalid: no cache
    QTest::addColumn<QString>("expectedOut"); // {isotime}: the cache file's time
    QTest::addColumn<QString>("reason");

    const QByteArray daily = readFixture(QStringLiteral("eurofxref-daily.xml")).toUtf8();
    // Relies on the fixture's single quotes and its exact rate. If the fixture changed, nothing
    // would be replaced, the answer would be accepted and the row would fail.
    const QByteArray dollarAtZero = QByteArray(daily).replace("rate='1.0887'", "rate='0'");
    // A correct document with one currency. It is refused only by comparison with the 30
    // currencies that the cached rates have.
    const QByteArray dollarOnly = "<Cube><Cube time='2024-03-15'><Cube currency='USD' rate='1.0887'/></Cube></Cube>";
    // Puts a comment of 2 MiB into the document, twice what the message gives as the limit. The
    // XML stays well formed and the rates good, so nothing but the size can be the reason.
    const QByteArray tooLarge = QByteArray(daily).replace("<gesmes:subject>", "<!-- " + QByteArray(2 << 20, 'x') + " -->");
    const QDate cached(2024, 3, 15);
    // The same reason is expected at the end of standard error and inside the JSON answer.
    const QString older =
        QStringLiteral("the answer's rates of 2024-03-15 are older than the cached rates of 2026-12-23");
    const QStringList allowed{"-FENRO5TESMARA_NO_DOWNLOAD", "TESMARA_TEST_INTERFACES=any"};

    QTest::newRow("unusable rate") << QStringList{"--update-rates"} << allowed << dollarAtZero << cached << ""
                                   << "the answer's rate for USD is not usable: \"0\"";
    // The cached rates are given a date later than the answer's, so accepting the download would
    // be a step back in time.
    QTest::newRow("older rates") << QStringList{"--update-rates"} << allowed << daily << QDate(2026, 12, 23) << ""
                                 << older;
    QTest::newRow("older rates, JSON")
        << QStringList{"--update-rates", "--json"} << allowed << daily << QDate(2026, 12, 23)
        << R"({"currencies":52,"currenciesWithRates":51,"downloaded":false,"error":"OlderRates",)"
           R"("lastUpdate":"{isotime}","ratesDate":"2026-12-23","reason":")" + older + "\"}\n"
        << older;
    // The 24 needed are four fifths of the 30 cached ones.
    QTest::newRow("too few rates") << QStringList{"--update-rates"} << allowed << dollarOnly << cached << ""
                                   << "the answer has rates for 1 of the 30 currencies of the cached rates, 24 are "
                                      "needed";
    QTest::newRow("too large, JSON")
        << QStringList{"--update-rates", "--json"} << allowed << tooLarge << cached
        << R"({"currencies":52,"currenciesWithRates":51,"downloaded":false,"error":"AnswerTooLarge",)"
           R"("lastUpdate":"{isotime}","ratesDate":"2024-03-15","reason":"the answer is too large: more than 1 MiB"})"
           "\n"
        << "the answer is too large: more than 1 MiB";
    // With no cache 21 currencies still have rates, those that need no table. The date and the
    // time are null and not left out, so a script finds the same keys in every case.
    QTest::newRow("before a download, JSON")
        << QStringList{"--update-rates", "--json"} << QStringList{"FENRO5TESMARA_NO_DOWNLOAD=1"} << daily << QDate()
        << R"({"currencies":52,"currenciesWithRates":21,"downloaded":false,"error":"DownloadsForbidden",)"
           R"("lastUpdate":null,"ratesDate":null,"reason":"downloads are forbidden by FENRO5TESMARA_NO_DOWNLOAD"})"
           "\n"
        << "downloads are forbidden by FENRO5TESMARA_NO_DOWNLOAD";
}

// A download that is no usable rate document for the cache, or none at all:
// the command says which check failed, exits with 1 and leaves the cache file
// alone; with --json the answer says "downloaded": false, why, and what is
// cached.
void TestCommand::refusedUpdate()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, answer);
    QFETCH(QDate, cacheDate);
    QFETCH(QString, expectedOut);
    QFETCH(QString, reason);

    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    m_server.setAnswer({200, "OK", "text/xml", answer});
    // An invalid date turns into an empty fixture name, which means no cache. The file is two days
    // old, so that its age does not spare the command the download.
    QVERIFY(installCache(cacheDate.isValid() ? QStringLiteral("eurofxref-daily.xml") : QString(), 2 * 24 * 3600,
                         cacheDate));
    const QDateTime before = modificationTime(cacheFile());
    // Keeps the bytes besides the time, to show at the end that neither has changed. A missing
    // file gives an empty array, before and after.
    const QByteArray cached = [this] {
        QFile file(cacheFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    environment << QStringLiteral("TESMARA_TEST_RATE_URL=") + m_server.url(QLatin1String(RatePath)).toString()
                << QStringLiteral("TESMARA_TEST_CA_FILE=") + m_certificates.path() + QStringLiteral("/certificate.pem");
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), arguments, environment);

    expectedOut.replace(QLatin1String("{isotime}"), before.toUTC().toString(Qt::ISODate));
    QCOMPARE(result.out, expectedOut);
    // Compared at the end, because a line about the progress of the download may come before. The
    // reason is expected with --json as well.
    QVERIFY2(result.err.endsWith(QStringLiteral("tesmara: cannot update the exchange rates: ") + reason + u'\n'),
             qPrintable(result.err));
    QCOMPARE(result.status, 1);
    QCOMPARE(modificationTime(cacheFile()), before);
    QFile file(cacheFile());
    QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), cached);
}

// expectedOut may be empty, which means that only the comparison with the ordinary command is
// made. The rows go through conversions, listings and errors, since each could create the object
// on its own way.
void TestCommand::withoutApplication_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<int>("expectedStatus");

    const QStringList german{"-LC_ALL", "-LC_MESSAGES", "LANG=C.UTF-8", "LANGUAGE=de"};
    QTest::newRow("conversion") << QStringList{"5", "km", "mi"} << QStringList() << "" << "3.10686 miles\n" << 0;
    QTest::newRow("translated conversion") << QStringList{"5", "km", "mi"} << german << "" << "3.10686 Meilen\n" << 0;
    QTest::newRow("amount in the locale's form")
        << QStringList{"1,5", "km", "mi"} << QStringList{"-LC_ALL", "LANG=C", "LC_NUMERIC=de_DE.UTF-8"} << ""
        << "0,932057 miles\n" << 0;
    QTest::newRow("currency from the application's cache")
        << QStringList{"100", "USD", "EUR"} << QStringList() << "eurofxref-daily.xml" << "91.8527 euros\n" << 0;
    QTest::newRow("categories") << QStringList{"--json", "--categories"} << QStringList() << "" << "" << 0;
    QTest::newRow("units") << QStringList{"--units", "Temperature"} << QStringList() << "" << "" << 0;
    QTest::newRow("version") << QStringList{"--version"} << QStringList() << "" << "tesmara 6.0.0\n" << 0;
    QTest::newRow("usage error") << QStringList{"5", "km", "kg"} << QStringList() << "" << "" << 2;
    // Qt's QML debugger option, which QCoreApplication took away from the arguments.
    QTest::newRow("QML debugger option")
        << QStringList{"--qmljsdebugger=port:1", "5", "km", "-qmljsdebugger", "block", "mi"} << QStringList() << ""
        << "3.10686 miles\n" << 0;
}

// The command makes an application object only to download; without one it
// gives what it gives with one. The test build exits with 3 when one is made.
void TestCommand::withoutApplication()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, cache);
    QFETCH(QString, expectedOut);
    QFETCH(int, expectedStatus);

    QVERIFY(installCache(cache, 60));
    // The variable makes the test build end with 3 as soon as an application object exists; the
    // check is in a function that Qt calls when the object is made.
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), arguments,
                           environment + QStringList{"TESMARA_TEST_NO_APPLICATION=1",
                                                     "TESMARA_TEST_LOCALEDIR=" TESMARA_TEST_LOCALEDIR});
    // Compared first: a 3 here is the very thing that this test looks for, and the missing output
    // would only hide it.
    QCOMPARE(result.status, expectedStatus);
    if (!expectedOut.isEmpty())
        QCOMPARE(result.out, expectedOut);
    // The same question to the ordinary command, without the hooks, as the measure for what the
    // test build said. The cache is the same file for both.
    const Run installed = run(QStringLiteral(TESMARA_COMMAND), arguments, environment);
    if (!environment.contains(QLatin1String("LANGUAGE=de"))) // the installed command has no test catalogue
        QCOMPARE(result.out, installed.out);
    // Compared for the German rows too.
    QCOMPARE(result.err, installed.err);
}

// The check above can fail: a download, which needs an event loop, makes an
// application object, and the test build then exits with 3.
void TestCommand::applicationForDownload()
{
    // Needs neither the server nor a skip: the process ends while the application object is being
    // made, before any connection.
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), {QStringLiteral("--update-rates")},
                           {QStringLiteral("TESMARA_TEST_NO_APPLICATION=1")});
    QCOMPARE(result.err, QStringLiteral("tesmara: made an application object\n"));
    QCOMPARE(result.status, 3);
}

// Each row gives another reason why a module cannot be used. Only a part of the message is
// expected, since the rest may come from the system's loader.
void TestCommand::networkModuleMissing_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("expectedReason");

    QTest::newRow("no such file") << QStringLiteral("/nonexistent/tesmara6-network.so")
                                  << QStringLiteral("there is no file /nonexistent/tesmara6-network.so");
    // An existing file that is plain text. The loader's words for it vary, so the row is content
    // with the file's name in them.
    QTest::newRow("not a library") << QFINDTESTDATA("de.po") << QStringLiteral("de.po");
    // Loads without trouble but carries no plugin data, so the refusal has to come from looking at
    // that data and not from a failed load.
    QTest::newRow("a library but no plugin")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6")
        << QStringLiteral("is not a Qt plugin");
    // Loading it would end the process with status 4.
    QTest::newRow("a module of another version")
        << QStringLiteral(TESMARA_OTHER_VERSION_MODULE)
        << QStringLiteral(TESMARA_OTHER_VERSION_MODULE " is a module of another version "
                          "(org.tesmara.Network/5.0, expected org.tesmara.Network/6.2)");
}

// A download that cannot load the network module ends with a reason, as any
// failed download, and leaves the cache file alone.
void TestCommand::networkModuleMissing()
{
    QFETCH(QString, module);
    QFETCH(QString, expectedReason);

    QVERIFY(installCache(QStringLiteral("eurofxref-daily.xml"), 2 * 24 * 3600));
    const QDateTime before = modificationTime(cacheFile());
    // The address lies on loopback, so nothing would leave the machine even if a module did load.
    // No server is needed, hence no skip here.
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), {QStringLiteral("--update-rates")},
                           {QStringLiteral("-FENRO5TESMARA_NO_DOWNLOAD"), QStringLiteral("TESMARA_TEST_INTERFACES=any"),
                            QStringLiteral("TESMARA_TEST_RATE_URL=https://127.0.0.1:1/rates.xml"),
                            QStringLiteral("TESMARA_TEST_NETWORK_MODULE=") + module});
    const QString prefix = QStringLiteral("tesmara: cannot update the exchange rates: the network module cannot be loaded: ");
    // The prefix says which step failed, and the line break at the end that the message is
    // complete.
    QVERIFY2(result.err.startsWith(prefix) && result.err.endsWith(QLatin1Char('\n')), qPrintable(result.err));
    QVERIFY2(result.err.contains(expectedReason), qPrintable(result.err));
    // One line in all, so no progress line came before it: the command does not announce a
    // download that it cannot begin.
    QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.status, 1);
    QCOMPARE(modificationTime(cacheFile()), before);
}

// The build tree's own command, linked to the build tree's library, finds the
// build tree's network module. The download goes to the bank's address through
// a proxy taken from the environment, which is the local server: the command
// trusts only the system's certificates, so the handshake fails there, after
// the module has done its part.
void TestCommand::buildTreeCommandLoadsModule()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(m_server.proxyPort());
    // The settings for exceptions are removed in both spellings, as one that covers the address
    // would let the download pass the proxy by and go out directly.
    const QStringList environment{QStringLiteral("-FENRO5TESMARA_NO_DOWNLOAD"), QStringLiteral("http_proxy=") + proxy,
                                  QStringLiteral("https_proxy=") + proxy, QStringLiteral("-no_proxy"),
                                  QStringLiteral("-NO_PROXY")};
    // Nothing may leave the machine: Qt must take the proxy from the
    // environment, as this process shows with the same Qt and settings.
    qputenv("https_proxy", proxy.toLatin1());
    // Asks Qt in this process which proxy it would take for that address. Nothing is sent; the
    // child, with the same Qt, will decide in the same way.
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(
        QNetworkProxyQuery(QUrl(QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml"))));
    // Taken back at once, since run() copies this process's environment into every child.
    qunsetenv("https_proxy");
    // The command is not started unless the answer was the local server. Going on without that
    // would risk a real download.
    if (proxies.isEmpty() || proxies.first().port() != m_server.proxyPort())
        QSKIP("Qt takes no proxy from the environment here");

    // The ordinary command has no hooks: neither the address nor the certificate nor the search
    // for an interface can be changed, which is why the proxy has to catch the connection.
    const Run result = run(QStringLiteral(TESMARA_COMMAND), {QStringLiteral("--update-rates")}, environment);
    // Holds for both outcomes below, the failed handshake and the missing interface.
    QCOMPARE(result.status, 1);
    // Where only loopback is up, the module's walk for an interface says so.
    if (result.err.endsWith(QLatin1String("no network interface is up\n")))
        return;
    // What follows the prefix are the network library's words for the failed handshake, which
    // differ between TLS backends.
    QVERIFY2(result.err.contains(QLatin1String("tesmara: cannot update the exchange rates: the download failed: ")),
             qPrintable(result.err));
    // The request at the proxy is the proof that the module was found, loaded and put to work; the
    // message alone could have other causes. init() emptied the list, so it comes from this run.
    QVERIFY(m_server.requests().contains("CONNECT www.ecb.europa.eu:443 HTTP/1.1"));
}

// Makes a QCoreApplication without any GUI. Its event loop is what run() waits in and what
// m_server answers from.
QTEST_GUILESS_MAIN(TestCommand)
#include "tst_command.moc"
