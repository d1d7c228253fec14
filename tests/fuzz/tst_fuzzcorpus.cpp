// Replays every committed fuzz input, seeds and regressions alike, through
// the fuzz targets, so that every build and the sanitizer build check them
// without libFuzzer.
#include "fuzztargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace
{
using Target = QByteArray (*)(const std::uint8_t *, std::size_t);
}
// Row data passes through Qt's meta-type system, so this function pointer type must be declared
// before it serves as a column or in QFETCH.
Q_DECLARE_METATYPE(Target)

class TestFuzzCorpus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replay_data();
    void replay();
};

void TestFuzzCorpus::replay_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("path");

    const struct {
        const char *corpus;
        Target target;
    } targets[] = {
        {"ratetable", &Fuzz::rateTable},
        {"lookups", &Fuzz::lookups},
        {"query", &Fuzz::query},
        {"expression", &Fuzz::expression},
#if TESMARA_USE_GLIBC_EXTENSIONS
        {"catalogue", &Fuzz::catalogue},
#endif
    };
    // Rows are named folder/file, so a failure names both the target and the input that broke it.
    for (const auto &target : targets) {
        const QDir corpus(QFINDTESTDATA(QStringLiteral("corpus/") + QLatin1String(target.corpus)));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        // A folder without files fails here, as it would otherwise add no rows and leave its
        // target untested without notice.
        QVERIFY2(!files.isEmpty(), target.corpus);
        for (const QString &file : files)
            QTest::addRow("%s/%s", target.corpus, qPrintable(file)) << target.target << corpus.filePath(file);
    }
}

void TestFuzzCorpus::replay()
{
    QFETCH(Target, target);
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    // The bytes stay owned by input, which outlives the call. An empty file reaches the target
    // with size 0.
    const QByteArray problem = target(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
    // The target's own text becomes the failure message.
    QVERIFY2(problem.isEmpty(), problem.constData());
}

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
