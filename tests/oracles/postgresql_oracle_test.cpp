// PostgreSQL's parser judges the PostgreSQL dialect: every statement of the dialect's
// corpora that the server's parser reads is written by the dialect and by the query
// model, and each written text parses into the statement's own tree, apart from the
// rewrites named as intended and equivalent (pg_tree.h).

#include "oracle_run.h"
#include "pg_tree.h"

#include "dialects/postgresql/postgresql_syntax_provider.h"

#include <gtest/gtest.h>

namespace {

TqvOracleVerdict JudgeByPgTree(const QString& AStatement, const QString& AWritten,
                               TqvOracleWay AWay) {
    const TqvPgParse original = qvPgParse(AStatement);
    const TqvPgComparison comparison =
        qvPgCompare(*original.Tree, AWritten,
                    AWay == TqvOracleWay::Print ? kqvPgPrintRewrites : kqvPgModelRewrites);
    TqvOracleVerdict verdict;
    switch (comparison.Verdict) {
    case TqvPgVerdict::Equal:
        verdict.Accepted = true;
        break;
    case TqvPgVerdict::EqualAfterRewrite:
        verdict.Accepted = true;
        verdict.Difference = QString::fromLatin1(
            comparison.Rewrite ? qvPgRewriteName(*comparison.Rewrite) : "several rewrites");
        break;
    case TqvPgVerdict::Different:
        verdict.Detail = QStringLiteral("another tree at ") + comparison.Detail;
        break;
    case TqvPgVerdict::NotParsed:
        verdict.Detail = QStringLiteral("does not parse: ") + comparison.Detail;
        break;
    }
    return verdict;
}

TEST(PostgreSQLOracleTest, PrintAndModelParseIntoTheStatementsTree) {
    const TqvOracleCounts counts = qvRunOracle({
        .ServerName = QStringLiteral("PostgreSQL"),
        .MakeProvider = [] { return std::make_unique<TqvPGSQLSyntaxProvider>(); },
        .StatementFiles =
            {qvOracleRepositoryFile(QStringLiteral("tests/dialects/postgresql/corpus.sql")),
             qvOracleRepositoryFile(
                 QStringLiteral("tests/dialects/postgresql/print_statements.sql")),
             qvOracleRepositoryFile(QStringLiteral("tests/fixtures/sql/tpch_postgresql.sql")),
             qvOracleRepositoryFile(QStringLiteral("bench/dialect/analytic_corpus.sql")),
             qvOracleRepositoryFile(QStringLiteral("tests/oracles/postgresql_meaning.sql"))},
        .ServerReads =
            [](const QString& AStatement) { return qvPgParse(AStatement).Tree.has_value(); },
        .Judge = &JudgeByPgTree,
        .KnownFailures = {},
    });
    EXPECT_GT(counts.Judged, 0);
}

// The comparison itself: the same statement written otherwise is equal, each named
// rewrite is accepted only where it is allowed, and another statement is told apart.
TEST(PostgreSQLOracleTest, ComparisonAcceptsOnlyTheNamedRewrites) {
    struct TCase {
        const char* Original;
        const char* Written;
        TqvPgRewrites Allowed;
        TqvPgVerdict Verdict;
    };
    const TCase cases[] = {
        {"select a from t", "SELECT  a\nFROM t", {}, TqvPgVerdict::Equal},
        {"select substring(a, 1, 2) from t", "select substring(a from 1 for 2) from t",
         kqvPgPrintRewrites, TqvPgVerdict::EqualAfterRewrite},
        {"select substring(a, 1, 2) from t",
         "select substring(a from 1 for 2) from t",
         {},
         TqvPgVerdict::Different},
        {"select a from t order by a asc", "select a from t order by a", kqvPgPrintRewrites,
         TqvPgVerdict::EqualAfterRewrite},
        {"select a from t order by a desc", "select a from t order by a", kqvPgModelRewrites,
         TqvPgVerdict::Different},
        {"select a from t", "select t.a from t", kqvPgPrintRewrites, TqvPgVerdict::Different},
        {"select a from t", "select t.a from t", kqvPgModelRewrites,
         TqvPgVerdict::EqualAfterRewrite},
        {"select a, b from t order by 2", "select a, b from t order by b", kqvPgModelRewrites,
         TqvPgVerdict::EqualAfterRewrite},
        {"select a, b from t order by 2", "select a, b from t order by a", kqvPgModelRewrites,
         TqvPgVerdict::Different},
        // t.* stands for the table's columns and loses its alias: neither names a column.
        {"select t.* as x from t order by 1", "select t.* as x from t order by x",
         kqvPgModelRewrites, TqvPgVerdict::Different},
        {"select t.*, a from t order by 2", "select t.*, a from t order by a", kqvPgModelRewrites,
         TqvPgVerdict::Different},
        {"select x'41' from t", "select x '41' from t", kqvPgModelRewrites,
         TqvPgVerdict::Different},
        {"select a from t", "select a from", kqvPgModelRewrites, TqvPgVerdict::NotParsed},
        {"select a from t", "select a fro t", kqvPgModelRewrites, TqvPgVerdict::NotParsed},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(std::string(test.Original) + " / " + test.Written);
        const TqvPgParse original = qvPgParse(QString::fromLatin1(test.Original));
        ASSERT_TRUE(original.Tree) << original.Error.toStdString();
        EXPECT_EQ(
            qvPgCompare(*original.Tree, QString::fromLatin1(test.Written), test.Allowed).Verdict,
            test.Verdict);
    }
}

// A text with a NUL character is none the server reads: the library, reading it cut at
// the NUL, would judge a print by another statement than the one written.
TEST(PostgreSQLOracleTest, ATextWithANulCharacterIsNotRead) {
    for (const QString& text : {QStringLiteral("select 1") + QChar(0) + QStringLiteral("x"),
                                QChar(0) + QStringLiteral("select 1")}) {
        const TqvPgParse parse = qvPgParse(text);
        EXPECT_FALSE(parse.Tree);
        EXPECT_FALSE(parse.Error.isEmpty());
    }
}

} // namespace
