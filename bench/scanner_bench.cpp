// Scanning alone: the universal scanner reads the analytic corpus to its end (MB/s of
// source text, tokens/s), either statement by statement on one reused scanner, as the
// SQL context parses, or with a new scanner per statement, as a parse session of its
// own does, or as one long text. The same for the shared shape scanner reading the
// universal dialect's tokens from a table, as a new dialect's scanner does.

#include "bench/bench_corpus.h"
#include "dialects/universal/universal_scanner.h"
#include "dialects/universal/universal_shaped_scanner.h"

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

template <class TScanner>
void ScanCorpus(benchmark::State& state) {
    const TqvScanCorpus& corpus = Corpus();
    const auto mode = TqvScanMode(state.range(0));
    std::unique_ptr<TScanner> reused = TqvBaseScanner::Create<TScanner>();
    qint64 tokens = 0;
    for (auto _ : state) {
        if (mode == smWholeText) {
            reused->Init(corpus.whole);
            tokens += reused->Count();
            continue;
        }
        for (const QString& statement : corpus.statements) {
            std::unique_ptr<TScanner> own;
            TScanner* scanner = reused.get();
            if (mode == smScannerPerStatement) {
                own = TqvBaseScanner::Create<TScanner>();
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

void BM_ScanCorpus(benchmark::State& state) {
    ScanCorpus<UNIVERSALScanner>(state);
}

void BM_ShapedScanCorpus(benchmark::State& state) {
    ScanCorpus<TqvUniversalShapedScanner>(state);
}

} // namespace

BENCHMARK(BM_ScanCorpus)
    ->ArgName("mode")
    ->Arg(smReusedScanner)
    ->Arg(smScannerPerStatement)
    ->Arg(smWholeText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapedScanCorpus)
    ->ArgName("mode")
    ->Arg(smReusedScanner)
    ->Arg(smScannerPerStatement)
    ->Arg(smWholeText)
    ->Unit(benchmark::kMillisecond);
