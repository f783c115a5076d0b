// Texts that tools generate and users paste, at sizes 10, 100, 1,000 and 10,000 (nesting
// up to the parser's limit): parsed, written with the fast builder, and freed through
// the SQL context of the universal dialect. Each shape's time should grow with its size
// and no faster, about tenfold from one size to the next.

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/dialects_startup.h"
#include "platform/runtime/exceptions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Holds the one SQL context that the benchmarks of this file share, together with the syntax
// provider it works with.
class THostileShapesContext {
public:
    static TqvBaseSQLContext* Get() {
        // A function-local static is built on the first call only, so dialect startup and the
        // provider lookup run once. ParsePrintFree calls Get() before its loop, which keeps that
        // cost out of the timings.
        static THostileShapesContext environment;
        return environment.fContext.get();
    }

private:
    THostileShapesContext() {
        qvDialectsStartup();
        const QMetaObject* providerClass = GlobalSyntaxProvidersList()->FindClassByClassName(
            QStringLiteral("TqvUniversalSyntaxProvider"));
        if (!providerClass)
            throw EqvException(QStringLiteral("No universal syntax provider"));
        // The null parent leaves the unique_ptr as the provider's only owner. The provider is
        // created through its meta-object, so no header of the dialect's class is needed here.
        fProvider.reset(qobject_cast<TqvBaseSyntaxProvider*>(
            providerClass->newInstance(Q_ARG(QObject*, nullptr))));
        fContext->SetSyntaxProvider(fProvider.get());
    }

    // Declared before the context because members are destroyed in reverse order: the context goes
    // first, while the provider it was given still exists.
    std::unique_ptr<TqvBaseSyntaxProvider> fProvider;
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
};

// Numbers ACount copies of AFormat from 0 and joins them: ("a = %1", 3, " AND ") gives "a = 0 AND
// a = 1 AND a = 2".
QString Items(const char* AFormat, int ACount, const char* ASeparator) {
    QStringList items;
    for (int i = 0; i < ACount; ++i)
        items << QString::fromLatin1(AFormat).arg(i);
    return items.join(QString::fromLatin1(ASeparator));
}

// The levels of a nesting shape at a size: the size, up to the parser's limit.
int Levels(int ASize, int ALevelsPerStep = 1) {
    // A shape that opens two brackets per repeat passes 2, so size 10 gives 5 repeats. Sizes above
    // the limit all give the same text, so their times level off.
    return std::min(ASize, kqvMaxNestingDepth) / ALevelsPerStep;
}

void ParsePrintFree(benchmark::State& state, const std::function<QString(int)>& AShape) {
    const int size = int(state.range(0));
    // Built before the loop, so generating the text is not timed.
    const QString text = AShape(size);
    TqvBaseSQLContext* context = THostileShapesContext::Get();
    TSQLBuilderFast builder;
    for (auto _ : state) {
        // The tree is local to the loop body, so its destructor runs inside the timed iteration;
        // moving it out would change what is measured.
        std::unique_ptr<TSQLSelectStatement> tree = context->ParseSelect(text);
        benchmark::DoNotOptimize(tree->SimpleSQL(&builder));
    }
    // size() counts UTF-16 units, which equals the bytes of the text in UTF-8 because the shapes
    // are plain ASCII.
    state.counters["bytes"] = double(text.size());
}

void BM_HostileAddChain(benchmark::State& state) {
    ParsePrintFree(state, [](int n) { return "SELECT " + Items("%1", n, " + "); });
}

void BM_HostileConcatChain(benchmark::State& state) {
    ParsePrintFree(state, [](int n) { return "SELECT " + Items("'x%1'", n, " || "); });
}

void BM_HostileAndChain(benchmark::State& state) {
    ParsePrintFree(state,
                   [](int n) { return "SELECT a FROM t WHERE " + Items("a = %1", n, " AND "); });
}

void BM_HostileOrChain(benchmark::State& state) {
    ParsePrintFree(state,
                   [](int n) { return "SELECT a FROM t WHERE " + Items("a = %1", n, " OR "); });
}

void BM_HostileInList(benchmark::State& state) {
    ParsePrintFree(
        state, [](int n) { return "SELECT a FROM t WHERE a IN (" + Items("%1", n, ", ") + ")"; });
}

void BM_HostileSelectList(benchmark::State& state) {
    ParsePrintFree(state, [](int n) { return "SELECT " + Items("c%1", n, ", ") + " FROM t"; });
}

void BM_HostileFromList(benchmark::State& state) {
    ParsePrintFree(state, [](int n) { return "SELECT * FROM " + Items("t%1", n, ", "); });
}

// Only the whitespace between two tokens grows here; the statement itself stays the same.
void BM_HostileLineBreaks(benchmark::State& state) {
    ParsePrintFree(state,
                   [](int n) { return "SELECT a" + QString(n, QLatin1Char('\n')) + "FROM t"; });
}

void BM_HostileNestedBrackets(benchmark::State& state) {
    ParsePrintFree(state, [](int n) {
        const int levels = Levels(n);
        return "SELECT " + QString(levels, QLatin1Char('(')) + "1" +
               QString(levels, QLatin1Char(')'));
    });
}

// Size 10 gives five "SELECT ((" around the innermost query: ten brackets, six selects.
void BM_HostileNestedSubQueries(benchmark::State& state) {
    ParsePrintFree(state, [](int n) {
        const int levels = Levels(n, 2);
        return QStringLiteral("SELECT ((").repeated(levels) + "SELECT 1" +
               QStringLiteral("))").repeated(levels);
    });
}

void BM_HostileNestedInQueries(benchmark::State& state) {
    ParsePrintFree(state, [](int n) {
        const int levels = Levels(n, 2);
        return QStringLiteral("SELECT a FROM t WHERE a IN ((").repeated(levels) + "SELECT 1" +
               QStringLiteral("))").repeated(levels);
    });
}

// Each level opens a single bracket, so Levels takes no divisor. The alias d can repeat because
// each one belongs to a different query level.
void BM_HostileNestedDerivedTables(benchmark::State& state) {
    ParsePrintFree(state, [](int n) {
        const int levels = Levels(n);
        return QStringLiteral("SELECT * FROM (").repeated(levels) + "SELECT 1 AS a" +
               QStringLiteral(") d").repeated(levels);
    });
}

} // namespace

// RangeMultiplier must precede Range, which expands its sizes when called; with the default
// multiplier of 8 they would be 10, 64, 512, 4096 and 10000.
#define QV_HOSTILE_SHAPE(Name)                                                                     \
    BENCHMARK(Name)->ArgName("size")->RangeMultiplier(10)->Range(10, 10000)->Unit(                 \
        benchmark::kMicrosecond)

QV_HOSTILE_SHAPE(BM_HostileAddChain);
QV_HOSTILE_SHAPE(BM_HostileConcatChain);
QV_HOSTILE_SHAPE(BM_HostileAndChain);
QV_HOSTILE_SHAPE(BM_HostileOrChain);
QV_HOSTILE_SHAPE(BM_HostileInList);
QV_HOSTILE_SHAPE(BM_HostileSelectList);
QV_HOSTILE_SHAPE(BM_HostileFromList);
QV_HOSTILE_SHAPE(BM_HostileLineBreaks);
QV_HOSTILE_SHAPE(BM_HostileNestedBrackets);
QV_HOSTILE_SHAPE(BM_HostileNestedSubQueries);
QV_HOSTILE_SHAPE(BM_HostileNestedInQueries);
QV_HOSTILE_SHAPE(BM_HostileNestedDerivedTables);

#undef QV_HOSTILE_SHAPE
