// The TPC-H queries in PostgreSQL syntax and the analytic queries of the benchmarks
// belong to the dialect's corpus: each parses, and what is written of it reads back into
// the same text.

#include "postgresql_test_fixture.h"

#include "kit/kit_data.h"

namespace {

class PostgreSQLCorpusFilesTest : public PostgreSQLTest {
protected:
    void ExpectRoundTrips(const QString& APath) {
        const QStringList statements = qvKitReadStatements(APath);
        ASSERT_FALSE(statements.isEmpty()) << APath.toStdString();
        for (const QString& text : statements) {
            SCOPED_TRACE(text.left(80).toStdString());
            const QString printed = Printed(text);
            ASSERT_FALSE(printed.isEmpty());
            EXPECT_EQ(Printed(printed), printed);
        }
    }
};

TEST_F(PostgreSQLCorpusFilesTest, TpchQueriesRoundTrip) {
    ExpectRoundTrips(
        qvKitPathBeside(__FILE__, QStringLiteral("../../fixtures/sql/tpch_postgresql.sql")));
}

TEST_F(PostgreSQLCorpusFilesTest, BenchmarkQueriesRoundTrip) {
    ExpectRoundTrips(
        qvKitPathBeside(__FILE__, QStringLiteral("../../../bench/dialect/analytic_corpus.sql")));
}

} // namespace
