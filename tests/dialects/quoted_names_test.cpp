// Quotes with nothing between them: an empty identifier is how a name left out is
// written (nothing at all), so a text naming something by empty quotes could not be
// written back. Every dialect refuses it at the quotes, and the name-level entries
// answer none for it, as for any text that is no name.

#include "kit/dialect_session.h"

#include "core/sql/ast/tokens.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "dialects/oracle/oracle_syntax_provider.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using TProviderFactory = std::function<std::unique_ptr<TqvBaseSyntaxProvider>()>;

struct TDialectQuotes {
    const char* Name;
    TProviderFactory Provider;
    std::vector<const char*> EmptyQuotes; // the quote pairs the dialect reads names in
    // SQLite reads double-quoted text that stands as an operand as a string
    const char* StringWhereOperand = nullptr;
};

std::vector<TDialectQuotes> Dialects() {
    return {
        {"universal",
         [] { return std::make_unique<TqvUniversalSyntaxProvider>(); },
         {"\"\"", "[]", "``"}},
        {"postgresql", [] { return std::make_unique<TqvPGSQLSyntaxProvider>(); }, {"\"\""}},
        {"sqlite",
         [] { return std::make_unique<TqvSQLiteSyntaxProvider>(); },
         {"\"\"", "[]", "``"},
         "\"\""},
        {"mssql", [] { return std::make_unique<TqvMSSQLSyntaxProvider>(); }, {"\"\"", "[]"}},
        {"oracle", [] { return std::make_unique<TqvOracleSyntaxProvider>(); }, {"\"\""}},
        {"mysql", [] { return std::make_unique<TqvMYSQLSyntaxProvider>(); }, {"``"}},
    };
}

// Where empty quotes name something: column, its qualifier, alias, table and operand.
const struct {
    const char* Text;
    bool Operand;
} kPlaces[] = {
    {"SELECT a.%1 FROM t a", false},  {"SELECT %1.a FROM t", false},
    {"SELECT a AS %1 FROM t", false}, {"SELECT a FROM %1", false},
    {"SELECT a + %1 FROM t", true},   {"SELECT -a, - (a + %1) F FROM t", true},
};

QString InPlace(const char* APlace, const char* AQuotes) {
    return QString::fromLatin1(APlace).arg(QLatin1String(AQuotes));
}

TEST(QuotedNamesTest, EmptyQuotesAreRefusedAtTheQuotes) {
    for (const TDialectQuotes& dialect : Dialects()) {
        const TqvDialectSession session(dialect.Provider());
        for (const char* quotes : dialect.EmptyQuotes) {
            for (const auto& place : kPlaces) {
                if (place.Operand && dialect.StringWhereOperand &&
                    QLatin1String(quotes) == QLatin1String(dialect.StringWhereOperand))
                    continue;
                const QString text = InPlace(place.Text, quotes);
                SCOPED_TRACE(std::string(dialect.Name) + ": " + text.toStdString());
                try {
                    const auto statement = session.Context()->ParseSelect(text);
                    ADD_FAILURE() << "read as " << session.Sql(statement.get()).toStdString();
                } catch (const EqvSQLError& error) {
                    EXPECT_EQ(error.ErrorMessage(),
                              QStringLiteral("zero-length quoted identifier"));
                    EXPECT_EQ(error.ErrorTokenValue(), QLatin1String(quotes));
                    EXPECT_EQ(error.ErrorPos().pos, text.indexOf(QLatin1String(quotes)));
                    EXPECT_EQ(error.ErrorKind(), ekInvalidSelectStatement);
                }
            }
        }
    }
}

// What stays as it was: quoted names with text in them, and SQLite's double-quoted
// text where it reads as a string.
TEST(QuotedNamesTest, QuotesWithTextAndStringsStillRead) {
    const struct {
        const char* Dialect;
        const char* Text;
        const char* Written;
    } cases[] = {
        {"universal", "SELECT a.\"b c\" FROM [t u]", "Select a.[b c] From [t u]"},
        {"postgresql", "SELECT \"\"\"\" FROM t", "Select \"\"\"\" From t"},
        {"sqlite", "SELECT \"\" F FROM t", "Select \"\" F From t"},
        {"mysql", "SELECT `a b` FROM t", "Select `a b` From t"},
    };
    for (const auto& c : cases) {
        for (const TDialectQuotes& dialect : Dialects()) {
            if (std::string(dialect.Name) != c.Dialect)
                continue;
            SCOPED_TRACE(std::string(c.Dialect) + ": " + c.Text);
            const TqvDialectSession session(dialect.Provider());
            const auto statement = session.Context()->ParseSelect(QString::fromLatin1(c.Text));
            EXPECT_EQ(session.Sql(statement.get()), QString::fromLatin1(c.Written));
        }
    }
}

TEST(QuotedNamesTest, NameEntriesAnswerNoneForEmptyQuotes) {
    for (const TDialectQuotes& dialect : Dialects()) {
        SCOPED_TRACE(dialect.Name);
        const TqvDialectSession session(dialect.Provider());
        TqvBaseSQLContext* context = session.Context();
        for (const char* quotes : dialect.EmptyQuotes) {
            EXPECT_EQ(context->ParseIdentifier(QLatin1String(quotes)), nullptr);
            EXPECT_EQ(context->ParseObjectName(QStringLiteral("s.") + QLatin1String(quotes)),
                      nullptr);
        }
        // A name made of the quote characters themselves is that name, quoted so that it
        // reads back as itself.
        for (const char* quotes : dialect.EmptyQuotes) {
            const QString name = QLatin1String(quotes);
            const auto identifier = context->ParseIdentifierQuoteIfNeed(name);
            ASSERT_NE(identifier, nullptr) << quotes;
            EXPECT_EQ(identifier->Token(), name);
            const auto again = context->ParseIdentifier(session.Sql(identifier.get()));
            ASSERT_NE(again, nullptr) << session.Sql(identifier.get()).toStdString();
            EXPECT_EQ(again->Token(), name);
        }
    }
}

} // namespace
