// The selection of a union part's boxes, the menus of its union button and of its
// design pane, and the commands they run.

#include "model/union_sub_query.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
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
#include "model/model_messages.h"
#include "model/popup_menu_builder.h"
#include "model/query.h"
#include "model/query_builder_editing.h"
#include "model/sub_query.h"
#include "model/union_group.h"
#include "platform/runtime/exceptions.h"

// ---- selection ----

bool TqvUnionSubQuery::IsDataSourceSelected(const TqvDatasource* ADataSource) const {
    // The list holds non-const pointers, so the cast is needed for the lookup; the datasource is
    // only compared, not changed.
    return fDataSourcesSelection.contains(const_cast<TqvDatasource*>(ADataSource));
}

void TqvUnionSubQuery::SelectDataSource(TqvDatasource* ADataSource) {
    // Null and repeated selections are ignored, so a datasource is in the list once at most.
    if (ADataSource && !fDataSourcesSelection.contains(ADataSource))
        fDataSourcesSelection.append(ADataSource);
}

void TqvUnionSubQuery::DeselectDataSource(TqvDatasource* ADataSource) {
    fDataSourcesSelection.removeAll(ADataSource);
}

void TqvUnionSubQuery::DeleteSelectionDataSources() {
    TqvModelUpdateScope update(this, QStringLiteral("DeleteSelectionDataSources"));
    // A datasource leaves the selection when it is freed.
    while (!fDataSourcesSelection.isEmpty()) {
        // The first element is fetched anew on each pass because the list shrinks while the loop
        // runs.
        TqvDatasource* datasource = fDataSourcesSelection.first();
        datasource->Free();
        // Makes sure that the loop ends even if freeing did not take the datasource out of the
        // list. Only the pointer value is compared here; the freed object is not touched.
        fDataSourcesSelection.removeAll(datasource);
    }
}

void TqvUnionSubQuery::UpdateDataSourcesSelectionUI() {
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    for (TqvDatasource* datasource : GetChildrenRecursive<TqvDatasource>(false))
        if (datasource->DSControl())
            services.RepaintDatasourceFrame(datasource);
}

void TqvUnionSubQuery::UpdateLinks() {
    for (TqvDatasource* datasource : GetChildrenRecursive<TqvDatasource>(false))
        datasource->InvalidateLinks();
}

// ---- menus ----

namespace {

using TqvProviderCapability = bool (TqvBaseSyntaxProvider::*)() const;

// The dialect's answer for the part's place: inside a sub-query, or in the main query.
bool Supported(const TqvUnionSubQuery* APart, TqvProviderCapability AInSubQuery,
               TqvProviderCapability AInMainQuery) {
    const TqvBaseSyntaxProvider* provider = APart->SQLContext()->SyntaxProvider();
    // With no dialect set, nothing counts as supported, and the commands that depend on it are
    // shown disabled.
    if (!provider)
        return false;
    // Calls one of two member functions through a pointer, because a dialect may answer
    // differently for sub-queries and for the main query.
    return (provider->*(APart->RootQuery()->IsSubQuery() ? AInSubQuery : AInMainQuery))();
}

bool UnionsSupported(const TqvUnionSubQuery* APart) {
    return Supported(APart, &TqvBaseSyntaxProvider::IsSupportSubQueryUnions,
                     &TqvBaseSyntaxProvider::IsSupportUnions);
}

bool BracketsSupported(const TqvUnionSubQuery* APart) {
    return Supported(APart, &TqvBaseSyntaxProvider::IsSupportSubQueryBracketsInUnions,
                     &TqvBaseSyntaxProvider::IsSupportBracketsInUnions);
}

bool DerivedTablesSupported(const TqvUnionSubQuery* APart) {
    return Supported(APart, &TqvBaseSyntaxProvider::IsSupportSubQueryDerivedTables,
                     &TqvBaseSyntaxProvider::IsSupportDerivedTables);
}

} // namespace

// Shared by both menus: GetPopupMenu passes null to put the items directly into its menu, and
// GetPopupMenuWA passes the item of its union submenu.
void TqvUnionSubQuery::AddUnionMenuItems(IqvMenuItem* AParent) {
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    auto add = [queryBuilder, AParent](const TqvAstMessage& ACaption,
                                       const TqvMenuClickEvent& AOnClick, bool AEnabled) {
        queryBuilder->AddPopupMenuItem(AParent, qvAstMessage(ACaption), AOnClick,
                                       {.Enabled = AEnabled}, nullptr);
    };
    const bool unions = UnionsSupported(this);
    add(kqvQBNewUnionSubQuery, TqvMenuClickEvent(this, &TqvUnionSubQuery::NewUnionSubQueryClick),
        unions);
    add(kqvQBCopyToNewUnionSubQuery,
        TqvMenuClickEvent(this, &TqvUnionSubQuery::CopyToNewUnionSubQueryClick), unions);
    add(kqvQBEncloseInBrackets, TqvMenuClickEvent(this, &TqvUnionSubQuery::EncloseInBracketsClick),
        BracketsSupported(this));
    // Counts the parts of the whole root query, not just of this group, so the last remaining part
    // cannot be removed from the menu, while the only part inside brackets can.
    add(kqvQBRemove, TqvMenuClickEvent(this, &TqvUnionSubQuery::RemoveClick),
        RootQuery()->PlainUnionSubQueries().size() > 1);
}

QObject* TqvUnionSubQuery::GetPopupMenu(QObject* AForControl) {
    TqvPopupMenuBuilder menu(QueryBuilder());
    TqvUnionGroup* group = ParentQuery();
    // Inside brackets a move is possible even at the edge of the group, because the part then
    // leaves the brackets. In the outermost group the edge is the limit: the first of three parts
    // can move right only.
    const bool nested = group && group->ParentQuery() != nullptr;
    // Without a group the values 0 and 1 make both moves come out disabled.
    const int index = group ? group->IndexOf(this) : 0;
    const int count = group ? group->Count() : 1;
    menu.Add(kqvMoveLeft, TqvMenuClickEvent(this, &TqvUnionSubQuery::MoveLeftClick),
             nested || index > 0);
    menu.Add(kqvMoveRight, TqvMenuClickEvent(this, &TqvUnionSubQuery::MoveRightClick),
             nested || index < count - 1);
    menu.AddSeparator();
    AddUnionMenuItems(nullptr);
    return menu.Finish(this, AForControl);
}

QObject* TqvUnionSubQuery::GetPopupMenuWA(QObject* AForControl) {
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    IqvQueryBuilderEditing& services = qvEditingServices(queryBuilder);
    TqvBaseSQLContext* context = SQLContext();
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    TqvPopupMenuBuilder menu(queryBuilder);
    menu.Add(kqvQBHideUnusedFields,
             TqvMenuClickEvent(this, &TqvUnionSubQuery::HideUnusedFieldsClick), true);
    menu.Add(kqvQBShowUnusedFields,
             TqvMenuClickEvent(this, &TqvUnionSubQuery::ShowUnusedFieldsClick), true);
    // This item is left out when the form is not available, whereas the sub-query item below stays
    // visible and is only disabled.
    if (services.AddObjectFormEnabled())
        menu.Add(kqvAddObject, TqvMenuClickEvent(this, &TqvUnionSubQuery::AddObjectClick), true);
    menu.Add(kqvAddSubQuery, TqvMenuClickEvent(this, &TqvUnionSubQuery::AddDerivedTableClick),
             DerivedTablesSupported(this));
    if (provider && provider->IsSupportCTE()) {
        IqvMenuItem* ctes = menu.Add(kqvAddCTE, TqvMenuClickEvent(), true);
        menu.Add(kqvAddNewCTE, TqvMenuClickEvent(this, &TqvUnionSubQuery::AddNewCTEClick), true,
                 ctes);
        // CTEs are offered from the main query's WITH clause. If the query, its statement or the
        // clause is absent, the submenu holds only the item for a new CTE.
        TqvQuery* mainQuery = queryBuilder->Query();
        TSQLSubSelectStatement* statement = mainQuery ? mainQuery->SubQueryAST() : nullptr;
        TSQLWithClause* clause = statement ? statement->WithClause() : nullptr;
        int offered = clause ? clause->Count() : 0;
        TqvSubQuery* root = RootQuery();
        // Inside a CTE of that same clause only the CTEs before it are offered, since a CTE can
        // refer to earlier ones. At index 2 of 4, items 0 and 1 are listed.
        if (clause && root->IsSubQueryCTE() && root->SubQueryCTEClauseAST() == clause) {
            const int own = root->SubQueryCTEIndex();
            offered = own;
            // A recursive CTE may also refer to itself, but not in its first select, which has to
            // supply the starting rows. In the example above, a later part is offered item 2 as
            // well.
            if (provider->IsSupportRecursiveCTE() && root->FirstSelect() != this)
                offered = own + 1;
        }
        for (int i = 0; i < offered; ++i) {
            TSQLWithClauseItem* item = clause->GetItems(i);
            // The clause item travels as the menu item's data, and AddCTEReferenceClick reads it
            // back, so the click does not depend on the caption.
            queryBuilder->AddPopupMenuItem(
                ctes, item->Name()->SimpleSQL(context->SQLBuilderExpression()),
                TqvMenuClickEvent(this, &TqvUnionSubQuery::AddCTEReferenceClick), {}, item);
        }
    }
    IqvMenuItem* unions = menu.Add(kqvUnionSubMenu, TqvMenuClickEvent(), true);
    AddUnionMenuItems(unions);
    // The cast names the base class that declares EditPropsHandler. The item is enabled only if a
    // properties dialog can be created for this part, which is tried while the menu is being
    // built; without a dialect that attempt is skipped.
    queryBuilder->AddPopupMenuItem(
        nullptr, qvAstMessage(kqvQBEdit),
        TqvMenuClickEvent(static_cast<TqvQueryBuilderControlOwner*>(this),
                          &TqvQueryBuilderControlOwner::EditPropsHandler),
        {.Default = true,
         .Enabled = provider && queryBuilder->CreatePropertiesDialog(this) != nullptr},
        nullptr);
    return menu.Finish(this, AForControl);
}

// ---- union commands ----

void TqvUnionSubQuery::NewUnionSubQueryClick(IqvMenuItem*) {
    TqvUnionGroup* group = ParentQuery();
    QV_ASSERT(group != nullptr);
    TqvModelUpdateScope update(group, QStringLiteral("NewUnionSubQuery"));
    // Add may return null; the active part then stays as it was.
    if (TqvUnionSubQuery* part = group->Add())
        RootQuery()->SetActiveUnionSubquery(part);
}

// Puts a new group in the place of this part and moves the part into it, so that A UNION ALL B
// becomes A UNION ALL (B) when B is enclosed.
void TqvUnionSubQuery::EncloseInBracketsClick(IqvMenuItem*) {
    TqvUnionGroup* parent = ParentQuery();
    QV_ASSERT(parent != nullptr);
    TqvModelUpdateScope update(this, QStringLiteral("EncloseInBrackets"));
    TqvUnionGroup* group = parent->AddGroup();
    if (!group)
        return;
    // The group has to take this part's position while the part is still in the parent, since its
    // index there is the target.
    parent->Move(parent->IndexOf(group), parent->IndexOf(this));
    // The operator joins an item to the one before it. The group now stands in that place, so it
    // takes over the operator, which is read before the part changes its parent.
    const QString unionOperator = UnionOperatorFull();
    SetParentQuery(group);
    group->SetUnionOperatorFull(unionOperator);
}

void TqvUnionSubQuery::RemoveClick(IqvMenuItem*) {
    // Fetched before Free, because no member of this part may be used after it.
    TqvUnionGroup* group = ParentQuery();
    Free();
    // Brackets left empty are removed with their last part, but the root query itself stays even
    // when it is empty.
    if (group && group->Count() == 0 && group != group->RootQuery())
        group->Free();
}

// Moves the part one step to the right, where a bracket counts as a step. The part swaps places
// with a plain neighbour, enters a neighbouring group as its first item, or leaves its own group
// at the end.
void TqvUnionSubQuery::MoveRightClick(IqvMenuItem*) {
    TqvUnionGroup* group = ParentQuery();
    QV_ASSERT(group != nullptr);
    // Taken before any change, because the group may be freed below and the root is still needed
    // for the realignment.
    TqvSubQuery* root = RootQuery();
    const int i = group->IndexOf(this);
    const int n = group->Count();
    if (i < n - 1) {
        if (auto* next = dynamic_cast<TqvUnionGroup*>(group->GetItems(i + 1))) {
            // The group's first item is about to get a predecessor inside the brackets, so it
            // takes the operator that stood before the group. A UNION ALL (B UNION C) becomes (A
            // UNION ALL B UNION C).
            if (next->Count() > 0)
                next->GetItems(0)->SetUnionOperatorFull(next->UnionOperatorFull());
            next->MoveLeftBracketBefore(this);
        } else {
            TqvModelUpdateScope update(group, QStringLiteral("MoveRight"));
            // The first item has no predecessor to be joined to. After the swap this part comes
            // second, so it takes the operator of the item that becomes first: A UNION ALL B turns
            // into B UNION ALL A.
            if (i == 0)
                SetUnionOperatorFull(group->GetItems(1)->UnionOperatorFull());
            group->Move(i, i + 1);
            // The swap changes the order of the parts, so the root's flat list of them has to be
            // sorted again.
            root->SortPlainUnionSubQueries();
        }
    } else if (group->ParentQuery()) {
        // The last part of a nested group steps out behind it: (A, B) becomes (A), B. If it was
        // the only one, the empty group is freed.
        group->MoveRightBracketBefore(this);
        if (group->Count() == 0)
            group->Free();
    } else {
        // The last part of the outermost group has nowhere to go, so the page is not realigned
        // either.
        return;
    }
    root->RealignQueryPage();
}

// The mirror image of MoveRightClick, with the same three kinds of step.
void TqvUnionSubQuery::MoveLeftClick(IqvMenuItem*) {
    TqvUnionGroup* group = ParentQuery();
    QV_ASSERT(group != nullptr);
    TqvSubQuery* root = RootQuery();
    const int i = group->IndexOf(this);
    if (i <= 0) {
        if (!group->ParentQuery())
            return;
        // Once outside, this part stands where the group stood, so it is joined to what precedes
        // it by the group's operator: A UNION ALL (B UNION C) starts turning into A UNION ALL B
        // followed by (C). It is copied first, while the group still exists.
        SetUnionOperatorFull(group->UnionOperatorFull());
        group->MoveLeftBracketAfter(this);
        if (group->Count() == 0)
            group->Free();
    } else if (auto* previous = dynamic_cast<TqvUnionGroup*>(group->GetItems(i - 1))) {
        // No operator has to change here: the part still follows the last item of the previous
        // group, now inside the same brackets.
        previous->MoveRightBracketAfter(this);
    } else {
        TqvModelUpdateScope update(group, QStringLiteral("MoveLeft"));
        // This part becomes the first, and the former first item needs an operator to join it, so
        // it takes over this one's.
        if (i == 1)
            group->GetItems(0)->SetUnionOperatorFull(UnionOperatorFull());
        group->Move(i, i - 1);
        root->SortPlainUnionSubQueries();
    }
    root->RealignQueryPage();
}

// ---- design-pane commands ----

void TqvUnionSubQuery::HideUnusedFieldsClick(IqvMenuItem*) {
    qvEditingServices(QueryBuilder()).SetActiveSubQueryHideUnusedFields(true);
}

void TqvUnionSubQuery::ShowUnusedFieldsClick(IqvMenuItem*) {
    qvEditingServices(QueryBuilder()).SetActiveSubQueryHideUnusedFields(false);
}

void TqvUnionSubQuery::AddObjectClick(IqvMenuItem*) {
    qvEditingServices(QueryBuilder()).ShowAddObjectForm();
}

void TqvUnionSubQuery::AddDerivedTableClick(IqvMenuItem*) {
    AddDerivedTableAt(QString(), QPoint());
}

// References the CTE by its own name while that is free in this part, and otherwise adds a
// numbered alias: a second reference to "cte" gets "cte1". The name and alias built here are owned
// by this method and released when it returns.
TqvDataSourceObject* TqvUnionSubQuery::AddCTEReference(const TastTokenIdentifier* AName) {
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(context);
    // Cloned because AName may still belong to the WITH clause item that it was read from.
    name->AddName(std::unique_ptr<TastToken>(AName->Clone(context)));
    if (IsUniqueAlias(AName))
        return AddObject(name.get(), nullptr);
    std::unique_ptr<TastTokenIdentifier> alias = CreateUniqueAlias(AName->Token());
    return AddObject(name.get(), alias.get());
}

void TqvUnionSubQuery::AddNewCTEClick(IqvMenuItem*) {
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TastTokenIdentifier> name = TastTokenIdentifier::Create(
        context, qvCreateUniqueQueryNameStr(QueryBuilder(), QString()), false);
    // Stays alive until the method returns, so it spans both the new CTE and the reference to it.
    TqvComponentUpdateScope update(QueryBuilder());
    TqvSubQuery* root = RootQuery();
    // A CTE made from inside a CTE goes just before it, into the WITH clause that holds
    // it, so that it can be referred to there.
    if (root->IsSubQueryCTE() && root->OwnerSubQuery())
        root->OwnerSubQuery()->InsertNewCTE(root->SubQueryCTEIndex(), nullptr, name.get());
    else
        QueryBuilder()->Query()->AddNewCTE(nullptr, name.get());
    // Comes last because the CTE has to exist before a datasource can refer to it by name.
    AddCTEReference(name.get());
}

void TqvUnionSubQuery::AddCTEReferenceClick(IqvMenuItem* Sender) {
    // A missing sender, data of another type or an unnamed CTE makes the click do nothing.
    auto* item = Sender ? dynamic_cast<TSQLWithClauseItem*>(Sender->Data()) : nullptr;
    if (!item || !item->Name())
        return;
    AddCTEReference(item->Name());
    qvEditingServices(QueryBuilder()).UpdateSubQueryTabs();
}
