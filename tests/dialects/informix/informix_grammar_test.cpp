// The Informix grammar's readings that the round trip and the tree dumps do not show: the
// fields of the extenders, the nesting of operators and casts, the predicates without a left
// operand, the double-quote switch, aggregates, and how the clauses are written back.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/casts.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/informix/informix_nodes.h"
#include "dialects/informix/informix_nodes_extenders.h"
#include "dialects/informix/informix_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <memory>

namespace informix_tests {

// Each helper parses through the fixture's context, and the tests then cast nodes with NodeAs and
// compare prints made by Sql. Failure shows in two ways: Parse raises EqvSQLError, while
// Expression and Condition return null for text they cannot read. RowLimits and ItemAt return
// pointers into the statement they are given, so that statement has to outlive them.
class InformixGrammarTest : public TqvDialectTest<TqvInformixSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // AStrict decides two things tested below: without it a predicate may lack its left operand,
    // and the word true is a constant and not a column.
    std::unique_ptr<TSQLExpressionItem> Condition(const QString& AText, bool AStrict) {
        return Context()->ParseLogicalExpression(AText, AStrict, true);
    }
    std::unique_ptr<TSQLExpressionItem> Expression(const QString& AText) {
        return Context()->ParseExpression(AText);
    }
    // Limits written in the select's head belong to the select and not to the statement, so they
    // are looked up on the first sub-query. A LIMIT at the end of the statement is in
    // TinfSQLSelectStatementExtender instead.
    static TinfSQLSubQuerySelectExpressionExtender* RowLimits(TSQLSelectStatement* AStatement) {
        return AStatement->FirstUnionSubQuery()
            ->ExtenderAs<TinfSQLSubQuerySelectExpressionExtender>();
    }
    // The expression of the select list's item at AIndex.
    static TSQLExpressionItem* ItemAt(TSQLSelectStatement* AStatement, int AIndex) {
        // NodeAs gives null when the node is of another type, so an item that is not an expression
        // yields null here and not a bad pointer.
        auto* item = NodeAs<TSQLSelectItemExpression>(
            AStatement->FirstUnionSubQuery()->SelectItems()->GetItems(AIndex));
        return item ? item->Expression() : nullptr;
    }
};

TEST_F(InformixGrammarTest, SkipAndRowsWordAreKeptInTheSelectsExtender) {
    const auto statement = Parse(QStringLiteral("select skip 5 first 10 distinct a from t"));
    auto* limits = RowLimits(statement.get());
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->SkipCount, "5");
    // The word itself is kept as a token because several words can introduce the count, First,
    // Middle and Limit among them, and the print has to give back the one that was read.
    const auto* rows = NodeAs<TastTokenKeyword>(limits->SelectRowsType());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->Token(), "First");
    EXPECT_EQ(limits->SelectCount, "10");
    // Distinct follows the limits in the text but is not stored with them: it is the select's own
    // mode.
    EXPECT_NE(NodeAs<TSQLSubQuerySelectModeDistinct>(statement->FirstUnionSubQuery()->SelectMode()),
              nullptr);
    EXPECT_EQ(Sql(statement.get()), "Select Skip 5 First 10 Distinct a From t");

    // The same words in two places are two separate clauses: the first goes to the select's
    // extender, the last to the statement's. Both have to be kept and printed, each in its place.
    const auto both = Parse(QStringLiteral("select limit 3 a from t limit 3"));
    EXPECT_EQ(NodeAs<TastTokenKeyword>(RowLimits(both.get())->SelectRowsType())->Token(), "Limit");
    EXPECT_NE(both->ExtenderAs<TinfSQLSelectStatementExtender>()->Limit(), nullptr);
    EXPECT_EQ(Sql(both.get()), "Select Limit 3 a From t Limit 3");
}

TEST_F(InformixGrammarTest, ClosingClausesAreWrittenInTheirOrder) {
    const auto statement =
        Parse(QStringLiteral("select a from t order by a desc limit 3 for update of a, b"));
    EXPECT_EQ(Sql(statement.get()), "Select a From t Order By a Desc Limit 3 For Update Of a, b");
    const auto readOnly = Parse(QStringLiteral("select a from t for read only"));
    EXPECT_EQ(Sql(readOnly.get()), "Select a From t For Read Only");
    // The order, limit and for clauses are compared through the print, so one that Clone leaves
    // out shows up as a shorter text.
    const auto copy = statement->Clone(Context());
    EXPECT_EQ(Sql(copy.get()), Sql(statement.get())) << "a copy keeps every clause";
}

TEST_F(InformixGrammarTest, CopiesOfASelectKeepTheRowLimits) {
    const auto statement = Parse(QStringLiteral("select skip 2 middle 7 a from t"));
    const auto copy = statement->Clone(Context());
    // The fields are read from the copy's own extender, which shows that Clone copies the
    // extender's data along with the nodes.
    auto* limits = RowLimits(copy.get());
    EXPECT_EQ(limits->SkipCount, "2");
    EXPECT_EQ(limits->SelectCount, "7");
    EXPECT_EQ(Sql(copy.get()), "Select Skip 2 Middle 7 a From t");
}

// The tree is ((a + b) * c) - d, so multiplication does not bind tighter than addition here. Code
// that walks these nodes must not assume the usual precedence. The checks go down the left
// operands, from the last operator in the text to the first.
TEST_F(InformixGrammarTest, AllBinaryOperatorsGroupFromTheLeftAtOneLevel) {
    const auto expression = Expression(QStringLiteral("a + b * c - d"));
    const auto* minus = NodeAs<TSQLExpressionOperatorBinary>(expression.get());
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->OperatorObj()->OperatorName(), "-");
    const auto* times = NodeAs<TSQLExpressionOperatorBinary>(minus->LExpression());
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->OperatorObj()->OperatorName(), "*");
    const auto* plus = NodeAs<TSQLExpressionOperatorBinary>(times->LExpression());
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->OperatorObj()->OperatorName(), "+");
}

TEST_F(InformixGrammarTest, PostfixFormsNestAndWriteBackSo) {
    const auto substring = Expression(QStringLiteral("c[2,5]"));
    // The bounds are kept as text, "2" and "5", and not as expression nodes. A name as a bound has
    // no reading, so c[a,5] below gives null.
    const auto* part = NodeAs<TinfSQLSubstringOperator>(substring.get());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->First, "2");
    EXPECT_EQ(part->Last, "5");
    EXPECT_EQ(Sql(substring.get()), "c[2,5]");
    EXPECT_EQ(Expression(QStringLiteral("c[a,5]")), nullptr);

    // Casts apply from left to right: the outermost node is the cast to char(5), and its left
    // operand is the cast to integer.
    const auto casts = Expression(QStringLiteral("a ::integer ::char(5)"));
    const auto* outer = NodeAs<TSQLExpressionCastOperator>(casts.get());
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionCastOperator>(outer->LExpression()), nullptr);
    const QString written = Sql(casts.get());
    EXPECT_EQ(written, "a ::Integer ::Char(5)");
    // The written form is parsed and printed once more, and must come out the same, so the blank
    // before each :: does no harm to reading.
    const auto reread = Expression(written);
    ASSERT_NE(reread, nullptr) << "the written cast reads back";
    EXPECT_EQ(Sql(reread.get()), written);

    // A dot after a column only lengthens its name, so s.t.rowid is one column with a name of
    // three parts. After a function call, as in f(x).y, there is no name to extend and the dot
    // makes a field selection.
    const auto member = Expression(QStringLiteral("s.t.rowid"));
    const auto* column = NodeAs<TSQLExpressionColumn>(member.get());
    ASSERT_NE(column, nullptr) << "members of a column qualify it";
    EXPECT_EQ(column->Column()->Count(), 3);
    EXPECT_NE(NodeAs<TSQLExpressionFieldSelection>(Expression(QStringLiteral("f(x).y")).get()),
              nullptr);
}

// Each text is read twice: loosely it must parse and print in the normal spelling, strictly it
// must give null.
TEST_F(InformixGrammarTest, PredicatesLeaveOutTheirLeftOperandOnlyWhenNotStrict) {
    const struct {
        const char* Text;
        const char* Written;
    } cases[] = {{"not in (1, 2)", "Not In (1, 2)"},
                 {"> 5", "> 5"},
                 {"like 'x%'", "Like 'x%'"},
                 {"is null", "Is Null"},
                 {"between 1 and 2", "Between 1 And 2"}};
    for (const auto& leftless : cases) {
        SCOPED_TRACE(leftless.Text);
        const auto loose = Condition(QString::fromLatin1(leftless.Text), false);
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(Sql(loose.get()), leftless.Written);
        EXPECT_EQ(Condition(QString::fromLatin1(leftless.Text), true), nullptr);
    }
    // The negation is a flag on the set node and not a node around it, and the missing operand is
    // a null LExpression. Code that visits these nodes has to allow for that null.
    const auto in = Condition(QStringLiteral("not in (1, 2)"), false);
    const auto* set = NodeAs<TSQLExpressionInSet>(in.get());
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->HaveNot());
    EXPECT_EQ(set->LExpression(), nullptr);

    // The same text gives two trees: loosely the right side is a constant, strictly it is a column
    // named true.
    const auto constant = Condition(QStringLiteral("x = true"), false);
    const auto* compare = NodeAs<TSQLExpressionOperatorBinary>(constant.get());
    ASSERT_NE(compare, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionConstant>(compare->RExpression()), nullptr);
    const auto column = Condition(QStringLiteral("x = true"), true);
    ASSERT_NE(NodeAs<TSQLExpressionOperatorBinary>(column.get()), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(
                  NodeAs<TSQLExpressionOperatorBinary>(column.get())->RExpression()),
              nullptr);
}

TEST_F(InformixGrammarTest, DoubleQuotesMakeNamesOrStringsByTheSwitch) {
    const auto named = Parse(QStringLiteral("select \"My Col\" from \"T\""));
    const auto* column = NodeAs<TSQLExpressionColumn>(ItemAt(named.get(), 0));
    ASSERT_NE(column, nullptr);
    const auto* name = NodeAs<TastTokenIdentifier>(column->Column()->GetItems(0));
    EXPECT_EQ(name->Token(), "My Col");
    EXPECT_TRUE(name->CaseSensitive());

    // The switch is on the provider and works on the parses that follow it. The statement above
    // was read with quoted names allowed, so it has to come first.
    Provider()->SetSupportQuotedIdentifiers(false);
    const auto text = Parse(QStringLiteral("select \"x\" from t"));
    auto* string = NodeAs<TSQLExpressionConstant>(ItemAt(text.get(), 0));
    ASSERT_NE(string, nullptr);
    // The constant keeps the double quotes it was written with and is not changed to single ones.
    EXPECT_EQ(Sql(string), "\"x\"");
    // With the switch off "x" is a string, which cannot stand as a table in From, so the parse
    // raises.
    EXPECT_THROW(Parse(QStringLiteral("select a from \"x\"")), EqvSQLError);
}

// The function's name decides, not the word in the parentheses: count(distinct a) is an aggregate
// with ppDistinct, while myfunc(distinct a) stays a function. Count is an aggregate with all or a
// star too.
TEST_F(InformixGrammarTest, DistinctMakesAnAggregateOnlyOfAnAggregatesName) {
    const auto statement = Parse(QStringLiteral("select count(distinct a), myfunc(distinct a), "
                                                "count(all a), count(*) from t"));
    const auto* count = NodeAs<TSQLExpressionAggregate>(ItemAt(statement.get(), 0));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Prefix(), ppDistinct);
    EXPECT_NE(NodeAs<TSQLExpressionFunction>(ItemAt(statement.get(), 1)), nullptr);
    // The check before this one accepts whatever can be cast to a function, so this one rules out
    // an aggregate explicitly.
    EXPECT_EQ(NodeAs<TSQLExpressionAggregate>(ItemAt(statement.get(), 1)), nullptr);
    EXPECT_EQ(NodeAs<TSQLExpressionAggregate>(ItemAt(statement.get(), 2))->Prefix(), ppAll);
    EXPECT_NE(NodeAs<TSQLExpressionAggregate>(ItemAt(statement.get(), 3)), nullptr);
}

// A colon before a digit opens a parameter, so the value's colons are written between blanks.
TEST_F(InformixGrammarTest, DateTimeValuesWriteTextThatReadsBack) {
    const struct {
        const char* Text;
        const char* Written;
    } cases[] = {
        {"datetime (2020-01-15 10 : 30) year to minute",
         "DateTime(2020-01-15 10 : 30) Year To Minute"},
        {"interval (3-6) year to month", "Interval(3-6) Year To Month"},
        {"interval (-5) day to day", "Interval(-5) Day To Day"},
        {"current year to fraction(3)", "Current Year To Fraction(3)"},
        {"10 units day", "10 Units Day"},
        {"owner.seq.curval", "owner.seq.CurVal"},
    };
    for (const auto& value : cases) {
        SCOPED_TRACE(value.Text);
        const auto expression = Expression(QString::fromLatin1(value.Text));
        ASSERT_NE(expression, nullptr);
        EXPECT_EQ(Sql(expression.get()), value.Written);
        // The expected text is itself parsed and has to print unchanged, so writing a value again
        // and again never alters it.
        const auto reread = Expression(QString::fromLatin1(value.Written));
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(Sql(reread.get()), value.Written);
    }
    // Without blanks the :30 is taken for a parameter, the value cannot be completed, and the
    // result is null.
    EXPECT_EQ(Expression(QStringLiteral("datetime (10:30) hour to minute")), nullptr);
}

// The scanner reads a database only as a bare word joined to its colon (db:): a keyword
// there, or any name under quote-all, is still written bare, so that the print reads back.
TEST_F(InformixGrammarTest, DatabaseNamesBeforeTheirColonReadBackInEveryQuoting) {
    const struct {
        const char* Text;
        const char* Written;
        // The print with every name quoted, except the database before its colon: db:owner.tab
        // becomes db:"owner"."tab".
        const char* WrittenQuoted;
    } cases[] = {
        {"select a from t1 join t3 on to:A_2.b = t3.b",
         "Select a From t1 Inner Join t3 On to:A_2.b = t3.b",
         "Select \"a\" From \"t1\" Inner Join \"t3\" On to:\"A_2\".\"b\" = \"t3\".\"b\""},
        {"select to:tab.b from to:tab", "Select to:tab.b From to:tab",
         "Select to:\"tab\".\"b\" From to:\"tab\""},
        {"select x from db:owner.tab", "Select x From db:owner.tab",
         "Select \"x\" From db:\"owner\".\"tab\""},
    };
    for (const auto& query : cases) {
        SCOPED_TRACE(query.Text);
        const auto statement = Parse(QString::fromLatin1(query.Text));
        EXPECT_EQ(Sql(statement.get()), query.Written);
        EXPECT_EQ(Sql(Parse(QString::fromLatin1(query.Written)).get()), query.Written);
        // The same tree is printed by a second builder, so the quotes come from the builder's
        // setting and not from the source text.
        const QString quoted = statement->SimpleSQL(Context()->SQLBuilderExpressionQuoted());
        EXPECT_EQ(quoted, query.WrittenQuoted);
        // The quoted text is parsed and printed by the plain builder. Getting Written again shows
        // that the added quotes do not stay with the names.
        EXPECT_EQ(Sql(Parse(quoted).get()), query.Written);
    }
}

// What stands in the parentheses decides the node: a select gives a collection subquery, a list of
// values a constructor that holds them, here 2. Both print the word as MultiSet.
TEST_F(InformixGrammarTest, MultisetOfAQueryIsACollectionSubquery) {
    const auto statement =
        Parse(QStringLiteral("select multiset(select a from t), multiset(1, 2) from t"));
    const auto* query = NodeAs<TinfSQLCollectionSubquery>(ItemAt(statement.get(), 0));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->Name, "MultiSet");
    const auto* values = NodeAs<TinfSQLConctructorExpression>(ItemAt(statement.get(), 1));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Count(), 2);
    EXPECT_EQ(Sql(statement.get()), "Select MultiSet(Select a From t), MultiSet(1, 2) From t");
}

TEST_F(InformixGrammarTest, TheSubQueryEntryTakesNoForClauseNorSeparators) {
    // A closing LIMIT is part of a sub-query and is accepted. FOR READ ONLY, which Parse takes at
    // the end of a whole statement, raises here, and so does a semicolon.
    EXPECT_NE(Context()->ParseSubQuery(QStringLiteral("select a from t limit 1")), nullptr);
    EXPECT_THROW(Context()->ParseSubQuery(QStringLiteral("select a from t for read only")),
                 EqvSQLError);
    EXPECT_THROW(Context()->ParseSubQuery(QStringLiteral("select a from t;")), EqvSQLError);
}

// A parse whose nodes carry another provider's extenders has nowhere to put the Informix
// clauses: it is refused with an error, never a crash.
TEST_F(InformixGrammarTest, AParseUnderAnotherProviderIsRefused) {
    TqvUniversalSyntaxProvider universal;
    // Only the context belongs to the other provider, while the scanner and parser come from the
    // Informix one, so the Informix grammar runs over nodes with foreign extenders. The universal
    // provider is declared first because the context is given its address and has to be destroyed
    // before it.
    TqvBaseSQLContext foreign;
    foreign.SetSyntaxProvider(&universal);
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    // The text needs a clause that is stored in an Informix extender, and skip 1 is one. A plain
    // select would not reach the place under test.
    scanner->Init(QStringLiteral("select skip 1 a from t"));
    std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), &foreign);
    TqvBaseParser* const p = parser.get();
    // The parser is driven directly, without the context's Parse calls: the first function works
    // out the ways for the pass and the second builds the statement. The expected type is
    // EqvException, not the EqvSQLError that the tests above expect for bad SQL.
    EXPECT_THROW(p->RunInOnePass([&](TqvWayPointsList& AWays) { p->ParseSelectWayCalc(AWays); },
                                 [&] { return p->ParseSelect(); }),
                 EqvException);
}

} // namespace informix_tests
