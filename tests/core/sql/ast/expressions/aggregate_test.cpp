/*
 * Checks how aggregate calls are written out: letter case of the name, the star for missing
 * parameters, the Distinct prefix and the database part of a qualified name. Aggregate builds the
 * node, the tests change settings on the shared builder or context, and Sql turns the same node
 * into text again, so a changed result comes from the setting alone.
 */
#include "expression_test_fixture.h"

#include "core/metadata/metadata_container.h"

class AggregateTest : public ExpressionTest {
protected:
    std::unique_ptr<TSQLExpressionAggregate> Aggregate(std::initializer_list<QString> AParts,
                                                       bool AWithParams) {
        auto aggregate = TSQLExpressionAggregate::Create(Context());
        auto name = TSQLQualifiedName::Create(Context());
        for (const QString& part : AParts)
            name->AddName(part, false);
        aggregate->SetName(std::move(name));
        // Without this step the node has no parameter list, and it writes a star: "Count" gives
        // COUNT(*).
        if (AWithParams) {
            auto params = TSQLExpressionsList::Create(Context());
            params->Add(Id("a"));
            aggregate->SetParams(std::move(params));
        }
        return aggregate;
    }
};

TEST_F(AggregateTest, KnownAggregatesUseTheFunctionNameCase) {
    Builder()->SetBuiltinFormat(abfUpperCase);
    EXPECT_EQ(Sql(Aggregate({"Count"}, false).get()), "COUNT(*)");
    auto sum = Aggregate({"Sum"}, true);
    EXPECT_EQ(Sql(sum.get()), "SUM(a)");
    // Distinct keeps its case because the upper-case format set above covers the function name,
    // not keywords.
    sum->SetPrefix(ppDistinct);
    EXPECT_EQ(Sql(sum.get()), "SUM(Distinct a)");
    EXPECT_EQ(Sql(sum->Clone(OtherContext()).get()), "SUM(Distinct a)");
}

TEST_F(AggregateTest, CustomAggregateDropsTheDefaultDatabase) {
    TqvMetadataContainer container(Context());
    auto database = TSQLQualifiedName::Create(Context());
    database->AddName("db", false);
    container.SetDefaultDatabaseName(database.get());
    Context()->SetMetadataContainer(&container);
    auto custom = Aggregate({"db", "s", "agg"}, true);
    EXPECT_EQ(Sql(custom.get()), "s.agg(a)");
    Builder()->SetObjectPrefixSkipping(opsSkipNone);
    EXPECT_EQ(Sql(custom.get()), "db.s.agg(a)");
    // The container is local to this test while the context belongs to the fixture and is freed
    // later, so the link must be cut before the body ends.
    Context()->SetMetadataContainer(nullptr);
}
