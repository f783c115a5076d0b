// Scanning alone: the universal scanner reads the analytic corpus to its end (MB/s of
// source text, tokens/s), either statement by statement on one reused scanner, as the
// SQL context parses, or with a new scanner per statement, as a parse session of its
// own does, or as one long text.

#include "dialects/universal/universal_scanner.h"
#include "platform/runtime/exceptions.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>

namespace {

struct TqvScanCorpus {
    QStringList statements;
    QString whole;
    qint64 bytes = 0;
};

const TqvScanCorpus& Corpus() {
    static const TqvScanCorpus corpus = [] {
        QFile file(QStringLiteral(QUORVANE_SOURCE_DIR "/bench/dialect/analytic_corpus.sql"));
        if (!file.open(QIODevice::ReadOnly))
            throw EqvException(QStringLiteral("Cannot read the corpus ") + file.fileName());
        TqvScanCorpus result;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            result.statements << QString::fromUtf8(line);
            result.bytes += line.size();
        }
        result.whole = result.statements.join(QLatin1Char(' '));
        return result;
    }();
    return corpus;
}

enum TqvScanMode { smReusedScanner, smScannerPerStatement, smWholeText };

void BM_ScanCorpus(benchmark::State& state) {
    const TqvScanCorpus& corpus = Corpus();
    const auto mode = TqvScanMode(state.range(0));
    std::unique_ptr<UNIVERSALScanner> reused = TqvBaseScanner::Create<UNIVERSALScanner>();
    qint64 tokens = 0;
    for (auto _ : state) {
        if (mode == smWholeText) {
            reused->Init(corpus.whole);
            tokens += reused->Count();
            continue;
        }
        for (const QString& statement : corpus.statements) {
            std::unique_ptr<UNIVERSALScanner> own;
            UNIVERSALScanner* scanner = reused.get();
            if (mode == smScannerPerStatement) {
                own = TqvBaseScanner::Create<UNIVERSALScanner>();
                scanner = own.get();
            }
            scanner->Init(statement);
            tokens += scanner->Count();
        }
    }
    const qint64 bytes = mode == smWholeText ? corpus.whole.toUtf8().size() : corpus.bytes;
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["tokens/s"] = benchmark::Counter(double(tokens), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ScanCorpus)
    ->ArgName("mode")
    ->Arg(smReusedScanner)
    ->Arg(smScannerPerStatement)
    ->Arg(smWholeText)
    ->Unit(benchmark::kMillisecond);
