// Restructuring a union part: a datasource becomes a derived table selecting from it,
// several datasources move into one derived table, and the part is copied into a new
// union part.

#include "model/union_sub_query.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/datasource_group.h"
#include "model/datasource_query.h"
#include "model/edit_nodes.h"
#include "model/query_builder_editing.h"
#include "model/sub_query.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"

#include <pugixml.hpp>

namespace {

TSQLFromClause* InnerFromClause(TSQLFromQuery* ANode) {
    auto* select = static_cast<TSQLSubQuerySelectExpression*>(ANode->SubQuery->GetItems(0));
    return select->From.get();
}

// A copy of the datasource's FROM node without its join condition, fixed up where the
// datasource stands.
std::unique_ptr<TSQLFromSource> MovableCopyOf(TqvDatasource* ADatasource) {
    std::unique_ptr<TSQLFromSource> copy = qvAstDowncast<TSQLFromSource>(ADatasource->ResultAST());
    copy->JoinOn.reset();
    copy->JoinKind.reset();
    qvRestoreColumnPrefixRecursive(copy.get(), true);
    qvPrepareAndFixupAt(ADatasource, copy.get(), true);
    return copy;
}

// The new item takes the old one's place in its group and its way of joining.
void PutInPlaceOf(TqvDatasourceBase* ANew, TqvDatasourceBase* AOld) {
    TqvDatasourceGroup* group = AOld->Group();
    QV_ASSERT(group != nullptr);
    const int index = group->IndexOf(AOld);
    if (ANew->Group() != group)
        ANew->SetGroup(group);
    group->Insert(index, ANew);
    if (TSQLJoinKind* kind = AOld->JoinKind())
        ANew->ReplaceJoinKind(kind->Clone(kind->SQLContext()));
}

} // namespace

TqvDatasourceQuery* TqvUnionSubQuery::ConvertDatasourceToDerivedTable(TqvDatasource* ADatasource) {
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
    PutInPlaceOf(derived, ADatasource);
    ReplaceDatasourceRefsRecursive(ADatasource, derived, nullptr);
    ADatasource->Free();
    NotifySQLUpdatedRecursive();
    return derived;
}

void TqvUnionSubQuery::ReplaceDatasourceRefs(TqvQueryBuilderControlOwner* AExcept,
                                             TqvDatasource* ADatasource,
                                             TqvFieldRenames* AFieldRenames) {
    auto* old = dynamic_cast<TqvDatasource*>(AExcept);
    if (!old || !ADatasource)
        return;
    if (fStartDataSource == old)
        SetStartFieldLink(nullptr, nullptr);
    if (TSQLSubQuerySelectExpression* node = UnionSubQueryAST(); node && old->FromSource())
        qvReplaceReferencesToDatasourceRecursive(node, old->FromSource(), ADatasource->FromSource(),
                                                 AFieldRenames);
}

// ---- copying the part ----

void TqvUnionSubQuery::CopyToNewUnionSubQuery() {
    TqvUnionGroup* group = ParentQuery();
    QV_ASSERT(group != nullptr);
    TqvModelUpdateScope update(group, QStringLiteral("CopyToNewUnionSubQuery"));
    TqvUnionSubQuery* copy = group->Add();
    std::unique_ptr<TSQLSubQuerySelectExpression> select = ResultQueryAST();
    qvRestoreColumnPrefixRecursive(select.get(), true);
    qvPrepareAndFixupAt(this, select.get(), true);
    copy->LoadFromAST(std::move(select));

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    TSQLBuilderFast builder;
    builder.Assign(SQLContext()->SQLBuilderExpressionForServer());
    builder.SetExpandVirtualFields(false);
    builder.SetExpandVirtualObjects(false);
    SaveLayout(document, root, &builder);
    copy->LoadLayout(root.first_child(), &builder);
    RootQuery()->SetActiveUnionSubquery(copy);
}

void TqvUnionSubQuery::CopyToNewUnionSubQueryClick(IqvMenuItem*) {
    CopyToNewUnionSubQuery();
}
