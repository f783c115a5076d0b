/*
 * Checks the syntax tree that the universal dialect builds from short SELECT texts, and the test
 * that tells a SELECT from other statements. Most tests parse a literal text through the fixture's
 * context, reach a query block with the Block helper and inspect its clauses and items. A clause
 * that was not written is expected as null, and node kinds are told apart by dynamic_cast. The
 * nodes are borrowed from the parsed statement, so it must stay alive while they are examined.
 */
#include "universal_test_fixture.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/universal/universal_scanner.h"

namespace {

// Gives null when the item is not a plain SELECT block, as with a bracketed query, which is a
// nested list of its own. A statement can be passed directly because it is such a list too.
TSQLSubQuerySelectExpression* Block(TSQLSubQueryExpressions* AStatement, int AIndex = 0) {
    return dynamic_cast<TSQLSubQuerySelectExpression*>(AStatement->GetItems(AIndex));
}

// The SELECT test compares a word as its upper-case form: a name that upper-cases to
// SELECT or INSERT counts as that word, also where a letter is not ASCII.
TEST_F(UniversalTest, TheSelectTestComparesWordsInUpperCase) {
    // U+017F upper-cases to S, so the second text starts with SELECT, while U+00E9 becomes an
    // accented capital and does not match. U+0131 upper-cases to I, which makes the word after the
    // WITH list INSERT and the statement no SELECT. The last text is its counterpart with a real
    // SELECT in that place.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"SeLeCt 1", true},
        {u"\u017Felect 1", true},
        {u"s\u00E9lect 1", false},
        {u"with x as (select 1) \u0131nsert into t select 1", false},
        {u"with x as (select 1) select 1", true},
    };
    for (const auto& [text, select] : cases) {
        const QString statement = QString::fromUtf16(text);
        SCOPED_TRACE(statement.toStdString());
        std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
        scanner->Init(statement);
        TqvToken* token = nullptr;
        EXPECT_EQ(TqvBaseSQLContext::IsSelectStatement(scanner.get(), token), select);
    }
}

TEST_F(UniversalTest, SemicolonsAroundAStatementLeaveNoTrace) {
    const std::unique_ptr<TSQLSelectStatement> plain = ParseStatement(QStringLiteral("SELECT 1"));
    const std::unique_ptr<TSQLSelectStatement> wrapped =
        ParseStatement(QStringLiteral(";; SELECT 1 ;;"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(wrapped, nullptr);
    // The empty statements between the semicolons must not add items to the list.
    ASSERT_EQ(wrapped->Count(), 1);
    ASSERT_NE(Block(wrapped.get()), nullptr);
    EXPECT_EQ(Block(wrapped.get())->SelectItems()->Count(), 1);
    EXPECT_FALSE(wrapped->OrderBy());
    // Comparing the written SQL also catches leftovers that the checks above do not look at.
    EXPECT_EQ(Sql(wrapped.get()), Sql(plain.get()));
}

// Unfinished text has to parse, since ParseSelect reports a failure by throwing and that would
// fail the test.
TEST_F(UniversalTest, AStatementMayStopAfterAnyClause) {
    for (const char* text : {"SELECT", "SELECT FROM t", "SELECT a FROM"}) {
        SCOPED_TRACE(text);
        const std::unique_ptr<TSQLSelectStatement> statement =
            Context()->ParseSelect(QString::fromLatin1(text));
        TSQLSubQuerySelectExpression* block = Block(statement.get());
        ASSERT_NE(block, nullptr);
        // The item list exists even for a bare SELECT, where nothing follows the keyword.
        ASSERT_TRUE(block->SelectItems());
        EXPECT_FALSE(block->Where());
    }
    const auto emptyFrom = Context()->ParseSelect(QStringLiteral("SELECT a FROM"));
    ASSERT_TRUE(Block(emptyFrom.get())->From());
    // A FROM without sources is an existing clause with a count of 0, which differs from a null
    // clause that was never written.
    EXPECT_EQ(Block(emptyFrom.get())->From()->Count(), 0);
}

TEST_F(UniversalTest, OrderByBelongsToTheWholeStatement) {
    const auto statement = Context()->ParseSelect(
        QStringLiteral("SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 DESC, a ASC, b"));
    ASSERT_EQ(statement->Count(), 2);
    ASSERT_TRUE(statement->OrderBy());
    // The sort follows the second SELECT in the text, yet it sorts the result of the union, so
    // that block must not hold it.
    EXPECT_FALSE(Block(statement.get(), 1)->OrderBy());
    ASSERT_EQ(statement->OrderBy()->Count(), 3);
    EXPECT_EQ(statement->OrderBy()->GetItems(0)->Sort, obDesc);
    EXPECT_EQ(statement->OrderBy()->GetItems(1)->Sort, obAsc);
    // The third item names no direction and gets the same value as a written ASC.
    EXPECT_EQ(statement->OrderBy()->GetItems(2)->Sort, obAsc);
}

TEST_F(UniversalTest, BracketedQueriesNestAndKeepTheirOperatorAsWritten) {
    const auto statement =
        Context()->ParseSelect(QStringLiteral("(SELECT 1) UNION ALL (SELECT 2) ORDER BY 1"));
    ASSERT_EQ(statement->Count(), 2);
    // The brackets make the right operand a nested list instead of a block, so Block on the outer
    // statement would give null here.
    auto* second = dynamic_cast<TSQLSubQueryExpressions*>(statement->GetItems(1));
    ASSERT_NE(second, nullptr);
    // The operator is stored on its right operand and split in two: the word goes into
    // UnionOperator and ALL into the flag.
    EXPECT_EQ(second->UnionOperator, "UNION");
    EXPECT_TRUE(second->All);
    EXPECT_NE(Block(second), nullptr);
    EXPECT_TRUE(statement->OrderBy());

    const auto chain = Context()->ParseSelect(
        QStringLiteral("SELECT a FROM t Except SELECT b FROM u intersect all SELECT c FROM v"));
    // The chain stays flat: three items in one list, with no extra level for either operator. Each
    // operator word keeps the letter case of the text, "Except" and "intersect".
    ASSERT_EQ(chain->Count(), 3);
    EXPECT_EQ(chain->GetItems(1)->UnionOperator, "Except");
    EXPECT_FALSE(chain->GetItems(1)->All);
    EXPECT_EQ(chain->GetItems(2)->UnionOperator, "intersect");
    EXPECT_TRUE(chain->GetItems(2)->All);
}

TEST_F(UniversalTest, ClausesComeInTheirOrder) {
    const auto grouped = Context()->ParseSelect(
        QStringLiteral("SELECT DISTINCT a FROM t WHERE b = 1 GROUP BY a, c HAVING COUNT(*) > 1"));
    TSQLSubQuerySelectExpression* block = Block(grouped.get());
    // DISTINCT and ALL are told apart by the class of the mode node.
    EXPECT_NE(dynamic_cast<TSQLSubQuerySelectModeDistinct*>(block->SelectMode()), nullptr);
    EXPECT_TRUE(block->Where());
    ASSERT_TRUE(block->GroupBy());
    EXPECT_EQ(block->GroupBy()->Count(), 2);
    EXPECT_TRUE(block->Having());

    const auto havingOnly =
        Context()->ParseSelect(QStringLiteral("SELECT ALL a FROM t HAVING a > 1"));
    EXPECT_NE(dynamic_cast<TSQLSubQuerySelectModeAll*>(Block(havingOnly.get())->SelectMode()),
              nullptr);
    EXPECT_TRUE(Block(havingOnly.get())->Having());
    // HAVING is accepted without GROUP BY and does not create an empty one.
    EXPECT_FALSE(Block(havingOnly.get())->GroupBy());
}

TEST_F(UniversalTest, SelectItemsTakeEveryForm) {
    const auto statement = Context()->ParseSelect(
        QStringLiteral("SELECT *, t.*, [x] = a, 'Total' = b, c AS d, e f, g 'h', i FROM t"));
    TSQLSelectItems* items = Block(statement.get())->SelectItems();
    // Items 0 to 7 follow the text: the two star forms, two aliases before an equals sign, three
    // aliases after the expression, and a plain column.
    ASSERT_EQ(items->Count(), 8);
    EXPECT_NE(dynamic_cast<TSQLSelectItemAllColumns*>(items->GetItems(0)), nullptr);
    auto* allOfT = dynamic_cast<TSQLSelectItemAllTableColumns*>(items->GetItems(1));
    ASSERT_NE(allOfT, nullptr);
    EXPECT_EQ(allOfT->DatabaseObject()->GetItems(0)->Token(), "t");

    auto* equalsName = dynamic_cast<TSQLSelectItemExpression*>(items->GetItems(2));
    ASSERT_NE(equalsName, nullptr);
    // A name or string before the equals sign at the start of an item is read as its alias, not as
    // a comparison.
    ASSERT_NE(dynamic_cast<TSQLAliasEqualsExpression*>(equalsName->Alias()), nullptr);
    auto* quoted = dynamic_cast<TastTokenIdentifier*>(equalsName->Alias()->Alias());
    ASSERT_NE(quoted, nullptr);
    // The token holds the name without its brackets; that it was quoted survives in the
    // case-sensitive flag.
    EXPECT_EQ(quoted->Token(), "x");
    EXPECT_TRUE(quoted->CaseSensitive());
    auto* equalsString = dynamic_cast<TSQLSelectItemExpression*>(items->GetItems(3));
    EXPECT_NE(dynamic_cast<TastTokenString*>(equalsString->Alias()->Alias()), nullptr);

    // Items 4, 5 and 6 are "c AS d", "e f" and "g 'h'". They share one alias class, and only the
    // first was written with AS.
    const bool asKeywords[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        auto* item = dynamic_cast<TSQLSelectItemExpression*>(items->GetItems(4 + i));
        ASSERT_NE(item, nullptr);
        auto* alias = dynamic_cast<TSQLAliasExpressionAlias*>(item->Alias());
        ASSERT_NE(alias, nullptr);
        EXPECT_EQ(alias->AsKeyword, asKeywords[i]);
    }
    // The word after "i" is FROM, which must start the next clause and not become an alias.
    EXPECT_FALSE(dynamic_cast<TSQLSelectItemExpression*>(items->GetItems(7))->Alias());
}

TEST_F(UniversalTest, ANameAfterAnExpressionIsItsAlias) {
    const auto statement = Context()->ParseSelect(QStringLiteral("SELECT a b FROM t c"));
    TSQLSubQuerySelectExpression* block = Block(statement.get());
    auto* item = dynamic_cast<TSQLSelectItemExpression*>(block->SelectItems()->GetItems(0));
    // The outer Alias is the node for the whole alias, the inner one its name. Select items and
    // FROM sources use the same pair, so "a b" gives "b" and "t c" gives "c".
    EXPECT_EQ(item->Alias()->Alias()->Token(), "b");
    EXPECT_EQ(block->From()->GetItems(0)->Alias()->Alias()->Token(), "c");
}

} // namespace
