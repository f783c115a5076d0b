/*
 * Implements what the items of a FROM clause share: membership of a group, ownership of the FROM
 * node and a join kind that the links follow. LoadFromAST takes a node and sets its ON condition
 * aside; LoadJoins, called later, turns that condition into links through AddLinksFromExpression.
 * BuildResultAST goes the other way and writes ON from the links into a clone of the node.
 * SetJoinKind pushes a new kind out to the links and may move the item within its group. The
 * constructor subscribes to dialect changes and Destroy ends the subscription.
 */
#include "model/datasource_base.h"

#include "core/foundation/events.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/condition_split.h"
#include "model/control_interface_cast.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/first_error.h"
#include "model/link.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

// Runs in the constructor's initializer list, so a wrong pair of owners is caught before the base
// class is built with it. The constructor relies on this when it casts AUpdateParent to a group
// unchecked.
TqvQueryBuilderControlOwner* CheckedOwner(TqvQueryBuilderControlOwner* AOwner,
                                          TqvQueryBuilderControlOwner* AUpdateParent) {
    const bool isFromClause =
        dynamic_cast<TqvUnionSubQuery*>(AOwner) != nullptr && AUpdateParent == AOwner;
    const bool isGroupItem = dynamic_cast<TqvDatasourceGroup*>(AOwner) != nullptr &&
                             dynamic_cast<TqvDatasourceGroup*>(AUpdateParent) != nullptr;
    QV_ASSERT_MSG(isFromClause || isGroupItem,
                  "A FROM item belongs to its union part, or to its FROM clause and group");
    return AOwner;
}

} // namespace

TqvDatasourceBase* qvDatasourceOfSource(const TSQLFromSource* ASource) {
    if (!ASource || !ASource->Data())
        return nullptr;
    // Data is untyped, so the first cast has to name TqvObject, the type LoadFromAST and
    // BuildResultAST store. The dynamic_cast then gives null when the object behind the node is
    // not a FROM item.
    return dynamic_cast<TqvDatasourceBase*>(static_cast<TqvObject*>(ASource->Data()));
}

// ---- life ----

TqvDatasourceBase::TqvDatasourceBase(TqvQueryBuilderControlOwner* AOwner,
                                     TqvQueryBuilderControlOwner* AUpdateParent,
                                     IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBuilderControlOwner(CheckedOwner(AOwner, AUpdateParent), AUpdateParent,
                                  AQueryBuilder) {
    if (auto* unionSubQuery = dynamic_cast<TqvUnionSubQuery*>(AOwner)) {
        fParentUnionSubQuery = unionSubQuery;
    } else {
        auto* group = static_cast<TqvDatasourceGroup*>(AUpdateParent);
        JoinGroupAsNewItem(group);
        fParentUnionSubQuery = group->ParentUnionSubQuery();
    }
    try {
        SQLContext()->OnSyntaxProviderChangedEvent().AddHandler(
            TNotifyEvent(this, &TqvDatasourceBase::ProviderChanged));
        fSubscribed = true;
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the item leaves its group
        // here; otherwise the group would keep a pointer to an object that no longer exists.
        SetGroup(nullptr);
        throw;
    }
}

TqvDatasourceBase::~TqvDatasourceBase() {
    // Reached without Free only when a descendant's constructor failed.
    if (IsAlive() && !IsDestroying()) {
        if (fSubscribed)
            SQLContext()->OnSyntaxProviderChangedEvent().RemoveHandler(
                TNotifyEvent(this, &TqvDatasourceBase::ProviderChanged));
        if (fGroup)
            fGroup->ExtractItemInternal(this);
    }
}

void TqvDatasourceBase::Destroy() {
    // The steps run through errors, so a failure in one does not keep the later ones from running;
    // Rethrow reports it at the very end.
    TqvFirstError errors;
    if (fSubscribed) {
        fSubscribed = false;
        errors.Run([this] {
            SQLContext()->OnSyntaxProviderChangedEvent().RemoveHandler(
                TNotifyEvent(this, &TqvDatasourceBase::ProviderChanged));
        });
    }
    errors.Run([this] { SetGroup(nullptr); });
    ftmpJoin.reset();
    astFromSource.reset();
    errors.Run([this] { TqvQueryBuilderControlOwner::Destroy(); });
    errors.Rethrow();
}

void TqvDatasourceBase::SetGroup(TqvDatasourceGroup* AValue) {
    if (AValue == fGroup)
        return;
    // The old group lets go while fGroup still names it, and the new one is told once fGroup names
    // that. A null AValue leaves the item with neither a group nor an update parent.
    if (fGroup)
        fGroup->ExtractItemInternal(this);
    fGroup = AValue;
    if (AValue)
        AValue->AddItemInternal(this);
    SetUpdateParent(AValue);
}

void TqvDatasourceBase::JoinGroupAsNewItem(TqvDatasourceGroup* AGroup) {
    // SetGroup without the search of the group's items, which made loading a long FROM
    // list cost the square of its length.
    fGroup = AGroup;
    AGroup->AppendNewItemInternal(this);
    SetUpdateParent(AGroup);
}

void TqvDatasourceBase::ProviderChanged(TqvObject* Sender) {
    // The event holds this method and not the virtual one, which puts the check ahead of every
    // override: an item being destroyed does not react to a dialect change.
    if (!IsDestroying())
        SyntaxProviderChanged(Sender);
}

void TqvDatasourceBase::SyntaxProviderChanged(TqvObject*) {}

// ---- loading ----

bool TqvDatasourceBase::LoadFromAST(std::unique_ptr<TSQLFromSource> fs) {
    QV_ASSERT(fs != nullptr);
    // A caller may hand back the very node the item already holds. Moving it in would then free
    // the node while keeping its address, so fs just gives up its claim instead.
    if (fs.get() != astFromSource.get())
        astFromSource = std::move(fs);
    else
        (void)fs.release();
    astFromSource->SetData(static_cast<TqvObject*>(this));
    ftmpJoin = astFromSource->ExtractJoinOn();
    NotifySQLUpdated();
    return astFromSource->JoinKind() != nullptr;
}

void TqvDatasourceBase::LoadJoins() {
    // Moving the condition out empties ftmpJoin, so a second call finds nothing and adds no
    // duplicate links.
    if (ftmpJoin)
        (void)AddLinksFromExpression(std::move(ftmpJoin));
}

TqvLinksList
TqvDatasourceBase::AddLinksFromExpression(std::unique_ptr<TSQLExpressionItem> AExpression) {
    QV_ASSERT(AExpression != nullptr);
    if (!fGroup || fGroup->IndexOf(this) == 0)
        throw EqvException(
            QStringLiteral("Links cannot be added to the first datasource of the group"));
    TqvLinksList links;
    TqvDatasourceGroup* group = fGroup;
    TqvModelUpdateScope update(group, QStringLiteral("AddLinksFromExpression"));
    // Answers true when it has taken the conjunct; on false the pointer is left untouched, so the
    // conjunct can stay in the rest. For item b with a.id = b.id AND a.x > 5, the first conjunct
    // becomes a simple link and a.x > 5 goes into the one remaining link.
    auto takeSimpleLink = [&](std::unique_ptr<TSQLExpressionItem>& AConjunct) {
        if (!TqvLink::IsSimpleLinkExpression(this, AConjunct.get()))
            return false;
        links.append(
            group->NewLink(this, ExtractFromBrackets(std::move(AConjunct)), lpFrom, false));
        links.last()->CreateControlWhenShown(this);
        return true;
    };
    std::unique_ptr<TSQLExpressionItem> rest =
        qvTakeConjuncts(std::move(AExpression), takeSimpleLink, false);
    if (rest) {
        links.append(group->NewLink(this, std::move(rest), lpFrom, false));
        links.last()->CreateControlWhenShown(this);
    }
    return links;
}

// ---- join kind ----

TSQLJoinKind* TqvDatasourceBase::JoinKind() const {
    return astFromSource ? astFromSource->JoinKind() : nullptr;
}

const TastClassInfo* TqvDatasourceBase::JoinKindClass() const {
    TSQLJoinKind* kind = JoinKind();
    return kind ? kind->ClassInfo() : nullptr;
}

void TqvDatasourceBase::ReplaceJoinKind(std::unique_ptr<TSQLJoinKind> AValue) {
    QV_ASSERT(astFromSource != nullptr);
    astFromSource->SetJoinKind(std::move(AValue));
}

void TqvDatasourceBase::SetJoinKindClass(const TastClassInfo* AValue) {
    if (JoinKindClass() == AValue)
        return;
    std::unique_ptr<TSQLJoinKind> kind;
    if (AValue) {
        kind = qvAstDowncast<TSQLJoinKind>(AValue->NewInstance(SQLContext()));
        // The settings must be copied before SetJoinKind, which frees the current kind.
        if (TSQLJoinKind* current = JoinKind())
            kind->Assign(current);
    }
    SetJoinKind(std::move(kind));
}

void TqvDatasourceBase::SetJoinKind(std::unique_ptr<TSQLJoinKind> AValue) {
    {
        TqvModelUpdateScope update(this, QStringLiteral("SetJoinKind"));
        // The new kind has to be in the node first, because the steps below read it back through
        // JoinKind.
        ReplaceJoinKind(std::move(AValue));
        if (fGroup) {
            LetLinksFollowJoinKind();
            const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
            TSQLJoinKind* kind = JoinKind();
            if (kind && kind->IsRightOuter() && provider && !provider->IsSupportRightANSIJoin())
                TurnRightJoinAround();
        }
        NotifySQLUpdated();
    }
    // The lines are laid out only after the update scope has closed, when the links have their
    // final sides and the item its place.
    RealignLinks();
    InvalidateLinks();
}

void TqvDatasourceBase::LetLinksFollowJoinKind() {
    TSQLJoinKind* kind = JoinKind();
    const TqvQueryBuilderLinkSideType isLeft = kind && kind->IsLeftOuter() ? ltOuter : ltInner;
    const TqvQueryBuilderLinkSideType isRight = kind && kind->IsRightOuter() ? ltOuter : ltInner;
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    const bool whereOuterJoins =
        provider && (provider->IsSupportOracleJoins() || provider->IsSupportTransactSQLJoins());
    const TqvLinksList owned = fGroup->LinksOwnedBy(this);
    // When item b is LEFT joined to a, a link from a to b gets outer on its left side and inner on
    // its right. A simple link running from b to a gets the two swapped, so outer still falls on
    // a.
    for (TqvLink* link : owned) {
        // A link placed in WHERE can carry outer sides only in a dialect with Oracle or
        // Transact-SQL joins; elsewhere it keeps the sides it has.
        if (link->Place() == lpWhere && !whereOuterJoins)
            continue;
        // A simple link whose right end is not in this item runs the other way round.
        if (link->Simple() && !ContainsDatasource(link->RightDatasource(), true))
            link->SetSideTypesInternal(isRight, isLeft);
        else
            link->SetSideTypesInternal(isLeft, isRight);
    }
}

void TqvDatasourceBase::TurnRightJoinAround() {
    // The preserved side goes first, so that the join can be written as a LEFT join.
    TqvLinksList links;
    // The smallest index in this group among the items the links touch, or -1 while none is found.
    // With items a, b, c and c RIGHT joined to a, the indexes are 0 and 2, so the target is 0 and
    // the order becomes c, a, b.
    int target = -1;
    for (TqvLink* link : fGroup->LinksOwnedBy(this)) {
        links.append(link);
        for (TqvDatasourceBase* item : link->Datasources()) {
            const int index = fGroup->IndexOf(item);
            if (index >= 0 && (target < 0 || index < target))
                target = index;
        }
    }
    // Without links there is no item to move in front of, so the order stays.
    if (links.isEmpty())
        return;
    if (target >= 0) {
        TqvDatasourceGroup* group = fGroup;
        group->ExtractItemInternal(this);
        group->InsertItemInternal(target, this);
        group->RequestReorder();
    }
    // The links were collected before the move and are adjusted after it, when the item stands at
    // its new place.
    for (TqvLink* link : std::as_const(links)) {
        if (link->Simple())
            link->SwapSides();
        link->ChooseLinkEnds();
    }
}

// ---- link lines ----

void TqvDatasourceBase::RealignLinks() {
    TqvDatasourceGroup* fromClause =
        fParentUnionSubQuery ? fParentUnionSubQuery->FromClause() : nullptr;
    if (!fromClause)
        return;
    TqvLinksList links;
    // The search covers the whole FROM clause, because a link that ends at this item may belong to
    // another group.
    fromClause->GetLinksRecursive(links);
    for (TqvLink* link : std::as_const(links))
        if (link->LeftDatasource() == this || link->RightDatasource() == this)
            if (IqvLinkControl* line = link->ILinkControl()) {
                line->UpdateLinkGeometry();
                line->Invalidate();
            }
}

void TqvDatasourceBase::InvalidateLinks() {
    if (!fGroup)
        return;
    for (int i = 0; i < fGroup->LinksCount(); ++i) {
        TqvLink* link = fGroup->GetLink(i);
        if (link->LeftDatasource() == this || link->RightDatasource() == this)
            if (IqvLinkControl* line = link->ILinkControl())
                line->Invalidate();
    }
}

// ---- finders ----

void TqvDatasourceBase::GetDatasources(TqvDatasourcesList&) {}

void TqvDatasourceBase::PrependFromSources(TqvFromSourcesList&) {}

void TqvDatasourceBase::GetDatasourceByClass(const TqvDatasourceClassTest& AIsOfClass,
                                             TqvDatasourceItemsList& AList) {
    if (AIsOfClass(this))
        AList.append(this);
}

bool TqvDatasourceBase::ContainsDatasource(const TqvDatasourceBase* ADatasource, bool) {
    return ADatasource == this;
}

void TqvDatasourceBase::UpdateChecks() {}

void TqvDatasourceBase::SaveLayoutXML(pugi::xml_document&, pugi::xml_node, TSQLBuilder*) {}

void TqvDatasourceBase::LoadLayoutXML(pugi::xml_node, TSQLBuilder*) {}

QString TqvDatasourceBase::GetDataSourceName() {
    return GetResultSQL(SQLContext()->SQLBuilderExpression());
}

// ---- syntax trees ----

void TqvDatasourceBase::GetASTChildren(TastNodeBaseList& AList) const {
    TqvQueryBuilderControlOwner::GetASTChildren(AList);
    if (astFromSource)
        AList.push_back(astFromSource.get());
}

std::unique_ptr<TastNode> TqvDatasourceBase::BuildResultAST() {
    if (!astFromSource)
        return nullptr;
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLFromSource> result = astFromSource->Clone(context);
    result->SetData(static_cast<TqvObject*>(this));
    result->SetJoinOn(nullptr);
    // The ON clause is always written from the links, never kept from the text.
    if (fGroup && fGroup->LinksCount() > 0) {
        std::unique_ptr<TSQLExpressionAnd> conditions = TSQLExpressionAnd::Create(context);
        // Only links placed in FROM take part, and one without an expression is passed over. Links
        // a.id = b.id and a.k = b.k owned by b give one ON with both joined by AND. The
        // expressions are cloned, so the links keep their own.
        for (TqvLink* link : fGroup->LinksOwnedBy(this)) {
            if (link->Place() == lpFrom && link->LinkExpression())
                conditions->Add(link->LinkExpression()->Clone(context));
        }
        if (conditions->Count() > 0)
            result->SetJoinOn(SimplifyConditionTree(std::move(conditions)));
    }
    return result;
}
