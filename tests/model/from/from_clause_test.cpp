/*
 * Checks the FROM clause as a tree of groups, datasources and links, from loading a syntax tree to
 * writing it back. Loading turns bracketed joins into nested groups and ON conditions into links,
 * and the SQL is built from these again. The tests compare that SQL with the normalized input,
 * look at who owns which item and link, and then change join kinds, the dialect and the item
 * lists. Pointers to links and join kinds are kept across changes where the same object has to
 * survive.
 */
#include "from_test_fixture.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/link.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

// Null means that the item has no join kind, as for the first item or one written after a comma.
const TastClassInfo* KindOf(TqvDatasourceBase* AItem) {
    return AItem->JoinKindClass();
}

// ---- loading and writing back ----

TEST_F(FromTest, EveryFormOfFromClauseIsWrittenBackAsLoaded) {
    // Both sides of the comparison come from the same writer, so these texts may mix spellings
    // such as JOIN and INNER JOIN. What has to survive is the structure, including brackets and
    // conditions with AND or OR.
    const char* texts[] = {
        "SELECT * FROM a",
        "SELECT * FROM dbo.Orders AS o",
        "SELECT * FROM a, b, c",
        "SELECT * FROM a INNER JOIN b ON a.x = b.y",
        "SELECT * FROM a LEFT OUTER JOIN b ON a.x = b.y",
        "SELECT * FROM a RIGHT JOIN b ON a.x = b.y AND b.kind = 3",
        "SELECT * FROM a FULL JOIN b ON a.x = b.y OR a.z = b.w",
        "SELECT * FROM a CROSS JOIN b",
        "SELECT * FROM a, b JOIN c ON b.code = c.bcode",
        "SELECT * FROM a JOIN (b JOIN c ON b.code = c.bcode) ON a.code = b.acode",
        "SELECT * FROM a JOIN b ON a.x = b.y JOIN c ON b.y = c.z LEFT JOIN d ON c.z = d.w",
        "SELECT * FROM (SELECT * FROM t) q",
        "SELECT * FROM (SELECT * FROM t) AS q JOIN u ON q.c1 = u.c1",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Load(QString::fromLatin1(text));
        EXPECT_EQ(Sql(), Normalized(QString::fromLatin1(text)));
    }
}

TEST_F(FromTest, ItemsKeepTheirOrderJoinKindsAndTheirOnConditionsAsLinks) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a, b JOIN c ON b.code = c.bcode");
    TqvDatasourceGroup* from = part->FromClause();
    ASSERT_EQ(from->Count(), 3);
    EXPECT_EQ(DatasourceNames(part), QStringList({"a", "b", "c"}));
    EXPECT_EQ(KindOf(from->GetItems(0)), nullptr);
    EXPECT_EQ(KindOf(from->GetItems(1)), nullptr);
    // A plain JOIN counts as an inner join. b follows a comma and has no kind, although it is the
    // left side of that join.
    EXPECT_EQ(KindOf(from->GetItems(2)), TSQLJoinKindInner::StaticClassInfo());
    EXPECT_TRUE(dynamic_cast<TqvDataSourceObject*>(from->GetItems(0)));
    ASSERT_EQ(from->LinksCount(), 1);
    TqvLink* link = from->GetLink(0);
    // A link belongs to the item to the right of the JOIN, here c, and not to b, which its
    // expression names first.
    EXPECT_EQ(link->DatasourceOwner(), from->GetItems(2));
    EXPECT_EQ(link->Place(), lpFrom);
    EXPECT_EQ(link->LinkExpressionString(), "b.code = c.bcode");
    // The ON condition lives in the link only.
    EXPECT_FALSE(from->GetItems(2)->FromSource()->JoinOn());
    for (int i = 0; i < from->Count(); ++i) {
        // A group is both the container and the owner of its direct items, and each of them leads
        // back to the union part.
        EXPECT_EQ(from->GetItems(i)->Group(), from);
        EXPECT_EQ(from->GetItems(i)->Owner(), from);
        EXPECT_EQ(from->GetItems(i)->ParentUnionSubQuery(), part);
    }
}

TEST_F(FromTest, ABracketedJoinBecomesANestedGroupThatOwnsTheOuterLink) {
    TqvUnionSubQuery* part =
        Load("SELECT * FROM a JOIN (b JOIN c ON b.code = c.bcode) ON a.code = b.acode");
    TqvDatasourceGroup* from = part->FromClause();
    ASSERT_EQ(from->Count(), 2);
    auto* nested = dynamic_cast<TqvDatasourceGroup*>(from->GetItems(1));
    ASSERT_NE(nested, nullptr);
    // From inside a nested group, FromClause leads to the outermost group.
    EXPECT_EQ(nested->FromClause(), from);
    EXPECT_EQ(nested->Owner(), from);
    ASSERT_EQ(nested->Count(), 2);
    EXPECT_EQ(DatasourceNames(part), QStringList({"a", "b", "c"}));
    ASSERT_EQ(nested->LinksCount(), 1);
    EXPECT_EQ(nested->GetLink(0)->DatasourceOwner(), nested->GetItems(1));
    ASSERT_EQ(from->LinksCount(), 1);
    // The condition a.code = b.acode names b, which lies inside the brackets. The link still
    // belongs to the nested group, since that is the item joined to a in the outer group.
    EXPECT_EQ(from->GetLink(0)->DatasourceOwner(), nested);
    EXPECT_EQ(from->GetLink(0)->LinkExpressionString(), "a.code = b.acode");
    TqvLinksList all;
    from->GetLinksRecursive(all);
    // The links of the outer group come before those of the nested one.
    EXPECT_EQ(all, TqvLinksList({from->GetLink(0), nested->GetLink(0)}));
    // The flag decides whether nested groups are searched; c is not a direct item of the outer
    // group.
    EXPECT_TRUE(from->ContainsDatasource(Datasource(part, "c"), true));
    EXPECT_FALSE(from->ContainsDatasource(Datasource(part, "c"), false));
    EXPECT_EQ(from->FindDatasourceByAST(Datasource(part, "c")->FromSource()),
              Datasource(part, "c"));
    EXPECT_EQ(from->FindDatasourceByAST(nested->FromSource()), nested);
}

TEST_F(FromTest, LoadingAFromClauseTellsWhetherAnyItemIsJoined) {
    const struct {
        const char* Text;
        bool Joined;
    } cases[] = {
        {"SELECT * FROM a, b", false},
        {"SELECT * FROM a JOIN b ON a.x = b.y", true},
        {"SELECT * FROM a, (b CROSS JOIN c)", true},
    };
    TqvUnionSubQuery* part = Root()->FirstSelect();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(test.Text);
        auto* select = static_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0));
        // The group is built beside the part's own FROM clause, so the return value of the load
        // can be read directly.
        TqvModelPtr<TqvDatasourceGroup> from(new TqvDatasourceGroup(part, &Component()));
        EXPECT_EQ(from->LoadFromAST(select->ExtractFrom()), test.Joined);
    }
}

// ---- links from ON conditions ----

TEST_F(FromTest, TheFirstItemOfAGroupTakesNoLinks) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a JOIN b ON a.x = b.y");
    const QString before = Sql();
    // The message is compared too, which is why the exception is caught by hand. Afterwards the
    // one link and the SQL must be as before.
    try {
        Datasource(part, "a")->AddLinksFromExpression(
            Context()->ParseLogicalExpression("a.x = 1", true, false));
        FAIL() << "no error";
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(), "Links cannot be added to the first datasource of the group");
    }
    EXPECT_EQ(part->FromClause()->LinksCount(), 1);
    EXPECT_EQ(Sql(), before);
}

// ---- join kinds ----

TEST_F(FromTest, ChangingAJoinKindRewritesTheJoin) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a JOIN b ON a.x = b.y");
    TqvDatasource* b = Datasource(part, "b");
    // The two ends of the link mirror the join kind: LEFT makes the left end outer and the right
    // end inner, FULL makes both outer. The same link object is used throughout.
    b->SetJoinKindClass(TSQLJoinKindLeft::StaticClassInfo());
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM a LEFT JOIN b ON a.x = b.y"));
    TqvLink* link = part->FromClause()->GetLink(0);
    EXPECT_EQ(link->LeftType(), ltOuter);
    EXPECT_EQ(link->RightType(), ltInner);
    b->SetJoinKindClass(TSQLJoinKindFull::StaticClassInfo());
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM a FULL JOIN b ON a.x = b.y"));
    EXPECT_EQ(link->RightType(), ltOuter);
    // The same class again keeps the node.
    TSQLJoinKind* kind = b->JoinKind();
    b->SetJoinKindClass(TSQLJoinKindFull::StaticClassInfo());
    EXPECT_EQ(b->JoinKind(), kind);
}

TEST_F(FromTest, ADialectWithoutAnsiJoinsGetsTheJoinsInWhere) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a JOIN b ON a.x = b.y + 1");
    // Changing the flag of the installed provider announces nothing by itself, so the change event
    // is fired next. The link survives and moves from FROM to WHERE, and the join becomes a comma.
    Provider()->ANSIJoins = false;
    ProviderChanged();
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM a, b WHERE a.x = b.y + 1"));
    ASSERT_EQ(part->FromClause()->LinksCount(), 1);
    EXPECT_EQ(part->FromClause()->GetLink(0)->Place(), lpWhere);
    EXPECT_EQ(part->WhereClauseString(), "a.x = b.y + 1");
}

// ---- the item lists ----

TEST_F(FromTest, DeletingFreesAnItemAndMovingItDoesNot) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a, b, c");
    TqvDatasourceGroup* from = part->FromClause();
    TqvDatasource* b = Datasource(part, "b");
    bool freed = false;
    // Records that the datasource was destroyed. Both the flag and this receiver are declared
    // before the removal, because the event writes through them.
    struct Watch : TqvObject {
        bool* Flag;
        void Freed(TqvObject*) { *Flag = true; }
    } watch;
    watch.Flag = &freed;
    b->OnDestroyEvent().AddHandler(TNotifyEvent(&watch, &Watch::Freed));
    // Remove returns the index the item had, here 1, and destroys the item, so b must not be used
    // after this.
    EXPECT_EQ(from->Remove(b), 1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM a, c"));

    TqvModelPtr<TqvDatasourceGroup> other(new TqvDatasourceGroup(from, from, &Component()));
    TqvDatasource* c = Datasource(part, "c");
    // Changing the group moves c without destroying it, which is why the same pointer can be used
    // below.
    c->SetGroup(other.get());
    EXPECT_EQ(other->IndexOf(c), 0);
    EXPECT_EQ(from->IndexOf(c), -1);
    c->SetGroup(from);
    // c comes back at index 2 and not 1: a is at 0, and the group built above with from as its
    // parent takes the place between them.
    EXPECT_EQ(from->IndexOf(c), 2);
    // c has already left this group, so freeing the group does not take c with it.
    other.reset();
    from->Delete(0);
    EXPECT_EQ(DatasourceNames(part), QStringList({"c"}));
}

} // namespace
