#include "universal_test_fixture.h"

#include "core/sql/engine/sql_error.h"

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
};

TEST_F(UniversalRoundTripTest, CommentsAndLineBreaksNeverReachTheTree) {
    const QString plain = Print(QStringLiteral("SELECT a, b FROM t WHERE c = 'x'"),
                                Context()->SQLBuilderExpression());
    const QString spread =
        Print(QStringLiteral("SELECT a, -- first\r\n b /* second\n spans */ FROM t\rWHERE\tc =\n"
                             "'x' -- end"),
              Context()->SQLBuilderExpression());
    EXPECT_EQ(spread, plain);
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

// A quoted name that starts or ends with a quote mark ("""""" is the name "") must be
// written quoted again: as it stands it would read as another name, or as none.
TEST_F(UniversalRoundTripTest, NamesMadeOfQuoteMarksAreWrittenQuoted) {
    const struct {
        const char* text;
        const char* alias; // as written
    } cases[] = {
        {"SELECT a FROM t \"\"\"\"\"\"", "[\"\"]"},
        {"SELECT a FROM t\"\"\"\"\"\"\"\"", "[\"\"\"]"},
        {"SELECT a FROM t \"a\"\"\"", "[a\"]"},
        {"SELECT a FROM t [[x]]]", "[[x]]]"},
        {"SELECT a FROM t `'`", "[']"},
    };
    TSQLBuilder* builder = Context()->SQLBuilderExpression();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString first = Print(QString::fromLatin1(c.text), builder);
        EXPECT_TRUE(first.endsWith(QStringLiteral("t ") + QString::fromLatin1(c.alias)))
            << first.toStdString();
        EXPECT_EQ(Print(first, builder), first);
    }
}

} // namespace
