// Restructuring a union part: a datasource becomes a derived table selecting from it,
// several datasources move into one derived table, and the part is copied into a new
// union part.

#include "model/union_sub_query.h"

#include "core/foundation/dictionaries.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource_group.h"
#include "model/datasource_query.h"
#include "model/edit_nodes.h"
#include "model/link.h"
#include "model/query_builder_editing.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>

namespace {

// The cast is unchecked: the first item of the subquery must be a plain select, as the callers
// here rely on for nodes fresh from qvNewDerivedTableNode.
TSQLFromClause* InnerFromClause(TSQLFromQuery* ANode) {
    auto* select = static_cast<TSQLSubQuerySelectExpression*>(ANode->SubQuery()->GetItems(0));
    return select->From();
}

// A copy of the datasource's FROM node without its join condition, fixed up where the
// datasource stands.
std::unique_ptr<TSQLFromSource> MovableCopyOf(TqvDatasource* ADatasource) {
    // The datasource itself stays untouched; the caller gets and owns the new node. Join condition
    // and kind are cleared because they tie the datasource to neighbours in the outer FROM, which
    // the derived table doesn't contain.
    std::unique_ptr<TSQLFromSource> copy = qvAstDowncast<TSQLFromSource>(ADatasource->ResultAST());
    copy->SetJoinOn(nullptr);
    copy->SetJoinKind(nullptr);
    // Prefixes and names are fixed up while the datasource still stands in its old place, since
    // the names in the copy have their meaning there and not inside the derived table.
    qvRestoreColumnPrefixRecursive(copy.get(), true);
    qvPrepareAndFixupAt(ADatasource, copy.get(), true);
    return copy;
}

// The new item takes the old one's place in its group and its way of joining.
void PutInPlaceOf(TqvDatasourceBase* ANew, TqvDatasourceBase* AOld) {
    TqvDatasourceGroup* group = AOld->Group();
    QV_ASSERT(group != nullptr);
    // The position is read before the new item joins the group, so it is the old item's place
    // whatever joining does to the list. The old item stays in the group; the caller frees it.
    const int index = group->IndexOf(AOld);
    if (ANew->Group() != group)
        ANew->SetGroup(group);
    group->Insert(index, ANew);
    if (TSQLJoinKind* kind = AOld->JoinKind())
        ANew->ReplaceJoinKind(kind->Clone(kind->SQLContext()));
}

// The item of AGroup that holds ADatasource, directly or in nested groups.
TqvDatasourceBase* ItemIn(TqvDatasourceGroup* AGroup, TqvDatasourceBase* ADatasource) {
    // Climbs until the parent is AGroup. For C in group G of the FROM clause, asking for the FROM
    // clause's item gives G. ADatasource must lie below AGroup, otherwise the climb ends at the
    // topmost item.
    TqvDatasourceBase* item = ADatasource;
    while (item->Group() && item->Group() != AGroup)
        item = item->Group();
    return item;
}

// A column read from outside the wrapped datasources: the datasource it reads and the
// column itself.
struct TqvOuterColumn {
    TqvDatasource* Datasource;
    // Points into the tree of the object that uses the column and isn't owned here.
    TSQLObjectColumn* Column;
    // The single name part as text, which serves as the key for finding and applying renames.
    QString Name;
};

using TqvRenamesByDatasource = std::map<TqvDatasource*, std::unique_ptr<TqvFieldRenames>>;

TqvFieldRenames* RenamesOf(const TqvRenamesByDatasource& ARenames, TqvDatasource* ADatasource) {
    // Null means that no column of this datasource is renamed, and callers pass it on as it is.
    const auto found = ARenames.find(ADatasource);
    return found == ARenames.end() ? nullptr : found->second.get();
}

// One-part column references of the whole query bound to a wrapped datasource, leaving
// out the wrapped datasources themselves and the links that move with them.
QList<TqvOuterColumn> OuterColumns(TqvQueryBuilderControlOwner* ARoot,
                                   const TqvDatasourcesList& AWrapped,
                                   const TqvLinksList& AInnerLinks) {
    // References are recognised by the FROM node they are bound to, not by their prefix text, so
    // the map turns that node back into its datasource.
    QHash<const TSQLFromSource*, TqvDatasource*> bySource;
    for (TqvDatasource* datasource : AWrapped)
        bySource.insert(datasource->FromSource(), datasource);
    // The search covers the root and everything below it, not just this union part, because a
    // nested query elsewhere may read a wrapped datasource too.
    QList<TqvQueryBuilderControlOwner*> objects{ARoot};
    objects += ARoot->GetChildrenRecursive<TqvQueryBuilderControlOwner>(true);
    const TqvBaseSyntaxProvider* provider = ARoot->SQLContext()->SyntaxProvider();
    QList<TqvOuterColumn> result;
    for (TqvQueryBuilderControlOwner* object : objects) {
        auto* datasource = dynamic_cast<TqvDatasource*>(object);
        auto* link = dynamic_cast<TqvLink*>(object);
        if ((datasource && AWrapped.contains(datasource)) || (link && AInnerLinks.contains(link)))
            continue;
        for (TSQLObjectColumn* column : object->GetReferencedColumns())
            if (column->Count() == 1 && bySource.contains(column->Datasource()))
                result.append({bySource.value(column->Datasource()), column,
                               provider->TokenToString(column->GetItems(0))});
    }
    return result;
}

// The datasource's name in the query; for an object the schema does not know, and so
// has no name there, the name the statement gives it.
QString RenamePrefix(TqvDatasource* ADatasource) {
    QString name = ADatasource->NameInQuery();
    auto* object = qvAstCast<TSQLFromObject>(ADatasource->FromSource());
    if (name.isEmpty() && object && object->SourceName() && object->SourceName()->Count() > 0)
        name = ADatasource->SQLContext()->SyntaxProvider()->TokenToString(
            object->SourceName()->GetItems(0));
    return name;
}

// A column name that outer references read from two or more wrapped datasources is
// renamed, for each of them, to the datasource's name in the query, "_" and the name.
void CollectRenames(const QList<TqvOuterColumn>& AColumns, TqvRenamesByDatasource& ARenames) {
    std::map<QString, TqvDatasourcesList> users;
    // First pass: for each column name, the different datasources it is read from. Reading the
    // same column of one datasource five times still counts as one user.
    for (const TqvOuterColumn& column : AColumns) {
        TqvDatasourcesList& list = users[column.Name];
        if (!list.contains(column.Datasource))
            list.append(column.Datasource);
    }
    // Inside the derived table two columns of one name would clash. If ID is read from Orders and
    // Customers, the outside gets Orders_ID and Customers_ID; a name read from one datasource only
    // stays as it is.
    for (const auto& [name, datasources] : users) {
        if (datasources.size() < 2)
            continue;
        for (TqvDatasource* datasource : datasources) {
            std::unique_ptr<TqvFieldRenames>& renames = ARenames[datasource];
            if (!renames)
                renames = std::make_unique<TqvFieldRenames>(true);
            renames->Add(name,
                         new TqvNewFieldName(RenamePrefix(datasource) + QLatin1Char('_') + name));
        }
    }
}

// Each wrapped datasource with the one the derived table made of its moved FROM node.
QHash<TqvDatasource*, TqvDatasource*> Counterparts(const TqvDatasourcesList& AWrapped,
                                                   const QList<TSQLFromSource*>& AMovedNodes,
                                                   TqvUnionSubQuery* AInner) {
    TqvDatasourcesList inside;
    AInner->FromClause()->GetDatasources(inside);
    QHash<TqvDatasource*, TqvDatasource*> result;
    for (int i = 0; i < AWrapped.size(); ++i) {
        // The moved nodes are only compared by address and never read, so a pointer whose node was
        // rebuilt during loading does no harm: it just finds no match, and the position in the
        // list decides instead.
        auto same = std::find_if(inside.begin(), inside.end(), [&](TqvDatasource* candidate) {
            return candidate->FromSource() == AMovedNodes.at(i);
        });
        // Loading may rebuild the nodes; the inner FROM then keeps the order they were added.
        result.insert(AWrapped.at(i), same != inside.end() ? *same : inside.value(i));
    }
    return result;
}

} // namespace

TqvDatasourceQuery* TqvUnionSubQuery::ConvertDatasourceToDerivedTable(TqvDatasource* ADatasource) {
    // The datasource must belong to this part itself. The derived table is built around a copy, so
    // when AddDatasourceHelper yields nothing the method returns null with the original still in
    // place.
    QV_ASSERT(ADatasource != nullptr && ADatasource->ParentUnionSubQuery() == this);
    TqvModelUpdateScope update(fFrom, QStringLiteral("ConvertDatasourceToDerivedTable"));
    std::unique_ptr<TSQLFromQuery> node =
        qvNewDerivedTableNode(SQLContext(), qvCreateUniqueQueryNameStr(QueryBuilder(), QString()));
    InnerFromClause(node.get())->Add(MovableCopyOf(ADatasource));
    QPoint position(ADatasource->Left(), ADatasource->Top());
    auto* derived =
        static_cast<TqvDatasourceQuery*>(AddDatasourceHelper(std::move(node), position, dckQuery));
    if (!derived)
        return nullptr;
    // The order matters: the derived table takes over place and join kind while the old datasource
    // still has them, then the references move over, and only then is the old one freed. Null for
    // the renames means that column names stay the same.
    PutInPlaceOf(derived, ADatasource);
    ReplaceDatasourceRefsRecursive(ADatasource, derived, nullptr);
    ADatasource->Free();
    NotifySQLUpdatedRecursive();
    return derived;
}

void TqvUnionSubQuery::ReplaceDatasourceRefs(TqvQueryBuilderControlOwner* AExcept,
                                             TqvDatasource* ADatasource,
                                             TqvFieldRenames* AFieldRenames) {
    // AExcept has two roles: it is the object left out of the replacement and also the old
    // datasource whose references go. ADatasource is the new one. If AExcept is no datasource
    // there is nothing to replace.
    auto* old = dynamic_cast<TqvDatasource*>(AExcept);
    if (!old || !ADatasource)
        return;
    // The start of a half-drawn link is dropped, not moved, because its stored field belongs to
    // the old datasource.
    if (fStartDataSource == old)
        SetStartFieldLink(nullptr, nullptr);
    if (TSQLSubQuerySelectExpression* node = UnionSubQueryAST(); node && old->FromSource())
        qvReplaceReferencesToDatasourceRecursive(node, old->FromSource(), ADatasource->FromSource(),
                                                 AFieldRenames);
}

TqvDatasourceQuery* TqvUnionSubQuery::WrapInSubQuery(TqvDatasourcesList& ADatasources,
                                                     const QString& AAliasBase, QPoint APos) {
    // ADatasources is input and output: on success the list holds only the new derived table,
    // while on null it is unchanged. The datasources must all be of one union part, and a call on
    // another part is passed on to that one.
    QV_ASSERT_MSG(!ADatasources.isEmpty(), "No datasource to wrap");
    TqvUnionSubQuery* host = ADatasources.first()->ParentUnionSubQuery();
    for (TqvDatasource* datasource : ADatasources)
        QV_ASSERT_MSG(datasource->ParentUnionSubQuery() == host,
                      "Datasources of different union parts");
    if (host != this)
        return host->WrapInSubQuery(ADatasources, AAliasBase, APos);

    // The derived table goes where the first wrapped datasource stood. With items A, G holding B
    // and C, and D, wrapping C and D compares 1 for G with 2 for D and gives 1. This must be
    // computed before anything is added or freed.
    int insertAt = fFrom->Count();
    for (TqvDatasource* datasource : ADatasources)
        insertAt = std::min(insertAt, fFrom->IndexOf(ItemIn(fFrom, datasource)));

    std::unique_ptr<TSQLFromQuery> node =
        qvNewDerivedTableNode(SQLContext(), qvCreateUniqueQueryNameStr(QueryBuilder(), AAliasBase));
    // The addresses are noted before each copy is moved into the new node, so that Counterparts
    // can later match the datasources created from them.
    QList<TSQLFromSource*> movedNodes;
    for (TqvDatasource* datasource : ADatasources) {
        std::unique_ptr<TSQLFromSource> copy = MovableCopyOf(datasource);
        movedNodes.append(copy.get());
        InnerFromClause(node.get())->Add(std::move(copy));
    }

    TqvLinksList innerLinks;
    // Only simple links with both ends among the wrapped datasources move inside. Links to other
    // datasources, and conditions that aren't simple, stay outside and are pointed at the derived
    // table later.
    for (TqvLink* link : fFrom->GetChildrenRecursive<TqvLink>(false))
        if (link->Simple() && ADatasources.contains(link->LeftDatasource()) &&
            ADatasources.contains(link->RightDatasource()))
            innerLinks.append(link);

    // Collected while the links and references still point at the original datasources. After the
    // replacement further down, a wrapped datasource could no longer be told from its references.
    const QList<TqvOuterColumn> outerColumns = OuterColumns(RootQuery(), ADatasources, innerLinks);
    TqvRenamesByDatasource renames;
    CollectRenames(outerColumns, renames);

    TqvModelUpdateScope update(fFrom, QStringLiteral("WrapInSubQuery"));
    auto* derived =
        static_cast<TqvDatasourceQuery*>(AddDatasourceHelper(std::move(node), APos, dckQuery));
    if (!derived)
        return nullptr;
    fFrom->Insert(insertAt, derived);

    TqvUnionSubQuery* inner = derived->Query()->FirstSelect();
    const QHash<TqvDatasource*, TqvDatasource*> counterparts =
        Counterparts(ADatasources, movedNodes, inner);

    // The condition is carried over as text and parsed again by the inner part, so its names are
    // resolved against the inner datasources. The outer link is freed afterwards, as its text is
    // needed first.
    for (TqvLink* link : innerLinks) {
        inner->AddLink(counterparts.value(link->LeftDatasource()),
                       counterparts.value(link->RightDatasource()), link->LinkExpressionString());
        link->Free();
    }
    for (const TqvOuterColumn& column : outerColumns) {
        TqvDatasource* counterpart = counterparts.value(column.Datasource);
        // Each column read from outside must be in the inner select list, or the outer reference
        // would find nothing. FindField runs first, so a column read in three places is added
        // once.
        TqvSelectItem* item = inner->SelectList()->FindField(counterpart, column.Column);
        if (!item)
            item = inner->SelectList()->AddField(counterpart, column.Column);
        item->SetSelect(true);
        // The alias comes from the same rename table that is passed to
        // ReplaceDatasourceRefsRecursive below, so the inner alias and the outer reference agree,
        // for example on Orders_ID.
        if (TqvFieldRenames* own = RenamesOf(renames, column.Datasource))
            if (const TqvNewFieldName* renamed = own->TryGet(column.Name))
                item->SetAliasString(renamed->NewFieldName());
    }
    inner->FromClause()->RequestReorder();

    // Taking each datasource off the list before freeing it leaves no freed pointer in the
    // caller's list. References are replaced first, so nothing in the query still reads the
    // datasource when it goes.
    while (!ADatasources.isEmpty()) {
        TqvDatasource* datasource = ADatasources.takeFirst();
        ReplaceDatasourceRefsRecursive(datasource, derived, RenamesOf(renames, datasource));
        datasource->Free();
    }
    // Links that now reach the derived table may still sit in the group where the old datasource
    // stood. They are moved to the derived table's group and their datasource list is loaded
    // again.
    for (TqvLink* link : GetChildrenRecursive<TqvLink>(false))
        if (link->ReferencedDatasources().contains(derived)) {
            link->SetDatasourceGroup(derived->Group());
            link->LoadDatasourcesList(derived);
        }
    NotifySQLUpdatedRecursive();
    ADatasources.append(derived);
    return derived;
}

// ---- copying the part ----

void TqvUnionSubQuery::CopyToNewUnionSubQuery() {
    // The part must stand in a union group, which receives the copy. The statement is taken as a
    // fresh tree and its names are resolved at this part before the new one loads it, so the
    // original isn't touched.
    TqvUnionGroup* group = ParentQuery();
    QV_ASSERT(group != nullptr);
    TqvModelUpdateScope update(group, QStringLiteral("CopyToNewUnionSubQuery"));
    TqvUnionSubQuery* copy = group->Add();
    std::unique_ptr<TSQLSubQuerySelectExpression> select = ResultQueryAST();
    qvRestoreColumnPrefixRecursive(select.get(), true);
    qvPrepareAndFixupAt(this, select.get(), true);
    copy->LoadFromAST(std::move(select));

    // The layout travels through an XML document in memory. It is applied after LoadFromAST, once
    // the copy has the objects it describes, and the same builder writes and reads it so that
    // names in it are spelled alike.
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    const std::unique_ptr<TSQLBuilderFast> builder = TqvSubQuery::CreateLayoutBuilder(SQLContext());
    SaveLayout(document, root, builder.get());
    copy->LoadLayout(root.first_child(), builder.get());
    RootQuery()->SetActiveUnionSubquery(copy);
}

void TqvUnionSubQuery::CopyToNewUnionSubQueryClick(IqvMenuItem*) {
    CopyToNewUnionSubQuery();
}
