/*
 * Checks how a loaded SQL statement becomes a tree of sub-queries and union parts, and how edits,
 * captions, previews, activation, fields and layout act on that tree. Each test loads text or a
 * hand-built syntax tree into the fixture's component, reaches the model through Root(),
 * SubQuery() and Part(), and compares printed SQL, object identity or the state of the fake
 * controls. Expected SQL is parsed and printed by the same library, so the tests don't depend on
 * its spacing or keyword case. Sub-queries are found by their position in the component's list,
 * where the root comes first, so a test has to load its statement before it asks for one.
 */
#include "model_test_fixture.h"

#include "core/foundation/xml_helpers.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/engine/sql_error.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/sub_query_proxy.h"
#include "model/union_sub_query.h"

namespace {

// Here d reads c and the main statement is a union reading both, so loading it gives three
// sub-queries: the root at 0, c at 1 and d at 2.
const char* const kTwoCtes = "with c as (select a from t), d as (select b from c) "
                             "select x from c union select y from d";

class SubQueryTest : public ModelTest {
protected:
    // The index must be within the list, because at() does not tolerate one outside it; a new load
    // can change what an index means.
    TqvSubQuery* SubQuery(int i) { return Component().SubQueries.at(i); }
    // Counts the union parts as one plain list, from 0 in the order they were written.
    TqvUnionSubQuery* Part(TqvSubQuery* ASubQuery, int i) {
        return ASubQuery->PlainUnionSubQueries().at(i);
    }
    // SELECT a, (SELECT b FROM u) FROM t, with the sub-query as a select-list expression.
    void LoadWithExpressionSubQuery(const QString& AWith = QString()) {
        // AWith is glued straight onto the SELECT, so a text that isn't empty must end with a
        // space.
        auto statement = Context()->ParseSelect(AWith + "select a from t");
        // The unchecked cast holds because the parsed text has no union: its first item is a plain
        // SELECT block. The pointer looks into the statement and is used only before the statement
        // is moved away.
        auto* block = static_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0));
        auto expression = TSQLExpressionSelect::Create(Context());
        expression->SetSubQuery(Context()->ParseSubQuery("select b from u"));
        auto item = TSQLSelectItemExpression::Create(Context());
        item->SetExpression(std::move(expression));
        block->SelectItems()->Add(std::move(item));
        // Ownership has passed from expression to item to block, and now the whole statement goes
        // to the component, which builds its model from the tree instead of from text.
        Component().LoadQueryFromAST(std::move(statement));
    }
    QString NormalizedSubQuery(const QString& ASQL) {
        // The temporary tree lives until the end of the full expression, so the raw pointer stays
        // valid while TextOf prints it.
        return Component().TextOf(Context()->ParseSubQuery(ASQL).get());
    }
    // Gives the expected preview text by printing the parsed statement with the context's builder
    // for the server, the form in which previews are compared.
    QString ForServer(const QString& ASQL) {
        auto statement = Context()->ParseSelect(ASQL);
        return statement->SimpleSQL(Context()->SQLBuilderExpressionForServer());
    }
};

} // namespace

TEST_F(SubQueryTest, StatementsComeBackAsTheyWereLoaded) {
    const char* const texts[] = {
        "select a from t",
        "select a from t order by a",
        "select a from t union all select b from u order by a",
        "with c as (select a from t) select x from c",
        kTwoCtes,
        "with c as (select a from t union select b from u order by a) select x from c",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Component().LoadQuery(text);
        EXPECT_EQ(Root()->SQL(), Normalized(text));
        // The text is checked by two routes, the root's own SQL and the tree the component returns
        // for the whole query; both must agree with the normalized input.
        EXPECT_EQ(Component().TextOf(Component().GetResultQueryAST()), Normalized(text));
    }
}

// With a union the ORDER BY belongs to the statement as a whole, without one to the single SELECT
// block. The test loads one of each and looks in both places, since an ORDER BY in the wrong
// place, or in both, would change the written SQL.
TEST_F(SubQueryTest, OrderByStandsWhereTheStatementNeedsIt) {
    Component().LoadQuery("select a from t union select b from u order by a");
    // The model's working tree carries no ORDER BY even though one was loaded: it is held by the
    // first part's select list, and ResultAST puts it on the statement it answers.
    EXPECT_EQ(Root()->SubQueryAST()->OrderBy(), nullptr);
    auto withUnion = qvAstDowncast<TSQLSubSelectStatement>(Root()->ResultAST());
    EXPECT_NE(withUnion->OrderBy(), nullptr);
    EXPECT_EQ(static_cast<TSQLSubQuerySelectExpression*>(withUnion->GetItems(0))->OrderBy(),
              nullptr);
    ASSERT_NE(Root()->FirstSelect()->SelectList()->GetOrderByClause(), nullptr);

    Component().LoadQuery("select a from t order by a");
    auto single = qvAstDowncast<TSQLSubSelectStatement>(Root()->ResultAST());
    EXPECT_EQ(single->OrderBy(), nullptr);
    EXPECT_NE(static_cast<TSQLSubQuerySelectExpression*>(single->GetItems(0))->OrderBy(), nullptr);
    EXPECT_FALSE(Root()->IsQueryWithUnions());
}

TEST_F(SubQueryTest, CommonTableExpressionsBecomeSubQueries) {
    Component().LoadQuery(kTwoCtes);
    ASSERT_EQ(Component().SubQueries.size(), 3);
    TqvSubQuery* c = SubQuery(1);
    TqvSubQuery* d = SubQuery(2);
    // Pointers are compared, so this also fixes the order: sub-queries are listed as their WITH
    // items were written.
    EXPECT_EQ(Root()->SubQueries().GetList(), QList<TqvSubQuery*>({c, d}));
    EXPECT_EQ(c->OwnerSubQuery(), Root());
    EXPECT_EQ(c->Owner(), Root());
    EXPECT_TRUE(c->IsSubQuery());
    EXPECT_TRUE(c->IsSubQueryCTE());
    EXPECT_FALSE(c->IsSubQueryDerivedTable());
    EXPECT_EQ(c->SubQueryCTEIndex(), 0);
    EXPECT_EQ(d->SubQueryCTEIndex(), 1);
    EXPECT_EQ(d->SubQueryCTEClauseAST(), Root()->SubQueryAST()->WithClause());
    // The root is not a common table expression itself, so it has no clause to answer, although it
    // contains the WITH clause that c and d belong to.
    EXPECT_EQ(Root()->SubQueryCTEClauseAST(), nullptr);

    // The WITH item holds a proxy; copies of the statement hold the real sub-select.
    TSQLWithClauseItem* item = d->SubQueryCTEItemAST();
    auto* proxy = dynamic_cast<TqvSubSelectStatementProxy*>(item->SubQuery());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->SubQuery(), d);
    EXPECT_EQ(proxy->Owner(), Root());
    EXPECT_EQ(Root()->SubQueryProxies().size(), 2);
    auto copy = item->Clone(Context());
    EXPECT_EQ(dynamic_cast<TqvSubSelectStatementProxy*>(copy->SubQuery()), nullptr);
    // The clone has lost the link to the model but must still print the same text as d, so the
    // proxy has been replaced by a full sub-select and not by an empty one.
    EXPECT_EQ(Component().TextOf(copy->SubQuery()), d->SQL());

    // Names visible from a part of d: the outer expressions, outermost first.
    EXPECT_EQ(Part(d, 0)->GetVisibleCte(),
              QList<TSQLWithClauseItem*>({c->SubQueryCTEItemAST(), item}));
    TqvCteItemsList ctes;
    TqvFromSourcesList sources;
    Part(Root(), 0)->GatherPrepareAndFixupContext(ctes, sources, true);
    EXPECT_EQ(ctes.size(), 2);
    // The call adds to the list it is given, so the two items found above must go first; otherwise
    // the next check could not tell that this call added none.
    ctes.clear();
    Root()->GatherPrepareAndFixupContext(ctes, sources, false);
    EXPECT_TRUE(ctes.isEmpty());
}

TEST_F(SubQueryTest, EditingASubQueryReachesTheWholeStatement) {
    Component().LoadQuery(kTwoCtes);
    TqvSubQuery* c = SubQuery(1);
    // Counted relative to the load, which may have raised notices of its own; the edit must add
    // exactly one.
    const int changes = Component().QueryChanged;
    c->SetSQL("select z from w");
    EXPECT_EQ(Component().QueryChanged, changes + 1);
    EXPECT_EQ(Root()->SQL(), Normalized("with c as (select z from w), d as (select b from c) "
                                        "select x from c union select y from d"));
    EXPECT_EQ(c->SQL(), NormalizedSubQuery("select z from w"));
    // The edit replaces what c contains, not c itself: the pointer taken before it is still used
    // here, and the number of sub-queries stays at three.
    EXPECT_EQ(Component().SubQueries.size(), 3);

    // Text that does not parse leaves the model as it was.
    EXPECT_THROW(c->SetSQL("select from"), EqvSQLError);
    EXPECT_EQ(c->SQL(), NormalizedSubQuery("select z from w"));
}

TEST_F(SubQueryTest, BlankTextGivesASelectOfAllColumns) {
    Component().LoadQuery(kTwoCtes);
    TqvSubQuery* c = SubQuery(1);
    c->SetSQL("   ");
    EXPECT_EQ(c->SQL(), NormalizedSubQuery("select *"));
    // Without a mandatory FROM the clause is missing altogether; with FromMandatory set, below, it
    // is present but holds no sources.
    EXPECT_EQ(Part(c, 0)->ResultQueryAST()->From(), nullptr);

    Component().Provider()->FromMandatory = true;
    Root()->SetSQL("");
    ASSERT_EQ(Root()->Count(), 1);
    // ResultQueryAST hands over a tree of its own, so it is kept in a variable: from points into
    // it and would dangle if the tree were a temporary.
    std::unique_ptr<TSQLSubQuerySelectExpression> select = Part(Root(), 0)->ResultQueryAST();
    TSQLFromClause* from = select->From();
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->Count(), 0);
    // Blanking the root also removes its WITH clause, so c and d leave the component's list and
    // only the root remains.
    EXPECT_EQ(Component().SubQueries, QList<TqvSubQuery*>({Root()}));
}

TEST_F(SubQueryTest, CaptionsNameTheRole) {
    Component().LoadQuery(kTwoCtes);
    EXPECT_EQ(Root()->Caption(), "Main");
    EXPECT_EQ(SubQuery(2)->Caption(), "CTE: d");
    Component().TabSuffix = "!";
    EXPECT_EQ(SubQuery(1)->Caption(), "CTE: c!");

    // The suffix is cleared first, so that the captions checked below are the bare ones.
    Component().TabSuffix.clear();
    LoadWithExpressionSubQuery();
    ASSERT_EQ(Component().SubQueries.size(), 2);
    // A sub-query inside an expression has no name to show, so its caption is a shortened form of
    // its own SQL.
    EXPECT_EQ(SubQuery(1)->Caption(), "SEL b FRM u");
    // The controls must exist before the notice is sent, as the caption is read back from the
    // root's page.
    Component().CreateControls();
    Root()->NotifySQLUpdated();
    EXPECT_EQ(Component().ControlOf<FakeQueryPage>(Root(), 0)->Caption, "Main");
}

TEST_F(SubQueryTest, DataPreviewRunsTheSubQueryAlone) {
    Component().LoadQuery(kTwoCtes);
    // The WITH clause is kept whole and only the main SELECT is replaced: d reads c, so a preview
    // without c would not run.
    EXPECT_EQ(SubQuery(2)->GetSqlForDataPreview(),
              ForServer("with c as (select a from t), d as (select b from c) select * from d"));
    EXPECT_EQ(Root()->GetSqlForDataPreview(), ForServer(kTwoCtes));

    LoadWithExpressionSubQuery("with c as (select a from t) ");
    ASSERT_EQ(Component().SubQueries.size(), 3);
    // The common table expression c takes index 1, which moves the expression sub-query to 2. Its
    // preview carries the WITH clause too, although this sub-query doesn't read c.
    TqvSubQuery* expressionSubQuery = SubQuery(2);
    EXPECT_FALSE(expressionSubQuery->IsSubQueryCTE());
    EXPECT_EQ(expressionSubQuery->GetSqlForDataPreview(),
              ForServer("with c as (select a from t) select b from u"));
}

TEST_F(SubQueryTest, ExpressionSubQueriesAreOwnedByTheirSelectItem) {
    LoadWithExpressionSubQuery();
    TqvUnionSubQuery* part = Part(Root(), 0);
    TqvSubQuery* inner = SubQuery(1);
    auto* item = dynamic_cast<TqvSelectItem*>(inner->Owner());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Owner(), part->SelectList());
    EXPECT_EQ(inner->SubQuerySelectItem(), item);
    // The direct owner is the select item, while OwnerSubQuery climbs past it and the select list
    // to the nearest enclosing sub-query.
    EXPECT_EQ(inner->OwnerSubQuery(), Root());
    EXPECT_EQ(item->SubQueryProxies().size(), 1);
    EXPECT_EQ(Root()->SQL(), Component().TextOf(Component().GetResultQueryAST()));
    EXPECT_TRUE(Root()->SQL().contains("(Select b From u)"));

    // The owner tree stops at sub-queries unless asked to cross them.
    EXPECT_EQ(Root()->GetChildrenRecursive<TqvSubQuery>(false), QList<TqvSubQuery*>({inner}));
    // Not crossing still finds inner itself, as above, but nothing below it: only the root's one
    // part is counted. Crossing adds inner's part, which makes two.
    EXPECT_EQ(Root()->GetChildrenRecursive<TqvUnionSubQuery>(false).size(), 1);
    EXPECT_EQ(Root()->GetChildrenRecursive<TqvUnionSubQuery>(true).size(), 2);
    EXPECT_EQ(item->GetChildren<TqvSubQuery>(), QList<TqvSubQuery*>({inner}));

    item->AddSubQueriesMenuItems(item->SubQueryProxies());
    ASSERT_EQ(Component().MenuItems.size(), 1u);
    EXPECT_EQ(Component().MenuItems[0]->Text, "SEL b FRM u");
    Component().MenuItems[0]->Click();
    EXPECT_EQ(Component().ActiveSubQuery(), inner);
}

TEST_F(SubQueryTest, ActivePartFollowsRemovalAndTheHostsVeto) {
    Component().LoadQuery("select a from t union select b from u union select c from v");
    TqvUnionSubQuery* a = Part(Root(), 0);
    TqvUnionSubQuery* b = Part(Root(), 1);
    TqvUnionSubQuery* c = Part(Root(), 2);
    EXPECT_EQ(Root()->ActiveUnionSubquery(), a);

    // While the host refuses the change, the call leaves the active part alone; the same call
    // succeeds once it is allowed, and the host is told which part was left.
    Component().AllowUnionChange = false;
    Root()->SetActiveUnionSubquery(b);
    EXPECT_EQ(Root()->ActiveUnionSubquery(), a);
    Component().AllowUnionChange = true;
    Root()->SetActiveUnionSubquery(b);
    EXPECT_EQ(Root()->ActiveUnionSubquery(), b);
    EXPECT_EQ(Component().UnionChangedFrom.last(), a);

    // Freeing the last part activates the one before it, whichever was active.
    Root()->SetActiveUnionSubquery(a);
    // Traced: with a active, freeing c, the last of three, makes b active. Freeing a, which isn't
    // the last, leaves b active. Freeing b leaves no parts, so both the active part and the first
    // select become null.
    c->Free();
    EXPECT_EQ(Root()->ActiveUnionSubquery(), b);
    a->Free();
    EXPECT_EQ(Root()->ActiveUnionSubquery(), b);
    b->Free();
    EXPECT_EQ(Root()->ActiveUnionSubquery(), nullptr);
    EXPECT_EQ(Root()->Count(), 0);
    EXPECT_EQ(Root()->FirstSelect(), nullptr);
}

TEST_F(SubQueryTest, ShownPartHasItsButtonDownAndItsPageVisible) {
    Component().LoadQuery("select a from t union select b from u");
    // The controls are made before the switch, so the checks see the switch update existing
    // buttons and pages: b's page is shown and the first part's is hidden.
    Component().CreateControls();
    TqvUnionSubQuery* b = Part(Root(), 1);
    Root()->SetActiveUnionSubquery(b);
    EXPECT_TRUE(Component().ControlOf<FakeUnionButton>(b, 1)->Down);
    EXPECT_TRUE(Component().ControlOf<FakeUnionPage>(b, 0)->Visible);
    EXPECT_FALSE(Component().ControlOf<FakeUnionPage>(Part(Root(), 0), 0)->Visible);
    EXPECT_EQ(Component().StructureTreeObject, b);
    EXPECT_NE(b->IUnionPage(), nullptr);
}

TEST_F(SubQueryTest, OutputFieldsReachTheCommonTableExpression) {
    Component().LoadQuery("with c as (select a from t) select x from c");
    TqvSubQuery* c = SubQuery(1);
    TSQLWithClauseItem* item = c->SubQueryCTEItemAST();
    auto names = TastAliasExpressionsList::Create(Context());
    for (const char* name : {"p", "q"}) {
        auto alias = TSQLAliasExpression::Create(Context());
        alias->SetAlias(TastTokenIdentifier::Create(Context(), name, false));
        names->Add(std::move(alias));
    }
    // The names are set before the first refresh, because a later refresh with unchanged fields
    // would not apply them.
    item->SetColumnNamesList(std::move(names));

    auto fields = TqvMetadataFieldsList::Create(nullptr, Context());
    fields->AddField(QStringLiteral("a"))->SetFieldTypeName("int");
    c->RefreshFields(fields.get());
    ASSERT_EQ(c->Fields()->Count(), 1);
    // The column names decide the length of the item's list: the sub-query has one field, a, but
    // the names are p and q, so there are two entries. The first takes the name p and the type int
    // from a; q has no field behind it and is still listed.
    ASSERT_EQ(item->FieldsList()->Count(), 2);
    EXPECT_EQ(item->FieldsList()->GetItems(0)->NameStr(), "p");
    EXPECT_EQ(item->FieldsList()->GetItems(0)->FieldTypeName(), "int");
    EXPECT_EQ(item->FieldsList()->GetItems(1)->NameStr(), "q");

    // The same fields again change nothing.
    item->FieldsList()->Clear();
    c->RefreshFields(fields.get());
    EXPECT_EQ(item->FieldsList()->Count(), 0);
    fields->GetItems(0)->SetFieldTypeName("bigint");
    c->RefreshFields(fields.get());
    EXPECT_EQ(item->FieldsList()->Count(), 2);
}

TEST_F(SubQueryTest, LayoutPieceHoldsEveryUnionPartAndItsSql) {
    auto statement = TSQLSelectStatement::Create(Context());
    statement->Add(Component().Block("select a from t"));
    // The tree has the shape a UNION (b UNION c), with the last two parts in a group of their own.
    auto group = TSQLSubQueryExpressions::Create(Context());
    group->Add(Component().Block("select b from u"));
    group->Add(Component().Block("select c from v"));
    statement->Add(std::move(group));
    Component().LoadQueryFromAST(std::move(statement));

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("QuorvaneLayout");
    TSQLBuilder* builder = Context()->SQLBuilderExpression();
    Root()->SaveLayoutXML(document, root, builder);
    pugi::xml_node element = root.child("SubQuery");
    ASSERT_TRUE(element);
    EXPECT_EQ(QString::fromUtf8(element.attribute("SQL").value()), Root()->SQL());
    int parts = 0;
    // Only direct children of the element are visited, so a count of 3 shows that the group is
    // flattened: one part from the plain block and two from the group, all at one level.
    for (pugi::xml_node child : element.children("UnionSubQuery"))
        parts += child ? 1 : 0;
    EXPECT_EQ(parts, 3);
    // Loading takes the same parent node that saving wrote under, not the SubQuery element itself.
    Root()->LoadLayoutXML(root, builder);
}
