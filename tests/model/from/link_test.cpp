/*
 * Checks how conditions between datasources become links: splitting ON conditions and WHERE
 * equalities, choosing each link's owner and sides, writing outer joins in the dialect at hand,
 * and editing or removing links. A test loads a statement with its columns bound to their sources,
 * takes links by index from a datasource group, and often compares the root's SQL with the
 * normalized text of the statement. The provider's switches and the component's LoadJoinsFromWhere
 * are shared state: a test sets them before the load that has to see them, or reports a later
 * change through ProviderChanged. After another load the tests fetch the part and its links again
 * instead of using the earlier pointers.
 */
#include "from_test_fixture.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/link.h"
#include "model/select_list.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

class LinkTest : public FromTest {
protected:
    // The index counts the links of AGroup itself. The link inside a nested group is read through
    // that group, with its own index 0.
    TqvLink* Link(TqvDatasourceGroup* AGroup, int AIndex) { return AGroup->GetLink(AIndex); }
    QString Text(TqvLink* ALink) { return ALink->LinkExpressionString(); }
    // The WHERE condition that reached the select list.
    QString Criteria(TqvUnionSubQuery* APart) {
        // The tree comes back owned by the caller and is null when no condition stayed behind, for
        // example when the whole WHERE became links. The helper turns that into an empty string,
        // so test tables can write "".
        std::unique_ptr<TSQLExpressionItem> where =
            APart->SelectList()->GetConditionTree({ctWhere});
        return where ? Component().TextOf(where.get()) : QString();
    }
};

// ---- ON conditions ----

TEST_F(LinkTest, AnOnConditionGivesOneSimpleLinkPerJoinAndOneForTheRest) {
    // The ON condition is split at its AND. The equality naming both a and b becomes link 0, and
    // b.kind = 3, which names b alone, becomes link 1.
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a JOIN b ON a.code = b.acode AND b.kind = 3");
    TqvDatasourceGroup* from = part->FromClause();
    TqvDatasource* a = Datasource(part, "a");
    TqvDatasource* b = Datasource(part, "b");
    ASSERT_EQ(from->LinksCount(), 2);
    TqvLink* simple = Link(from, 0);
    EXPECT_TRUE(simple->Simple());
    EXPECT_EQ(simple->LeftDatasource(), a);
    EXPECT_EQ(simple->RightDatasource(), b);
    EXPECT_EQ(Component().TextOf(simple->LeftField()), "a.code");
    // A bound column has lost its source prefix, so the field has one part. The text still reads
    // a.code because the prefix is written from the bound datasource.
    EXPECT_EQ(simple->LeftField()->Count(), 1);
    // The two lists differ in order: Datasources puts the owner b first, while
    // ReferencedDatasources follows the FROM clause.
    EXPECT_EQ(simple->Datasources(), TqvDatasourceItemsList({b, a}));
    EXPECT_EQ(simple->ReferencedDatasources(), TqvDatasourcesList({a, b}));
    TqvLink* rest = Link(from, 1);
    EXPECT_FALSE(rest->Simple());
    EXPECT_EQ(Text(rest), "b.kind = 3");
    // The line of the rest runs from the item before the owner to the owner.
    EXPECT_EQ(rest->LeftDatasource(), a);
    EXPECT_EQ(rest->RightDatasource(), b);
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM a JOIN b ON a.code = b.acode AND b.kind = 3"));
}

// Brackets and the comparison operator don't matter, but the number of distinct columns does. In
// "a.x = b.y OR a.x > b.y" there are two columns, so the link is simple; "a.x = b.y OR a.x = b.z"
// brings in a third and isn't. An OR stays one link, whereas nested ANDs are flattened: the last
// row gives a.x = b.y, a.z = b.w and b.k = 1, three links.
TEST_F(LinkTest, SimpleMeansTwoDistinctColumnsOneOnEachSide) {
    const struct {
        const char* On;
        int Links;
        bool FirstSimple;
    } cases[] = {
        {"a.x = b.y OR a.z = b.w", 1, false},
        {"(a.x = b.y)", 1, true},
        {"a.x > b.y", 1, true},
        {"(a.x = b.y OR a.x > b.y)", 1, true},
        {"a.x = b.y OR a.x = b.z", 1, false},
        {"a.x = b.y AND (a.z = b.w AND b.k = 1)", 3, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.On);
        const QString text = QStringLiteral("SELECT * FROM a JOIN b ON %1").arg(test.On);
        TqvUnionSubQuery* part = LoadBound(text);
        ASSERT_EQ(part->FromClause()->LinksCount(), test.Links);
        EXPECT_EQ(Link(part->FromClause(), 0)->Simple(), test.FirstSimple);
        // Brackets are removed from both texts because flattened ANDs need not come back with the
        // grouping they were written with. Operands and their order still have to match.
        EXPECT_EQ(Sql().remove('(').remove(')'), Normalized(text).remove('(').remove(')'));
    }
}

TEST_F(LinkTest, TheSidesFollowTheFromOrderNotTheOperands) {
    // The condition names b first on purpose: sides taken from the operands would come out
    // swapped.
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a LEFT JOIN b ON b.acode = a.code");
    TqvLink* link = Link(part->FromClause(), 0);
    EXPECT_EQ(link->LeftDatasource(), Datasource(part, "a"));
    EXPECT_EQ(link->RightDatasource(), Datasource(part, "b"));
    // The outer side is the one whose rows are all kept, so LEFT JOIN gives ltOuter on the left
    // and ltInner on the right.
    EXPECT_EQ(link->LeftType(), ltOuter);
    EXPECT_EQ(link->RightType(), ltInner);
    EXPECT_TRUE(link->IsSupportOuterJoins());
}

TEST_F(LinkTest, TheLinkToANestedGroupIsOwnedByTheGroup) {
    TqvUnionSubQuery* part =
        LoadBound("SELECT * FROM a JOIN (b JOIN c ON b.code = c.bcode) ON a.code = b.acode");
    TqvDatasourceGroup* from = part->FromClause();
    // The cast relies on item 1 being the bracketed join, since a is item 0 of the outer group.
    auto* nested = static_cast<TqvDatasourceGroup*>(from->GetItems(1));
    TqvLink* outer = Link(from, 0);
    EXPECT_TRUE(outer->Simple());
    // The owner is an item of the outer group, so it is the nested group and not b.
    // RightDatasource still answers b, the datasource inside the group that the condition names.
    EXPECT_EQ(outer->DatasourceOwner(), nested);
    EXPECT_EQ(outer->Datasources(), TqvDatasourceItemsList({nested, Datasource(part, "a")}));
    EXPECT_EQ(outer->LeftDatasource(), Datasource(part, "a"));
    EXPECT_EQ(outer->RightDatasource(), Datasource(part, "b"));
    EXPECT_TRUE(Link(nested, 0)->Simple());
    // The search starts at the outer group and reaches links of nested groups. The arguments have
    // to come in left-to-right order: the same pair given as c, b finds nothing.
    EXPECT_EQ(from->FindLink(Datasource(part, "b"), "code", Datasource(part, "c"), "bcode"),
              Link(nested, 0));
    EXPECT_EQ(from->FindLink(Datasource(part, "c"), "bcode", Datasource(part, "b"), "code"),
              nullptr);
}

TEST_F(LinkTest, ANewLinkBelongsToTheLatestItemItRefersTo) {
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a, b, c WHERE a.x = c.y AND a.z = b.w");
    TqvDatasourceGroup* from = part->FromClause();
    std::unique_ptr<TSQLSelectStatement> statement = ParseBound("SELECT * FROM a, b, c");
    auto* select = static_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0));
    (void)select;
    // This condition is parsed on its own, so nothing has bound its columns yet. The steps below
    // do by hand what a bound load does.
    auto condition = Context()->ParseLogicalExpression("a.x = c.y", true, false);
    TqvColumnsList columns;
    qvGetReferencedColumnsRecursive(condition.get(), columns);
    // The prefix a is dropped before the source is set, because a bound column takes its prefix
    // from the source. The order of columns is that of the text: a.x is 0, c.y is 1.
    columns[0]->RemoveFirstPrefix();
    columns[0]->SetDatasource(Datasource(part, "a")->FromSource());
    columns[1]->RemoveFirstPrefix();
    columns[1]->SetDatasource(Datasource(part, "c")->FromSource());
    {
        // The flag lasts until the regrouping at the end of the outermost update.
        TqvModelUpdateScope update(part, QStringLiteral("test"));
        // With a null owner the group works out the owner itself. The condition refers to items 0
        // and 2, so c, the later one, owns the link, and b between them plays no part.
        TqvLink* link = from->AddLinkAST(nullptr, std::move(condition), lpWhere, true);
        EXPECT_EQ(link->DatasourceOwner(), Datasource(part, "c"));
        EXPECT_TRUE(link->NewFlag());
    }

    // A condition over one datasource has no owner to compute.
    auto single = Context()->ParseLogicalExpression("a.x = 1", true, false);
    EXPECT_THROW(from->AddLinkAST(nullptr, std::move(single), lpWhere, false), EqvAssertionFailed);
}

// ---- joins written in WHERE ----

TEST_F(LinkTest, WhereEqualitiesBecomeLinksOnlyWhenAsked) {
    const char* text = "SELECT * FROM a, b WHERE a.x = b.y AND a.z > 5";
    TqvUnionSubQuery* part = LoadBound(text);
    // Without the switch the equality is an ordinary criterion, so both operands reach the select
    // list.
    EXPECT_EQ(part->FromClause()->LinksCount(), 0);
    EXPECT_EQ(Criteria(part), "a.x = b.y And a.z > 5");

    // The switch is read while a statement loads, so the same text has to be loaded again to get
    // the link.
    Component().LoadJoinsFromWhere = true;
    part = LoadBound(text);
    ASSERT_EQ(part->FromClause()->LinksCount(), 1);
    TqvLink* link = Link(part->FromClause(), 0);
    EXPECT_EQ(link->Place(), lpWhere);
    EXPECT_TRUE(link->Simple());
    EXPECT_EQ(link->DatasourceOwner(), Datasource(part, "b"));
    // The equality has moved from the criteria to the link. WhereClauseString puts the two
    // together again, which keeps the written SQL unchanged.
    EXPECT_EQ(Criteria(part), "a.z > 5");
    EXPECT_EQ(part->WhereClauseString(), "a.x = b.y And a.z > 5");
    EXPECT_EQ(Sql(), Normalized(text));
}

// WHERE is stricter than ON: a.x > b.y would be a simple link in an ON condition but stays a
// criterion here, as do an equality within one datasource, one against an expression, and one
// under an OR. The last row shows nested ANDs being searched: a.x = b.y is taken out and "a.z > 5
// And b.w = 2" is left.
TEST_F(LinkTest, OnlyEqualitiesOfTwoDatasourcesOfThePartAreJoins) {
    Component().LoadJoinsFromWhere = true;
    const struct {
        const char* Where;
        int Links;
        const char* Criteria;
    } cases[] = {
        {"a.x = b.y", 1, ""},
        {"(a.x = b.y)", 1, ""},
        {"a.x = b.y OR a.z = 1", 0, "a.x = b.y Or a.z = 1"},
        {"a.x = a.y", 0, "a.x = a.y"},
        {"a.x > b.y", 0, "a.x > b.y"},
        {"a.x = b.y + 1", 0, "a.x = b.y + 1"},
        {"a.z > 5 AND (a.x = b.y AND b.w = 2)", 1, "a.z > 5 And b.w = 2"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Where);
        TqvUnionSubQuery* part =
            LoadBound(QStringLiteral("SELECT * FROM a, b WHERE %1").arg(test.Where));
        EXPECT_EQ(part->FromClause()->LinksCount(), test.Links);
        EXPECT_EQ(Criteria(part), test.Criteria);
    }
}

TEST_F(LinkTest, JoinConditionsGoInFrontOfTheWhereCondition) {
    Component().LoadJoinsFromWhere = true;
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a, b WHERE a.x = b.y");
    TqvDatasourceGroup* from = part->FromClause();
    // Operands counts the top level of the resulting AND, with the join as the first. An AND is
    // merged, giving 1 + 2 = 3, while an OR goes in as one operand, giving 1 + 1 = 2.
    const struct {
        const char* Where;
        int Operands;
    } cases[] = {
        {"a.z > 5", 2},
        {"a.z > 5 AND b.w < 2", 3},
        {"a.z > 5 OR b.w < 2", 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Where);
        // The parsed condition is handed over, and the returned tree is a new owner that holds
        // both the joins and that condition.
        std::unique_ptr<TSQLExpressionItem> where = from->AddWhereJoinConditions(
            Context()->ParseLogicalExpression(test.Where, true, false));
        auto* all = qvAstCast<TSQLExpressionAnd>(where.get());
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(Component().TextOf(all->GetItems(0)), "a.x = b.y");
        EXPECT_EQ(all->Count(), test.Operands);
    }
    // An OR of one AND takes the joins into that AND.
    auto any = TSQLExpressionOr::Create(Context());
    // The OR is built by hand to have a single operand. The result stays an OR at the top, and the
    // join lands first inside its AND.
    any->Add(Context()->ParseLogicalExpression("a.z > 5 AND b.w < 2", true, false));
    std::unique_ptr<TSQLExpressionItem> where = from->AddWhereJoinConditions(std::move(any));
    ASSERT_NE(qvAstCast<TSQLExpressionOr>(where.get()), nullptr);
    EXPECT_EQ(Component().TextOf(where.get()), "a.x = b.y And a.z > 5 And b.w < 2");
    // A null condition is allowed and gives the joins alone.
    EXPECT_EQ(Component().TextOf(from->AddWhereJoinConditions(nullptr).get()), "a.x = b.y");

    // Written back, a remaining OR keeps its brackets.
    part = LoadBound("SELECT * FROM a, b WHERE a.x = b.y AND (a.z > 5 OR b.w < 2)");
    // AND binds tighter than OR, so without the brackets a row with b.w < 2 would pass without
    // meeting the join condition.
    EXPECT_EQ(part->WhereClauseString(), "a.x = b.y And (a.z > 5 Or b.w < 2)");
}

// ---- outer sides ----

TEST_F(LinkTest, ADialectWithoutAnsiJoinsWritesTheJoinsInWhere) {
    const struct {
        bool Oracle;
        bool TransactSQL;
        const char* Result;
    } cases[] = {
        {false, false, "SELECT * FROM a, b WHERE a.x = b.y"},
        {true, false, "SELECT * FROM a, b WHERE a.x = b.y(+)"},
        {false, true, "SELECT * FROM a, b WHERE a.x *= b.y"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Result);
        // ANSI joins are switched on again in each round because the previous round left them off,
        // and the LEFT JOIN has to be loaded as a join before the dialect changes under it.
        Provider()->ANSIJoins = true;
        TqvUnionSubQuery* part = LoadBound("SELECT * FROM a LEFT JOIN b ON a.x = b.y");
        Provider()->ANSIJoins = false;
        Provider()->OracleJoins = test.Oracle;
        Provider()->TransactSQLJoins = test.TransactSQL;
        // Setting the provider's fields tells the model nothing. This call makes it move the join
        // from the FROM clause to WHERE.
        ProviderChanged();
        ASSERT_EQ(part->FromClause()->LinksCount(), 1);
        TqvLink* link = Link(part->FromClause(), 0);
        EXPECT_EQ(link->Place(), lpWhere);
        // A dialect with neither notation can't express an outer side in WHERE, so the link falls
        // back to inner.
        EXPECT_EQ(link->LeftType(), test.Oracle || test.TransactSQL ? ltOuter : ltInner);
        EXPECT_EQ(Datasource(part, "b")->JoinKind(), nullptr);
        EXPECT_EQ(part->FromClauseString(), "a, b");
        QString expected = Normalized("SELECT * FROM a, b WHERE a.x = b.y");
        // The plain inner statement is normalized first, then its condition is swapped for the
        // text after "WHERE ", such as a.x = b.y(+). The dialect's marks therefore never pass
        // through Normalized.
        expected.replace("a.x = b.y", QString::fromLatin1(test.Result).section("WHERE ", 1));
        EXPECT_EQ(Sql(), expected);
    }
}

TEST_F(LinkTest, WhereLinksTakeTheirSidesFromMarksAndStars) {
    Component().LoadJoinsFromWhere = true;
    Provider()->OracleJoins = true;
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a, b WHERE a.x = b.y");
    TqvLink* link = Link(part->FromClause(), 0);
    link->SetLeftType(ltOuter);
    // The mark goes on the side that may lack rows, so an outer left side puts (+) on b.y.
    EXPECT_EQ(part->WhereClauseString(), "a.x = b.y(+)");
    EXPECT_EQ(link->LeftType(), ltOuter);
    link->SetRightType(ltOuter);
    EXPECT_EQ(part->WhereClauseString(), "a.x(+) = b.y(+)");
    link->SetDefaultLinkType(dltInner);
    EXPECT_EQ(part->WhereClauseString(), "a.x = b.y");

    // A mark read from the text keeps the other side's rows.
    std::unique_ptr<TSQLSelectStatement> statement =
        ParseBound("SELECT * FROM a, b WHERE a.x = b.y");
    auto* select = static_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0));
    TqvColumnsList columns;
    qvGetReferencedColumnsRecursive(select->Where(), columns);
    // Column 1 is b.y. The mark is set on the tree before the load, and the link must read it back
    // as an outer left side.
    columns[1]->SetOuterJoin(true);
    part = LoadStatement(std::move(statement));
    link = Link(part->FromClause(), 0);
    EXPECT_EQ(link->LeftType(), ltOuter);
    EXPECT_EQ(link->RightType(), ltInner);

    Provider()->OracleJoins = false;
    Provider()->TransactSQLJoins = true;
    part = LoadBound("SELECT * FROM a, b WHERE a.x = b.y");
    link = Link(part->FromClause(), 0);
    link->SetDefaultLinkType(dltRight);
    // Here dltRight makes the left side outer, which is written *=, and dltFull makes both outer,
    // written *=*.
    EXPECT_EQ(part->WhereClauseString(), "a.x *= b.y");
    link->SetDefaultLinkType(dltFull);
    EXPECT_EQ(part->WhereClauseString(), "a.x *=* b.y");
    link->SetDefaultLinkType(dltInner);
    EXPECT_EQ(part->WhereClauseString(), "a.x = b.y");
}

TEST_F(LinkTest, TheDefaultLinkTypeSetsTheOwnersJoin) {
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a JOIN b ON a.x = b.y");
    TqvLink* link = Link(part->FromClause(), 0);
    // The constant names the side opposite to the one kept: dltLeft leaves the left side inner,
    // makes the right one outer and gives the owner b a right join kind.
    link->SetDefaultLinkType(dltLeft);
    EXPECT_EQ(link->LeftType(), ltInner);
    EXPECT_EQ(link->RightType(), ltOuter);
    EXPECT_EQ(Datasource(part, "b")->JoinKindClass(), TSQLJoinKindRight::StaticClassInfo());
    link->SetDefaultLinkType(dltFull);
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM a FULL JOIN b ON a.x = b.y"));
}

TEST_F(LinkTest, ARightJoinTurnsRoundWhereTheDialectHasNone) {
    Provider()->RightJoins = false;
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a JOIN b ON a.x = b.y");
    TqvDatasource* a = Datasource(part, "a");
    TqvDatasource* b = Datasource(part, "b");
    // Since a right join can't be written, the two items change places. The link then belongs to
    // a, now the later item, and its left and right sides swap too.
    b->SetJoinKindClass(TSQLJoinKindRight::StaticClassInfo());
    TqvDatasourceGroup* from = part->FromClause();
    EXPECT_EQ(from->IndexOf(b), 0);
    TqvLink* link = Link(from, 0);
    EXPECT_EQ(link->DatasourceOwner(), a);
    EXPECT_EQ(link->LeftDatasource(), b);
    EXPECT_EQ(link->RightDatasource(), a);
}

// ---- cardinality ----

TEST_F(LinkTest, ForeignKeysGiveTheCardinalityOfASimpleLink) {
    TqvMetadataTable* a = AddTable("a", {"code", "x"});
    TqvMetadataTable* b = AddTable("b", {"acode", "y"});
    // Both helpers return owning pointers. The AddRelation calls below pass them with get(), so
    // these temporaries live just until the end of that statement.
    auto names = [&](const char* AName) {
        auto list = TqvMetadataQualifiedNamesList::Create(nullptr, Context());
        list->Add(QString::fromLatin1(AName));
        return list;
    };
    auto identifier = [&](const char* AName) {
        return TastTokenIdentifier::Create(Context(), QString::fromLatin1(AName), false);
    };
    const char* text = "SELECT * FROM a JOIN b ON a.code = b.acode";
    TqvLink* link = Link(LoadBound(text)->FromClause(), 0);
    // No relation exists at this point, so this is the baseline: no relation and an unknown
    // cardinality.
    EXPECT_EQ(link->MetadataRelation(), nullptr);
    EXPECT_EQ(link->LeftCardinality(), qblcUnknown);

    // The key on a, the child b.
    TqvMetadataRelation* relation = a->Relations()->AddRelation(
        names("code").get(), nullptr, identifier("b").get(), names("acode").get(), nullptr);
    link = Link(LoadBound(text)->FromClause(), 0);
    EXPECT_EQ(link->MetadataRelation(), relation);
    EXPECT_EQ(link->LeftCardinality(), qblcOne);
    EXPECT_EQ(link->RightCardinality(), qblcMany);
    // The relation covers code, not x, so a join of the same two tables on another field gets no
    // cardinality.
    link = Link(LoadBound("SELECT * FROM a JOIN b ON a.x = b.acode")->FromClause(), 0);
    EXPECT_EQ(link->RightCardinality(), qblcUnknown);

    // The same key stored the other way round on b.
    a->Relations()->Clear();
    TqvMetadataRelation* inverted = b->Relations()->AddRelation(
        names("acode").get(), nullptr, identifier("a").get(), names("code").get(), nullptr);
    // The relation now sits on the child and points to a. Inverted makes b the many side, so the
    // expected cardinalities equal those of the key stored on a.
    inverted->SetInverted(true);
    link = Link(LoadBound(text)->FromClause(), 0);
    EXPECT_EQ(link->MetadataRelation(), inverted);
    EXPECT_EQ(link->LeftCardinality(), qblcOne);
    EXPECT_EQ(link->RightCardinality(), qblcMany);
}

// ---- the link's life ----

TEST_F(LinkTest, TheConditionTextCanBeReplacedButNotWithNonsense) {
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a JOIN b ON a.x = b.y");
    TqvLink* link = Link(part->FromClause(), 0);
    // The text fails to parse and throws, and the link must still hold its former condition.
    EXPECT_THROW(link->SetLinkExpressionString("a.x = = b"), EqvException);
    EXPECT_EQ(Text(link), "a.x = b.y");
    link->SetLinkExpressionString("a.x = b.y AND a.z = 1");
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM a JOIN b ON a.x = b.y AND a.z = 1"));
}

TEST_F(LinkTest, RemovingTheFirstOfTwoItemsRemovesTheLink) {
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a JOIN b ON b.kind = 3, c");
    EXPECT_EQ(part->FromClause()->LinksCount(), 1);
    // Item 2 is c, which the link doesn't involve, so the link stays. Deleting item 0 then leaves
    // b alone with nothing before it to join, and the link goes although its condition names b
    // only.
    part->FromClause()->Delete(2);
    EXPECT_EQ(part->FromClause()->LinksCount(), 1);
    part->FromClause()->Delete(0);
    EXPECT_EQ(part->FromClause()->LinksCount(), 0);
}

TEST_F(LinkTest, LinksGetTheirLinesWithTheControls) {
    TqvUnionSubQuery* part = LoadBound("SELECT * FROM a JOIN b ON a.x = b.y");
    Component().CreateControls();
    TqvLink* link = Link(part->FromClause(), 0);
    auto* line = Component().ControlOf<FakeLinkLine>(link, 0);
    ASSERT_NE(line, nullptr);
    // A change of join kind on the owner has to reach the existing line, which is both laid out
    // and drawn again.
    Datasource(part, "b")->SetJoinKindClass(TSQLJoinKindLeft::StaticClassInfo());
    EXPECT_GT(line->GeometryUpdates, 0);
    EXPECT_GT(line->Invalidated, 0);
    // A new link made while the controls exist gets its line at once.
    Datasource(part, "b")->AddLinksFromExpression(
        Context()->ParseLogicalExpression("b.k = 1", true, false));
    ASSERT_EQ(part->FromClause()->LinksCount(), 2);
    EXPECT_NE(Component().ControlOf<FakeLinkLine>(Link(part->FromClause(), 1), 0), nullptr);
}

} // namespace
