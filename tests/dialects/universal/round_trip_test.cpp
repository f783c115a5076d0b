#include "universal_test_fixture.h"

#include "core/sql/builder/piped_builder.h"
#include "core/sql/engine/sql_error.h"
#include "fixtures/sql/corpus.h"

namespace {

class UniversalRoundTripTest : public UniversalTest {
protected:
    // The statement parsed and written; empty after a failure, which is reported.
    QString Print(const QString& AText, TSQLBuilder* ABuilder) {
        const std::unique_ptr<TSQLSelectStatement> statement = ParseStatement(AText);
        if (!statement) {
            ADD_FAILURE() << "does not parse: " << AText.toStdString();
            return QString();
        }
        return statement->SimpleSQL(ABuilder);
    }

    // Writing a parsed statement and parsing the text again gives the same text.
    void ExpectStable(const QString& AText, TSQLBuilder* ABuilder) {
        SCOPED_TRACE(AText.toStdString());
        const QString once = Print(AText, ABuilder);
        if (once.isEmpty())
            return;
        EXPECT_EQ(Print(once, ABuilder), once);
    }
};

TEST_F(UniversalRoundTripTest, EveryCorpusStatementPrintsBackToItself) {
    const QStringList statements = qvUniversalCorpusStatements();
    ASSERT_GT(statements.size(), 100);
    std::unique_ptr<TSQLBuilderPiped> piped = std::make_unique<TSQLBuilderPiped>();
    for (const QString& statement : statements) {
        ExpectStable(statement, Context()->SQLBuilderExpression());
        ExpectStable(statement, piped.get());
    }
}

TEST_F(UniversalRoundTripTest, CommentsAndLineBreaksNeverReachTheTree) {
    const QString plain = Print(QStringLiteral("SELECT a, b FROM t WHERE c = 'x'"),
                                Context()->SQLBuilderExpression());
    const QString spread =
        Print(QStringLiteral("SELECT a, -- first\r\n b /* second\n spans */ FROM t\rWHERE\tc =\n"
                             "'x' -- end"),
              Context()->SQLBuilderExpression());
    EXPECT_EQ(spread, plain);
}

struct FailureCase {
    const char* Text;
    const char* Token;
    int Line;
    int Column;
};

// Texts that parse only up to a point fail at the first significant token after the
// furthest one any reading reached.
TEST_F(UniversalRoundTripTest, BadStatementsFailAtTheirBadToken) {
    const FailureCase cases[] = {
        {"SELECT a FROM t LIMIT 10", "10", 1, 23},
        {"SELECT a\r\nFROM t\r\n  LIMIT 10", "10", 3, 9},
        {"(SELECT a FROM t ORDER BY a) UNION SELECT b FROM u", "ORDER", 1, 18},
        {"SELECT a FROM t HAVING a > 1 WHERE b = 1", "WHERE", 1, 30},
        {"SELECT TOP 10 a FROM t", "TOP", 1, 8},
        {"SELECT a FROM t OFFSET 10", "OFFSET", 1, 17},
        {"SELECT a FROM t FETCH FIRST 1 ROWS ONLY", "FETCH", 1, 17},
        {"WITH x AS (SELECT 1) SELECT * FROM x", "WITH", 1, 1},
        {"SELECT id FROM t", "id", 1, 8},
        {"SELECT a FROM t WHERE a", "EOF", 1, 24},
        {"SELECT a FROM t WHERE NOT LIKE 'x'", "NOT", 1, 23},
        {"SELECT a FROM t WHERE a = b = c", "=", 1, 29},
        {"SELECT * FROM a JOIN b", "EOF", 1, 23},
        {"SELECT * FROM a JOIN b USING (x)", "USING", 1, 24},
        {"SELECT * FROM a NATURAL JOIN b", "NATURAL", 1, 17},
        {"SELECT * FROM a, b WHERE a.x *= b.y", "=", 1, 31},
        {"SELECT * FROM (a JOIN b ON c = 1) z", "z", 1, 35},
        {"SELECT * FROM a.b.c.d.e", ".", 1, 22},
        {"SELECT * FROM x 'y'", "'y'", 1, 17},
        {"SELECT f(a, b = 1) FROM t", "=", 1, 15},
        {"SELECT POSITION('a' IN 'b') FROM t", "'b'", 1, 24},
        {"SELECT EXTRACT(YEAR FROM d) FROM t", "FROM", 1, 21},
        {"SELECT TRIM(BOTH ' ' FROM a) FROM t", "BOTH", 1, 13},
        {"SELECT CAST(a AS INTERVAL DAY TO SECOND(3,2)) FROM t", ",", 1, 42},
        {"SELECT CAST(a AS VARCHAR2(10)) FROM t", "(", 1, 26},
        {"SELECT 'abc", "'abc", 1, 8},
        {"SELECT a FROM t WHERE b = 1 |", "|", 1, 29},
        {"SELECT $a FROM t", "$", 1, 8},
        {"SELECT a FROM t WHERE (a) AND b = 1", "AND", 1, 27},
        {"SELECT a FROM t WHERE ((a = 1) + 2) = 3", "+", 1, 32},
        {"SELECT f((a)) = 1", "=", 1, 15},
        {"SELECT f(g(h(x)) AND y) FROM t", "AND", 1, 18},
    };
    for (const FailureCase& test : cases) {
        SCOPED_TRACE(test.Text);
        try {
            Context()->ParseSelect(QString::fromLatin1(test.Text));
            ADD_FAILURE() << "no error";
        } catch (const EqvSQLError& E) {
            EXPECT_EQ(E.ErrorKind(), ekInvalidSelectStatement);
            EXPECT_EQ(E.ErrorMessage(), "Invalid SELECT statement.");
            EXPECT_EQ(E.ErrorTokenValue(), QString::fromLatin1(test.Token));
            EXPECT_EQ(E.ErrorPos().line, test.Line);
            EXPECT_EQ(E.ErrorPos().col, test.Column);
        }
    }
}

// Deep nesting costs stack in every pass; past the limit the text fails at the token
// that nests too deep.
TEST_F(UniversalRoundTripTest, NestingFailsPastItsLimitInsteadOfExhaustingTheStack) {
    const int limit = kqvUniversalMaxNesting;
    const QString deepest =
        QString(limit, QLatin1Char('(')) + "1" + QString(limit, QLatin1Char(')'));
    EXPECT_NE(ParseStatement("SELECT " + deepest), nullptr);
    EXPECT_NE(ParseStatement("SELECT a FROM t WHERE " + QString("NOT ").repeated(limit) + "a = 1"),
              nullptr);

    struct Case {
        QString Text;
        int Column;
    };
    const Case cases[] = {
        {"SELECT " + QString(limit + 1, QLatin1Char('(')) + "1" +
             QString(limit + 1, QLatin1Char(')')),
         8 + limit},
        {"SELECT a FROM t WHERE " + QString("NOT ").repeated(limit + 1) + "a = 1", 23 + 4 * limit},
        {"SELECT " + QString("- ").repeated(limit + 1) + "1", 8 + 2 * limit},
        {"SELECT " + QString(100000, QLatin1Char('(')), 8 + limit},
    };
    for (const Case& test : cases) {
        try {
            Context()->ParseSelect(test.Text);
            ADD_FAILURE() << "no error";
        } catch (const EqvSQLError& E) {
            EXPECT_EQ(E.ErrorPos().col, test.Column);
        }
    }
}

TEST_F(UniversalRoundTripTest, TextWithoutAStatementFailsAtItsEnd) {
    for (const char* text : {"", "  \r\n -- only a comment", "/* nothing */"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseStatement(QString::fromLatin1(text)), nullptr);
        EXPECT_EQ(Context()->ParseExpression(QString::fromLatin1(text)), nullptr);
    }
}

} // namespace
