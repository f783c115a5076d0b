// Scanning alone: the universal scanner reads the analytic corpus to its end (MB/s of
// source text, tokens/s), either statement by statement on one reused scanner, as the
// SQL context parses, or with a new scanner per statement, as a parse session of its
// own does, or as one long text.

#include "bench/bench_corpus.h"
#include "dialects/universal/universal_scanner.h"

#include <benchmark/benchmark.h>

namespace {

struct TqvScanCorpus {
    QStringList statements;
    QString whole;
    qint64 bytes = 0;
};

const TqvScanCorpus& Corpus() {
    static const TqvScanCorpus corpus = [] {
        TqvBenchCorpus read = qvReadBenchCorpus(kqvAnalyticCorpus);
        TqvScanCorpus result;
        result.statements = std::move(read.Statements);
        result.bytes = read.Bytes;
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
