// The SQL Server grammar on the cases that matter: version gates, the TOP, INTO,
// GROUP BY, COMPUTE, FOR and OPTION parts, nested joins, table hints, dotted names.

#include "mssql_test_fixture.h"

#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/limits.h"
#include "dialects/mssql/mssql_nodes.h"

namespace {

using V = TqvMSSQLServerVersions;

// AStatement is dereferenced at once, so the tests assert that the parse succeeded before calling
// this. AIndex picks one select of a statement that holds several, such as a union.
TSQLSubQuerySelectExpression* FirstSelect(TSQLSubQueryExpressions* AStatement, int AIndex = 0) {
    return NodeAs<TSQLSubQuerySelectExpression>(AStatement->GetItems(AIndex));
}

// TOP and INTO are kept on the SQL Server extender of the select node, not on the node itself.
// COMPUTE is found on the extender of the whole statement instead.
TMSSQLSubQuerySelectExpressionExtender* SelectParts(TSQLSubQueryExpressions* AStatement) {
    return FirstSelect(AStatement)->ExtenderAs<TMSSQLSubQuerySelectExpressionExtender>();
}

// Texts that parse only from, or only up to, a server version, and where they fail
// outside it.
TEST_F(MSSQLTest, VersionGatesOpenAndCloseTheirClauses) {
    // Failure has the form "token @ line:column", both counted from 1. The old outer joins fail at
    // different places in 2005 because the scanner reads "*=" as one token, refused at column 30,
    // but "=*" as two: the "=" at column 30 passes as a comparison and the "*" at column 31 is
    // refused. PARSE in 2008 likewise gets past its name and first argument and fails at AS.
    const struct {
        const char* Text;
        TqvQBServerVersionMSSQL Version;
        const char* Failure; // empty: parses
    } cases[] = {
        {"SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY", V::svMSSQL2012, ""},
        {"SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY", V::svMSSQL2008,
         "OFFSET @ 1:28"},
        {"SELECT a FROM t EXCEPT SELECT a FROM u", V::svMSSQL2005, ""},
        {"SELECT a FROM t EXCEPT SELECT a FROM u", V::svMSSQL2000, "EXCEPT @ 1:17"},
        {"SELECT a FROM t INTERSECT SELECT a FROM u", V::svMSSQL2000, "INTERSECT @ 1:17"},
        {"SELECT a FROM t UNION ALL SELECT a FROM u", V::svMSSQL7, ""},
        {"SELECT * FROM a, b WHERE a.x *= b.y", V::svMSSQL2000, ""},
        {"SELECT * FROM a, b WHERE a.x * = b.y", V::svMSSQL2000, ""},
        {"SELECT * FROM a, b WHERE a.x =* b.y", V::svMSSQL2000, ""},
        {"SELECT * FROM a, b WHERE a.x *= b.y", V::svMSSQL2005, "*= @ 1:30"},
        {"SELECT * FROM a, b WHERE a.x =* b.y", V::svMSSQL2005, "* @ 1:31"},
        {"SELECT a FROM t WHERE a IS NOT TRUE", V::svMSSQL2005, ""},
        {"SELECT a FROM t WHERE a IS TRUE", V::svMSSQL2000, "TRUE @ 1:28"},
        {"SELECT a FROM t WHERE a IS NULL", V::svMSSQL7, ""},
        {"SELECT PARSE('1' AS int USING 'en-US')", V::svMSSQL2012, ""},
        {"SELECT PARSE('1' AS int USING 'en-US')", V::svMSSQL2008, "AS @ 1:18"},
    };
    for (const auto& test : cases) {
        // Several texts appear under more than one version, so the trace needs the version number
        // to tell the cases apart.
        SCOPED_TRACE(std::string(test.Text) + " at " + std::to_string(int(test.Version)));
        // Declared inside the loop so that each case starts with an empty message, which is what a
        // successful parse is expected to leave.
        QString failure;
        const auto statement = ParseAt(test.Version, QString::fromLatin1(test.Text), &failure);
        EXPECT_EQ(failure, QString::fromLatin1(test.Failure));
        // A statement comes back exactly when no failure was reported; a tree together with a
        // message, or neither of them, fails the case.
        EXPECT_EQ(statement != nullptr, failure.isEmpty());
    }
}

TEST_F(MSSQLTest, IntoIsRefusedWhileTheProviderDeniesIt) {
    const QString text = QStringLiteral("SELECT a INTO #tmp FROM t");
    const auto allowed = Parse(text);
    ASSERT_NE(allowed, nullptr);
    TSQLQualifiedName* into = SelectParts(allowed.get())->Into();
    ASSERT_NE(into, nullptr);
    // The "#" belongs to the identifier token, so #tmp is a name of one part.
    EXPECT_EQ(into->Count(), 1);
    EXPECT_EQ(into->PartAt(0)->Token(), QStringLiteral("#tmp"));
    // The same text is parsed on both sides of this switch, so the provider's setting alone
    // accounts for the refusal, which falls on the INTO keyword at column 10.
    Provider()->SetDenyIntoClause(true);
    QString failure;
    EXPECT_EQ(Parse(text, &failure), nullptr);
    EXPECT_EQ(failure, QStringLiteral("INTO @ 1:10"));
}

TEST_F(MSSQLTest, TopPercentWithTiesRoundTrips) {
    const QString text = QStringLiteral("SELECT TOP 10 PERCENT WITH TIES * FROM t ORDER BY a");
    const auto statement = Parse(text);
    ASSERT_NE(statement, nullptr);
    auto* top = NodeAs<TSQLSubQueryTopPercent>(SelectParts(statement.get())->Top());
    ASSERT_NE(top, nullptr);
    // The count is an expression node rather than a number, so it is printed to be compared; this
    // is also what lets TOP take (@n) further down.
    EXPECT_EQ(Sql(top->Count()), QStringLiteral("10"));
    EXPECT_NE(top->WithTies(), nullptr);
    EXPECT_EQ(Sql(statement.get()),
              QStringLiteral("Select Top 10 Percent With Ties * From t Order By a"));
    EXPECT_EQ(Reprinted(text), Sql(statement.get()));
    // Without PERCENT the count becomes a TSQLSubQueryTopRows, and the cast to the percent node
    // gives null, so code that handles TOP has to look at both node types.
    const auto count = Parse(QStringLiteral("SELECT TOP (@n) a FROM t"));
    ASSERT_NE(count, nullptr);
    EXPECT_NE(NodeAs<TSQLSubQueryTopRows>(SelectParts(count.get())->Top()), nullptr);
    EXPECT_EQ(NodeAs<TSQLSubQueryTopPercent>(SelectParts(count.get())->Top()), nullptr);
}

TEST_F(MSSQLTest, JoinsBeforeAnOnNestAsAGroup) {
    const auto statement =
        Parse(QStringLiteral("SELECT * FROM a LEFT OUTER JOIN b JOIN c ON b.y = c.y ON a.x = b.x"));
    ASSERT_NE(statement, nullptr);
    TSQLFromClause* from = FirstSelect(statement.get())->From();
    // The first ON closes the nearest open join, b with c, and the second closes the LEFT join.
    // The clause therefore holds two items: a, and a group of b and c.
    ASSERT_EQ(from->Count(), 2);
    auto* group = NodeAs<TSQLFromGroup>(from->GetItems(1));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Count(), 2);
    // The group as a whole is the right side of the LEFT join, so it carries that join's kind and
    // its ON (a.x = b.x), while c inside the group carries b.y = c.y.
    auto* left = NodeAs<TSQLJoinKindLeft>(group->JoinKind());
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->Outer);
    EXPECT_EQ(Sql(group->JoinOn()), QStringLiteral("a.x = b.x"));
    EXPECT_EQ(Sql(group->GetItems(1)->JoinOn()), QStringLiteral("b.y = c.y"));
    // two joins in a row do not nest
    const auto row = Parse(QStringLiteral("SELECT * FROM a JOIN b ON x = 1 JOIN c ON y = 1"));
    ASSERT_NE(row, nullptr);
    // Here each join has its ON before the next join begins, so a, b and c stay side by side in
    // one flat list of three.
    EXPECT_EQ(FirstSelect(row.get())->From()->Count(), 3);
}

TEST_F(MSSQLTest, TableHintsWithAndWithoutWithKeepTheirLists) {
    const auto statement =
        Parse(QStringLiteral("SELECT * FROM t WITH (NOLOCK), u (READPAST ROWLOCK)"));
    ASSERT_NE(statement, nullptr);
    TSQLFromClause* from = FirstSelect(statement.get())->From();
    ASSERT_EQ(from->Count(), 2);
    // Both spellings end up as the same kind of hint node on their source's extender, so nothing
    // after the parser needs to know whether WITH was written.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(from->GetItems(i)->ExtenderAs<TMSSQLFromSourceExtender>()->ObjectJoinHint(),
                  nullptr);
    // Printing settles on one form: With is added for u, and the hints that were separated by a
    // blank get a comma.
    EXPECT_EQ(Sql(statement.get()),
              QStringLiteral("Select * From t With(NoLock), u With(ReadPast, RowLock)"));
    // SPATIAL_WINDOW_MAX_CELLS is read with or without "=" and written with it
    EXPECT_EQ(Reprinted(QStringLiteral("SELECT * FROM t WITH (SPATIAL_WINDOW_MAX_CELLS 512)")),
              QStringLiteral("Select * From t With(Spatial_Window_Max_Cells = 512)"));
    EXPECT_EQ(Reprinted(QStringLiteral("SELECT * FROM t WITH (SPATIAL_WINDOW_MAX_CELLS = 8)")),
              QStringLiteral("Select * From t With(Spatial_Window_Max_Cells = 8)"));
}

TEST_F(MSSQLTest, DottedNamesStopAtFourQualifiers) {
    // Five parts are the most a column reference takes here: four qualifiers and the column's own
    // name.
    EXPECT_NE(Parse(QStringLiteral("SELECT a.b.c.d.e FROM t")), nullptr);
    QString failure;
    EXPECT_EQ(Parse(QStringLiteral("SELECT a.b.c.d.e.f FROM t"), &failure), nullptr);
    // the longest reading is a call of a.b.c.d.e.f, which lacks its "("
    EXPECT_EQ(failure, QStringLiteral("FROM @ 1:20"));
    // A part left empty between two dots is legal and has to survive printing: db..t written as
    // db.t would name t as a member of a schema called db.
    const auto empty = Parse(QStringLiteral("SELECT db..t.c FROM srv.db..t"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Sql(empty.get()), QStringLiteral("Select db..t.c From srv.db..t"));
}

TEST_F(MSSQLTest, GroupByAllWithRollupSurvivesCloning) {
    const auto statement = Parse(QStringLiteral("SELECT a FROM t GROUP BY ALL a WITH ROLLUP"));
    ASSERT_NE(statement, nullptr);
    // All and GroupWith live on the extender of the GROUP BY list, so the copy has them only if
    // cloning carries the extender and its own fields along. The checks below look at the copy,
    // not at the statement it came from.
    const auto copy = statement->Clone(Context());
    auto* groupBy = FirstSelect(copy.get())->GroupBy()->ExtenderAs<TMSSQLGroupByListExtender>();
    ASSERT_NE(groupBy, nullptr);
    EXPECT_TRUE(groupBy->All);
    EXPECT_EQ(groupBy->GroupWith, gwRollup);
    EXPECT_EQ(Sql(copy.get()), QStringLiteral("Select a From t Group By All a With Rollup"));
}

TEST_F(MSSQLTest, ComputeForAndOptionPrintInThatOrder) {
    const auto statement = Parse(QStringLiteral(
        "SELECT a FROM t ORDER BY a COMPUTE SUM(a), MAX(a) BY a FOR XML PATH('r'), ROOT('x'), "
        "ELEMENTS XSINIL OPTION (HASH JOIN, MAXDOP 2, OPTIMIZE FOR (@p = 5, @q UNKNOWN))"));
    ASSERT_NE(statement, nullptr);
    // COMPUTE belongs to the statement as a whole, hence the statement's extender here and not
    // SelectParts.
    auto* parts = statement->ExtenderAs<TMSSQLSubSelectStatementExtender>();
    ASSERT_NE(parts->Compute(), nullptr);
    // The list counts the aggregates alone, Sum(a) and Max(a); the column after BY is held apart
    // in ByPart.
    EXPECT_EQ(parts->Compute()->Count(), 2);
    ASSERT_NE(parts->Compute()->ByPart(), nullptr);
    EXPECT_EQ(Sql(statement.get()),
              QStringLiteral("Select a From t Order By a Compute Sum(a), Max(a) By a For Xml "
                             "Path('r'), Root('x'), Elements XsiNil Option(Hash Join, MaxDOP 2, "
                             "Optimize For (@p = 5, @q Unknown))"));
    // the directives of FOR XML come in their order, each once
    QString failure;
    // BINARY BASE64 has to come before TYPE, so after TYPE the parser stops at BINARY, column 36.
    EXPECT_EQ(Parse(QStringLiteral("SELECT a FROM t FOR XML RAW, TYPE, BINARY BASE64"), &failure),
              nullptr);
    EXPECT_EQ(failure, QStringLiteral("BINARY @ 1:36"));
    // COUNT_BIG is not accepted as a COMPUTE aggregate. Only the refusal is checked, not the place
    // where it is reported.
    EXPECT_EQ(Parse(QStringLiteral("SELECT a FROM t COMPUTE COUNT_BIG(a)"), &failure), nullptr);
}

TEST_F(MSSQLTest, SeparatorsAndGoLeaveNoTrace) {
    // Semicolons before the statement, and semicolons and GO after it, are read and dropped. GO
    // counts as a separator here because a semicolon has already ended the FROM clause.
    const auto wrapped =
        ParseStatement(QStringLiteral(";;WITH c (x, y) AS (SELECT 1, 2) SELECT * FROM c; GO ;"));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(Sql(wrapped.get()), QStringLiteral("With c(x, y) As (Select 1, 2) Select * From c"));
    QString failure;
    // A semicolon may end the text but may not lead to a second statement: the failure is at the
    // second SELECT, column 11, not at the semicolon.
    EXPECT_EQ(Parse(QStringLiteral("SELECT 1; SELECT 2"), &failure), nullptr);
    EXPECT_EQ(failure, QStringLiteral("SELECT @ 1:11"));
    // after a FROM, GO is the source's alias
    const auto alias = Parse(QStringLiteral("SELECT a FROM t GO"));
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(Sql(alias.get()), QStringLiteral("Select a From t GO"));
}

TEST_F(MSSQLTest, SelectItemsOfEveryKind) {
    const auto statement =
        Parse(QStringLiteral("SELECT t.*, a AS x, 'lbl' = b, c d, @v = 1, @w += 2 FROM t"));
    // The items cover a qualified star, an alias with AS, a string label before "=", an alias
    // without AS, and plain and compound assignments to a variable. Printing keeps each form as
    // written: "c d" gains no As, and 'lbl' = b is not turned into b As 'lbl'.
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(Sql(statement.get()),
              QStringLiteral("Select t.*, a As x, 'lbl' = b, c d, @v = 1, @w += 2 From t"));
}

} // namespace
