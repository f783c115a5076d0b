// The Sybase grammar's readings that the round trip and the tree dumps do not show: the gates
// of the two families, the letter case of names, the operator names of the outer-join
// comparisons, the row limit in the select extender, and a parse under another provider.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "dialects/sybase/sybase_nodes.h"
#include "dialects/sybase/sybase_parser.h"
#include "dialects/sybase/sybase_scanner.h"
#include "dialects/sybase/sybase_syntax_provider.h"

#include <memory>

namespace sybase_tests {

using V = TqvSybaseServerVersions;

class SybaseGrammarTest : public TqvDialectTest<TqvSybaseSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    TSQLSubQueryTopPart* TopOf(TSQLSelectStatement* AStatement) {
        return AStatement->FirstUnionSubQuery()
            ->ExtenderAs<TSybaseSubQuerySelectExpressionExtender>()
            ->Top();
    }
    QString OperatorOf(const QString& ACondition) {
        const std::unique_ptr<TSQLExpressionItem> condition =
            Context()->ParseLogicalExpression(ACondition, true, true);
        auto* binary = NodeAs<TSQLExpressionOperatorBinary>(condition.get());
        return binary ? binary->OperatorObj()->OperatorName() : QString();
    }
};

// EXCEPT, INTERSECT and IS TRUE / FALSE / UNKNOWN parse on Anywhere only; the rest on both.
TEST_F(SybaseGrammarTest, FamilyGates) {
    const struct {
        const char* Text;
        const char* RefusedAtOnASE; // null: parses on both
    } cases[] = {
        {"SELECT a FROM t EXCEPT SELECT a FROM u", "EXCEPT"},
        {"SELECT a FROM t INTERSECT SELECT a FROM u", "INTERSECT"},
        {"SELECT a FROM t WHERE a IS TRUE", "TRUE"},
        {"SELECT a FROM t WHERE a IS NOT FALSE", "FALSE"},
        {"SELECT a FROM t WHERE a IS UNKNOWN", "UNKNOWN"},
        {"SELECT a FROM t UNION SELECT a FROM u", nullptr},
        {"SELECT a FROM t WHERE a IS NOT NULL", nullptr},
        {"WITH c AS (SELECT a FROM t) SELECT a FROM c", nullptr},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        Provider()->SetServerVersion(V::svSybaseASA);
        EXPECT_NE(ParseStatement(text), nullptr) << c.Text;
        Provider()->SetServerVersion(V::svSybaseASE);
        QString failure;
        const bool parsed = ParseStatement(text, &failure) != nullptr;
        EXPECT_EQ(parsed, c.RefusedAtOnASE == nullptr) << c.Text;
        if (c.RefusedAtOnASE) {
            EXPECT_TRUE(failure.contains(QString::fromLatin1(c.RefusedAtOnASE)))
                << c.Text << ": " << failure.toStdString();
        }
    }
}

// Plain names and keywords standing for names compare with letter case on ASE only; quoted
// and bracketed names always do.
TEST_F(SybaseGrammarTest, LetterCaseOfNamesByFamily) {
    const struct {
        const char* Name;
        bool OnASE;
        bool OnAnywhere;
    } cases[] = {{"Orders", true, false},
                 {"count", true, false},
                 {"[Order Details]", true, true},
                 {"\"Orders\"", true, true}};
    for (const auto& c : cases) {
        for (const auto version : {V::svSybaseASE, V::svSybaseASA}) {
            Provider()->SetServerVersion(version);
            const std::unique_ptr<TastTokenIdentifier> name =
                Context()->ParseIdentifier(QString::fromLatin1(c.Name));
            ASSERT_NE(name, nullptr) << c.Name;
            EXPECT_EQ(name->CaseSensitive(), version == V::svSybaseASE ? c.OnASE : c.OnAnywhere)
                << c.Name << " " << int(version);
        }
    }
    EXPECT_EQ(Context()->ParseIdentifier(QStringLiteral("[Order Details]"))->Token(),
              QStringLiteral("Order Details"));
}

TEST_F(SybaseGrammarTest, OuterJoinComparisonsAreTwoTokens) {
    const struct {
        const char* Condition;
        const char* Operator;
    } cases[] = {{"a *= b", "*="},  {"a * = b", "*="}, {"a =* b", "=*"},
                 {"a = * b", "=*"}, {"a != b", "!="},  {"a !> b", "!>"}};
    for (const auto& c : cases)
        EXPECT_EQ(OperatorOf(QString::fromLatin1(c.Condition)), QString::fromLatin1(c.Operator))
            << c.Condition;
    // The printed comparison reads back as the same operator.
    const auto statement = Parse(QStringLiteral("SELECT a FROM t, u WHERE t.a * = u.a"));
    const QString printed = Sql(statement.get());
    EXPECT_EQ(printed, QStringLiteral("Select a From t, u Where t.a *= u.a"));
    EXPECT_EQ(Sql(Parse(printed).get()), printed);
}

TEST_F(SybaseGrammarTest, RowLimitsGoToTheSelectExtender) {
    const auto top = Parse(QStringLiteral("SELECT DISTINCT TOP 10 START AT 5 a FROM t"));
    const auto* rows = NodeAs<TSQLSubQueryTopRows>(TopOf(top.get()));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(Sql(rows->Count()), QStringLiteral("10"));
    EXPECT_EQ(Sql(rows->Start()), QStringLiteral("5"));
    EXPECT_EQ(Sql(top.get()), QStringLiteral("Select Distinct Top 10 Start At 5 a From t"));

    const auto first = Parse(QStringLiteral("SELECT FIRST 5 a FROM t"));
    const auto* clause = NodeAs<TSQLSubQueryFirstSkipClause>(TopOf(first.get()));
    ASSERT_NE(clause, nullptr);
    EXPECT_EQ(clause->Count(), nullptr);
    EXPECT_EQ(first->FirstUnionSubQuery()->SelectItems()->Count(), 1);
    EXPECT_EQ(Sql(first.get()), QStringLiteral("Select First 5 a From t"));

    EXPECT_EQ(TopOf(Parse(QStringLiteral("SELECT a FROM t")).get()), nullptr);
}

// A Sybase parser run under another provider has no extender for its row limit: the parse
// is refused with an error, not a crash.
TEST_F(SybaseGrammarTest, ParserUnderAnotherProviderRefusesTheRowLimit) {
    TqvDialectSession other(std::make_unique<TqvMSSQLSyntaxProvider>());
    std::unique_ptr<TqvBaseScanner> scanner = TqvBaseScanner::Create<SybaseScanner>();
    scanner->Init(QStringLiteral("SELECT TOP 1 a FROM t"));
    SybaseParser parser(scanner.get(), other.Context());
    EXPECT_ANY_THROW(
        parser.RunInOnePass([&](TqvWayPointsList& ways) { parser.ParseSelectWayCalc(ways); },
                            [&] { return parser.ParseSelect(); }));
}

} // namespace sybase_tests
