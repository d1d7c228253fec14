// The tesmara command run as a separate process: conversions, listings, JSON,
// the forms of amounts, translation, exit statuses, and the rate update against
// a local HTTPS server.
#include "../currency/localhttpsserver.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

struct Run {
    QString out;
    QString err;
    int status = -1;
};

constexpr char RatePath[] = "/stats/eurofxref/eurofxref-daily.xml";
constexpr int WaitMs = 60000;

QString readFixture(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool setModificationTime(const QString &path, const QDateTime &time)
{
    const qint64 msecs = time.toMSecsSinceEpoch();
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(msecs / 1000), long(msecs % 1000) * 1000000}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

QDateTime modificationTime(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

class TestCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void command_data();
    void command();
    void unwritableAnswer_data();
    void unwritableAnswer();
    void help_data();
    void help();
    void json_data();
    void json();
    void amountForms_data();
    void amountForms();
    void translated_data();
    void translated();
    void shippedLanguages_data();
    void shippedLanguages();
    void currencyConversions_data();
    void currencyConversions();
    void updateRates_data();
    void updateRates();
    void withoutApplication_data();
    void withoutApplication();
    void applicationForDownload();
    void networkModuleMissing_data();
    void networkModuleMissing();

private:
    Run run(const QString &program, const QStringList &arguments, const QStringList &environment = {},
            const QString &outputFile = QString());
    QString cacheFile() const { return m_home.path() + QStringLiteral("/data/tesmara/libtesmara/currency.xml"); }
    bool installCache(const QString &fixture, qint64 ageSeconds);

    QTemporaryDir m_home;
    QTemporaryDir m_certificates;
    LocalHttpsServer m_server;
    QString m_noServer; // why the update tests cannot run here
};

void TestCommand::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QFileInfo(QStringLiteral(TESMARA_COMMAND)).isExecutable());
    QVERIFY(QFileInfo(QStringLiteral(TESMARA_TESTING_COMMAND)).isExecutable());

    QVERIFY(m_certificates.isValid());
    if (!QSslSocket::supportsSsl())
        m_noServer = QStringLiteral("no TLS backend");
    else
        m_noServer = m_server.createCertificate(m_certificates.path());
    if (m_noServer.isEmpty() && !m_server.listen())
        m_noServer = QStringLiteral("cannot listen on loopback");
}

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
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("HOME"), m_home.path());
    variables.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
    variables.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/cache"));
    variables.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    for (const QString &setting : environment) {
        if (setting.startsWith(QLatin1Char('-'))) {
            variables.remove(setting.mid(1));
            continue;
        }
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        variables.insert(setting.left(equals), setting.mid(equals + 1));
    }

    QProcess process;
    process.setProcessEnvironment(variables);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    const bool ended =
        QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, WaitMs);
    if (!ended) {
        process.kill();
        process.waitForFinished();
        return {QString(), QStringLiteral("the command hangs"), -1};
    }
    return {QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

bool TestCommand::installCache(const QString &fixture, qint64 ageSeconds)
{
    QFile::remove(cacheFile());
    if (fixture.isEmpty())
        return true;
    return QDir().mkpath(QFileInfo(cacheFile()).absolutePath())
        && QFile::copy(QFINDTESTDATA(QStringLiteral("data/") + fixture), cacheFile())
        && QFile::setPermissions(cacheFile(), QFile::ReadOwner | QFile::WriteOwner)
        && setModificationTime(cacheFile(), QDateTime::currentDateTime().addSecs(-ageSeconds));
}

void TestCommand::command_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<QString>("expectedErr");
    QTest::addColumn<int>("expectedStatus");

    const QString miles = QStringLiteral("3.10686 miles\n");
    QTest::newRow("amount unit target") << QStringList{"5", "km", "mi"} << miles << "" << 0;
    QTest::newRow("separator in") << QStringList{"5", "km", "in", "mi"} << miles << "" << 0;
    QTest::newRow("one argument with to") << QStringList{"5 km to mi"} << miles << "" << 0;
    QTest::newRow("one argument without separator") << QStringList{"5 km mi"} << miles << "" << 0;
    QTest::newRow("names with spaces") << QStringList{"2 square meters in square feet"} << "21.5278 square feet\n"
                                       << "" << 0;
    QTest::newRow("the unit named in") << QStringList{"5", "in", "in", "cm"} << "12.7 centimeters\n" << "" << 0;
    QTest::newRow("the target named in") << QStringList{"1", "ft", "in"} << "12 inches\n" << "" << 0;
    QTest::newRow("default unit") << QStringList{"5", "km"} << "5000 meters\n" << "" << 0;
    QTest::newRow("default unit of mass") << QStringList{"500", "g"} << "0.5 kilograms\n" << "" << 0;
    QTest::newRow("symbol") << QStringList{"--symbol", "5", "km", "mi"} << "3.10686 mi\n" << "" << 0;
    QTest::newRow("precision") << QStringList{"--precision", "2", "5", "km", "mi"} << "3.11 miles\n" << "" << 0;
    QTest::newRow("precision 0, plural") << QStringList{"-p", "0", "5", "km", "mi"} << "3 miles\n" << "" << 0;
    QTest::newRow("precision 0, singular") << QStringList{"--precision=0", "1.2", "mi", "mi"} << "1 mile\n" << "" << 0;
    QTest::newRow("rounding half up") << QStringList{"-p", "2", "2.675", "m", "m"} << "2.68 meters\n" << "" << 0;
    QTest::newRow("symbol and precision") << QStringList{"-s", "-p", "1", "5", "km", "mi"} << "3.1 mi\n" << "" << 0;
    QTest::newRow("options last") << QStringList{"5", "km", "mi", "--symbol"} << "3.10686 mi\n" << "" << 0;
    QTest::newRow("negative amount") << QStringList{"-40", "C", "F"} << "-40 degrees Fahrenheit\n" << "" << 0;
    QTest::newRow("-- ends the options") << QStringList{"--", "-5", "km", "m"} << "-5000 meters\n" << "" << 0;
    QTest::newRow("every common unit")
        << QStringList{"1", "m", "all"}
        << "0.001 kilometers\n1 meter\n100 centimeters\n1000 millimeters\n39.3701 inches\n3.28084 feet\n"
           "1.09361 yards\n0.000621373 miles\n"
        << "" << 0;
    QTest::newRow("shared name, the target decides") << QStringList{"1000", "N", "dyn"} << "1e+08 dynes\n" << "" << 0;
    QTest::newRow("shared name, first category") << QStringList{"0", "N"} << "273.15 kelvins\n" << "" << 0;
    QTest::newRow("fixed currency factors") << QStringList{"1", "EUR", "DEM"} << "1.95583 marks\n" << "" << 0;
    QTest::newRow("units of a category by name")
        << QStringList{"--units", "Weight per Area"}
        << "   ID  SYMBOL  NAME                    ROLE    LOOKUP NAMES\n"
           "13030  g/m²    grams per square meter  common  g/m, g/m2, gm2, grams per meter, grams per meter², "
           "grams per square meter, gsm\n"
           "13031  oz/yd²  ounces per square yard  common  ounces per square yard, ounces per yard, "
           "ounces per yard², oz/yd, oz/yd2, ozyd, ozyd2\n"
        << "" << 0;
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
           "6000  K       kelvins     default  K, kelvin, kelvins\n"
           "6001  °C      Celsius     common   C, Celsius, °C\n"
           "6002  °F      Fahrenheit  common   F, Fahrenheit, °F\n"
           "6003  R       Rankine              R, Ra, Rankine, °R\n"
           "6004  °De     Delisle              De, Delisle, °De\n"
           "6005  °N      Newton               N, Newton, °N\n"
           "6006  °Ré     Réaumur              Re, Reaumur, Ré, Réaumur, °Re, °Ré\n"
           "6007  °Rø     Rømer                Ro, Romer, Rø, Rømer, °Ro, °Rø\n"
        << "" << 0;
    QTest::newRow("categories") << QStringList{"--categories"} << readFixture(QStringLiteral("categories.txt")) << ""
                                << 0;
    QTest::newRow("version") << QStringList{"--version"} << "tesmara 6.0.0\n" << "" << 0;

    QTest::newRow("no default unit") << QStringList{"1", "gsm"} << ""
                                     << "tesmara: Weight per Area has no default unit; name a target unit\n" << 1;
    QTest::newRow("no value on that scale") << QStringList{"-10", "W", "dBW"} << ""
                                            << "tesmara: no result for -10 W in dBW\n" << 1;
    QTest::newRow("currency without rates")
        << QStringList{"100", "USD", "EUR"} << ""
        << "tesmara: no exchange rate for United States Dollar (USD): no rates have been downloaded yet; "
           "run tesmara --update-rates\n"
        << 1;

    QTest::newRow("unknown unit") << QStringList{"5", "furlong", "m"} << "" << "tesmara: unknown unit: furlong\n" << 2;
    QTest::newRow("unknown target") << QStringList{"5", "km", "furlong"} << "" << "tesmara: unknown unit: furlong\n"
                                    << 2;
    QTest::newRow("target of another category") << QStringList{"5", "km", "kg"} << ""
                                                << "tesmara: kg is not a unit of Length\n" << 2;
    QTest::newRow("not a number") << QStringList{"five", "km", "m"} << "" << "tesmara: not a number: five\n" << 2;
    QTest::newRow("NaN is no amount") << QStringList{"nan", "km", "m"} << "" << "tesmara: not a number: nan\n" << 2;
    QTest::newRow("nothing to do") << QStringList{} << ""
                                   << "tesmara: expected AMOUNT UNIT [TARGET]; see tesmara --help\n" << 2;
    QTest::newRow("too many arguments") << QStringList{"5", "km", "m", "cm"} << ""
                                        << "tesmara: expected AMOUNT UNIT [[in|to] TARGET]; see tesmara --help\n" << 2;
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "5", "km"} << ""
                                    << "tesmara: unknown option --frobnicate; see tesmara --help\n" << 2;
    QTest::newRow("precision out of range") << QStringList{"-p", "16", "5", "km"} << ""
                                            << "tesmara: -p needs a number of decimals from 0 to 15, not 16\n" << 2;
    QTest::newRow("precision without value") << QStringList{"5", "km", "--precision"} << ""
                                             << "tesmara: --precision needs a number of decimals\n" << 2;
    QTest::newRow("flag with a value") << QStringList{"--symbol=yes", "5", "km"} << ""
                                       << "tesmara: --symbol takes no value\n" << 2;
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
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");

    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments, {}, QStringLiteral("/dev/full"));
    QVERIFY2(result.err.startsWith(QLatin1String("tesmara: cannot write the answer: ")), qPrintable(result.err));
    QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(result.status, 1);
}

void TestCommand::help_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("help wins over a conversion") << QStringList{"5", "km", "--help"};
}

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

void TestCommand::json_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("conversion")
        << QStringList{"--json", "5", "km", "mi"}
        << R"({"category":{"id":0,"name":"Length"},"from":{"id":2007,"name":"kilometers","number":5,"symbol":"km"},)"
           R"("results":[{"id":2024,"name":"miles","number":3.106863683249034,"symbol":"mi","text":"3.10686 miles"}]})";
    QTest::newRow("rounded, with symbol")
        << QStringList{"-j", "-s", "-p", "1", "5", "km", "mi"}
        << R"({"category":{"id":0,"name":"Length"},"from":{"id":2007,"name":"kilometers","number":5,"symbol":"km"},)"
           R"("results":[{"id":2024,"name":"miles","number":3.1,"symbol":"mi","text":"3.1 mi"}]})";
    QTest::newRow("every common unit")
        << QStringList{"-j", "3", "K", "all"}
        << R"({"category":{"id":3,"name":"Temperature"},"from":{"id":6000,"name":"kelvins","number":3,"symbol":"K"},)"
           R"("results":[{"id":6000,"name":"kelvins","number":3,"symbol":"K","text":"3 kelvins"},)"
           R"({"id":6001,"name":"Celsius","number":-270.15,"symbol":"°C","text":"-270.15 degrees Celsius"},)"
           R"({"id":6002,"name":"Fahrenheit","number":-454.27000000000004,"symbol":"°F",)"
           R"("text":"-454.27 degrees Fahrenheit"}]})";
    QTest::newRow("currency without a table")
        << QStringList{"-j", "1", "EUR", "DEM"}
        << R"({"category":{"id":8,"name":"Currency"},"from":{"id":8000,"name":"Euro","number":1,"symbol":"EUR"},)"
           R"("ratesDate":null,"results":[{"id":8006,"name":"German Mark","number":1.955829545543447,)"
           R"("symbol":"DEM","text":"1.95583 marks"}]})";
    QTest::newRow("units of a category")
        << QStringList{"--json", "--units", "Acceleration"}
        << R"({"category":{"id":14,"name":"Acceleration"},"units":[)"
           R"({"common":true,"default":true,"id":14000,"name":"meters per second squared",)"
           R"("names":["m/s2","m/s^2","m/s²","meter per second squared","meters per second squared"],"symbol":"m/s²"},)"
           R"({"common":true,"default":false,"id":14001,"name":"feet per second squared",)"
           R"("names":["feet per second squared","foot per second squared","ft/s2","ft/s^2","ft/s²"],"symbol":"ft/s²"},)"
           R"({"common":false,"default":false,"id":14002,"name":"standard gravity",)"
           R"("names":["g","standard gravity"],"symbol":"g"}]})";
    QTest::newRow("categories") << QStringList{"--json", "--categories"} << readFixture(QStringLiteral("categories.json"));
}

void TestCommand::json()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    // One line that a script can read whole.
    QCOMPARE(result.out.count(QLatin1Char('\n')), 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(document, QJsonDocument::fromJson(expected.toUtf8()));
}

void TestCommand::amountForms_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<int>("expectedStatus");

    const QStringList german{"LC_ALL=de_DE.UTF-8"};
    QTest::newRow("C form") << QStringList{"1.5", "km", "m"} << QStringList{} << "1500 meters\n" << 0;
    QTest::newRow("C exponent") << QStringList{"1.5e-3", "km", "m"} << QStringList{} << "1.5 meters\n" << 0;
    QTest::newRow("decimal comma in C") << QStringList{"1,5", "km", "m"} << QStringList{} << "" << 2;
    QTest::newRow("German decimal comma") << QStringList{"1,5", "km", "m"} << german << "1500 meters\n" << 0;
    QTest::newRow("German negative") << QStringList{"-0,25", "km", "m"} << german << "-250 meters\n" << 0;
    QTest::newRow("German grouping") << QStringList{"1.000,5", "km", "m"} << german << "1000500 meters\n" << 0;
    QTest::newRow("C form in German") << QStringList{"1.5", "km", "m"} << german << "1500 meters\n" << 0;
    QTest::newRow("German result") << QStringList{"1,5 km to mi"} << german << "0,932059 miles\n" << 0;
    QTest::newRow("German JSON numbers stay C")
        << QStringList{"-j", "-p", "1", "1,5", "km", "mi"} << german
        << R"({"category":{"id":0,"name":"Length"},"from":{"id":2007,"name":"kilometers","number":1.5,"symbol":"km"},)"
           R"("results":[{"id":2024,"name":"miles","number":0.9,"symbol":"mi","text":"0,9 miles"}]})"
           "\n"
        << 0;
    QTest::newRow("German numbers from LC_NUMERIC")
        << QStringList{"2,5", "km", "m"} << QStringList{"-LC_ALL", "LANG=C", "LC_NUMERIC=de_DE.UTF-8"}
        << "2500 meters\n" << 0;
    QTest::newRow("French decimal comma") << QStringList{"2,5", "km", "m"} << QStringList{"LC_ALL=fr_FR.UTF-8"}
                                          << "2500 meters\n" << 0;
    QTest::newRow("words are no amount") << QStringList{"one", "km", "m"} << german << "" << 2;
}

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

void TestCommand::translated_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expectedOut");

    // gettext follows LANGUAGE only in a locale other than plain C.
    const QStringList german{"-LC_ALL", "-LC_MESSAGES", "LANG=C.UTF-8", "LANGUAGE=de"};
    QTest::newRow("German formats") << QStringList{"5", "km", "mi"} << german << "3.10686 Meilen\n";
    QTest::newRow("German names") << QStringList{"5", "Kilometer", "Meilen"} << german << "3.10686 Meilen\n";
    QTest::newRow("English names still work") << QStringList{"5 kilometers to miles"} << german << "3.10686 Meilen\n";
    QTest::newRow("German singular") << QStringList{"1", "Meile", "mi"} << german << "1 Meile\n";
    QTest::newRow("German plural") << QStringList{"-p", "0", "1", "mi", "km"} << german << "2 Kilometer\n";
    QTest::newRow("German in JSON")
        << QStringList{"-j", "1", "km", "m"} << german
        << R"({"category":{"id":0,"name":"Länge"},"from":{"id":2007,"name":"Kilometer","number":1,"symbol":"km"},)"
           R"("results":[{"id":2010,"name":"meters","number":1000,"symbol":"m","text":"1000 meters"}]})"
           "\n";
    QTest::newRow("plain C ignores LANGUAGE") << QStringList{"5", "km", "mi"}
                                              << QStringList{"LC_ALL=C", "LANGUAGE=de"} << "3.10686 miles\n";
}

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

void TestCommand::shippedLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedOut");

    // A conversion by the language's own names, and the listing of a category
    // found by its translated name; French, Polish and Russian join amount and
    // unit with a no-break space.
    const struct {
        const char *language;
        QStringList conversion;
        const char16_t *converted;
        const char16_t *category;
        const char16_t *listing;
    } rows[] = {
        {"de", {"5", "Kilometer", "Meilen"}, u"3.10686 Meilen\n", u"Wärmestromdichte",
         u"   ID  SYMBOL      NAME                           ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        Watt pro Quadratmeter          default  W/m2, W/m^2, Watt pro Quadratmeter, "
         u"watt per square meter\n"
         u"19001  Btu/hr/ft²  BTU pro Stunde und Quadratfuß  common   BTU pro Stunde und Quadratfuss, "
         u"BTU pro Stunde und Quadratfuß, Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        {"fr", {"5", "kilomètres", "milles"}, u"3.10686\u00a0milles\n", u"Densité de flux thermique",
         u"   ID  SYMBOL      NAME                             ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        watts par mètre carré            default  W/m2, W/m^2, watt par metre carre, "
         u"watt par mètre carré, watt per square meter, watts par metre carre, watts par mètre carré\n"
         u"19001  Btu/hr/ft²  BTU par heure et par pied carré  common   BTU par heure et par pied carre, "
         u"BTU par heure et par pied carré, Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        {"es", {"5", "kilómetros", "millas"}, u"3.10686 millas\n", u"Densidad de flujo térmico",
         u"   ID  SYMBOL      NAME                           ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        vatios por metro cuadrado      default  W/m2, W/m^2, vatio por metro cuadrado, "
         u"vatios por metro cuadrado, watt per square meter\n"
         u"19001  Btu/hr/ft²  BTU por hora por pie cuadrado  common   BTU por hora por pie cuadrado, Btu/ft2/hr, "
         u"Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        {"it", {"5", "chilometri", "miglia"}, u"3.10686 miglia\n", u"Densità di flusso termico",
         u"   ID  SYMBOL      NAME                            ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        watt per metro quadrato         default  W/m2, W/m^2, watt per metro quadrato, "
         u"watt per square meter\n"
         u"19001  Btu/hr/ft²  BTU per ora per piede quadrato  common   BTU per ora per piede quadrato, Btu/ft2/hr, "
         u"Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        {"pt_BR", {"5", "quilômetros", "milhas"}, u"3.10686 milhas\n", u"Densidade de fluxo térmico",
         u"   ID  SYMBOL      NAME                          ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        watts por metro quadrado      default  W/m2, W/m^2, watt per square meter, "
         u"watt por metro quadrado, watts por metro quadrado\n"
         u"19001  Btu/hr/ft²  BTU por hora por pé quadrado  common   BTU por hora por pe quadrado, "
         u"BTU por hora por pé quadrado, Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        {"nl", {"5", "kilometer", "mijl"}, u"3.10686 mijl\n", u"Warmtestroomdichtheid",
         u"   ID  SYMBOL      NAME                            ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        watt per vierkante meter        default  W/m2, W/m^2, watt per square meter, "
         u"watt per vierkante meter\n"
         u"19001  Btu/hr/ft²  BTU per uur per vierkante voet  common   BTU per uur per vierkante voet, Btu/ft2/hr, "
         u"Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        // A fraction takes the genitive singular.
        {"pl", {"5", "kilometrów", "mile"}, u"3.10686\u00a0mili\n", u"Gęstość strumienia ciepła",
         u"   ID  SYMBOL      NAME                                ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        waty na metr kwadratowy             default  W/m2, W/m^2, wat na metr kwadratowy, "
         u"wata na metr kwadratowy, watow na metr kwadratowy, watt per square meter, waty na metr kwadratowy, "
         u"watów na metr kwadratowy\n"
         u"19001  Btu/hr/ft²  BTU na godzinę na stopę kwadratową  common   BTU na godzine na stope kwadratowa, "
         u"BTU na godzinę na stopę kwadratową, Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, "
         u"btu per hour per square foot\n"},
        {"ru", {"5", "километров", "миль"}, u"3.10686\u00a0мили\n", u"Плотность теплового потока",
         u"   ID  SYMBOL      NAME                         ROLE     LOOKUP NAMES\n"
         u"19000  Вт/м²       ватты на квадратный метр     default  W/m2, W/m^2, watt per square meter, Вт/м², "
         u"ватт на квадратный метр, ватта на квадратный метр, ватты на квадратный метр\n"
         u"19001  Btu/hr/ft²  BTU в час на квадратный фут  common   BTU в час на квадратный фут, Btu/ft2/hr, "
         u"Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        // Columns are as wide as their longest text in characters, which
        // Japanese and Chinese draw twice as wide.
        {"ja", {"5", "キロメートル", "マイル"}, u"3.10686マイル\n", u"熱流束密度",
         u"   ID  SYMBOL      NAME          ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        ワット毎平方メートル    default  W/m2, W/m^2, watt per square meter, ワット毎平方メートル\n"
         u"19001  Btu/hr/ft²  BTU毎時毎平方フィート  common   BTU毎時毎平方フィート, Btu/ft2/hr, Btu/ft^2/hr, "
         u"Btu/hr/ft2, Btu/hr/ft^2, btu per hour per square foot\n"},
        {"zh_CN", {"5", "公里", "英里"}, u"3.10686英里\n", u"热流密度",
         u"   ID  SYMBOL      NAME         ROLE     LOOKUP NAMES\n"
         u"19000  W/m²        瓦特每平方米       default  W/m2, W/m^2, watt per square meter, 瓦每平方米, 瓦特每平方米\n"
         u"19001  Btu/hr/ft²  英热单位每小时平方英尺  common   Btu/ft2/hr, Btu/ft^2/hr, Btu/hr/ft2, Btu/hr/ft^2, "
         u"btu per hour per square foot, 英热单位每小时平方英尺\n"},
    };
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

void TestCommand::currencyConversions_data()
{
    QTest::addColumn<QString>("cache");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<QString>("expectedErr");
    QTest::addColumn<int>("expectedStatus");

    QTest::newRow("rates of the cached table")
        << "eurofxref-daily.xml" << QStringList{"100", "USD", "EUR"} << "91.8527 euros\nExchange rates of 2024-03-15\n"
        << "" << 0;
    QTest::newRow("rates date in JSON")
        << "eurofxref-daily.xml" << QStringList{"-j", "100", "USD", "EUR"}
        << R"({"category":{"id":8,"name":"Currency"},"from":{"id":8017,"name":"United States Dollar","number":100,)"
           R"("symbol":"USD"},"ratesDate":"2024-03-15","results":[{"id":8000,"name":"Euro",)"
           R"("number":91.8526683200147,"symbol":"EUR","text":"91.8527 euros"}]})"
           "\n"
        << "" << 0;
    QTest::newRow("currency missing from the table")
        << "eurofxref-daily.xml" << QStringList{"100", "RUB", "EUR"} << ""
        << "tesmara: no exchange rate for Russian Ruble (RUB): the rates of 2024-03-15 have none\n" << 1;
    QTest::newRow("target missing from the table")
        << "eurofxref-daily.xml" << QStringList{"100", "EUR", "RUB"} << ""
        << "tesmara: no exchange rate for Russian Ruble (RUB): the rates of 2024-03-15 have none\n" << 1;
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

    QVERIFY(installCache(cache, 60));
    const Run result = run(QStringLiteral(TESMARA_COMMAND), arguments);
    QCOMPARE(result.out, expectedOut);
    QCOMPARE(result.err, expectedErr);
    QCOMPARE(result.status, expectedStatus);
}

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

    const QStringList allowed{"-FENRO5TESMARA_NO_DOWNLOAD", "TESMARA_TEST_INTERFACES=any"};
    const QString daily = QStringLiteral("eurofxref-daily.xml");
    const QString downloaded = QStringLiteral("Exchange rates downloaded.\nLast update: {time}\n"
                                              "Rates of: 2024-03-15\nCurrencies with rates: 48 of 52\n");
    const QString upToDate = QStringLiteral("Exchange rates are up to date.\nLast update: {time}\n"
                                            "Rates of: 2024-03-15\nCurrencies with rates: 48 of 52\n");
    const qint64 twoDays = 2 * 24 * 3600;

    QTest::newRow("no cache yet") << QStringList{"--update-rates"} << allowed << 200 << daily << "" << qint64(0)
                                  << downloaded << "Downloading the exchange rates..." << 0 << 1;
    QTest::newRow("stale cache") << QStringList{"--update-rates"} << allowed << 200 << daily << "prefixed.xml"
                                 << twoDays << downloaded << "Downloading the exchange rates..." << 0 << 1;
    QTest::newRow("JSON")
        << QStringList{"--update-rates", "--json"} << allowed << 200 << daily << "" << qint64(0)
        << R"({"currencies":52,"currenciesWithRates":48,"downloaded":true,"lastUpdate":"{isotime}",)"
           R"("ratesDate":"2024-03-15"})"
           "\n"
        << "" << 0 << 1;
    QTest::newRow("fresh cache") << QStringList{"--update-rates", "--max-age", "3600"} << allowed << 200 << daily
                                 << daily << qint64(60) << upToDate << "" << 0 << 0;
    QTest::newRow("fresh cache, downloads forbidden")
        << QStringList{"--update-rates", "--max-age=3600"} << QStringList{"FENRO5TESMARA_NO_DOWNLOAD=1"} << 200
        << daily << daily << qint64(60) << upToDate << "" << 0 << 0;
    QTest::newRow("max-age 0") << QStringList{"--update-rates", "--max-age", "0"} << allowed << 200 << daily << daily
                               << qint64(60) << downloaded << "" << 0 << 1;

    QTest::newRow("server error")
        << QStringList{"--update-rates"} << allowed << 404 << "" << daily << twoDays << ""
        << "tesmara: cannot update the exchange rates: the download failed: " << 1 << 1;
    QTest::newRow("server error text") << QStringList{"--update-rates"} << allowed << 404 << "" << "" << qint64(0)
                                       << "" << "server replied: Not Found" << 1 << 1;
    QTest::newRow("not a rate document")
        << QStringList{"--update-rates"} << allowed << 200 << "portal.html" << daily << twoDays << ""
        << "tesmara: cannot update the exchange rates: the server's answer is not an exchange-rate document\n" << 1
        << 1;
    QTest::newRow("downloads forbidden")
        << QStringList{"--update-rates"} << QStringList{"FENRO5TESMARA_NO_DOWNLOAD=1"} << 200 << daily << ""
        << qint64(0) << ""
        << "tesmara: cannot update the exchange rates: downloads are forbidden by FENRO5TESMARA_NO_DOWNLOAD\n" << 1
        << 0;
    QTest::newRow("downloads forbidden by an empty value")
        << QStringList{"--update-rates"} << QStringList{"FENRO5TESMARA_NO_DOWNLOAD="} << 200 << daily << daily
        << twoDays << "" << "downloads are forbidden by FENRO5TESMARA_NO_DOWNLOAD" << 1 << 0;
    QTest::newRow("no network interface")
        << QStringList{"--update-rates"} << QStringList{"-FENRO5TESMARA_NO_DOWNLOAD", "TESMARA_TEST_INTERFACES=none"}
        << 200 << daily << "" << qint64(0) << ""
        << "tesmara: cannot update the exchange rates: no network interface is up\n" << 1 << 0;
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

    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    const QByteArray body = answerFixture.isEmpty() ? QByteArray("not here") : readFixture(answerFixture).toUtf8();
    m_server.setAnswer({answerStatus, answerStatus == 200 ? "OK" : "Not Found", "text/xml", body});
    QVERIFY(installCache(cache, cacheAge));
    const QDateTime before = modificationTime(cacheFile());

    environment << QStringLiteral("TESMARA_TEST_RATE_URL=") + m_server.url(QLatin1String(RatePath)).toString()
                << QStringLiteral("TESMARA_TEST_CA_FILE=") + m_certificates.path() + QStringLiteral("/certificate.pem");
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), arguments, environment);

    const QDateTime after = modificationTime(cacheFile());
    expectedOut.replace(QLatin1String("{time}"), after.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    expectedOut.replace(QLatin1String("{isotime}"), after.toUTC().toString(Qt::ISODate));
    QCOMPARE(result.out, expectedOut);
    QVERIFY2(result.err.contains(expectedErr), qPrintable(result.err));
    QCOMPARE(result.status, expectedStatus);
    QCOMPARE(m_server.requests().size(), expectedRequests);
    if (expectedStatus != 0)
        QCOMPARE(after, before); // a failed update leaves the cache file alone
    else if (expectedRequests > 0)
        QCOMPARE(readFixture(answerFixture).toUtf8(), [this] {
            QFile file(cacheFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }());
}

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
        << QStringList{"1,5", "km", "mi"} << QStringList{"LC_ALL=de_DE.UTF-8"} << "" << "0,932059 miles\n" << 0;
    QTest::newRow("currency from the application's cache")
        << QStringList{"100", "USD", "EUR"} << QStringList() << "eurofxref-daily.xml"
        << "91.8527 euros\nExchange rates of 2024-03-15\n" << 0;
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
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), arguments,
                           environment + QStringList{"TESMARA_TEST_NO_APPLICATION=1",
                                                     "TESMARA_TEST_LOCALEDIR=" TESMARA_TEST_LOCALEDIR});
    QCOMPARE(result.status, expectedStatus);
    if (!expectedOut.isEmpty())
        QCOMPARE(result.out, expectedOut);
    const Run installed = run(QStringLiteral(TESMARA_COMMAND), arguments, environment);
    if (!environment.contains(QLatin1String("LANGUAGE=de"))) // the installed command has no test catalogue
        QCOMPARE(result.out, installed.out);
    QCOMPARE(result.err, installed.err);
}

// The check above can fail: a download, which needs an event loop, makes an
// application object, and the test build then exits with 3.
void TestCommand::applicationForDownload()
{
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), {QStringLiteral("--update-rates")},
                           {QStringLiteral("TESMARA_TEST_NO_APPLICATION=1")});
    QCOMPARE(result.err, QStringLiteral("tesmara: made an application object\n"));
    QCOMPARE(result.status, 3);
}

void TestCommand::networkModuleMissing_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("expectedReason");

    QTest::newRow("no such file") << QStringLiteral("/nonexistent/tesmara6-network.so")
                                  << QStringLiteral("/nonexistent/tesmara6-network.so");
    QTest::newRow("not a library") << QFINDTESTDATA("de.po") << QStringLiteral("de.po");
    QTest::newRow("another library")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6")
        << QStringLiteral("tesmara6NetworkBackend");
}

// A download that cannot load the network module ends with a reason, as any
// failed download, and leaves the cache file alone.
void TestCommand::networkModuleMissing()
{
    QFETCH(QString, module);
    QFETCH(QString, expectedReason);

    QVERIFY(installCache(QStringLiteral("eurofxref-daily.xml"), 2 * 24 * 3600));
    const QDateTime before = modificationTime(cacheFile());
    const Run result = run(QStringLiteral(TESMARA_TESTING_COMMAND), {QStringLiteral("--update-rates")},
                           {QStringLiteral("-FENRO5TESMARA_NO_DOWNLOAD"), QStringLiteral("TESMARA_TEST_INTERFACES=any"),
                            QStringLiteral("TESMARA_TEST_RATE_URL=https://127.0.0.1:1/rates.xml"),
                            QStringLiteral("TESMARA_TEST_NETWORK_MODULE=") + module});
    const QString prefix = QStringLiteral("tesmara: cannot update the exchange rates: the network module cannot be loaded: ");
    QVERIFY2(result.err.startsWith(prefix) && result.err.endsWith(QLatin1Char('\n')), qPrintable(result.err));
    QVERIFY2(result.err.contains(expectedReason), qPrintable(result.err));
    QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.status, 1);
    QCOMPARE(modificationTime(cacheFile()), before);
}

QTEST_GUILESS_MAIN(TestCommand)
#include "tst_command.moc"
