// MariaDB judges the MySQL dialect: every statement of the dialect's corpus that the
// throwaway MariaDB server reads (PREPARE, where an unknown table or column is no matter)
// is written by the dialect and by the query model, and the server reads each written
// text as well: no parse error (1064 and its kin).

#include "oracle_run.h"
#include "shop_database.h"

#include "dialects/mysql/mysql_syntax_provider.h"
#include "platform/data/database_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace {

// The errors of the server's parser: a syntax error, and a construct used where the
// grammar does not take it (UNION and ORDER BY, an option's place, a built-in function's
// name read as a stored function's).
constexpr int kMariaDBParseErrors[] = {1064, 1149, 1221, 1234, 1630};

class MariaDBOracleTest : public ShopDatabaseTest {
protected:
    // Nothing when the server reads the text; else its error.
    std::optional<QString> ParseError(const QString& AText) {
        QString literal = AText;
        literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("''"));
        try {
            ExecuteSql(*fConnection, QStringLiteral("PREPARE oracle_statement FROM '") + literal +
                                         QLatin1Char('\''));
        } catch (const EqvDatabaseError& E) {
            if (std::find(std::begin(kMariaDBParseErrors), std::end(kMariaDBParseErrors),
                          E.NativeError()) != std::end(kMariaDBParseErrors))
                return E.Message();
        }
        return std::nullopt;
    }
};

TEST_P(MariaDBOracleTest, PrintAndModelAreReadByTheServer) {
    const TqvOracleCounts counts = qvRunOracle({
        .ServerName = QStringLiteral("MariaDB"),
        .MakeProvider = [] { return std::make_unique<TqvMYSQLSyntaxProvider>(); },
        .StatementFiles =
            {qvOracleRepositoryFile(QStringLiteral("tests/dialects/mysql/corpus.sql")),
             qvOracleRepositoryFile(QStringLiteral("tests/dialects/mysql/print_statements.sql"))},
        .ServerReads = [&](const QString& AStatement) { return !ParseError(AStatement); },
        .Judge = [&](const QString&, const QString& AWritten,
                     TqvOracleWay) { return qvOracleReadVerdict(ParseError(AWritten)); },
        // No written text is known to fail: a fault found later gets a row here.
        .KnownFailures = {},
    });
    EXPECT_GT(counts.Judged, 0);
}

// The judge tells a text the server cannot read from one whose names are unknown.
TEST_P(MariaDBOracleTest, TellsParseErrorsFromUnknownNames) {
    EXPECT_FALSE(ParseError(QStringLiteral("select a from no_such_table")));
    EXPECT_FALSE(ParseError(QStringLiteral("select 'it''s', '\\\\'")));
    EXPECT_TRUE(ParseError(QStringLiteral("select a fro t")));
    EXPECT_TRUE(ParseError(QStringLiteral("select a from t where")));
}

INSTANTIATE_TEST_SUITE_P(Servers, MariaDBOracleTest, testing::Values(TqvTestServer::MariaDB),
                         TestServerName);

} // namespace
