// InterBase row limits: the ROWS clause of the outermost statement read back as an offset and a
// count, and written from them.

#include "kit/dialect_test.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/interbase/interbase_syntax_provider.h"

namespace interbase_tests {

// Limits travel as text in both directions, so an offset or a count may be a number, an expression
// or empty, and empty means that it is not given.
class IBLimitsTest : public TqvDialectTest<TqvIBSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The text of the statement with the limits applied, which parses back.
    QString Transformed(const QString& AText, const QString& AOffset, const QString& ACount) {
        const auto statement = Parse(AText);
        // The text is taken before the call to show that the transformation works on a copy and
        // leaves the caller's statement alone.
        const QString before = Sql(statement.get());
        const auto result = Provider()->TransformQueryLimits(statement.get(), AOffset, ACount);
        EXPECT_EQ(Sql(statement.get()), before) << "the input changed";
        const QString text = Sql(result.get());
        EXPECT_NE(ParseStatement(text), nullptr) << text.toStdString();
        return text;
    }
};

// ROWS m TO n counts rows from 1 and includes both ends, so the offset is m - 1 and the count n -
// m + 1: 11 to 15 gives 10 and 5. A single number is a count with no offset, which reads as empty
// and not as "0". Percentages, ties, steps and a parameter as a bound have no such pair and are
// answered with false.
TEST_F(IBLimitsTest, RowsIsReadBackAsOffsetAndCount) {
    const struct {
        const char* Text;
        bool Read;
        const char* Offset;
        const char* Count;
    } cases[] = {
        {"select a from t rows 11 to 15", true, "10", "5"},
        {"select a from t rows 1 to 10", true, "0", "10"},
        {"select a from t rows 3", true, "", "3"},
        {"select a from t rows 50 percent", false, "", ""},
        {"select a from t rows 1 to 10 percent", false, "", ""},
        {"select a from t rows 5 with ties", false, "", ""},
        {"select a from t rows 10 by 2", false, "", ""},
        {"select a from t rows :a to 10", false, "", ""},
        {"select a from t", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto statement = Parse(QString::fromLatin1(c.Text));
        // The outputs start with a value that no case expects, so the test also shows that they
        // are emptied when the answer is false.
        QString offset = QStringLiteral("old");
        QString count = QStringLiteral("old");
        EXPECT_EQ(Provider()->GetQueryLimits(statement.get(), offset, count), c.Read);
        EXPECT_EQ(offset, QString::fromLatin1(c.Offset));
        EXPECT_EQ(count, QString::fromLatin1(c.Count));
    }
}

// A sub-query's statement carries no ROWS.
TEST_F(IBLimitsTest, ASubQueryStatementHasNoLimits) {
    const auto query = Context()->ParseSubQuery(QStringLiteral("select a from t"));
    ASSERT_NE(query, nullptr);
    QString offset;
    QString count;
    EXPECT_FALSE(Provider()->GetQueryLimits(query.get(), offset, count));
    // Reading limits from a sub-query merely answers false, but asking to set them throws, so the
    // request cannot be lost silently.
    EXPECT_THROW(Provider()->TransformQueryLimits(query.get(), QString(), QStringLiteral("5")),
                 EqvSQLError);
}

TEST_F(IBLimitsTest, LimitsAreWrittenAsRows) {
    // The query already has a ROWS clause that cannot be read as limits; it is replaced or
    // removed, never combined with the new ones.
    const QString query = QStringLiteral("select a from t order by a rows 50 percent");
    // Both bounds are folded when the texts are numbers: 10 + 1 = 11 and 10 + 5 = 15.
    EXPECT_EQ(Transformed(query, QStringLiteral("10"), QStringLiteral("5")),
              "Select a From t Order By a Rows 11 To 15");
    // Without an offset the short form is written. An offset of "0" is a given one and takes the
    // long form, as the union below shows with Rows 1 To 3.
    EXPECT_EQ(Transformed(query, QString(), QStringLiteral("5")),
              "Select a From t Order By a Rows 5");
    EXPECT_EQ(Transformed(query, QString(), QString()), "Select a From t Order By a");
    // The sum 2147483647 + 1 = 2147483648 does not fit a signed 32-bit integer, so the bounds have
    // to be added in a wider type.
    EXPECT_EQ(Transformed(query, QStringLiteral("2147483647"), QStringLiteral("1")),
              "Select a From t Order By a Rows 2147483648 To 2147483648");
    // One operand that is no number leaves both bounds as expressions, and the count gets
    // parentheses so that it stays one operand of the addition.
    EXPECT_EQ(Transformed(query, QStringLiteral("10"), QStringLiteral("n - 1")),
              "Select a From t Order By a Rows 10 + 1 To 10 + (n - 1)");
    // A union is limited where InterBase reads it, on its statement.
    EXPECT_EQ(Transformed(QStringLiteral("select a from t union select b from u"),
                          QStringLiteral("0"), QStringLiteral("3")),
              "Select a From t union Select b From u Rows 1 To 3");
}

// An offset alone would need an upper bound that nobody gave; the other pairs hold an unfinished
// expression or a negative number. Each is refused with an exception, and the statement keeps its
// old ROWS 3.
TEST_F(IBLimitsTest, WhatRowsCannotSayIsRefused) {
    const auto statement = Parse(QStringLiteral("select a from t rows 3"));
    const struct {
        const char* Offset;
        const char* Count;
    } cases[] = {{"10", ""}, {"1 +", "5"}, {"", "1 +"}, {"-1", "5"}, {"0", "-5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Offset) + " / " + c.Count);
        EXPECT_THROW(Provider()->TransformQueryLimits(statement.get(),
                                                      QString::fromLatin1(c.Offset),
                                                      QString::fromLatin1(c.Count)),
                     EqvSQLError);
    }
    EXPECT_EQ(Sql(statement.get()), "Select a From t Rows 3");
}

// A type is called fixed here when it takes no size in parentheses. Names match in any case and
// may be two words, but VARYING alone is not a character type.
TEST_F(IBLimitsTest, OnlySizedCharacterTypesTakeASize) {
    for (const char* type : {"char", "CHARACTER", "nchar", "National Char", "national character",
                             "VARCHAR", "char varying", "character varying"})
        EXPECT_FALSE(Provider()->IsFixedSizeType(QString::fromLatin1(type))) << type;
    for (const char* type : {"integer", "VARYING", "blob", "cstring"})
        EXPECT_TRUE(Provider()->IsFixedSizeType(QString::fromLatin1(type))) << type;
}

} // namespace interbase_tests
