/*
 * Tests the root query and its union parts through the component: the initial state, the operator
 * text and flag, the operator control, and reordering. Each test loads SQL, changes a part, and
 * compares the part list, the written SQL or the recorded changes. Expected SQL goes through
 * Normalized, so it has the builder's own formatting.
 */
#include "model_test_fixture.h"

#include "core/sql/ast/statements/select_statement.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"

namespace {

class QueryBaseTest : public ModelTest {
protected:
    // Looks the part up by its current position, so after a reorder the same index can give
    // another part; the reorder test therefore keeps pointers.
    TqvUnionSubQuery* Part(int i) { return Root()->PlainUnionSubQueries().at(i); }
    // The SELECT texts of the root's items, in item order.
    QStringList ItemTexts() {
        QStringList texts;
        for (int i = 0; i < Root()->Count(); ++i)
            texts.append(Root()->Items(i)->GetResultSQL());
        return texts;
    }
};

} // namespace

TEST_F(QueryBaseTest, NewComponentShowsOneEmptySelect) {
    ASSERT_EQ(Root()->Count(), 1);
    ASSERT_EQ(Root()->PlainUnionSubQueries().size(), 1);
    EXPECT_EQ(Root()->ActiveUnionSubquery(), Part(0));
    EXPECT_EQ(Part(0)->ParentQuery(), Root());
    EXPECT_EQ(Part(0)->RootQuery(), Root());
    EXPECT_EQ(Part(0)->UpdateParent(), Root());
    EXPECT_EQ(Root()->RootQuery(), Root());
    EXPECT_TRUE(Root()->IsMainQuery());
    EXPECT_EQ(Component().SubQueries, QList<TqvSubQuery*>({Root()}));
    EXPECT_GE(Component().QueryChanged, 1);
    EXPECT_FALSE(Root()->IsUpdating());
}

TEST_F(QueryBaseTest, FullOperatorSetsWordAndAllFlag) {
    Component().LoadQuery("select a from t union select b from u");
    TqvUnionSubQuery* second = Part(1);
    EXPECT_EQ(second->UnionOperatorFull(), "Union");

    second->SetUnionOperatorFull("uNiOn aLL");
    EXPECT_TRUE(second->UnionAllFlag());
    EXPECT_EQ(second->UnionOperator().compare("union", Qt::CaseInsensitive), 0);
    EXPECT_EQ(second->UnionOperatorFull(), "Union All");
    EXPECT_EQ(Root()->SQL(), Normalized("select a from t union all select b from u"));

    const int changes = Component().QueryChanged;
    // Both calls repeat what is already set, differing only in letter case, so they must not
    // report a change.
    second->SetUnionOperator("UNION");
    second->SetUnionOperatorFull("UNION ALL");
    EXPECT_EQ(Component().QueryChanged, changes);

    second->SetUnionOperatorFull("Union");
    EXPECT_FALSE(second->UnionAllFlag());
    // Clearing the ALL flag while the word stays the same counts as exactly one change.
    EXPECT_EQ(Component().QueryChanged, changes + 1);

    // This setter takes only the operator word, so the trailing "all" is dropped.
    second->SetUnionOperator("Except all");
    EXPECT_EQ(second->UnionOperator(), "Except");

    FakeMenuItem item;
    item.Text = "Union All";
    second->UnionOperatorMenuClick(&item);
    EXPECT_EQ(second->UnionOperatorFull(), "Union All");
}

TEST_F(QueryBaseTest, FirstPartOfAGroupShowsNoOperator) {
    Component().LoadQuery("select a from t union all select b from u");
    Component().CreateControls();
    // Index 2 is the place of the operator control among a part's controls.
    auto* first = Component().ControlOf<FakeOperator>(Part(0), 2);
    auto* second = Component().ControlOf<FakeOperator>(Part(1), 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Part(0)->UpdateUnionOperatorControl();
    Part(1)->UpdateUnionOperatorControl();
    EXPECT_FALSE(first->Visible);
    EXPECT_TRUE(second->Visible);
    EXPECT_EQ(second->Text, "Union");
    EXPECT_TRUE(second->All);

    Part(1)->SetUnionAllFlag(false);
    EXPECT_FALSE(second->All);
}

TEST_F(QueryBaseTest, DropsOnUnionButtonsReorderTheParts) {
    Component().LoadQuery("select a from t union select b from u union select c from v");
    TqvUnionSubQuery* a = Part(0);
    TqvUnionSubQuery* b = Part(1);
    TqvUnionSubQuery* c = Part(2);

    // Moves a behind c: a, b, c becomes b, c, a, and the result is the new index 2.
    EXPECT_EQ(c->InsertQueryAfter(a), 2);
    EXPECT_EQ(ItemTexts(), QStringList({b->GetResultSQL(), c->GetResultSQL(), a->GetResultSQL()}));
    EXPECT_EQ(Root()->PlainUnionSubQueries(), QList<TqvUnionSubQuery*>({b, c, a}));

    EXPECT_EQ(b->InsertQueryBefore(a), 0);
    EXPECT_EQ(Root()->PlainUnionSubQueries(), QList<TqvUnionSubQuery*>({a, b, c}));
    // A part dropped on itself stays where it is and reports its own index.
    EXPECT_EQ(a->InsertQueryBefore(a), 0);
}
