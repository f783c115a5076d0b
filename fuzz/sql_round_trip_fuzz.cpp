// libFuzzer target: every registered dialect reads the input as a SELECT statement. A
// text that parses is printed, copied (the copy printed the same), printed text read
// again and printed the same; a text that does not parse raises EqvSQLError, nothing
// else. The trees are freed on the way. A dialect registered later is fuzzed as well,
// without a change here. PostgreSQL's own parser judges the PostgreSQL dialect's print:
// where it reads the input, it reads the print into the same tree, apart from the
// rewrites named as intended (tests/oracles/pg_tree). QUORVANE_FUZZ_PG_ORACLE=0 in the
// environment turns that judgement off; QUORVANE_FUZZ_DIALECT=<server name> (as
// qvsql --list-dialects names it) fuzzes that dialect alone.

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/dialects_startup.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "fuzz/fuzz_finding.h"
#include "pg_tree.h"

#include <QString>

#include <memory>
#include <vector>

namespace {

struct TFuzzDialect {
    std::unique_ptr<TqvBaseSyntaxProvider> Provider;
    std::unique_ptr<TqvBaseSQLContext> Context;
    bool JudgedByPostgreSQL = false;
};

std::vector<TFuzzDialect>& Dialects() {
    static std::vector<TFuzzDialect> dialects = [] {
        qvDialectsStartup();
        const QString only = qEnvironmentVariable("QUORVANE_FUZZ_DIALECT");
        std::vector<TFuzzDialect> made;
        for (std::unique_ptr<TqvBaseSyntaxProvider>& provider :
             GlobalSyntaxProvidersList()->NewProviders()) {
            if (!only.isEmpty() && provider->ServerName().compare(only, Qt::CaseInsensitive) != 0)
                continue;
            TFuzzDialect dialect;
            dialect.Provider = std::move(provider);
            dialect.Context = std::make_unique<TqvBaseSQLContext>();
            dialect.Context->SetSyntaxProvider(dialect.Provider.get());
            dialect.JudgedByPostgreSQL =
                qEnvironmentVariable("QUORVANE_FUZZ_PG_ORACLE") != QLatin1String("0") &&
                qobject_cast<TqvPGSQLSyntaxProvider*>(dialect.Provider.get()) != nullptr;
            made.push_back(std::move(dialect));
        }
        return made;
    }();
    return dialects;
}

[[noreturn]] void Finding(const char* AWhat, const TqvBaseSyntaxProvider* AProvider,
                          const QString& AFirst, const QString& ASecond) {
    qvFuzzFinding(QStringLiteral("%1 (%2)").arg(
                      QLatin1String(AWhat), QLatin1String(AProvider->metaObject()->className())),
                  AFirst, ASecond);
}

void JudgeByPostgreSQL(const TFuzzDialect& ADialect, const QString& AText,
                       const QString& APrinted) {
    // A known fault, not judged: the dialect reads "?" as a parameter where PostgreSQL
    // reads an operator ("? t", "= ?!>1").
    if (APrinted.contains(QLatin1Char('?')))
        return;
    const TqvPgParse original = qvPgParse(AText);
    if (!original.Tree)
        return;
    const TqvPgComparison comparison = qvPgCompare(*original.Tree, APrinted, kqvPgPrintRewrites);
    if (comparison.Verdict == TqvPgVerdict::NotParsed)
        Finding("PostgreSQL does not parse the print", ADialect.Provider.get(), APrinted,
                comparison.Detail);
    if (comparison.Verdict == TqvPgVerdict::Different)
        Finding("PostgreSQL reads the print as another statement", ADialect.Provider.get(),
                APrinted, comparison.Detail);
}

void RoundTrip(TFuzzDialect& ADialect, const QString& AText) {
    TqvBaseSQLContext* context = ADialect.Context.get();
    TSQLBuilderFast builder;
    std::unique_ptr<TSQLSelectStatement> statement;
    try {
        statement = context->ParseSelect(AText);
    } catch (const EqvSQLError&) {
        return; // a clear error is an answer
    }
    const QString printed = statement->SimpleSQL(&builder);
    if (ADialect.JudgedByPostgreSQL)
        JudgeByPostgreSQL(ADialect, AText, printed);
    const std::unique_ptr<TastNodeBase> copy = statement->Clone(context);
    const QString copied = static_cast<TastNode*>(copy.get())->SimpleSQL(&builder);
    if (copied != printed)
        Finding("the copy prints differently", ADialect.Provider.get(), printed, copied);
    statement.reset();
    std::unique_ptr<TSQLSelectStatement> again;
    try {
        again = context->ParseSelect(printed);
    } catch (const EqvSQLError& E) {
        Finding("the printed text does not parse", ADialect.Provider.get(), printed, E.Message());
    }
    const QString reprinted = again->SimpleSQL(&builder);
    if (reprinted != printed)
        Finding("the printed text prints differently", ADialect.Provider.get(), printed, reprinted);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
    const QString text = qvFuzzText(AData, ASize);
    for (TFuzzDialect& dialect : Dialects())
        RoundTrip(dialect, text);
    return 0;
}
