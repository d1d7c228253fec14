// The runner of the QML tests (tst_*.qml beside it): Qt Quick Test with the
// module Tesmara of the build tree (or of QML_IMPORT_PATH), and the singleton TestSupport (import
// TesmaraTest), through which the tests switch the language, allow downloads
// and set what the local HTTPS server answers. The server poses as the proxy
// through which the module's library reaches the bank's address, as the
// library of an app cannot be pointed at another one.
#include "../currency/localhttpsserver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QNetworkProxy>
#include <QQmlEngine>
#include <QSaveFile>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <clocale>
#include <memory>

class TestSupport : public QObject
{
    Q_OBJECT
    // Why the server cannot run here; empty when it listens.
    Q_PROPERTY(QString serverUnavailable MEMBER m_serverUnavailable CONSTANT)
    // The first lines of the requests that reached the server, CONNECT ones included.
    Q_PROPERTY(QStringList requests READ requests)

public:
    TestSupport()
    {
        if (!QSslSocket::supportsSsl())
            m_serverUnavailable = QStringLiteral("no TLS backend");
        else if (!m_certificates.isValid())
            m_serverUnavailable = QStringLiteral("no temporary folder");
        else
            m_serverUnavailable = m_server.createCertificate(m_certificates.path(), QStringLiteral("www.ecb.europa.eu"));
        if (!m_serverUnavailable.isEmpty())
            return;
        if (!m_server.listenAsProxy()) {
            m_serverUnavailable = QStringLiteral("cannot listen on loopback");
            return;
        }
        m_server.trustCertificate();
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server.proxyPort()));
    }

    // The server answers every request with this status and the file of
    // tests/currency/data (none: an empty body).
    Q_INVOKABLE bool answer(int status, const QString &dataFile = QString())
    {
        QByteArray body;
        if (!dataFile.isEmpty()) {
            QFile file(QStringLiteral(TESMARA_CURRENCY_TEST_DATA "/") + dataFile);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            body = file.readAll();
        }
        m_server.setAnswer({status, status == 200 ? QByteArray("OK") : QByteArray("Failed"), "text/xml", body});
        m_server.clearRequests();
        return true;
    }

    // Puts the file of tests/currency/data in the cache file's place, as
    // another process that downloaded new rates would.
    Q_INVOKABLE bool replaceCache(const QString &dataFile)
    {
        QFile file(QStringLiteral(TESMARA_CURRENCY_TEST_DATA "/") + dataFile);
        QSaveFile cache(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                        + QStringLiteral("/libtesmara/currency.xml"));
        return file.open(QIODevice::ReadOnly) && cache.open(QIODevice::WriteOnly) && cache.write(file.readAll()) > 0
            && cache.commit();
    }

    Q_INVOKABLE void forbidDownloads(bool forbidden)
    {
        if (forbidden)
            qputenv("FENRO5TESMARA_NO_DOWNLOAD", "1");
        else
            qunsetenv("FENRO5TESMARA_NO_DOWNLOAD");
    }

    // Reads and writes numbers in this locale from now on.
    Q_INVOKABLE void useLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }

    // Switches gettext's language, as an app would, and tells the application.
    Q_INVOKABLE void switchLanguage(const QString &language)
    {
        // glibc ignores LANGUAGE in the plain "C" locale.
        std::setlocale(LC_ALL, "C.UTF-8");
        qputenv("LANGUAGE", language.toUtf8());
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }

    QStringList requests() const
    {
        QStringList lines;
        for (const QByteArray &line : m_server.requests())
            lines.append(QString::fromLatin1(line));
        return lines;
    }

private:
    QTemporaryDir m_certificates;
    LocalHttpsServer m_server;
    QString m_serverUnavailable;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        // The rates' cache file goes below a data folder of the run's own.
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        m_support = std::make_unique<TestSupport>();
        qmlRegisterSingletonInstance("TesmaraTest", 1, 0, "TestSupport", m_support.get());
    }

    // The build tree's module, unless QML_IMPORT_PATH names where another
    // one lies (tst_relocatedinstall runs the tests of an install so).
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        if (qEnvironmentVariableIsEmpty("QML_IMPORT_PATH"))
            engine->addImportPath(QStringLiteral(TESMARA_BUILD_QMLDIR));
    }

private:
    QTemporaryDir m_data;
    std::unique_ptr<TestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_quick, Setup)

#include "tst_quick.moc"
