// Parse and print throughput of a dialect through the SQL context, as the query
// builder uses it: a corpus of statements (MB/s of source text, statements/s),
// statements whose brackets nest ever deeper, and a long IN list.

#include "bench/bench_corpus.h"
#include "bench/dialect/bench_provider.h"
#include "bench/significant_tokens.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/context/parse_session.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/dialects_startup.h"
#include "platform/runtime/exceptions.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// A registered syntax-provider class and its corpus (one statement per line, relative
// to the source tree). Every benchmark of this file runs this dialect; the analytic
// corpus also suits the benchmark dialect ("TqvBenchSyntaxProvider").
struct TqvBenchDialect {
    const char* ProviderClass;
    const char* Corpus;
} const kDialect{"TqvUniversalSyntaxProvider", kqvAnalyticCorpus};

// The dialects' start-up, the benchmark dialect's registration, and one SQL context
// bound to a provider of the chosen class, for the life of the program.
class TqvBenchEnvironment {
public:
    static TqvBenchEnvironment& Get() {
        static TqvBenchEnvironment environment;
        return environment;
    }

    TqvBaseSQLContext* Context() const { return fContext.get(); }
    const QStringList& Corpus() const { return fCorpus; }
    qint64 CorpusBytes() const { return fCorpusBytes; }

private:
    TqvBenchEnvironment() {
        qvDialectsStartup();
        TqvSyntaxProvidersList* classes = GlobalSyntaxProvidersList();
        if (!classes->FindClassByClassName(TqvBenchSyntaxProvider::staticMetaObject.className()))
            classes->RegisterSyntaxProvider(&TqvBenchSyntaxProvider::staticMetaObject);
        const QMetaObject* providerClass =
            classes->FindClassByClassName(QString::fromLatin1(kDialect.ProviderClass));
        if (!providerClass)
            throw EqvException(QStringLiteral("No syntax provider class ") +
                               kDialect.ProviderClass);
        fProvider.reset(qobject_cast<TqvBaseSyntaxProvider*>(
            providerClass->newInstance(Q_ARG(QObject*, nullptr))));
        fContext->SetSyntaxProvider(fProvider.get());
        TqvBenchCorpus corpus = qvReadBenchCorpus(kDialect.Corpus);
        fCorpus = std::move(corpus.Statements);
        fCorpusBytes = corpus.Bytes;
    }

    std::unique_ptr<TqvBaseSyntaxProvider> fProvider;
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    QStringList fCorpus;
    qint64 fCorpusBytes = 0;
};

// Text bytes and statements per second, and the significant tokens per second.
void ReportThroughput(benchmark::State& state, qint64 bytes, qint64 statements, qint64 tokens) {
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["statements/s"] =
        benchmark::Counter(double(state.iterations() * statements), benchmark::Counter::kIsRate);
    state.counters["tokens/s"] =
        benchmark::Counter(double(state.iterations() * tokens), benchmark::Counter::kIsRate);
}

int SignificantTokens(const QString& text) {
    TqvBenchEnvironment& environment = TqvBenchEnvironment::Get();
    TqvParseSession session(environment.Context()->SyntaxProvider(), environment.Context(), text);
    return qvSignificantTokens(session.Scanner());
}

qint64 CorpusTokens() {
    static const qint64 tokens = [] {
        qint64 sum = 0;
        for (const QString& statement : TqvBenchEnvironment::Get().Corpus())
            sum += SignificantTokens(statement);
        return sum;
    }();
    return tokens;
}

// The environment, with the corpus's tokens counted before any timing: counting also
// builds the dialect's keyword table and fills the thread's kept token texts, one-off
// work that would otherwise fall into the first timed pass (and into a one-pass profile).
TqvBenchEnvironment& CountedEnvironment() {
    CorpusTokens();
    return TqvBenchEnvironment::Get();
}

// The whole parse through the context: scanning, lookahead, tree, freeing the tree.
void BM_ParseCorpus(benchmark::State& state) {
    TqvBenchEnvironment& environment = CountedEnvironment();
    for (auto _ : state)
        for (const QString& statement : environment.Corpus())
            benchmark::DoNotOptimize(environment.Context()->ParseSelect(statement));
    ReportThroughput(state, environment.CorpusBytes(), environment.Corpus().size(), CorpusTokens());
}

// The same parses with each tree freed outside the timing: text to tree alone. The trees
// are freed one by one, as above, so that node memory is reused just the same. Each
// parse is timed on its own with the steady clock, which costs far less than pausing the
// benchmark's timer around every free.
void BM_ParseCorpusUntimedFree(benchmark::State& state) {
    using TClock = std::chrono::steady_clock;
    TqvBenchEnvironment& environment = CountedEnvironment();
    for (auto _ : state) {
        TClock::duration parsing{};
        for (const QString& statement : environment.Corpus()) {
            const TClock::time_point start = TClock::now();
            std::unique_ptr<TSQLSelectStatement> tree =
                environment.Context()->ParseSelect(statement);
            parsing += TClock::now() - start;
            benchmark::DoNotOptimize(tree.get());
        }
        state.SetIterationTime(std::chrono::duration<double>(parsing).count());
    }
    ReportThroughput(state, environment.CorpusBytes(), environment.Corpus().size(), CorpusTokens());
}

// The lookahead pass alone (with scanning): the engine's share of a parse. One scanner
// and parser serve every statement, as the SQL context reuses them.
void BM_LookaheadCorpus(benchmark::State& state) {
    TqvBenchEnvironment& environment = CountedEnvironment();
    TqvBaseSQLContext* context = environment.Context();
    const std::unique_ptr<TqvBaseScanner> scanner = context->SyntaxProvider()->CreateScanner();
    const std::unique_ptr<TqvBaseParser> parser =
        context->SyntaxProvider()->CreateParser(scanner.get(), context);
    for (auto _ : state) {
        for (const QString& statement : environment.Corpus()) {
            TqvParseSession session(scanner.get(), parser.get(), statement);
            const bool parsed = parser->RunLookahead(
                [&](TqvWayPointsList& ways) { parser->ParseSelectWayCalc(ways); });
            if (!parsed) {
                state.SkipWithError("a corpus statement does not parse");
                return;
            }
        }
    }
    ReportThroughput(state, environment.CorpusBytes(), environment.Corpus().size(), CorpusTokens());
}

// Parse, then write the tree with the fast (0) or the formatting piped (1) builder.
void BM_ParsePrintCorpus(benchmark::State& state) {
    TqvBenchEnvironment& environment = CountedEnvironment();
    std::unique_ptr<TSQLBuilder> builder;
    if (state.range(0) == 0)
        builder = std::make_unique<TSQLBuilderFast>();
    else
        builder = std::make_unique<TSQLBuilderPiped>();
    for (auto _ : state) {
        for (const QString& statement : environment.Corpus()) {
            std::unique_ptr<TSQLSelectStatement> tree =
                environment.Context()->ParseSelect(statement);
            benchmark::DoNotOptimize(tree->SimpleSQL(builder.get()));
        }
    }
    ReportThroughput(state, environment.CorpusBytes(), environment.Corpus().size(), CorpusTokens());
}

// Writing alone: the corpus is parsed once, then every tree is written with the fast
// (0) or the formatting piped (1) builder, with keywords as spelt (0) or upper-cased
// (1). Reports MB/s of written text and statements/s.
void BM_PrintCorpus(benchmark::State& state) {
    TqvBenchEnvironment& environment = TqvBenchEnvironment::Get();
    std::vector<std::unique_ptr<TSQLSelectStatement>> trees;
    for (const QString& statement : environment.Corpus())
        trees.push_back(environment.Context()->ParseSelect(statement));
    std::unique_ptr<TSQLBuilder> builder;
    if (state.range(0) == 0)
        builder = std::make_unique<TSQLBuilderFast>();
    else
        builder = std::make_unique<TSQLBuilderPiped>();
    builder->SetKeywordFormat(state.range(1) == 0 ? akfFirstUpper : akfUpperCase);
    qint64 written = 0;
    for (const auto& tree : trees)
        written += tree->SimpleSQL(builder.get()).toUtf8().size();
    for (auto _ : state)
        for (const auto& tree : trees)
            benchmark::DoNotOptimize(tree->SimpleSQL(builder.get()));
    state.SetBytesProcessed(state.iterations() * written);
    state.counters["statements/s"] = benchmark::Counter(
        double(state.iterations() * qint64(trees.size())), benchmark::Counter::kIsRate);
}

void ParseOne(benchmark::State& state, const QString& text) {
    TqvBaseSQLContext* context = TqvBenchEnvironment::Get().Context();
    for (auto _ : state)
        benchmark::DoNotOptimize(context->ParseSelect(text));
    ReportThroughput(state, text.toUtf8().size(), 1, SignificantTokens(text));
}

// A scalar query and a condition, each in brackets depth deep. Every bracket may
// belong to an expression, a condition or a query, so the lookahead follows several
// readings of each level: its time must grow with the depth, never exponentially.
void BM_NestedBrackets(benchmark::State& state) {
    const int depth = int(state.range(0));
    const QString open(depth, QLatin1Char('('));
    const QString close(depth, QLatin1Char(')'));
    ParseOne(state,
             QStringLiteral("select %1select 1%2 + 1 from t where %1t.a = 1%2").arg(open, close));
}

// One IN list of n values: the time per value must not grow with n.
void BM_InList(benchmark::State& state) {
    QStringList values;
    for (int i = 0; i < state.range(0); ++i)
        values << QString::number(i);
    ParseOne(
        state,
        QStringLiteral("select a from t where a in (%1)").arg(values.join(QStringLiteral(", "))));
    state.counters["values/s"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                    benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ParseCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCorpusUntimedFree)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookaheadCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsePrintCorpus)->ArgName("piped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintCorpus)
    ->ArgNames({"piped", "upper"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedBrackets)
    ->ArgName("depth")
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InList)->ArgName("values")->Arg(100)->Arg(1000)->Arg(10000)->Unit(
    benchmark::kMicrosecond);
