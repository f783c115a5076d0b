// Parse and parse + print throughput of every registered dialect over its own corpus, one
// core, through the SQL context as the query builder uses it: BM_DialectParse/<tag> and
// BM_DialectParsePrint/<tag> (fast builder) report MB/s of source text and statements/s,
// BM_DialectVsUniversal/<tag> the parse's MB/s as a multiple of the universal dialect's.
// A dialect's corpus is its round-trip corpus (tests/dialects/<tag>/corpus.sql) and the
// larger analytic corpora it is also measured on. A statement the context does not take
// for a query (";;SELECT 1", which the query builder keeps as text) is left out and counted
// (kept_as_text); a query the dialect does not parse stops the program, since the
// dialect's figures would otherwise be over another text than its corpus.

#include "bench/anchor/pg_query_parser.h"
#include "bench/bench_corpus.h"
#include "bench/bench_dialects.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "dialects/dialects_startup.h"
#include "platform/runtime/exceptions.h"

#include <benchmark/benchmark.h>

#include <QMetaObject>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tags of the dialects the others are measured against.
constexpr const char* kUniversalTag = "universal";
constexpr const char* kPostgreSQLTag = "postgresql";

constexpr const char* kTPCHPostgreSQLCorpus = "tests/fixtures/sql/tpch_postgresql.sql";
// The analytic corpus with its joins as comma lists, and with the table names that SQL:2003
// reserves quoted (bench/dialect/make_corpus.py).
constexpr const char* kCommaJoinsCorpus = "bench/dialect/analytic_corpus_comma_joins.sql";
constexpr const char* kQuotedCorpus = "bench/dialect/analytic_corpus_quoted.sql";
constexpr const char* kInterBaseCorpus = "bench/dialect/analytic_corpus_interbase.sql";

// Every dialect reads its round-trip corpus, tests/dialects/<tag>/corpus.sql (a dialect of
// several providers: tests/dialects/<tag>/<stem>/corpus.sql, the stem being the provider's
// class name without Tqv and SyntaxProvider, in lower case), and the analytic corpus, so that
// the rows compare; these are the providers that read otherwise, by their names below: the
// universal dialect's round-trip corpus lies with the shared fixtures, PostgreSQL also reads
// the TPC-H queries in its syntax, MS Access and InterBase read the analytic queries in forms of
// their own, SQL:2003 and Firebird reserve a table name of the analytic corpus and
// SQL-89 has no joins.
struct TqvDialectCorpora {
    const char* Name;
    std::vector<const char*> Paths;
};

const std::vector<TqvDialectCorpora>& DialectCorporaExceptions() {
    static const std::vector<TqvDialectCorpora> exceptions{
        {kUniversalTag, {"tests/fixtures/sql/universal_corpus.sql", kqvAnalyticCorpus}},
        {kPostgreSQLTag,
         {"tests/dialects/postgresql/corpus.sql", kqvAnalyticCorpus, kTPCHPostgreSQLCorpus}},
        {"msaccess", {"tests/dialects/msaccess/corpus.sql", kqvAnalyticAccessCorpus}},
        {"interbase", {"tests/dialects/interbase/corpus.sql", kInterBaseCorpus}},
        {"firebird", {"tests/dialects/firebird/corpus.sql", kQuotedCorpus}},
        {"ansi:TqvSQL2003SyntaxProvider",
         {"tests/dialects/ansi/sql2003/corpus.sql", kQuotedCorpus}},
        {"ansi:TqvSQL89SyntaxProvider",
         {"tests/dialects/ansi/sql89/corpus.sql", kCommaJoinsCorpus}},
    };
    return exceptions;
}

// The folder of a provider's round-trip corpus below its dialect's.
std::string ProviderStem(const QMetaObject* AClass) {
    const QString name = QString::fromLatin1(AClass->className());
    QString stem = name.startsWith(QStringLiteral("Tqv")) ? name.mid(3) : name;
    if (stem.endsWith(QStringLiteral("SyntaxProvider")))
        stem.chop(int(std::strlen("SyntaxProvider")));
    return stem.toLower().toStdString();
}

// The corpora of the provider measured as AName, AClass of the dialect ATag; AOfSeveral when
// the dialect brings more than one provider.
std::vector<std::string> DialectCorpusPaths(const std::string& AName, const char* ATag,
                                            const QMetaObject* AClass, bool AOfSeveral) {
    const std::vector<TqvDialectCorpora>& exceptions = DialectCorporaExceptions();
    const auto found =
        std::find_if(exceptions.begin(), exceptions.end(),
                     [&AName](const TqvDialectCorpora& A) { return AName == A.Name; });
    if (found != exceptions.end())
        return {found->Paths.begin(), found->Paths.end()};
    const std::string folder = std::string("tests/dialects/") + ATag + "/" +
                               (AOfSeveral ? ProviderStem(AClass) + "/" : std::string());
    return {folder + "corpus.sql", kqvAnalyticCorpus};
}

// One syntax provider of a linked dialect, as measured: its name in the benchmarks' names
// (the dialect's tag) and its corpora.
struct TqvMeasuredDialect {
    std::string Name;
    TqvDialectProvider Provider;
    std::vector<std::string> Corpora;
};

// Every provider of the linked dialects, in registration order. A dialect that brings more
// than one provider names each by its class as well.
std::vector<TqvMeasuredDialect> MeasuredDialects() {
    std::vector<TqvMeasuredDialect> measured;
    for (const TqvBenchDialect* dialect : qvBenchDialects()) {
        const TqvDialectProviders providers = dialect->Providers();
        for (const TqvDialectProvider& provider : providers) {
            std::string name = dialect->Tag;
            if (providers.size() > 1)
                name += std::string(":") + provider.Class->className();
            measured.push_back(
                {name, provider,
                 DialectCorpusPaths(name, dialect->Tag, provider.Class, providers.size() > 1)});
        }
    }
    std::stable_sort(measured.begin(), measured.end(),
                     [](const TqvMeasuredDialect& A, const TqvMeasuredDialect& B) {
                         return A.Provider.Place < B.Provider.Place;
                     });
    return measured;
}

// A new provider of the class, which is a syntax provider's.
std::unique_ptr<TqvBaseSyntaxProvider> NewSyntaxProvider(const QMetaObject* AClass) {
    std::unique_ptr<QObject> made(AClass->newInstance(Q_ARG(QObject*, nullptr)));
    auto* provider = qobject_cast<TqvBaseSyntaxProvider*>(made.get());
    if (!provider)
        throw EqvException(QStringLiteral("Cannot make the syntax provider ") +
                           QString::fromLatin1(AClass->className()));
    made.release();
    return std::unique_ptr<TqvBaseSyntaxProvider>(provider);
}

// A provider of the dialect, a context bound to it, and the queries of its corpora, each
// checked to parse.
class TqvDialectRun {
public:
    explicit TqvDialectRun(const TqvMeasuredDialect& ADialect)
        : fProvider(NewSyntaxProvider(ADialect.Provider.Class))
        , fContext(std::make_unique<TqvBaseSQLContext>()) {
        fContext->SetSyntaxProvider(fProvider.get());
        for (const std::string& path : ADialect.Corpora)
            AddQueries(path.c_str());
    }

    ~TqvDialectRun() { fContext.reset(); }
    TqvDialectRun(const TqvDialectRun&) = delete;
    TqvDialectRun& operator=(const TqvDialectRun&) = delete;

    TqvBaseSQLContext* Context() const { return fContext.get(); }
    const TqvBenchCorpus& Queries() const { return fQueries; }
    // The corpus statements left out as not queries.
    qsizetype KeptAsText() const { return fKeptAsText; }

private:
    // The corpus's statements that the context takes for a query; the others (";;SELECT 1")
    // the query builder keeps as text without parsing them. A query that does not parse
    // is an error naming the corpus, the statement and where it stopped.
    void AddQueries(const char* APath) {
        for (const QString& statement : qvReadBenchCorpus(APath).Statements) {
            if (!fContext->IsSelectStatement(statement)) {
                ++fKeptAsText;
                continue;
            }
            try {
                fContext->ParseSelect(statement);
            } catch (const EqvException& E) {
                throw EqvException(QString::fromLatin1(APath) + QStringLiteral(": ") + statement +
                                   QStringLiteral(": ") + E.Message());
            }
            fQueries.Statements << statement;
            fQueries.Bytes += statement.toUtf8().size();
        }
    }

    std::unique_ptr<TqvBaseSyntaxProvider> fProvider;
    std::unique_ptr<TqvBaseSQLContext> fContext;
    TqvBenchCorpus fQueries;
    qsizetype fKeptAsText = 0;
};

// The dialects' start-up, which registers them and sets up what their parsers share, and
// the run of each dialect measured so far. The runs are freed before the matching shutdown.
class TqvDialectRuns {
public:
    static TqvDialectRuns& Get() {
        static TqvDialectRuns runs;
        return runs;
    }

    ~TqvDialectRuns() {
        fRuns.clear();
        qvDialectsShutdown();
    }
    TqvDialectRuns(const TqvDialectRuns&) = delete;
    TqvDialectRuns& operator=(const TqvDialectRuns&) = delete;

    // The dialect's run, made at the first call. A failure to make it ends the program
    // with its message.
    const TqvDialectRun& Of(const TqvMeasuredDialect& ADialect) {
        std::unique_ptr<TqvDialectRun>& run = fRuns[ADialect.Name];
        if (!run) {
            try {
                run = std::make_unique<TqvDialectRun>(ADialect);
            } catch (const EqvException& E) {
                qFatal("Dialect %s: %s", ADialect.Name.c_str(), E.what());
            }
        }
        return *run;
    }

private:
    TqvDialectRuns() { qvDialectsStartup(); }

    std::map<std::string, std::unique_ptr<TqvDialectRun>> fRuns;
};

// MB/s of the queries' text and queries/s, and how many corpus statements were left out.
void ReportCorpusThroughput(benchmark::State& AState, const TqvDialectRun& ARun) {
    const TqvBenchCorpus& queries = ARun.Queries();
    AState.SetBytesProcessed(AState.iterations() * queries.Bytes);
    AState.counters["statements/s"] = benchmark::Counter(
        double(AState.iterations() * queries.Statements.size()), benchmark::Counter::kIsRate);
    AState.counters["kept_as_text"] = double(ARun.KeptAsText());
}

// The measured dialect of that name; the program ends when none is linked.
const TqvMeasuredDialect& MeasuredDialectNamed(const std::string& AName) {
    static const std::vector<TqvMeasuredDialect> measured = MeasuredDialects();
    const auto found =
        std::find_if(measured.begin(), measured.end(),
                     [&AName](const TqvMeasuredDialect& A) { return A.Name == AName; });
    if (found == measured.end())
        qFatal("The dialect %s is not linked", AName.c_str());
    return *found;
}

// The CPU time of the calling thread, which a loaded machine does not stretch as it does
// the wall clock's.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    constexpr double kNanosecond = 1e-9;
    return double(now.tv_sec) + double(now.tv_nsec) * kNanosecond;
}

// Scanning, parsing and freeing the tree of every query of the corpus.
void ParsePass(const TqvDialectRun& ARun) {
    for (const QString& statement : ARun.Queries().Statements)
        benchmark::DoNotOptimize(ARun.Context()->ParseSelect(statement));
}

void BM_DialectParse(benchmark::State& AState, const TqvMeasuredDialect& ADialect) {
    const TqvDialectRun& run = TqvDialectRuns::Get().Of(ADialect);
    for (auto _ : AState)
        ParsePass(run);
    ReportCorpusThroughput(AState, run);
}

// The same, each tree written back with the context's fast builder before it is freed.
void BM_DialectParsePrint(benchmark::State& AState, const TqvMeasuredDialect& ADialect) {
    const TqvDialectRun& run = TqvDialectRuns::Get().Of(ADialect);
    TSQLBuilderFast* builder = run.Context()->SQLBuilderExpression();
    for (auto _ : AState)
        for (const QString& statement : run.Queries().Statements)
            benchmark::DoNotOptimize(run.Context()->ParseSelect(statement)->SimpleSQL(builder));
    ReportCorpusThroughput(AState, run);
}

// The dialect and the universal one in turn, a pass of each over its corpus per iteration,
// so that both meet the same load, which on a shared machine changes from one benchmark to
// the next more than the dialects differ: the dialect's MB/s as a multiple of the universal
// dialect's (thread CPU time).
void BM_DialectVsUniversal(benchmark::State& AState, const TqvMeasuredDialect& ADialect) {
    const TqvDialectRun& universal = TqvDialectRuns::Get().Of(MeasuredDialectNamed(kUniversalTag));
    const TqvDialectRun& run = TqvDialectRuns::Get().Of(ADialect);
    double universalSeconds = 0;
    double dialectSeconds = 0;
    for (auto _ : AState) {
        const double start = ThreadSeconds();
        ParsePass(universal);
        const double between = ThreadSeconds();
        ParsePass(run);
        universalSeconds += between - start;
        dialectSeconds += ThreadSeconds() - between;
    }
    const double universalRate = double(universal.Queries().Bytes) / universalSeconds;
    const double dialectRate = double(run.Queries().Bytes) / dialectSeconds;
    AState.counters["vs_universal"] = dialectRate / universalRate;
}

// PostgreSQL's own parser beside the PostgreSQL dialect, over the statements both read: the
// analytic corpus's that PostgreSQL's parser reads, and real PostgreSQL queries
// (bench/dialect/postgresql_real_queries.sql).
constexpr const char* kRealPostgreSQLQueries = "bench/dialect/postgresql_real_queries.sql";

// The statements both parsers read, as text for each.
class TqvAnchorStatements {
public:
    explicit TqvAnchorStatements(const TqvDialectRun& ARun) {
        for (const char* path : {kqvAnalyticCorpus, kRealPostgreSQLQueries})
            for (const QString& statement : qvReadBenchCorpus(path).Statements)
                Add(ARun, statement);
    }

    const QStringList& Texts() const { return fTexts; }
    const std::vector<QByteArray>& Utf8() const { return fUtf8; }
    qint64 Bytes() const { return fBytes; }
    qsizetype LeftOut() const { return fLeftOut; }

private:
    void Add(const TqvDialectRun& ARun, const QString& AStatement) {
        const QByteArray utf8 = AStatement.toUtf8();
        if (!ARun.Context()->IsSelectStatement(AStatement) ||
            !TqvPgQueryParser::ReadsOneSelect(utf8) || !DialectReads(ARun, AStatement)) {
            ++fLeftOut;
            return;
        }
        fTexts << AStatement;
        fUtf8.push_back(utf8);
        fBytes += utf8.size();
    }

    static bool DialectReads(const TqvDialectRun& ARun, const QString& AStatement) {
        try {
            ARun.Context()->ParseSelect(AStatement);
            return true;
        } catch (const EqvException&) {
            return false;
        }
    }

    QStringList fTexts;
    std::vector<QByteArray> fUtf8;
    qint64 fBytes = 0;
    qsizetype fLeftOut = 0;
};

const TqvMeasuredDialect& PostgreSQLDialect() {
    return MeasuredDialectNamed(kPostgreSQLTag);
}

// The statements, chosen at the first call; a failure to choose them ends the program with
// its message.
const TqvAnchorStatements& AnchorStatements() {
    static const TqvAnchorStatements statements = [] {
        try {
            return TqvAnchorStatements(TqvDialectRuns::Get().Of(PostgreSQLDialect()));
        } catch (const EqvException& E) {
            qFatal("PostgreSQL's parser: %s", E.what());
        }
    }();
    return statements;
}

// One pass of PostgreSQL's parser over the statements, with its deparse when APrint.
void PgQueryPass(const TqvAnchorStatements& AStatements, bool APrint) {
    for (const QByteArray& statement : AStatements.Utf8())
        benchmark::DoNotOptimize(APrint ? TqvPgQueryParser::ParseDeparse(statement)
                                        : TqvPgQueryParser::Parse(statement));
}

// One pass of the PostgreSQL dialect over the statements, with the fast builder when APrint.
void DialectPass(const TqvAnchorStatements& AStatements, bool APrint) {
    TqvBaseSQLContext* context = TqvDialectRuns::Get().Of(PostgreSQLDialect()).Context();
    TSQLBuilderFast* builder = context->SQLBuilderExpression();
    for (const QString& statement : AStatements.Texts()) {
        if (APrint)
            benchmark::DoNotOptimize(context->ParseSelect(statement)->SimpleSQL(builder));
        else
            benchmark::DoNotOptimize(context->ParseSelect(statement));
    }
}

void ReportAnchorThroughput(benchmark::State& AState, const TqvAnchorStatements& AStatements) {
    AState.SetBytesProcessed(AState.iterations() * AStatements.Bytes());
    AState.counters["statements"] = double(AStatements.Texts().size());
    AState.counters["left_out"] = double(AStatements.LeftOut());
}

// PostgreSQL's parser alone over the statements (parse, or parse and deparse).
void BM_PgQuery(benchmark::State& AState, bool APrint) {
    const TqvAnchorStatements& statements = AnchorStatements();
    for (auto _ : AState)
        PgQueryPass(statements, APrint);
    ReportAnchorThroughput(AState, statements);
}

// Both in turn, a pass of each per iteration, so that the two meet the same load: the
// MB/s of each (thread CPU time) and the PostgreSQL dialect's speed as a multiple of
// PostgreSQL's parser's.
void BM_PostgreSQLAnchor(benchmark::State& AState, bool APrint) {
    const TqvAnchorStatements& statements = AnchorStatements();
    double pgQuerySeconds = 0;
    double dialectSeconds = 0;
    for (auto _ : AState) {
        const double start = ThreadSeconds();
        PgQueryPass(statements, APrint);
        const double between = ThreadSeconds();
        DialectPass(statements, APrint);
        pgQuerySeconds += between - start;
        dialectSeconds += ThreadSeconds() - between;
    }
    const double bytes = double(AState.iterations() * statements.Bytes());
    constexpr double kMega = 1e6;
    AState.counters["pg_query_MB/s"] = bytes / pgQuerySeconds / kMega;
    AState.counters["postgresql_MB/s"] = bytes / dialectSeconds / kMega;
    AState.counters["postgresql_vs_pg_query"] = pgQuerySeconds / dialectSeconds;
    AState.counters["statements"] = double(statements.Texts().size());
}

void RegisterAnchorBenchmarks() {
    constexpr bool kParseOnly = false;
    constexpr bool kWithPrint = true;
    benchmark::RegisterBenchmark("BM_PgQueryParse/anchor", BM_PgQuery, kParseOnly)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PgQueryParsePrint/anchor", BM_PgQuery, kWithPrint)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PostgreSQLAnchor/parse", BM_PostgreSQLAnchor, kParseOnly)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PostgreSQLAnchor/parse_print", BM_PostgreSQLAnchor, kWithPrint)
        ->Unit(benchmark::kMillisecond);
}

bool RegisterDialectBenchmarks() {
    for (const TqvMeasuredDialect& dialect : MeasuredDialects()) {
        benchmark::RegisterBenchmark(("BM_DialectParse/" + dialect.Name).c_str(), BM_DialectParse,
                                     dialect)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_DialectParsePrint/" + dialect.Name).c_str(),
                                     BM_DialectParsePrint, dialect)
            ->Unit(benchmark::kMillisecond);
    }
    for (const TqvMeasuredDialect& dialect : MeasuredDialects())
        if (dialect.Name != kUniversalTag)
            benchmark::RegisterBenchmark(("BM_DialectVsUniversal/" + dialect.Name).c_str(),
                                         BM_DialectVsUniversal, dialect)
                ->Unit(benchmark::kMillisecond);
    RegisterAnchorBenchmarks();
    return true;
}

[[maybe_unused]] const bool kDialectBenchmarksRegistered = RegisterDialectBenchmarks();

} // namespace
