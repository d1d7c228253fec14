// A small converter app on the QML module Tesmara: an amount field, two unit
// pickers and the result line, which follows every keystroke.
//
//   tesmara-converter [--query TEXT] [--screenshot FILE]
//
// --query fills the fields from a typed query such as "5 km in mi";
// --screenshot writes the window into FILE (PNG) once it is shown, prints the
// result line and quits (run it offscreen with QT_QPA_PLATFORM=offscreen).
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace
{

// Grabs the window after its first frame, prints the result lines and quits
// with status 0 when both worked.
void takeScreenshot(QQuickWindow *window, const QString &file)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, file] {
        QObject::disconnect(window, &QQuickWindow::frameSwapped, window, nullptr);
        // The current frame is complete; grabbing renders it once more, into the image.
        QTimer::singleShot(0, window, [window, file] {
            const QString result = window->property("resultText").toString();
            std::printf("result: %s\n", qPrintable(result));
            std::printf("preferred: %s\n", qPrintable(window->property("preferredText").toString()));
            const bool saved = window->grabWindow().save(file, "PNG");
            std::printf(saved ? "screenshot: %s\n" : "cannot write %s\n", qPrintable(file));
            std::fflush(stdout);
            QCoreApplication::exit(saved && !result.isEmpty() ? 0 : 1);
        });
    });
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tesmara-converter"));
    app.setOrganizationName(QStringLiteral("Tesmara"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption query(QStringLiteral("query"), QStringLiteral("Fill the fields from a query."),
                                   QStringLiteral("text"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Write the window into a PNG file and quit."),
                                        QStringLiteral("file"));
    parser.addOptions({query, screenshot});
    parser.process(app);

    // The screenshot needs no GPU: the software renderer draws the same everywhere.
    if (parser.isSet(screenshot))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    QQmlApplicationEngine engine;
#ifdef TESMARA_BUILD_QMLDIR
    // The module of the library's build tree, which the app was built with.
    engine.addImportPath(QStringLiteral(TESMARA_BUILD_QMLDIR));
#endif
    engine.setInitialProperties({{QStringLiteral("query"), parser.value(query)}});
    engine.load(QUrl(QStringLiteral("qrc:/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (parser.isSet(screenshot) && window)
        takeScreenshot(window, parser.value(screenshot));
    return app.exec();
}
