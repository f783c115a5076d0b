/*
 * Checks how condition trees are rewritten, and the helpers around that, by building small
 * expression trees and comparing the SQL they are written as. Trees are handed over by move: the
 * rewriting functions take ownership and return the new root, which can be null. Further tests
 * compare expressions by their written text, which goes through a builder that the context shares,
 * and list the full names that a short name may stand for.
 */
#include "expression_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/sql/ast/qualified_name.h"

class SimplificationTest : public ExpressionTest {
protected:
    // A tree can be reduced to nothing. Null has no SQL to write, so it gets a text that the tests
    // can compare.
    QString Simplified(TExpr E) {
        TExpr result = SimplifyConditionTree(std::move(E));
        return result ? Sql(result.get()) : QStringLiteral("<null>");
    }
    QString BooleanSimplified(TExpr E) {
        return Sql(SimplifyBooleanComparison(std::move(E)).get());
    }
    TExpr IsTrue(TExpr L, const QString& AKeyword) { return Bin(std::move(L), "=", Kw(AKeyword)); }
};

TEST_F(SimplificationTest, NotOverCollectionBecomesOppositeCollectionOfNegations) {
    // The negation moves inwards: the And turns into an Or, A and B each get a Not of their own,
    // and the brackets go because no outer Not needs them any more.
    TExpr result = SimplifyConditionTree(Not(Br(And(Items(Id("A"), Id("B"))))));
    ASSERT_NE(qvAstCast<TSQLExpressionOr>(result.get()), nullptr);
    EXPECT_EQ(Sql(result.get()), "Not A Or Not B");
    EXPECT_EQ(Simplified(Not(Br(Or(Items(Id("A"), Id("B")))))), "Not A And Not B");
}

TEST_F(SimplificationTest, DoubleNegationsAndCollections) {
    EXPECT_EQ(Simplified(Not(Not(Id("X")))), "X");
    EXPECT_EQ(Simplified(Br(Not(Br(Not(Id("X")))))), "X");
    EXPECT_EQ(Simplified(And(Items(Id("A"), And(Items(Id("B"), Id("C")))))), "A And B And C");
    EXPECT_EQ(Simplified(Or(Items(Id("A"), And(Items(Id("B")))))), "A Or B");
    // Both inner collections are empty and drop out, which leaves the outer And without items, so
    // the result is null and not an empty And.
    EXPECT_EQ(Simplified(And(Items(And(Items()), Or(Items())))), "<null>");
    // Brackets around a single comparison go, but those around an Or inside an And stay, since And
    // binds tighter. In the next check the inner Or has an Or as parent and is merged into it.
    EXPECT_EQ(Simplified(And(Items(Br(Eq("a", "1")), Br(Or(Items(Eq("a", "1"), Eq("b", "2"))))))),
              "a = 1 And (a = 1 Or b = 2)");
    EXPECT_EQ(Simplified(Or(Items(Br(Eq("a", "1")), Br(Or(Items(Eq("b", "2"), Eq("c", "3"))))))),
              "a = 1 Or b = 2 Or c = 3");
    // Neither NOT nor collection: unchanged, brackets included.
    EXPECT_EQ(Simplified(Br(Br(Eq("a", "1")))), "((a = 1))");
}

TEST_F(SimplificationTest, ComparisonsWithBooleanKeywords) {
    EXPECT_EQ(BooleanSimplified(IsTrue(Eq("a", "1"), "TRUE")), "a = 1");
    EXPECT_EQ(BooleanSimplified(IsTrue(Eq("a", "1"), "false")), "Not a = 1");
    EXPECT_EQ(BooleanSimplified(IsTrue(Id("A"), "FALSE")), "A = FALSE"); // not a condition
    // Just the equals sign is folded; a comparison by any other operator stays as written.
    EXPECT_EQ(BooleanSimplified(Bin(Eq("a", "1"), "<>", Kw("TRUE"))), "a = 1 <> TRUE");
    EXPECT_EQ(BooleanSimplified(
                  And(Items(IsTrue(Eq("a", "1"), "True"), Not(Br(IsTrue(Eq("b", "2"), "False")))))),
              "a = 1 And Not (Not b = 2)");
    // A parameter counts as a condition.
    auto parameter = TSQLExpressionParameter::Create(
        Context(), TastTokenIdentifier::Create(Context(), "p", false));
    parameter->SetSymbol(TastTokenSymbol::Create(Context(), ":"));
    EXPECT_EQ(BooleanSimplified(IsTrue(std::move(parameter), "False")), "Not :p");
}

TEST_F(SimplificationTest, BracketUtilities) {
    TExpr tree = Br(Br(Eq("a", "1")));
    EXPECT_NE(BinaryOperatorWithinBrackets(tree.get()), nullptr);
    EXPECT_EQ(StripBrackets(nullptr), nullptr);
    TExpr inner = ExtractFromBrackets(std::move(tree));
    EXPECT_EQ(Sql(inner.get()), "a = 1");
    EXPECT_EQ(BinaryOperatorWithinBrackets(Br(Id("a")).get()), nullptr);
}

TEST_F(SimplificationTest, EqualityBySQL) {
    TExpr a = Kw("null");
    TExpr b = Kw("NULL");
    // The two tokens differ in case, but with this format both are written NULL, and the
    // comparison goes by the written text.
    Context()->SQLBuilderExpressionForServer()->SetKeywordFormat(akfUpperCase);
    EXPECT_TRUE(ExpressionsEqualBySQL(a.get(), b.get()));
    EXPECT_TRUE(ExpressionsEqualBySQL(nullptr, nullptr));
    EXPECT_FALSE(ExpressionsEqualBySQL(a.get(), nullptr));
    EXPECT_FALSE(ExpressionsEqualBySQL(Eq("a", "1").get(), Eq("a", "2").get()));
}

// A comparison made while the same shared builder is writing another node must not
// disturb the text of the running build.
TEST_F(SimplificationTest, ComparisonInsideARunningBuildKeepsItsOutput) {
    TSQLBuilderFast* shared = Context()->SQLBuilderExpressionForServer();
    TExpr outer = Eq("x", "9");
    TExpr a = Eq("a", "1");
    TExpr b = Eq("a", "1");
    shared->BeginBuild();
    outer->BuildSQL(shared, shared->MainQueryFormat());
    EXPECT_TRUE(shared->IsBuilding());
    // The builder already holds "x = 9" here. The comparison writes two more nodes with the same
    // builder, and the semicolon that follows must still land behind the outer text.
    EXPECT_TRUE(ExpressionsEqualBySQL(a.get(), b.get()));
    shared->WriteSymbol(";");
    shared->EndBuild();
    EXPECT_EQ(shared->Result(), "x = 9;");
    EXPECT_FALSE(shared->IsBuilding());
    EXPECT_EQ(qvNodeSQL(outer.get(), shared), "x = 9");
}

TEST_F(SimplificationTest, CandidateNamesUnderDefaultSchemas) {
    TqvMetadataContainer container(Context());
    auto database = TSQLQualifiedName::Create(Context());
    database->AddName("db", false);
    container.SetDefaultDatabaseName(database.get());
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    schemas->Add()->SetToken("s1");
    schemas->Add()->SetToken("s2");
    container.SetDefaultSchemaNames(schemas.get());
    // The container is a local of this test, so the context is given null again at the end, before
    // the container is destroyed.
    Context()->SetMetadataContainer(&container);

    auto name = TSQLQualifiedName::Create(Context());
    name->AddName("agg", false);
    std::unique_ptr<TSQLQualifiedNamesList> names = CandidateQualifiedNames(name.get());
    QStringList texts;
    for (int i = 0; i < names->Count(); ++i)
        texts << names->GetItems(i)->QualifiedName();
    // The name as given comes first, then one name per default schema in their order, with the
    // default database in front: 1 + 2 = 3.
    EXPECT_EQ(texts, QStringList({"agg", "db.s1.agg", "db.s2.agg"}));
    Context()->SetMetadataContainer(nullptr);
}
