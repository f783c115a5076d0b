// The commands of a sub-query that is a common table expression or a derived table:
// adding CTEs, renaming and deleting them, their usages, and renaming a derived table.

#include "model/sub_query.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/component_update_scope.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/edit_messages.h"
#include "model/edit_nodes.h"
#include "model/popup_menu_builder.h"
#include "model/query.h"
#include "model/query_builder_editing.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"
#include "model/user_interaction.h"
#include "platform/runtime/exceptions.h"

namespace {

// Every sub-query of the component, the main query first.
QList<TqvSubQuery*> AllSubQueries(IqvQueryBuilder* AQueryBuilder) {
    TqvQuery* root = AQueryBuilder->Query();
    if (!root)
        return {};
    QList<TqvSubQuery*> list = root->GetChildrenRecursive<TqvSubQuery>(true);
    list.prepend(root);
    return list;
}

// The object datasources of every union part of the model that refer to the CTE.
QList<TqvDataSourceObject*> CTEReferences(IqvQueryBuilder* AQueryBuilder, const TqvSubQuery* ACTE) {
    QList<TqvDataSourceObject*> references;
    for (TqvSubQuery* subQuery : AllSubQueries(AQueryBuilder))
        for (TqvUnionSubQuery* part : subQuery->PlainUnionSubQueries()) {
            // GetDatasources appends to the list it is given, so each part gets a fresh one; a
            // shared list would bring the datasources of earlier parts back and report their
            // references again.
            TqvDatasourcesList datasources;
            part->FromClause()->GetDatasources(datasources);
            // The match is on the sub-query object, not on name text. A part that names the CTE
            // twice, as in a self-join, puts two entries in the result; GetCTEUsages reduces them
            // to one part.
            for (TqvDatasource* datasource : std::as_const(datasources))
                if (auto* object = dynamic_cast<TqvDataSourceObject*>(datasource);
                    object && object->SubQueryCTE() == ACTE)
                    references.append(object);
        }
    return references;
}

// The union parts among the group's own items.
QList<TqvUnionSubQuery*> UnionSubQueriesOf(const TqvUnionGroup* AGroup) {
    QList<TqvUnionSubQuery*> parts;
    // A null group ends the loop at once and gives an empty list. Items of another kind are
    // skipped without leaving a gap, and group order is kept, since the menu numbers the parts by
    // their position here.
    for (int i = 0; AGroup && i < AGroup->Count(); ++i)
        if (auto* part = dynamic_cast<TqvUnionSubQuery*>(AGroup->GetItems(i)))
            parts.append(part);
    return parts;
}

// The identifier the text names; raises a clear error for text that is no name.
std::unique_ptr<TastTokenIdentifier> NameOf(TqvBaseSQLContext* AContext, const QString& AText) {
    std::unique_ptr<TastTokenIdentifier> name = AContext->ParseIdentifierQuoteIfNeed(AText);
    if (!name)
        throw EqvException(qvAstMessage(kqvQBInvalidName, {AText}));
    return name;
}

} // namespace

// ---- names ----

bool TqvSubQuery::IsUniqueCTEName(const TastTokenIdentifier* AName) const {
    // Looks only at this sub-query's own WITH clause, so a CTE of the same name in an enclosing
    // query does not count. Without a statement or clause every name is free, and items without a
    // name are passed over.
    TSQLSubSelectStatement* statement = SubQueryAST();
    if (!statement || !statement->WithClause())
        return true;
    TSQLWithClause* clause = statement->WithClause();
    for (int i = 0; i < clause->Count(); ++i)
        if (TSQLWithClauseItem* item = clause->GetItems(i);
            item->Name() && SQLContext()->CompareTokens(item->Name(), AName) == 0)
            return false;
    return true;
}

std::unique_ptr<TastTokenIdentifier>
TqvSubQuery::CreateUniqueCTEName(const QString& APrefix) const {
    // Tries the bare prefix first, then numbers it. With "Cte" and "Cte1" taken, the first two
    // checks fail and the third accepts "Cte2". The number is put after APrefix each time, not
    // after the last attempt, so digits do not pile up.
    std::unique_ptr<TastTokenIdentifier> name =
        TastTokenIdentifier::Create(SQLContext(), APrefix, false);
    for (int i = 1; !IsUniqueCTEName(name.get()); ++i)
        name->SetToken(APrefix + QString::number(i));
    return name;
}

// ---- adding ----

TSQLWithClauseItem* TqvSubQuery::AddNewCTE(const QString& ASubQuery, const QString& AAlias) {
    QV_ASSERT(!ASubQuery.isEmpty() && !AAlias.isEmpty());
    std::unique_ptr<TSQLSubSelectStatement> statement = SQLContext()->ParseSubQuery(ASubQuery);
    std::unique_ptr<TastTokenIdentifier> alias = NameOf(SQLContext(), AAlias);
    return AddNewCTE(statement.get(), alias.get());
}

TSQLWithClauseItem* TqvSubQuery::InsertNewCTE(int AIndex, const QString& ASubQuery,
                                              const QString& AAlias) {
    QV_ASSERT(!ASubQuery.isEmpty() && !AAlias.isEmpty());
    std::unique_ptr<TSQLSubSelectStatement> statement = SQLContext()->ParseSubQuery(ASubQuery);
    std::unique_ptr<TastTokenIdentifier> alias = NameOf(SQLContext(), AAlias);
    // The overload clones both trees, so the ones parsed here can be freed on return. The result
    // belongs to the WITH clause, not to the caller.
    return InsertNewCTE(AIndex, statement.get(), alias.get());
}

TSQLWithClauseItem* TqvSubQuery::AddNewCTE(const TSQLSubSelectStatement* ASubquery,
                                           const TastTokenIdentifier* AAlias) {
    TSQLSubSelectStatement* statement = SubQueryAST();
    // The count is also the index just past the last item: three CTEs give 3, a missing clause
    // gives 0, and both pass the range check of InsertNewCTE.
    const int count = statement && statement->WithClause() ? statement->WithClause()->Count() : 0;
    return InsertNewCTE(count, ASubquery, AAlias);
}

TSQLWithClauseItem* TqvSubQuery::InsertNewCTE(int AIndex, const TSQLSubSelectStatement* ASubquery,
                                              const TastTokenIdentifier* AAlias) {
    QV_ASSERT(AAlias != nullptr && !AAlias->Token().isEmpty());
    TSQLSubSelectStatement* statement = SubQueryAST();
    QV_ASSERT(statement != nullptr);
    QV_ASSERT(AIndex >= 0 &&
              AIndex <= (statement->WithClause() ? statement->WithClause()->Count() : 0));
    TqvBaseSQLContext* context = SQLContext();
    TqvModelUpdateScope update(this, QStringLiteral("InsertNewCTE"));
    std::unique_ptr<TSQLWithClauseItem> item = TSQLWithClauseItem::Create(context);
    item->SetName(AAlias->Clone(context));
    if (ASubquery) {
        std::unique_ptr<TSQLSubSelectStatement> copy = ASubquery->Clone(context);
        qvPrepareAndFixupRecursive(copy.get(), {}, {});
        item->SetSubQuery(std::move(copy));
    } else {
        item->SetSubQuery(qvNewEmptySubSelect(context));
    }
    // The clause is made only when the first CTE arrives, the counterpart of DeleteCTEClick, which
    // drops it with the last one.
    if (!statement->WithClause())
        statement->SetWithClause(TSQLWithClause::Create(context));
    // Taken before the move, after which item is null; the loading step and the caller still need
    // the node.
    TSQLWithClauseItem* added = item.get();
    statement->WithClause()->Insert(AIndex, std::move(item));
    LoadSubQueriesFromAST(added);
    NotifySQLUpdated();
    return added;
}

// ---- renaming ----

bool TqvSubQuery::CanRenameCTETo(const TastTokenIdentifier* ANewName) {
    if (!IsSubQueryCTE())
        return true;
    TqvBaseSQLContext* context = SQLContext();
    TSQLWithClause* clause = SubQueryCTEClauseAST();
    for (int i = 0; i < clause->Count(); ++i)
        if (TSQLWithClauseItem* item = clause->GetItems(i);
            item->Name() && context->IsIdentifiersEqual(item->Name(), ANewName))
            return false;
    // A reference without alias is known in its part by the CTE's name, so the new name must be
    // free there too. For example, in FROM Old, New renaming Old to New would leave two sources
    // called New. A reference with an alias keeps that alias and cannot clash.
    for (TqvDataSourceObject* reference : CTEReferences(QueryBuilder(), this))
        if (reference->Alias().isEmpty() &&
            !reference->ParentUnionSubQuery()->IsUniqueAlias(ANewName))
            return false;
    return true;
}

// Does not test the name for conflicts: callers have to ask CanRenameCTETo first, as
// RenameCTEClick does. The definition and its references change inside one component update.
void TqvSubQuery::RenameCTE(const TastTokenIdentifier* ANewName) {
    QV_ASSERT(IsSubQueryCTE());
    QV_ASSERT(ANewName != nullptr);
    TqvBaseSQLContext* context = SQLContext();
    TqvComponentUpdateScope update(QueryBuilder());
    fWithClauseItem->SetName(ANewName->Clone(context));
    for (TqvDataSourceObject* reference : CTEReferences(QueryBuilder(), this)) {
        TqvModelUpdateScope referenceUpdate(reference, QStringLiteral("RenameCTE"));
        TSQLFromObject* node = reference->DatasourceAST();
        QV_ASSERT(node != nullptr && node->FromObj());
        // The old name is cleared completely because AddName adds a part: without the clearing Old
        // would become a two-part name instead of New. Each node gets its own clone, as it takes
        // ownership of the token.
        node->FromObj()->Clear();
        node->FromObj()->AddName(std::unique_ptr<TastToken>(ANewName->Clone(context)));
        reference->NotifySQLUpdated();
    }
    QueryBuilder()->Query()->NotifySQLUpdatedRecursive();
}

QList<TqvUnionSubQuery*> TqvSubQuery::GetCTEUsages() const {
    QList<TqvUnionSubQuery*> usages;
    for (TqvDataSourceObject* reference : CTEReferences(QueryBuilder(), this))
        if (!usages.contains(reference->ParentUnionSubQuery()))
            usages.append(reference->ParentUnionSubQuery());
    return usages;
}

// ---- commands ----

void TqvSubQuery::RenameCTEClick(IqvMenuItem*) {
    QV_ASSERT(IsSubQueryCTE());
    const QString current = fWithClauseItem->Name() ? fWithClauseItem->Name()->Token() : QString();
    QString input = current;
    if (!qvUserInteraction().InputQuery(qvAstMessage(kqvQBCteRenameCaption),
                                        qvAstMessage(kqvQBCteRenameEnterNewName), input))
        return;
    // Tested before the comparison with the current name, so confirming the empty box of a
    // nameless CTE is an error too, not a silent return.
    if (input.isEmpty())
        throw EqvException(qvAstMessage(kqvQBCteRenameNewNameCannotBeEmpty));
    // Unchanged text has to stop here: CanRenameCTETo also compares with this CTE's own item and
    // would report a conflict with itself.
    if (input == current)
        return;
    std::unique_ptr<TastTokenIdentifier> name = NameOf(SQLContext(), input);
    if (!CanRenameCTETo(name.get()))
        throw EqvException(qvAstMessage(kqvQBCteRenameNewNameConflict, {input}));
    RenameCTE(name.get());
}

void TqvSubQuery::DeleteCTEClick(IqvMenuItem*) {
    QV_ASSERT(IsSubQueryCTE());
    if (!qvUserInteraction().Confirm(qvAstMessage(kqvQBCteRemoveConfirm)))
        return;
    // The deletion below frees this object, so what is needed afterwards is taken into locals
    // first; no member may be read once the item is deleted.
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    TqvQuery* root = queryBuilder->Query();
    TqvComponentUpdateScope update(queryBuilder);
    // The component must not stay on a sub-query that is about to be freed, so the main query
    // becomes active first.
    if (queryBuilder->ActiveSubQuery() == this)
        queryBuilder->SetActiveSubQuery(root);
    TSQLSubSelectStatement* ownerStatement = fOwnerSubquery->SubQueryAST();
    TSQLWithClause* clause = SubQueryCTEClauseAST();
    // Frees the item, its proxy and this sub-query.
    clause->Delete(clause->IndexOf(fWithClauseItem));
    // A WITH clause without items is no clause.
    if (clause->Count() == 0)
        ownerStatement->SetWithClause(nullptr);
    root->NotifySQLUpdatedRecursive();
}

void TqvSubQuery::AddCTEToCurrentSubQueryClick(IqvMenuItem*) {
    QV_ASSERT(IsSubQueryCTE());
    TqvSubQuery* active = QueryBuilder()->ActiveSubQuery();
    TqvUnionSubQuery* target = active ? active->ActiveUnionSubquery() : nullptr;
    if (!target)
        return;
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(context);
    name->AddName(std::unique_ptr<TastToken>(fWithClauseItem->Name()->Clone(context)));
    // The plain name is enough while no source of the part uses it. Otherwise, for instance when
    // the CTE is added a second time, the new object gets a unique alias built from the name.
    if (target->IsUniqueAlias(fWithClauseItem->Name())) {
        target->AddObject(name.get(), nullptr);
        return;
    }
    std::unique_ptr<TastTokenIdentifier> alias = target->CreateUniqueAlias(
        fWithClauseItem->Name()->SimpleSQL(context->SQLBuilderExpression()));
    target->AddObject(name.get(), alias.get());
}

void TqvSubQuery::CTEUsageClick(IqvMenuItem* Sender) {
    // The menu item carries the part that GetNamedSubQueryPopupMenu attached to it; a missing
    // sender or other data makes the click do nothing.
    auto* usage = Sender ? dynamic_cast<TqvUnionSubQuery*>(Sender->Data()) : nullptr;
    if (!usage)
        return;
    QueryBuilder()->SetActiveSubQuery(usage->RootQuery());
    usage->RootQuery()->SetActiveUnionSubquery(usage);
}

void TqvSubQuery::RenameDerivedTableClick(IqvMenuItem*) {
    QV_ASSERT(IsSubQueryDerivedTable());
    TqvDatasourceQuery* datasource = fDerivedTable;
    const QString old = datasource->Alias();
    QString input = old;
    if (!qvUserInteraction().InputQuery(qvAstMessage(kqvQBDerivedTableRenameCaption),
                                        qvAstMessage(kqvQBDerivedTableRenameEnterNewName), input))
        return;
    // Unlike the CTE rename, which raises exceptions, a refusal here shows a message and leaves
    // the alias as it was.
    auto refuse = [](const TqvAstMessage& AMessage, const QString& AText) {
        qvUserInteraction().ShowMessage(mbkError, qvAstMessage(kqvQBError),
                                        qvAstMessage(AMessage, {AText}));
    };
    if (!input.isEmpty() && input != old) {
        std::unique_ptr<TastTokenIdentifier> name = SQLContext()->ParseIdentifierQuoteIfNeed(input);
        if (!name)
            return refuse(kqvQBInvalidName, input);
        TSQLAliasObjectAlias* alias = datasource->AliasAST();
        // A name that equals the present alias as an identifier skips the uniqueness test, which
        // would otherwise run into the datasource's own alias. A datasource without alias counts
        // as renamed.
        const bool renamed = !alias || !alias->Alias() ||
                             !SQLContext()->IsIdentifiersEqual(alias->Alias(), name.get());
        if (renamed && !datasource->ParentUnionSubQuery()->IsUniqueAlias(name.get()))
            return refuse(kqvQBDuplicatedAlias, input);
        input = name->Token();
    }
    // SetAlias takes an empty text as no alias, so an emptied box is given a generated unique name
    // instead and the derived table stays named.
    if (input.isEmpty())
        input = qvCreateUniqueQueryNameStr(QueryBuilder(), QString());
    datasource->SetAlias(input);
}

// ---- the tab's menu ----

QObject* TqvSubQuery::GetNamedSubQueryPopupMenu(QObject* AForControl) {
    if (IsSubQueryDerivedTable()) {
        TqvPopupMenuBuilder menu(QueryBuilder());
        menu.Add(kqvQBRename, TqvMenuClickEvent(this, &TqvSubQuery::RenameDerivedTableClick), true);
        return QueryBuilder()->PopupMenu();
    }
    if (!IsSubQueryCTE())
        return nullptr;
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    TqvPopupMenuBuilder menu(queryBuilder);
    menu.Add(kqvQBRenameCTE, TqvMenuClickEvent(this, &TqvSubQuery::RenameCTEClick), true);
    TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (provider && provider->IsSupportCTE()) {
        const QList<TqvUnionSubQuery*> usages = GetCTEUsages();
        if (usages.isEmpty()) {
            menu.Add(kqvQBCTENoUsages, TqvMenuClickEvent(), false);
        } else {
            IqvMenuItem* parent = menu.Add(kqvQBCTEUsages, TqvMenuClickEvent(), true);
            for (TqvUnionSubQuery* usage : usages) {
                QString caption = usage->RootQuery()->Caption();
                // The position tells the parts of one union apart: the second of three gets "[2]"
                // after the caption, since indexOf counts from 0. A single part gets no number.
                if (const QList<TqvUnionSubQuery*> siblings =
                        UnionSubQueriesOf(usage->ParentQuery());
                    siblings.size() > 1)
                    caption += QStringLiteral("[%1]").arg(siblings.indexOf(usage) + 1);
                queryBuilder->AddPopupMenuItem(parent, caption,
                                               TqvMenuClickEvent(this, &TqvSubQuery::CTEUsageClick),
                                               {}, usage);
            }
        }
    }
    menu.AddSeparator();
    menu.Add(kqvQBDeleteCTE, TqvMenuClickEvent(this, &TqvSubQuery::DeleteCTEClick), true);
    TqvSubQuery* active = queryBuilder->ActiveSubQuery();
    // In a recursive CTE the first part is the starting query and cannot refer to the CTE itself,
    // so the command is left out while that part is the active one.
    if (provider && provider->IsSupportRecursiveCTE() &&
        (!active || FirstSelect() != active->ActiveUnionSubquery()))
        menu.Add(kqvQBAddCTEToCurrentSubQuery,
                 TqvMenuClickEvent(this, &TqvSubQuery::AddCTEToCurrentSubQueryClick), true);
    return menu.Finish(this, AForControl);
}
