// The ExchangeRates singleton: the update's running state, error and error
// text, against the local HTTPS server posing as the proxy to the bank.
import QtQuick
import QtTest
import Tesmara
import TesmaraTest

TestCase {
    name: "ExchangeRates"

    SignalSpy { id: finishedSpy; target: ExchangeRates; signalName: "finished" }
    SignalSpy { id: runningSpy; target: ExchangeRates; signalName: "runningChanged" }

    function init() {
        finishedSpy.clear()
        runningSpy.clear()
        TestSupport.forbidDownloads(false)
    }

    function cleanup() {
        TestSupport.forbidDownloads(true)
    }

    // Starts an update that downloads whatever the cache holds; skips the
    // test where no download can start here.
    function startDownload() {
        if (TestSupport.serverUnavailable !== "")
            skip(TestSupport.serverUnavailable)
        const started = ExchangeRates.update(0)
        if (!started && ExchangeRates.error === UpdateJob.NoNetwork)
            skip("no network interface but loopback is up")
        verify(started, ExchangeRates.errorString)
        verify(ExchangeRates.running)
        compare(ExchangeRates.error, UpdateJob.NoError)
        compare(ExchangeRates.errorString, "")
        compare(ExchangeRates.update(0), false, "one download at a time")
    }

    function finish() {
        finishedSpy.wait(30000)
        compare(finishedSpy.count, 1)
        verify(!ExchangeRates.running)
        compare(runningSpy.count, 2)
    }

    // Named to run first: the other tests download the rates.
    function test_0_noTableYet() {
        verify(isNaN(ExchangeRates.date.getTime()))
        verify(isNaN(ExchangeRates.lastUpdate.getTime()))
        verify(!ExchangeRates.running)
        compare(ExchangeRates.error, UpdateJob.NoError)
        compare(Converter.convert(100, "USD", "EUR").error, Converter.NoResult)
    }

    function test_downloadsForbidden() {
        TestSupport.forbidDownloads(true)
        compare(ExchangeRates.update(0), false)
        verify(!ExchangeRates.running)
        compare(runningSpy.count, 0)
        compare(ExchangeRates.error, UpdateJob.DownloadsForbidden)
        compare(ExchangeRates.errorString, "downloads are forbidden by FENRO5TESMARA_NO_DOWNLOAD")
    }

    function test_failedDownloads_data() {
        return [
            { tag: "HTTP error", status: 404, file: "", error: UpdateJob.HttpError,
              errorString: /^the download failed: / },
            { tag: "no rate document", status: 200, file: "captive-portal.html", error: UpdateJob.NotRateDocument,
              errorString: /^the server's answer is not an exchange-rate document$/ },
        ]
    }
    function test_failedDownloads(data) {
        verify(TestSupport.answer(data.status, data.file))
        const dateBefore = Qt.formatDate(ExchangeRates.date, "yyyy-MM-dd")
        startDownload()
        finish()
        compare(ExchangeRates.error, data.error)
        verify(data.errorString.test(ExchangeRates.errorString), ExchangeRates.errorString)
        compare(Qt.formatDate(ExchangeRates.date, "yyyy-MM-dd"), dateBefore, "the table stays as it was")
    }

    function test_newRates() {
        verify(TestSupport.answer(200, "eurofxref-daily.xml"))
        startDownload()
        finish()
        compare(ExchangeRates.error, UpdateJob.NoError, ExchangeRates.errorString)
        compare(ExchangeRates.errorString, "")
        compare(Qt.formatDate(ExchangeRates.date, "yyyy-MM-dd"), "2024-03-15")
        verify(!isNaN(ExchangeRates.lastUpdate.getTime()))
        compare(TestSupport.requests, ["CONNECT www.ecb.europa.eu:443 HTTP/1.1",
                                       "GET /stats/eurofxref/eurofxref-daily.xml HTTP/1.1"])
        verify(Converter.convert(100, "USD", "EUR").valid)

        // A new file, but rates of long ago: the default age asks for them anew.
        finishedSpy.clear()
        runningSpy.clear()
        verify(ExchangeRates.update())
        finish()
        compare(ExchangeRates.error, UpdateJob.NoError, ExchangeRates.errorString)
    }

    // New rates that another process saved reach the date once a conversion
    // reads them: conversions look at the file once a second.
    function test_tableOfAnotherProcess() {
        verify(TestSupport.replaceCache("eurofxref-later.xml"))
        tryVerify(function() {
            Converter.convert(100, "USD", "EUR")
            return Qt.formatDate(ExchangeRates.date, "yyyy-MM-dd") === "2024-03-18"
        }, 10000)
        verify(Converter.convert(100, "USD", "EUR").valid)
    }
}
