/*
 * Checks the exact text each kind of expression node writes, mostly through one table of cases.
 * Every case builds its tree from the helpers, and one test writes the tree, a clone in the same
 * context and a clone in another context, expecting the same text from all three. The tests after
 * it cover what the table cannot show: keyword case, line breaks, data type attributes, logical
 * classification, child order and index errors.
 */
#include "expression_test_fixture.h"

#include "platform/runtime/exceptions.h"

#include <functional>
#include <type_traits>

namespace {

// Make is a factory and not a finished tree, because the table is copied out of a brace list and a
// TExpr cannot be copied. Expected must match to the last space.
struct TWritingCase {
    const char* Name;
    std::function<TExpr()> Make;
    QString Expected;
};

} // namespace

class ExpressionWritingTest : public ExpressionTest {
protected:
    // The type's text comes from a token list, here a single keyword such as "Integer".
    std::unique_ptr<TSQLTypeStandard> Type(const QString& AKeyword) {
        auto type = TSQLTypeStandard::Create(Context());
        auto tokens = TastNodeWithList::Create(Context());
        tokens->AddKeyword(AKeyword);
        type->SetTokens(std::move(tokens));
        return type;
    }
    std::unique_ptr<TSQLExpressionsList> List(std::vector<TExpr> AItems) {
        auto list = TSQLExpressionsList::Create(Context());
        for (TExpr& item : AItems)
            list->Add(std::move(item));
        return list;
    }
    // Same filling as List but in the general node list, which the function parameters and the
    // type list of Is Of take. List makes the expression list that sets and row values take.
    std::unique_ptr<TastNodeWithList> Params(std::vector<TExpr> AItems) {
        auto list = TastNodeWithList::Create(Context());
        for (TExpr& item : AItems)
            list->Add(std::move(item));
        return list;
    }
    std::unique_ptr<TSQLQualifiedName> Name(const QString& AText) {
        auto name = TSQLQualifiedName::Create(Context());
        name->AddName(AText, false);
        return name;
    }
    // An operation over L, with an operator token when the class has one.
    template <class T>
    TExpr Unary(TExpr L, const QString& AOperator) {
        auto node = T::Create(Context());
        node->SetLExpression(std::move(L));
        // The branch is dropped at compile time for classes that are not operators, so they need
        // no SetOperatorObj. AOperator then goes unused.
        if constexpr (std::is_base_of_v<TSQLExpressionOperator, T>)
            node->SetOperatorObj(TSQLOperator::Create(Context(), AOperator));
        return node;
    }
    // Returns the concrete type and not TExpr, so a case can go on to set members that belong to
    // that class, such as the bounds of Between.
    template <class T>
    std::unique_ptr<T> WithNot(TExpr L) {
        auto node = T::Create(Context());
        node->SetLExpression(std::move(L));
        node->SetHaveNot(true);
        return node;
    }
    TExpr Function(const QString& AName, std::vector<TExpr> AParams) {
        auto function = TSQLExpressionFunction::Create(Context());
        function->SetName(Name(AName));
        function->SetParams(Params(std::move(AParams)));
        return function;
    }
    // No name is set: the node supplies "SubString" itself, and the number of parameters decides
    // whether "For" follows "From".
    TExpr SubString(std::vector<TExpr> AParams) {
        auto function = TSQLExpressionFunctionSubString::Create(Context());
        function->SetParams(Params(std::move(AParams)));
        return function;
    }
    // There is always the one branch "When 1 Then 2". A null AValue gives the searched form "Case
    // When", otherwise the value follows Case, and a null AElse leaves the Else part out.
    TExpr Case(TExpr AValue, TExpr AElse) {
        auto node = TSQLExpressionCaseFunction::Create(Context());
        node->SetValue(std::move(AValue));
        auto branch = TSQLCaseFunctionItem::Create(Context());
        branch->SetTest(Num("1"));
        branch->SetResult(Num("2"));
        node->Add(std::move(branch));
        node->SetElseExpression(std::move(AElse));
        return node;
    }
    // The condition is fixed to a = 1 and the result to 2. A null AElse goes straight from the
    // result to EndIf.
    TExpr If(TExpr AElse) {
        auto node = TSQLExpressionIfExpression::Create(Context());
        node->SetCondition(Eq("a", "1"));
        node->SetThenExpression(Num("2"));
        node->SetElseExpression(std::move(AElse));
        return node;
    }

    // The lambdas use no locals of this method, just the fixture, so they remain valid after it
    // returns and may be called while the fixture lives. To cover a new node class, add an entry
    // here and the clone checks come with it.
    std::vector<TWritingCase> Cases() {
        return {
            {"binary operands are never bracketed",
             [&] { return Bin(Bin(Id("a"), "+", Id("b")), "*", Id("c")); }, "a + b * c"},
            {"a bracket node keeps the meaning",
             [&] { return Bin(Br(Bin(Id("a"), "+", Id("b"))), "*", Id("c")); }, "(a + b) * c"},
            {"prefix operator", [&] { return Unary<TSQLExpressionOperatorPrefix>(Id("a"), "-"); },
             "-a"},
            {"postfix operator", [&] { return Unary<TSQLExpressionOperatorPostfix>(Id("a"), "!"); },
             "a!"},
            {"prefix operator with space",
             [&] { return Unary<TSQLExpressionOperatorPrefixWithSpace>(Id("a"), "Prior"); },
             "Prior a"},
            {"is not null", [&] { return TExpr(WithNot<TSQLExpressionIsNull>(Id("a"))); },
             "a Is Not Null"},
            {"isnull operator", [&] { return Unary<TSQLExpressionIsNullOp>(Id("a"), QString()); },
             "a IsNull"},
            {"is not distinct from",
             [&] {
                 auto n = WithNot<TSQLExpressionIsDistinctFrom>(Id("a"));
                 // The right operand is set separately because WithNot fills in the left one and
                 // the Not flag alone.
                 n->SetRExpression(Id("b"));
                 return TExpr(std::move(n));
             },
             "a Is Not Distinct From b"},
            {"is of with empty types",
             [&] {
                 auto n = TSQLExpressionIsOfType::Create(Context());
                 n->SetLExpression(Id("a"));
                 // The list is present but has no items, and the brackets are still written.
                 n->SetTypes(TastNodeWithList::Create(Context()));
                 return TExpr(std::move(n));
             },
             "a Is Of ()"},
            {"is not of type list",
             [&] {
                 auto n = WithNot<TSQLExpressionIsOfType>(Id("a"));
                 // This flag adds the word "Type" after "Of". The case above leaves it unset and
                 // writes "Is Of" directly before the bracket.
                 n->SetHaveType(true);
                 n->SetTypes(Params(Items(Id("t1"), Id("t2"))));
                 return TExpr(std::move(n));
             },
             "a Is Not Of Type (t1, t2)"},
            {"not in set",
             [&] {
                 auto n = WithNot<TSQLExpressionInSet>(Id("a"));
                 // The set holds just the items. The brackets around "1, 2" come from the In node.
                 n->SetSetItems(List(Items(Num("1"), Num("2"))));
                 return TExpr(std::move(n));
             },
             "a Not In (1, 2)"},
            {"not between",
             [&] {
                 auto n = WithNot<TSQLExpressionBetween>(Id("a"));
                 // The And between the bounds belongs to this node's own text and is not a logical
                 // And node.
                 n->SetMin(Num("1"));
                 n->SetMax(Num("2"));
                 return TExpr(std::move(n));
             },
             "a Not Between 1 And 2"},
            {"not like with escape",
             [&] {
                 auto n = WithNot<TSQLExpressionLikeTemplate>(Id("a"));
                 // The operator is stored as text and keeps its spelling here: "LIKE" stays in
                 // capitals next to "Not" and "Escape", and the next case writes "Like".
                 n->SetLikeOperator("LIKE");
                 auto pattern = TSQLExpressionConstant::Create(Context());
                 // The quotes are part of the token text and have to be supplied by the caller.
                 pattern->AddString("'x%'");
                 n->SetLike(std::move(pattern));
                 auto escape = TSQLExpressionConstant::Create(Context());
                 escape->AddString("'!'");
                 n->SetEscape(std::move(escape));
                 return TExpr(std::move(n));
             },
             "a Not LIKE 'x%' Escape '!'"},
            {"like without escape",
             [&] {
                 auto n = TSQLExpressionLikeTemplate::Create(Context());
                 n->SetLExpression(Id("a"));
                 n->SetLikeOperator("Like");
                 n->SetLike(Id("b"));
                 return TExpr(std::move(n));
             },
             "a Like b"},
            {"overlaps ignores its left expression",
             [&] {
                 auto n = TSQLExpressionOverlaps::Create(Context());
                 // Set on purpose to show that it leaves no trace: the text is made from the four
                 // period ends below.
                 n->SetLExpression(Id("ignored"));
                 n->SetLeftBegin(Id("a"));
                 n->SetLeftEnd(Id("b"));
                 n->SetRightBegin(Id("c"));
                 n->SetRightEnd(Id("d"));
                 return TExpr(std::move(n));
             },
             "(a,b) Overlaps (c,d)"},
            {"comparison with a set",
             [&] {
                 auto set = TSQLExpressionCompWithSetSetOfExpressions::Create(Context());
                 // Selects the word before the bracket, "Some". The set then serves as an ordinary
                 // right operand, and the binary node adds "a >" in front.
                 set->SetCompareType(cwsSome);
                 set->SetItems(List(Items(Num("1"), Num("2"))));
                 return Bin(Id("a"), ">", std::move(set));
             },
             "a > Some(1, 2)"},
            {"function call", [&] { return Function("f", Items(Id("a"), Num("1"))); }, "f(a, 1)"},
            {"function without params",
             [&] {
                 // No parameter list is set at all, which still gives "f()", the brackets an empty
                 // list would give.
                 auto f = TSQLExpressionFunction::Create(Context());
                 f->SetName(Name("f"));
                 return TExpr(std::move(f));
             },
             "f()"},
            {"substring with two params", [&] { return SubString(Items(Id("a"), Num("2"))); },
             "SubString(a From 2)"},
            {"substring with three params",
             [&] { return SubString(Items(Id("a"), Num("2"), Num("3"))); },
             "SubString(a From 2 For 3 )"}, // the builder keeps the space requested last
            {"keyword constant", [&] { return Kw("Null"); }, "Null"},
            {"tokens without space nodes are adjacent",
             [&] {
                 auto c = TSQLExpressionConstant::Create(Context());
                 // Tokens join without a gap unless a space node stands between them, so Date
                 // touches its string and "+" touches "1". The request for two spaces comes out as
                 // one with this builder.
                 c->Keyword("Date").String_("'2020-01-01'").Space(2).Symbol("+").Number("1");
                 return TExpr(std::move(c));
             },
             "Date'2020-01-01' +1"},
            {"variable",
             [&] {
                 auto v = TSQLExpressionVariable::Create(Context());
                 // The token holds the bare name, and the node writes the "@@" in front.
                 v->SetVariable(TastTokenIdentifier::Create(Context(), "version", false));
                 return TExpr(std::move(v));
             },
             "@@version"},
            {"parameter",
             [&] {
                 auto p = TSQLExpressionParameter::Create(
                     Context(), TastTokenIdentifier::Create(Context(), "p", false));
                 // The marker is a separate token, so the name is stored as "p" and the two are
                 // joined to ":p" on writing.
                 p->SetSymbol(TastTokenSymbol::Create(Context(), ":"));
                 return TExpr(std::move(p));
             },
             ":p"},
            {"parameter with value writes only the value",
             [&] {
                 auto p = TSQLExpressionParameter::Create(
                     Context(), TastTokenIdentifier::Create(Context(), "p", false));
                 p->SetSymbol(TastTokenSymbol::Create(Context(), ":"));
                 // Once a value is present it takes the place of both marker and name, giving "5"
                 // instead of ":p".
                 p->SetValue(Num("5"));
                 return TExpr(std::move(p));
             },
             "5"},
            {"field selection without field name",
             [&] {
                 auto f = TSQLExpressionFieldSelection::Create(Context());
                 // With no field name set, the node writes a star after the dot.
                 f->SetLExpression(Id("a"));
                 return TExpr(std::move(f));
             },
             "a.*"},
            {"method call",
             [&] {
                 auto m = TSQLExpressionMethodCall::Create(Context());
                 m->SetLExpression(Id("a"));
                 // The call is a complete function node with its own brackets, and the method node
                 // adds the left expression and the dot.
                 m->SetMethodCall(Function("m", Items()));
                 return TExpr(std::move(m));
             },
             "a.m()"},
            {"table row",
             [&] {
                 auto r = TSQLExpressionTableRow::Create(Context());
                 auto name = TSQLDatabaseObject::Create(Context());
                 name->AddName("t", false);
                 // The node appends ".*" to the object name, whatever number of parts that name
                 // has.
                 r->SetObjectName(std::move(name));
                 return TExpr(std::move(r));
             },
             "t.*"},
            {"row value",
             [&] {
                 auto r = TSQLExpressionExpressionsList::Create(Context());
                 // Items are separated by a comma and a space, inside brackets the row value
                 // writes itself. The next case has no item list and gives "()".
                 r->SetItems(List(Items(Num("1"), Num("2"))));
                 return TExpr(std::move(r));
             },
             "(1, 2)"},
            {"empty row value",
             [&] { return TExpr(TSQLExpressionExpressionsList::Create(Context())); }, "()"},
            {"full-text search without column",
             [&] {
                 auto f = TSQLExpressionFulltextSearchItem::Create(Context());
                 // No column is set, so a star stands in the first position. The comma here is
                 // written without a space, unlike in parameter lists.
                 f->SetFunctionName(TastTokenBuiltin::Create(Context(), "Contains"));
                 f->SetWhat(TastTokenString::Create(Context(), "'x'"));
                 return TExpr(std::move(f));
             },
             "Contains(*,'x')"},
            {"cast",
             [&] {
                 auto c = TSQLExpressionCast::Create(Context());
                 c->SetLExpression(Id("a"));
                 // The type is a node of its own, written after "As".
                 c->SetCastToType(Type("Integer"));
                 return TExpr(std::move(c));
             },
             "Cast(a As Integer)"},
            {"cast with its own function name",
             [&] {
                 auto c = TSQLExpressionCast::Create(Context());
                 // A name set here replaces the default "Cast", while the rest of the text keeps
                 // its form.
                 c->SetFunctionName(TastTokenBuiltin::Create(Context(), "Try_Cast"));
                 c->SetLExpression(Id("a"));
                 c->SetCastToType(Type("Integer"));
                 return TExpr(std::move(c));
             },
             "Try_Cast(a As Integer)"},
            {"cast operator",
             [&] {
                 auto c = TSQLExpressionCastOperator::Create(Context());
                 c->SetLExpression(Id("a"));
                 // Takes the same two operands as Cast, but the node joins them with "::" and
                 // needs no function name.
                 c->SetCastToType(Type("Integer"));
                 return TExpr(std::move(c));
             },
             "a::Integer"},
            {"convert writes the type first",
             [&] {
                 auto c = TSQLExpressionConvert::Create(Context());
                 c->SetLExpression(Id("a"));
                 c->SetCastToType(Type("Integer"));
                 // The style becomes the third argument. The type is written before the value
                 // although the value was set first: the node class fixes the order, not the
                 // calls.
                 c->SetStyle(TastTokenNumber::Create(Context(), "104"));
                 return TExpr(std::move(c));
             },
             "Convert(Integer,a,104)"},
            {"reverse convert writes the value first",
             [&] {
                 // Same two operands as the case above in the opposite order, and this class puts
                 // a space after the comma.
                 auto c = TSQLExpressionConvertReverse::Create(Context());
                 c->SetLExpression(Id("a"));
                 c->SetCastToType(Type("Integer"));
                 return TExpr(std::move(c));
             },
             "Convert(a, Integer)"},
            {"searched case", [&] { return Case(nullptr, Num("3")); },
             "Case When 1 Then 2 Else 3 End"},
            {"simple case without else", [&] { return Case(Id("x"), nullptr); },
             "Case x When 1 Then 2 End"},
            {"if with else", [&] { return If(Num("3")); }, "If a = 1 Then 2 Else 3 EndIf"},
            {"if without else", [&] { return If(nullptr); }, "If a = 1 Then 2 EndIf"},
            {"plain and/or add no brackets",
             [&] { return And(Items(Eq("a", "1"), Or(Items(Eq("b", "2"), Eq("c", "3"))))); },
             "a = 1 And b = 2 Or c = 3"},
            {"not and brackets", [&] { return Not(Br(Eq("a", "1"))); }, "Not (a = 1)"},
        };
    }
};

TEST_F(ExpressionWritingTest, TreesWriteTheirTextAndClonesWriteTheSame) {
    for (const TWritingCase& c : Cases()) {
        // Adds the case name to any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.Name);
        TExpr tree = c.Make();
        EXPECT_EQ(Sql(tree.get()), c.Expected);
        TExpr copy = tree->Clone(Context());
        EXPECT_EQ(Sql(copy.get()), c.Expected);
        // The clone must belong to the other context, and its text must not depend on which
        // context it lives in.
        TExpr foreign = tree->Clone(OtherContext());
        EXPECT_EQ(foreign->SQLContext(), OtherContext());
        EXPECT_EQ(Sql(foreign.get()), c.Expected);
    }
}

// The format applies to keywords written by a node, such as Is Not Null, and to keyword tokens
// stored in a constant. The identifier "a" keeps its case.
TEST_F(ExpressionWritingTest, KeywordsFollowTheBuilderCase) {
    Builder()->SetKeywordFormat(akfUpperCase);
    TExpr tree = WithNot<TSQLExpressionIsNull>(Id("a"));
    EXPECT_EQ(Sql(tree.get()), "a IS NOT NULL");
    TExpr constant = Kw("Null");
    EXPECT_EQ(Sql(constant.get()), "NULL");
}

TEST_F(ExpressionWritingTest, CaseBranchesBreakLinesWhenAsked) {
    // A piped builder is used here, with its own format object, so these settings do not touch the
    // fixture's builder.
    TSQLBuilderPiped builder;
    builder.MainQueryFormat()->ConditionalOperatorsFormat()->SetNewLineBeforeWhen(true);
    builder.MainQueryFormat()->ConditionalOperatorsFormat()->SetNewLineBeforeThen(false);
    TExpr tree = Case(nullptr, nullptr);
    const QString text = tree->SimpleSQL(&builder);
    // Two line breaks split the text into three pieces. Counting them avoids fixing the
    // indentation, and trimming lets the last check ignore white space around the text.
    EXPECT_EQ(text.split("\r\n").size(), 3) << text.toStdString();
    EXPECT_TRUE(text.trimmed().endsWith("End"));
}

TEST_F(ExpressionWritingTest, DataTypeAndFlagsSurviveCopies) {
    auto list = TSQLExpressionNodesList::Create(Context());
    list->SetLogical(true);
    list->SetDataType(ftInteger);
    list->SetDataTypeName("int");
    // The logical flag, the data type and its name must all survive a clone into another context.
    TExpr copy = list->Clone(OtherContext());
    EXPECT_TRUE(copy->IsLogical());
    EXPECT_EQ(copy->DataType(), ftInteger);
    EXPECT_EQ(copy->DataTypeName(), "int");
    auto unnamed = TSQLExpressionNodesList::Create(Context());
    EXPECT_EQ(unnamed->DataType(), ftUnknown);
    EXPECT_TRUE(unnamed->DataTypeName().isEmpty());
    // A copy of an expression without a type name loses the name it had.
    copy->Assign(unnamed.get());
    EXPECT_TRUE(copy->DataTypeName().isEmpty());
    // The new name is put together from the current one, "int" plus "eger", before the setter
    // replaces it.
    list->SetDataTypeName(list->DataTypeName() + "eger");
    EXPECT_EQ(list->DataTypeName(), "integer");
    list->SetDataTypeName(QString());
    EXPECT_TRUE(list->DataTypeName().isEmpty());
}

// Brackets answer for what they hold and are not logical when empty, while And is logical even
// without items. A binary node depends on its operator: "=" is logical and "+" is not.
TEST_F(ExpressionWritingTest, LogicalClassification) {
    EXPECT_TRUE(Eq("a", "1")->IsLogical());
    EXPECT_FALSE(Bin(Id("a"), "+", Num("1"))->IsLogical());
    EXPECT_FALSE(Br(nullptr)->IsLogical());
    EXPECT_TRUE(Br(Eq("a", "1"))->IsLogical());
    EXPECT_TRUE(And(Items())->IsLogical());
    EXPECT_TRUE(TSQLExpressionExists::Create(Context())->IsLogical());
    EXPECT_FALSE(TSQLExpressionCompWithSet::Create(Context())->IsLogical());
    EXPECT_FALSE(Id("a")->IsLogical());
}

// The case node's branches sit in its list and come first among the children, followed by the
// value and the Else expression. This differs from the text, where the value stands before the
// branches, so code that walks children must not assume writing order.
TEST_F(ExpressionWritingTest, ListItemsComeBeforeDescendantFieldsAmongChildren) {
    TExpr tree = Case(Id("x"), Num("3"));
    TastNodeBaseList children;
    tree->GetMyChildren(children);
    // Stops the test here if the count is wrong, because the lines below index the list.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_NE(qvAstCast<TSQLCaseFunctionItem>(children[0]), nullptr);
    // The cast needs no check, as Case always creates this class.
    auto* caseNode = static_cast<TSQLExpressionCaseFunction*>(tree.get());
    EXPECT_EQ(children[1], caseNode->Value());
    EXPECT_EQ(children[2], caseNode->ElseExpression());
}

// An index past the end raises an exception for reading as well as deleting. In an empty list that
// already holds for index 0.
TEST_F(ExpressionWritingTest, ListIndexErrorsRaise) {
    auto list = TSQLExpressionAnd::Create(Context());
    EXPECT_THROW(list->GetItems(0), EqvListError);
    EXPECT_THROW(list->Delete(0), EqvListError);
}
