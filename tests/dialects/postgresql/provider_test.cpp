// The PostgreSQL provider's answers: limits, comparison operators, names and types, and
// the catalog query of an object's fields.

#include "postgresql_test_fixture.h"

#include "core/sql/ast/statements/select_statement.h"

namespace {

using PostgreSQLProviderTest = PostgreSQLTest;

TEST_F(PostgreSQLProviderTest, QueryLimitsAreReadFromTheStatement) {
    // Both strings start filled, so the emptiness check shows that GetQueryLimits clears its
    // outputs even when it returns false for a null statement.
    QString offset = QStringLiteral("x");
    QString count = QStringLiteral("y");
    EXPECT_FALSE(Provider()->GetQueryLimits(nullptr, offset, count));
    EXPECT_TRUE(offset.isEmpty() && count.isEmpty());

    std::unique_ptr<TSQLSelectStatement> statement = Parse("select a from t");
    // True means only that there was a statement to read. Without a limit clause the answer is
    // still true, and the empty strings tell that nothing is limited.
    EXPECT_TRUE(Provider()->GetQueryLimits(statement.get(), offset, count));
    EXPECT_TRUE(offset.isEmpty() && count.isEmpty());

    statement = Parse("select a from t limit 10 + 1 offset 5");
    EXPECT_TRUE(Provider()->GetQueryLimits(statement.get(), offset, count));
    EXPECT_EQ(offset, "5");
    // A limit comes back as the text of its expression and is not worked out: "10 + 1" stays so
    // and does not become "11".
    EXPECT_EQ(count, "10 + 1");
}

TEST_F(PostgreSQLProviderTest, TransformQueryLimitsWritesACopy) {
    std::unique_ptr<TSQLSelectStatement> statement = Parse("select a from t limit 3");
    const QString before = Sql(statement.get());
    // The offset is passed before the count, the reverse of the printed order: "20", "10" gives
    // Limit 10 Offset 20, in place of the statement's own limit 3.
    std::unique_ptr<TSQLSubSelectStatement> copy =
        Provider()->TransformQueryLimits(statement.get(), "20", "10");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Sql(statement.get()), before);
    EXPECT_EQ(Sql(copy.get()), "Select a From t Limit 10 Offset 20");

    // Two null strings take the clause away; they do not mean "keep the limit 3 of the source".
    copy = Provider()->TransformQueryLimits(statement.get(), QString(), QString());
    EXPECT_EQ(Sql(copy.get()), "Select a From t");
    EXPECT_EQ(Provider()->TransformQueryLimits(nullptr, "1", "2"), nullptr);
}

// The context's expression parse raises nothing; a limit that does not parse must not
// turn into a clause without an expression.
TEST_F(PostgreSQLProviderTest, TransformQueryLimitsRefusesATextThatDoesNotParse) {
    std::unique_ptr<TSQLSelectStatement> statement = Parse("select a from t limit 3");
    const QString before = Sql(statement.get());
    for (const char* bad : {"10 +", "(", "select"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Provider()->TransformQueryLimits(statement.get(), QString(), bad),
                     EqvException);
        // The count is a good one here, so only the offset can be the cause of the exception.
        EXPECT_THROW(Provider()->TransformQueryLimits(statement.get(), bad, "1"), EqvException);
    }
    EXPECT_EQ(Sql(statement.get()), before);
}

TEST_F(PostgreSQLProviderTest, ComparisonOperatorsAddTheHostsOwnOnce) {
    // "~" is already in the dialect's list and "@@" is not. Of the two only "@@" is added, at
    // index 15 after "!~*" at 14, which makes 16 entries.
    Provider()->SetComparisonOperators({QStringLiteral("~"), QStringLiteral("@@")});
    QStringList operators;
    Provider()->GetComparisonOperators(&operators);
    ASSERT_EQ(operators.size(), 16);
    EXPECT_EQ(operators.first(), "=");
    EXPECT_EQ(operators[14], "!~*");
    EXPECT_EQ(operators.last(), "@@");

    TqvPGSQLSyntaxProvider other;
    other.Assign(Provider());
    EXPECT_EQ(other.ComparisonOperators(), Provider()->ComparisonOperators());
}

TEST_F(PostgreSQLProviderTest, AnswersTheDialectsFixedQuestions) {
    EXPECT_EQ(Provider()->ServerName(), "PostgreSQL");
    EXPECT_EQ(Provider()->IdentCaseSens(), icsSensitiveLowerCase);
    EXPECT_EQ(Provider()->GetStringTokenIds(), (QList<int>{7, 8, 9, 10, 11}));
    EXPECT_TRUE(Provider()->IsSupportLimitOffset());
    EXPECT_TRUE(Provider()->IsSupportNullOrdering());
    EXPECT_FALSE(Provider()->IsSupportCrossDatabaseQueries());
    // The names come in mixed and upper case, and both are still known as types of variable
    // length.
    EXPECT_FALSE(Provider()->IsFixedSizeType("Character Varying"));
    EXPECT_FALSE(Provider()->IsFixedSizeType("VARBIT"));
    EXPECT_TRUE(Provider()->IsFixedSizeType("integer"));
    QStringList unions;
    Provider()->GetUnionOperatorsList(&unions);
    EXPECT_EQ(unions.size(), 6);
    EXPECT_EQ(Provider()->QueryToLoadFieldsTemplateDefault(), "select {0} from {1} a limit 0");
}

TEST_F(PostgreSQLProviderTest, TheFieldsQueryKeepsAQuoteInANameInsideItsLiteral) {
    const QString query = TqvPGSQLSyntaxProvider::FieldsQuery(QStringLiteral("pub'lic"),
                                                              QStringLiteral("t' or '1'='1"));
    // The schema is the first argument but the second condition. Each quote is doubled, so pub'lic
    // becomes 'pub''lic' and the "or" stays text within the relname literal. System columns have
    // negative numbers in the catalog, and attnum > 0 leaves them out.
    EXPECT_TRUE(query.contains("WHERE cl.relname='t'' or ''1''=''1' AND na.nspname='pub''lic' "
                               "AND attnum > 0"));
    EXPECT_TRUE(query.endsWith("ORDER BY attnum"));
}

} // namespace
