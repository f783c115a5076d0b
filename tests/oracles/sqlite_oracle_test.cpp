// SQLite judges the SQLite dialect: every statement of the dialect's corpus that SQLite
// reads (prepared against an empty database, where a missing table, column or function is
// no matter) is written by the dialect and by the query model, and SQLite reads each
// written text as well: no syntax error or other parse error.

#include "oracle_run.h"

#include "dialects/sqlite/sqlite_syntax_provider.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The errors of a text SQLite reads whose names do not bind in an empty database.
const char* const kSQLiteNameErrors[] = {
    "no such table",    "no such column",
    "no such function", "no such collation sequence",
    "unknown database", "wrong number of arguments to function",
};

struct TCloseDatabase {
    void operator()(sqlite3* ADatabase) const { sqlite3_close(ADatabase); }
};

class TEmptyDatabase {
public:
    TEmptyDatabase() {
        sqlite3* database = nullptr;
        if (sqlite3_open(":memory:", &database) == SQLITE_OK)
            fDatabase.reset(database);
    }

    // Nothing when SQLite reads the text; else its error message.
    std::optional<QString> ParseError(const QString& AText) const {
        const QByteArray text = AText.toUtf8();
        sqlite3_stmt* statement = nullptr;
        const int result = sqlite3_prepare_v2(fDatabase.get(), text.constData(), int(text.size()),
                                              &statement, nullptr);
        sqlite3_finalize(statement);
        if (result == SQLITE_OK)
            return std::nullopt;
        const QString message = QString::fromUtf8(sqlite3_errmsg(fDatabase.get()));
        for (const char* nameError : kSQLiteNameErrors)
            if (message.startsWith(QLatin1String(nameError)))
                return std::nullopt;
        return message;
    }

private:
    std::unique_ptr<sqlite3, TCloseDatabase> fDatabase;
};

TEST(SQLiteOracleTest, PrintAndModelAreReadBySQLite) {
    const TEmptyDatabase database;
    const TqvOracleCounts counts = qvRunOracle({
        .ServerName = QStringLiteral("SQLite"),
        .MakeProvider = [] { return std::make_unique<TqvSQLiteSyntaxProvider>(); },
        .StatementFiles =
            {qvOracleRepositoryFile(QStringLiteral("tests/dialects/sqlite/corpus.sql")),
             qvOracleRepositoryFile(QStringLiteral("tests/dialects/sqlite/print_statements.sql"))},
        .ServerReads = [&](const QString& AStatement) { return !database.ParseError(AStatement); },
        .Judge = [&](const QString&, const QString& AWritten,
                     TqvOracleWay) { return qvOracleReadVerdict(database.ParseError(AWritten)); },
        // No written text is known to fail: a fault found later gets a row here.
        .KnownFailures = {},
    });
    EXPECT_GT(counts.Judged, 0);
}

// The judge tells a text SQLite cannot read from one whose names are unknown.
TEST(SQLiteOracleTest, TellsParseErrorsFromUnknownNames) {
    const TEmptyDatabase database;
    EXPECT_FALSE(database.ParseError(QStringLiteral("select a from t")));
    EXPECT_FALSE(database.ParseError(QStringLiteral("select 1")));
    EXPECT_FALSE(database.ParseError(QStringLiteral("select nosuch(1)")));
    EXPECT_TRUE(database.ParseError(QStringLiteral("select a fro t")));
    EXPECT_TRUE(database.ParseError(QStringLiteral("select a from t where")));
    EXPECT_TRUE(database.ParseError(QStringLiteral("select 'a")));
}

} // namespace
