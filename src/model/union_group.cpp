#include "model/union_group.h"
#include "model/control_interface_cast.h"

#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/edit_nodes.h"
#include "model/erase_from_back.h"
#include "model/first_error.h"
#include "model/model_messages.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <vector>

TqvUnionGroup::TqvUnionGroup(TqvQueryBuilderControlOwner* AOwner, IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBase(AOwner, AQueryBuilder) {}

void TqvUnionGroup::Destroy() {
    TqvFirstError errors;
    errors.Run([this] { FreeItems(); });
    // A part that is still listed survives the group and moves to the root.
    while (!fItems.isEmpty()) {
        TqvQueryBase* part = fItems.last();
        errors.Run([this, part] { part->ParentQueryDestroyed(this); });
        // Normally the part left the list on its way; after an error it leaves all the same.
        if (fItems.removeAll(part) > 0)
            part->fListedInParent = false;
    }
    errors.Run([this] { TqvQueryBase::Destroy(); });
    errors.Rethrow();
}

void TqvUnionGroup::FreeItems() {
    qvFreeEachLastFirst(fItems);
}

// ---- the item list ----

TqvQueryBase* TqvUnionGroup::GetItems(int i) const {
    qvAstCheckListIndex(i, Count());
    return fItems[i];
}

// A group holds each part once; parts are freed last first, so the search starts at the
// end (from the front, freeing a long UNION chain cost the square of its length).
int TqvUnionGroup::IndexOf(const TqvQueryBase* AItem) const {
    return int(fItems.lastIndexOf(const_cast<TqvQueryBase*>(AItem)));
}

int TqvUnionGroup::Remove(const TqvQueryBase* AItem) {
    // A part of a nested group, removed from its root on its way out, is not searched for.
    if (!AItem || !Holds(AItem))
        return -1;
    const int index = IndexOf(AItem);
    if (index >= 0)
        TakeOutAt(index);
    return index;
}

void TqvUnionGroup::Delete(int AIndex) {
    qvAstCheckListIndex(AIndex, Count());
    TakeOutAt(AIndex);
}

// Every change of which parts the list holds goes through List, Unlist and TakeOutAt, so
// that a part's listed state always tells whether its group's list holds it.

bool TqvUnionGroup::Holds(const TqvQueryBase* APart) const {
    return APart->fParentQuery == this && APart->fListedInParent;
}

void TqvUnionGroup::List(TqvQueryBase* APart) {
    fItems.append(APart);
    APart->fListedInParent = true;
}

void TqvUnionGroup::Unlist(TqvQueryBase* APart) {
    // A part taken out by Remove or Delete is not searched for: that search found nothing
    // after scanning the whole list, which made freeing a long UNION chain cost its square.
    if (!Holds(APart))
        return;
    APart->fListedInParent = false;
    qvEraseOnceFromBack(fItems, APart);
}

void TqvUnionGroup::TakeOutAt(int AIndex) {
    fItems[AIndex]->fListedInParent = false;
    fItems.removeAt(AIndex);
}

void TqvUnionGroup::Move(int CurIndex, int NewIndex) {
    qvAstCheckListIndex(CurIndex, Count());
    qvAstCheckListIndex(NewIndex, Count());
    fItems.move(CurIndex, NewIndex);
    NotifySQLUpdated();
    // The flat list of union parts follows the tree order.
    if (RootQuery())
        RootQuery()->SortPlainUnionSubQueries();
}

void TqvUnionGroup::GatherUnionSubQueries(QList<TqvUnionSubQuery*>& AToList) const {
    for (TqvQueryBase* item : fItems) {
        if (auto* part = dynamic_cast<TqvUnionSubQuery*>(item)) {
            AToList.append(part);
            continue;
        }
        auto* group = dynamic_cast<TqvUnionGroup*>(item);
        QV_ASSERT(group != nullptr);
        group->GatherUnionSubQueries(AToList);
    }
}

QList<TqvUnionSubQuery*> TqvUnionGroup::GetUnionSubQueriesList() const {
    QList<TqvUnionSubQuery*> list;
    list.reserve(Count());
    GatherUnionSubQueries(list);
    return list;
}

TSQLSubQueryExpressions* TqvUnionGroup::UnionGroupAST() const {
    return static_cast<TSQLSubQueryExpressions*>(QueryBaseAST());
}

IqvControl* TqvUnionGroup::ILeftBracket() const {
    return qvControlInterface<IqvControl>(LeftBracket());
}

IqvControl* TqvUnionGroup::IRightBracket() const {
    return qvControlInterface<IqvControl>(RightBracket());
}

QObject* TqvUnionGroup::CreateControlAt(int i) {
    return CreateControlOfKind(i, {ckLeftBracket, ckRightBracket, ckUnionOperator});
}

// ---- loading and the result tree ----

void TqvUnionGroup::LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) {
    TqvQueryBase::LoadFromAST(qvAstDowncast<TSQLSubQueryExpressions>(std::move(astQuery)));
    LoadItemsFromAST();
}

void TqvUnionGroup::LoadItemsFromAST() {
    TSQLSubQueryExpressions* node = UnionGroupAST();
    QV_ASSERT(node != nullptr);
    TqvModelUpdateScope update(this, QStringLiteral("LoadFromAST"));
    // The node keeps only the group's own data; each part takes its operand over.
    std::vector<std::unique_ptr<TSQLSubQueryExpression>> operands(std::size_t(node->Count()));
    for (int i = node->Count() - 1; i >= 0; --i)
        operands[std::size_t(i)] = node->Extract(i);
    for (std::unique_ptr<TSQLSubQueryExpression>& operand : operands) {
        if (qvAstCast<TSQLSubQuerySelectExpression>(operand.get()))
            AddUnionSubQueryFromAST(
                qvAstDowncast<TSQLSubQuerySelectExpression>(std::move(operand)));
        else if (qvAstCast<TSQLSubQueryExpressions>(operand.get()) &&
                 !qvAstCast<TSQLSubSelectStatementProxy>(operand.get()))
            AddUnionGroupFromAST(qvAstDowncast<TSQLSubQueryExpressions>(std::move(operand)));
        // Anything else is no operand the model can show; it is dropped.
    }
    NotifySQLUpdated();
}

template <class TPart, class TNode>
TPart* TqvUnionGroup::AddPartFromAST(std::unique_ptr<TNode> ANode) {
    QV_ASSERT(RootQuery() != nullptr);
    TPart* part = nullptr;
    {
        TqvModelUpdateScope update(this, QStringLiteral("AddPartFromAST"));
        part = new TPart(RootQuery(), QueryBuilder());
        std::exception_ptr loadError;
        {
            TqvModelUpdateScope partUpdate(part, QStringLiteral("AddPartFromAST"));
            try {
                part->SetParentQuery(this);
                part->LoadFromAST(std::move(ANode));
            } catch (...) {
                loadError = std::current_exception();
            }
        }
        // No half-loaded part stays in the model.
        if (loadError) {
            part->Free();
            std::rethrow_exception(loadError);
        }
    }
    if (part->IsOwnerControlsCreated())
        part->CreateControl();
    return part;
}

TqvUnionSubQuery*
TqvUnionGroup::AddUnionSubQueryFromAST(std::unique_ptr<TSQLSubQuerySelectExpression> ANode) {
    TqvUnionSubQuery* part = AddPartFromAST<TqvUnionSubQuery>(std::move(ANode));
    if (part->UnionButton())
        RootQuery()->RealignQueryPage();
    return part;
}

TqvUnionGroup* TqvUnionGroup::AddUnionGroupFromAST(std::unique_ptr<TSQLSubQueryExpressions> ANode) {
    TqvUnionGroup* group = AddPartFromAST<TqvUnionGroup>(std::move(ANode));
    if (group->LeftBracket())
        RootQuery()->RealignQueryPage();
    return group;
}

std::unique_ptr<TastNode> TqvUnionGroup::BuildResultAST() {
    std::unique_ptr<TSQLSubQueryExpressions> result =
        qvAstDowncast<TSQLSubQueryExpressions>(UnionGroupAST()->Clone(SQLContext()));
    for (TqvQueryBase* item : std::as_const(fItems))
        if (std::unique_ptr<TastNode> part = item->ResultASTForParent())
            result->Add(qvAstDowncast<TSQLSubQueryExpression>(std::move(part)));
    return result;
}

// ---- adding, inserting and clearing parts ----

void TqvUnionGroup::CheckUnionsSupported() const {
    TqvSubQuery* root = RootQuery();
    if (!root || root->PlainUnionSubQueries().isEmpty())
        return;
    // Without a dialect there is nothing to refuse.
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!provider)
        return;
    if (root->IsMainQuery() && !provider->IsSupportUnions())
        throw EqvException(qvAstMessage(kqvQBDialectDontSupportUnions));
    if (root->IsSubQuery() && !provider->IsSupportSubQueryUnions())
        throw EqvException(qvAstMessage(kqvQBDialectDontSupportUnionsInSubQueries));
}

void TqvUnionGroup::CheckBracketsSupported() const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!provider)
        return;
    const TqvUnionGroup* rootQuery = QueryBuilder()->Query();
    if (this == rootQuery) {
        if (!provider->IsSupportBracketsInUnions())
            throw EqvException(qvAstMessage(kqvQBDialectDontSupportUnionsBrackets));
    } else if (!provider->IsSupportSubQueryBracketsInUnions()) {
        throw EqvException(qvAstMessage(kqvQBDialectDontSupportUnionsBracketsInSubQuery));
    }
}

void TqvUnionGroup::CheckInsertIndex(int AIndex) const {
    if (AIndex < 0 || AIndex > Count())
        throw EqvListError(qvFormat(QStringLiteral("List index out of bounds (%d)"), {AIndex}));
}

TqvUnionSubQuery* TqvUnionGroup::Add() {
    CheckUnionsSupported();
    if (IsDestroying())
        return nullptr;
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLSubQuerySelectExpression> select =
        TSQLSubQuerySelectExpression::Create(context);
    select->SetSelectItems(qvNewAllColumnsList(context));
    select->SetFrom(TSQLFromClause::Create(context));
    return AddUnionSubQueryFromAST(std::move(select));
}

TqvUnionGroup* TqvUnionGroup::AddGroup() {
    CheckBracketsSupported();
    if (IsDestroying())
        return nullptr;
    return AddUnionGroupFromAST(TSQLSubQueryExpressions::Create(SQLContext()));
}

template <class TPart>
TPart* TqvUnionGroup::InsertPart(int AIndex, void (TqvUnionGroup::*ACheck)() const,
                                 TPart* (TqvUnionGroup::*AAdd)()) {
    CheckInsertIndex(AIndex);
    (this->*ACheck)();
    TPart* part = nullptr;
    {
        TqvModelUpdateScope update(this, QStringLiteral("Insert"));
        part = (this->*AAdd)();
        if (!part)
            return nullptr;
        Move(IndexOf(part), AIndex);
    }
    if (part->IsOwnerControlsCreated() && !part->ControlsCreated())
        part->CreateControl();
    return part;
}

TqvUnionSubQuery* TqvUnionGroup::Insert(int AIndex) {
    return InsertPart(AIndex, &TqvUnionGroup::CheckUnionsSupported, &TqvUnionGroup::Add);
}

TqvUnionGroup* TqvUnionGroup::InsertGroup(int AIndex) {
    return InsertPart(AIndex, &TqvUnionGroup::CheckBracketsSupported, &TqvUnionGroup::AddGroup);
}

namespace {

// Suspends the alignment of a navigation bar for the scope's lifetime.
class TqvNavBarAlignPause {
public:
    explicit TqvNavBarAlignPause(IqvUnionNavBar* ABar)
        : fBar(ABar) {
        if (fBar)
            fBar->DisableAlign();
    }
    TqvNavBarAlignPause(const TqvNavBarAlignPause&) = delete;
    TqvNavBarAlignPause& operator=(const TqvNavBarAlignPause&) = delete;
    ~TqvNavBarAlignPause() {
        if (!fBar)
            return;
        try {
            fBar->EnableAlign();
        } catch (...) {
            // Re-aligning is cosmetic; the clearing itself is done.
        }
    }

private:
    IqvUnionNavBar* fBar;
};

IqvUnionNavBar* NavBarOf(TqvSubQuery* ASubQuery) {
    if (!ASubQuery || !ASubQuery->ControlsCreated())
        return nullptr;
    IqvSubQueryControl* page = ASubQuery->IQueryPage();
    return page ? page->GetUnionNavBar() : nullptr;
}

} // namespace

void TqvUnionGroup::Clear() {
    TqvNavBarAlignPause pause(NavBarOf(RootQuery()));
    TqvModelUpdateScope update(this, QStringLiteral("Clear"));
    FreeItems();
    NotifySQLUpdated();
}
