// An install made with cmake --install into one prefix and then moved to
// another, used as clients use it: the installed command translates, its own
// messages too, and a program linked to the installed library downloads the
// rates through the installed network module. Nothing is left at the first prefix, and the
// build tree's files count only for binaries inside it, so only a lookup
// relative to the library finds the files. An app imports the installed QML
// module with the moved prefix's QML folder as its import path.
#include "../currency/localhttpsserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

namespace
{

struct Run {
    QString out;
    QString err;
    int status = -1;
};

constexpr int WaitMs = 90000;

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

class TestRelocatedInstall : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void translates();
    void downloads();
    void qmlModule();

private:
    // Runs a program in a home of its own; environment entries as in tst_command.
    Run run(const QString &program, const QStringList &arguments, const QStringList &environment);

    QTemporaryDir m_work;
    QString m_prefix;
    QTemporaryDir m_certificates;
    LocalHttpsServer m_server;
    QString m_noServer; // why the download cannot be tried here
};

void TestRelocatedInstall::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QString first = m_work.filePath(QStringLiteral("first"));
    QProcess install;
    install.start(QStringLiteral(TESMARA_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(TESMARA_BUILD_DIR), QStringLiteral("--prefix"), first});
    QVERIFY(install.waitForFinished(WaitMs));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAllStandardError().constData());
    m_prefix = m_work.filePath(QStringLiteral("moved"));
    QVERIFY(QDir().rename(first, m_prefix));

    QVERIFY(m_certificates.isValid());
    if (!QSslSocket::supportsSsl())
        m_noServer = QStringLiteral("no TLS backend");
    else
        m_noServer = m_server.createCertificate(m_certificates.path(), QStringLiteral("www.ecb.europa.eu"));
    if (m_noServer.isEmpty() && !m_server.listenAsProxy())
        m_noServer = QStringLiteral("cannot listen on loopback");
    QFile daily(QFINDTESTDATA("../currency/data/eurofxref-daily.xml"));
    QVERIFY(daily.open(QIODevice::ReadOnly));
    m_server.setAnswer({200, "OK", "text/xml", daily.readAll()});
}

Run TestRelocatedInstall::run(const QString &program, const QStringList &arguments, const QStringList &environment)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    const QString home = m_work.filePath(QStringLiteral("home"));
    variables.insert(QStringLiteral("HOME"), home);
    variables.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    variables.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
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
    process.start(program, arguments);
    // The event loop runs meanwhile, so that the local server can answer.
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, WaitMs)) {
        process.kill();
        process.waitForFinished();
        return {QString(), QStringLiteral("the program hangs"), -1};
    }
    return {QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

void TestRelocatedInstall::translates()
{
    if (QFile::exists(QStringLiteral(TESMARA_COMPILED_IN_LOCALEDIR "/de/LC_MESSAGES/tesmara6.mo")))
        QSKIP("a catalogue under the compiled-in prefix would hide a failed lookup");
    const Run result = run(m_prefix + QStringLiteral("/" TESMARA_INSTALL_BINDIR "/tesmara"),
                           {QStringLiteral("5"), QStringLiteral("km"), QStringLiteral("mi")},
                           {QStringLiteral("-LC_ALL"), QStringLiteral("-LC_MESSAGES"), QStringLiteral("LANG=C.UTF-8"),
                            QStringLiteral("LANGUAGE=de")});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QStringLiteral("3.10686 Meilen\n"));
    QCOMPARE(result.status, 0);
    // The command's own messages, from its catalogue below the moved prefix.
    const Run failed = run(m_prefix + QStringLiteral("/" TESMARA_INSTALL_BINDIR "/tesmara"),
                           {QStringLiteral("5"), QStringLiteral("quux"), QStringLiteral("m")},
                           {QStringLiteral("-LC_ALL"), QStringLiteral("-LC_MESSAGES"), QStringLiteral("LANG=C.UTF-8"),
                            QStringLiteral("LANGUAGE=de")});
    QCOMPARE(failed.err, QStringLiteral("tesmara: unbekannte Einheit: quux\n"));
    QCOMPARE(failed.status, 2);
}

void TestRelocatedInstall::downloads()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    const QString libdir = canonical(m_prefix + QStringLiteral("/" TESMARA_INSTALL_LIBDIR));
    const Run result = run(QStringLiteral(TESMARA_DOWNLOAD_CLIENT),
                           {QString::number(m_server.proxyPort()), m_certificates.filePath(QStringLiteral("certificate.pem"))},
                           {QStringLiteral("-FENRO5TESMARA_NO_DOWNLOAD"), QStringLiteral("LD_LIBRARY_PATH=") + libdir});
    if (result.status == 3)
        QSKIP("no network interface but loopback is up");
    QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
    QCOMPARE(result.out, QStringLiteral("library: %1\nmodule: %1/tesmara6\nfinished: no error\nrates of: 2024-03-15\n")
                             .arg(libdir));
    QCOMPARE(m_server.requests(), (QList<QByteArray>{"CONNECT www.ecb.europa.eu:443 HTTP/1.1",
                                                     "GET /stats/eurofxref/eurofxref-daily.xml HTTP/1.1"}));
}

void TestRelocatedInstall::qmlModule()
{
#ifndef TESMARA_QUICK_TEST_RUNNER
    QSKIP("the QML module is not built");
#else
    const QString qmldir = m_prefix + QStringLiteral("/" TESMARA_INSTALL_QMLDIR);
    QVERIFY(QFile::exists(qmldir + QStringLiteral("/Tesmara/qmldir")));
    const Run result = run(QStringLiteral(TESMARA_QUICK_TEST_RUNNER),
                           {QStringLiteral("-input"), QFINDTESTDATA("tst_installedmodule.qml")},
                           {QStringLiteral("QML_IMPORT_PATH=") + qmldir, QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                            QStringLiteral("-LC_ALL"), QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LANGUAGE=de")});
    QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
#endif
}

QTEST_GUILESS_MAIN(TestRelocatedInstall)
#include "tst_relocatedinstall.moc"
