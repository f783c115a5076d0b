// The regrouping of a FROM group after its items or links changed: connected items form
// join chains whose items own the links that join them, unconnected ones stand apart,
// lone brackets dissolve, and the join kinds follow the links' outer sides.

#include "model/datasource.h"
#include "model/datasource_group.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/link.h"
#include "model/query_builder_editing.h"
#include "platform/runtime/exceptions.h"

#include <memory>
#include <vector>

namespace {

// The join kind for an item that no link attaches: CROSS JOIN where the syntax has it, else null,
// also when the context has no provider. A null class makes SetKindClass take the kind away, which
// leaves the item after a comma.
const TastClassInfo* CrossOrNone(const TqvBaseSQLContext* AContext) {
    const TqvBaseSyntaxProvider* provider = AContext->SyntaxProvider();
    return provider && provider->IsSupportCrossJoin() ? TSQLJoinKindCross::StaticClassInfo()
                                                      : nullptr;
}

// APlaced is the side of the items already written, AOwn that of the item being joined. The outer
// side is the one whose rows are all kept: placed ltOuter with own ltInner gives LEFT, the reverse
// RIGHT, both outer FULL.
const TastClassInfo* ClassOfSides(TqvQueryBuilderLinkSideType APlaced,
                                  TqvQueryBuilderLinkSideType AOwn) {
    if (APlaced == ltInner)
        return AOwn == ltInner ? TSQLJoinKindInner::StaticClassInfo()
                               : TSQLJoinKindRight::StaticClassInfo();
    return AOwn == ltInner ? TSQLJoinKindLeft::StaticClassInfo()
                           : TSQLJoinKindFull::StaticClassInfo();
}

// The item gets a join kind of the class (none for null), keeping the settings of the
// kind it has.
void SetKindClass(TqvDatasourceBase* AItem, const TastClassInfo* AClass) {
    TSQLJoinKind* current = AItem->JoinKind();
    if (!AClass) {
        AItem->ReplaceJoinKind(nullptr);
        return;
    }
    // A kind of exactly this class stays as the same object, so nothing has to be copied.
    if (current && current->ClassInfo() == AClass)
        return;
    std::unique_ptr<TSQLJoinKind> kind =
        qvAstDowncast<TSQLJoinKind>(AClass->NewInstance(AItem->SQLContext()));
    // The settings are copied before the replacement, because the old kind belongs to the item and
    // need not outlive it.
    if (current)
        kind->Assign(current);
    AItem->ReplaceJoinKind(std::move(kind));
}

// One connected set of items of a group and the links that connect them.
class TDatasourcesSet {
public:
    // Plain pointers to objects of the model: dropping a set frees neither items nor links.
    // WriteToGroup uses both lists up as it places the items.
    TqvDatasourceItemsList Datasources;
    TqvLinksList Links;

    void LoadAllLinkedForDatasource(TqvDatasourceBase* ADatasource,
                                    TqvDatasourceItemsList& ADatasources, TqvLinksList& ALinks);
    void ReorderByTemplate(const TqvDatasourceItemsList& ADatasources);
    bool IsLinkMine(const TqvLink* ALink, const TqvDatasourceBase* ADatasource,
                    const TqvDatasourceItemsList& ADatasources) const;
    bool CanAddDatasource(TqvDatasourceBase* ADatasource,
                          const TqvDatasourceItemsList& ADatasources) const;
    const TastClassInfo* AssignLinksToDatasource(TqvDatasourceBase* ADatasource,
                                                 const TqvDatasourceItemsList& ADatasources);
    void MoveToParentGroup(TqvDatasourceGroup* AGroup);
    void MoveFromChild(TqvDatasourceGroup* AGroup);
    void WriteToGroup(TqvDatasourceGroup* AGroup);

private:
    void NestBinary(TqvDatasourceGroup* AGroup, TqvDatasourceItemsList& APlaced);
};

using TDatasourcesSets = std::vector<std::unique_ptr<TDatasourcesSet>>;

// Grows the set from one item by following links recursively. Both pools are shared with the
// caller and with the deeper calls, and whatever joins the set leaves them, so an item or link
// ends up in one set only.
void TDatasourcesSet::LoadAllLinkedForDatasource(TqvDatasourceBase* ADatasource,
                                                 TqvDatasourceItemsList& ADatasources,
                                                 TqvLinksList& ALinks) {
    ADatasources.removeAll(ADatasource);
    if (!Datasources.contains(ADatasource))
        Datasources.append(ADatasource);
    qsizetype i = ALinks.size() - 1;
    while (i >= 0) {
        TqvLink* link = ALinks[i];
        // Once a single item is left in the pool, every remaining link is taken. For items a and b
        // with one condition on b alone, starting from a leaves only b in the pool, so the
        // condition is taken and brings b into the set of a.
        const bool take = (ADatasources.size() == 1 && !ALinks.isEmpty()) ||
                          link->Datasources().contains(ADatasource) ||
                          Datasources.contains(link->LeftDatasource());
        if (take) {
            // The link leaves the pool before the recursion, so the deeper calls cannot meet it
            // again.
            ALinks.removeAt(i);
            Links.append(link);
            for (TqvDatasourceBase* item : link->Datasources())
                if (!Datasources.contains(item))
                    LoadAllLinkedForDatasource(item, ADatasources, ALinks);
        }
        // The deeper calls may have shortened the pool below i, in which case the walk starts
        // again from its new end. An empty pool gives -1 and ends the loop.
        if (i < ALinks.size())
            --i;
        else
            i = ALinks.size() - 1;
    }
}

// Puts the set's items into the order of the group, since WriteToGroup prefers whichever comes
// first. Each swap fixes one more place from the front: with the group a, b, c, d, the set d, b, a
// becomes a, b, d. The group's last item needs no visit, as it can only be left at the end.
void TDatasourcesSet::ReorderByTemplate(const TqvDatasourceItemsList& ADatasources) {
    if (Datasources.size() < 2)
        return;
    qsizetype target = 0;
    for (qsizetype i = 0; i + 1 < ADatasources.size(); ++i) {
        const qsizetype at = Datasources.indexOf(ADatasources[i]);
        if (at < 0)
            continue;
        Datasources.swapItemsAt(at, target);
        ++target;
    }
}

// Tells whether the item can carry the link in its ON clause once ADatasources are placed. A
// simple link may go to either of its ends, any other condition only to its owner.
bool TDatasourcesSet::IsLinkMine(const TqvLink* ALink, const TqvDatasourceBase* ADatasource,
                                 const TqvDatasourceItemsList& ADatasources) const {
    auto* item = const_cast<TqvDatasourceBase*>(ADatasource);
    const bool attached = ALink->Simple()
                              ? item->ContainsDatasource(ALink->RightDatasource(), true) ||
                                    item->ContainsDatasource(ALink->LeftDatasource(), true)
                              : ALink->DatasourceOwner() == ADatasource;
    if (!attached)
        return false;
    // Apart from the placed items, the link may name this item alone. A link between a and b is
    // not b's while nothing is placed, and becomes b's once a is.
    TqvDatasourceItemsList rest = ALink->Datasources();
    for (TqvDatasourceBase* placed : ADatasources)
        rest.removeAll(placed);
    return rest.size() == 1 && rest.first() == ADatasource;
}

// Tells whether the item can stand next. The first place needs an item without conditions of its
// own; a later place needs at least one link to the placed items, and links that agree on the
// outer sides.
bool TDatasourcesSet::CanAddDatasource(TqvDatasourceBase* ADatasource,
                                       const TqvDatasourceItemsList& ADatasources) const {
    bool answer = ADatasources.isEmpty();
    bool sidesFixed = false;
    TqvQueryBuilderLinkSideType placedSide = ltInner;
    TqvQueryBuilderLinkSideType ownSide = ltInner;
    for (const TqvLink* link : Links) {
        if (!IsLinkMine(link, ADatasource, ADatasources))
            continue;
        // A link that is this item's with nothing placed names no other item, and the first item
        // has no ON clause to hold it.
        if (ADatasources.isEmpty())
            return false;
        answer = true;
        // A link just created is enough to attach the item but has no say in the sides.
        if (link->NewFlag())
            continue;
        const bool ownRight =
            link->DatasourceOwner() == ADatasource ||
            (link->Simple() && ADatasource->ContainsDatasource(link->RightDatasource(), true));
        // The first older link sets the pattern for the rest. If it is outer on the placed side
        // and inner on the item's, a second FROM link that is inner on both sides makes the item
        // unfit here, because one join can have only one kind.
        if (!sidesFixed) {
            sidesFixed = true;
            placedSide = ownRight ? link->LeftType() : link->RightType();
            ownSide = ownRight ? link->RightType() : link->LeftType();
            continue;
        }
        if (link->Place() != lpFrom)
            continue;
        const bool agrees = link->DatasourceOwner() == ADatasource
                                ? link->LeftType() == placedSide && link->RightType() == ownSide
                                : link->LeftType() == ownSide && link->RightType() == placedSide;
        if (!agrees)
            return false;
    }
    return answer;
}

// Moves the links the item can now carry out of the set and returns the class of its join kind. It
// must run before the item is added to the placed ones, as IsLinkMine looks for links where this
// item is the only one missing.
const TastClassInfo*
TDatasourcesSet::AssignLinksToDatasource(TqvDatasourceBase* ADatasource,
                                         const TqvDatasourceItemsList& ADatasources) {
    bool taken = false;
    TqvQueryBuilderLinkSideType placedSide = ltInner;
    TqvQueryBuilderLinkSideType ownSide = ltInner;
    for (qsizetype i = Links.size() - 1; i >= 0; --i) {
        TqvLink* link = Links[i];
        if (!IsLinkMine(link, ADatasource, ADatasources))
            continue;
        Links.removeAt(i);
        // A simple link is turned round when the other end owns it, so that below the left type is
        // the placed side and the right type the item's.
        if (link->Simple() && link->DatasourceOwner() != ADatasource)
            link->SwapSides();
        // Walking backwards, the link that stood first decides last.
        taken = true;
        placedSide = link->LeftType();
        ownSide = link->RightType();
    }
    // Without a link there is nothing to write after ON, so the item can only be crossed or follow
    // a comma.
    if (taken)
        return ClassOfSides(placedSide, ownSide);
    return CrossOrNone(ADatasource->SQLContext());
}

// Moves the set's items out of nested brackets to the place just behind them. Needs a group that
// has a parent.
void TDatasourcesSet::MoveToParentGroup(TqvDatasourceGroup* AGroup) {
    TqvDatasourceGroup* parent = AGroup->Group();
    QV_ASSERT(parent != nullptr);
    const int k = parent->IndexOf(AGroup);
    // Walking backwards and inserting at the same index keeps the order: for x and y behind the
    // group at k, y goes to k + 1, then x goes to k + 1 and pushes y to k + 2.
    for (qsizetype i = Datasources.size() - 1; i >= 0; --i) {
        TqvDatasourceBase* item = Datasources[i];
        item->SetGroup(parent);
        parent->ExtractItemInternal(item);
        parent->InsertItemInternal(k + 1, item);
        TqvLinksList links;
        parent->GetLinks(links);
        // Links of the parent that reached this item through the brackets still list the bracket
        // group. Their items are worked out again, with the item as owner where the group was.
        for (TqvLink* link : std::as_const(links)) {
            auto* datasource = dynamic_cast<TqvDatasource*>(item);
            if (!link->Datasources().contains(AGroup) ||
                !link->ReferencedDatasources().contains(datasource))
                continue;
            link->FillDatasources(link->DatasourceOwner() == AGroup ? item
                                                                    : link->DatasourceOwner());
        }
    }
}

// Replaces a set that consists of one nested group by that group's items and links. The caller has
// already checked the type of the item, so the static cast holds.
void TDatasourcesSet::MoveFromChild(TqvDatasourceGroup* AGroup) {
    auto* child = static_cast<TqvDatasourceGroup*>(Datasources.first());
    Datasources.clear();
    {
        // The inner block ends the update scope before the child is freed; without it the scope
        // would close on a deleted object.
        TqvModelUpdateScope update(child, QStringLiteral("MoveFromChild"));
        // This loop and the next end only because changing the group takes the item or link out of
        // the child.
        while (child->Count() > 0) {
            TqvDatasourceBase* item = child->GetItems(0);
            item->SetGroup(AGroup);
            Datasources.append(item);
        }
        while (child->LinksCount() > 0) {
            TqvLink* link = child->GetLink(0);
            link->SetDatasourceGroup(AGroup);
            Links.append(link);
        }
    }
    AGroup->ExtractItemInternal(child);
    child->Free();
}

// Places the set's items one at a time, each with the links it can carry, then adds them to the
// group. RegroupItems must have emptied the group first, as the items are added in their new
// order.
void TDatasourcesSet::WriteToGroup(TqvDatasourceGroup* AGroup) {
    QV_ASSERT((Datasources.size() == 1 && Links.isEmpty()) || Datasources.size() >= 2);
    TqvDatasourceItemsList placed;
    const bool topLevel = AGroup->Group() == nullptr;
    while (!Datasources.isEmpty()) {
        TqvDatasourceBase* item = nullptr;
        const TastClassInfo* kind = nullptr;
        for (TqvDatasourceBase* candidate : std::as_const(Datasources))
            if (CanAddDatasource(candidate, placed)) {
                item = candidate;
                kind = AssignLinksToDatasource(candidate, placed);
                break;
            }
        // No remaining item fits, for instance because the outer sides of its links disagree. The
        // first one is placed without a link so that the loop moves on; its links stay in the set
        // and may still go to an item placed later.
        if (!item) {
            item = Datasources.first();
            kind = CrossOrNone(item->SQLContext());
        }
        Datasources.removeAll(item);
        const bool startsSet = placed.isEmpty();
        placed.append(item);
        // At the top level the item that starts a set has no join kind, which sets it apart from
        // the set before it. Inside brackets it takes the kind found above.
        SetKindClass(item, topLevel && startsSet ? nullptr : kind);
    }
    const TqvBaseSyntaxProvider* provider = AGroup->SQLContext()->SyntaxProvider();
    if (placed.size() > 2 && provider && provider->IsForceBinaryANSIJoins())
        NestBinary(AGroup, placed);
    for (TqvDatasourceBase* item : std::as_const(placed)) {
        item->ClearResultAST();
        AGroup->AddItemInternal(item);
    }
}

// Folds the chain from the left until two items remain, for syntaxes where a join has just two
// operands: a, b, c, d becomes (a b), c, d and then ((a b) c), d.
void TDatasourcesSet::NestBinary(TqvDatasourceGroup* AGroup, TqvDatasourceItemsList& APlaced) {
    while (APlaced.size() > 2) {
        TqvDatasourceBase* a = APlaced[0];
        TqvDatasourceBase* b = APlaced[1];
        auto* nested = new TqvDatasourceGroup(AGroup->FromClause(), AGroup, AGroup->QueryBuilder());
        // The new group is taken out of its parent again, because WriteToGroup adds whatever is
        // left in APlaced itself.
        AGroup->ExtractItemInternal(nested);
        nested->LoadFromAST(TSQLFromGroup::Create(AGroup->SQLContext()));
        // The nested group joins as A did.
        if (TSQLJoinKind* kind = a->JoinKind())
            nested->ReplaceJoinKind(kind->Clone(kind->SQLContext()));
        // The first item inside the brackets joins nothing; its kind has been cloned to the nested
        // group, while b keeps its own.
        a->ReplaceJoinKind(nullptr);
        a->SetGroup(nested);
        b->SetGroup(nested);
        APlaced[0] = nested;
        APlaced.removeAt(1);
        TqvLinksList links;
        AGroup->GetLinks(links);
        TqvLinksList moving;
        for (TqvLink* link : std::as_const(links)) {
            const TqvDatasourceItemsList& items = link->Datasources();
            const bool onlyB = items.size() == 1 && items.first() == b;
            const bool simpleAB =
                link->Simple() && items.size() == 2 && items.contains(a) && items.contains(b);
            // Conditions on b alone and simple links between a and b belong inside the new
            // brackets. The others may reach items outside, so they stay and name the nested group
            // in place of a or b.
            if (onlyB || simpleAB) {
                moving.append(link);
                continue;
            }
            link->ReplaceDatasourceInList(a, nested);
            link->ReplaceDatasourceInList(b, nested);
        }
        for (TqvLink* link : std::as_const(moving))
            link->SetDatasourceGroup(nested);
    }
}

// A link of a new edit placed in WHERE takes its join kind from an older simple link
// between the same two datasources.
void SetJoinKindsOfNewWhereLinks(const TqvLinksList& ALinks) {
    for (TqvLink* link : ALinks) {
        if (link->Place() != lpWhere || !link->Simple() || !link->NewFlag())
            continue;
        for (const TqvLink* model : ALinks) {
            if (model->NewFlag() || !model->Simple())
                continue;
            const bool same = model->LeftDatasource() == link->LeftDatasource() &&
                              model->RightDatasource() == link->RightDatasource();
            const bool swapped = model->LeftDatasource() == link->RightDatasource() &&
                                 model->RightDatasource() == link->LeftDatasource();
            if (!same && !swapped)
                continue;
            // The kind is read in the direction of the new link. If the older link is a to b with
            // a on the outer side, a new link a to b gets LEFT and a new link b to a gets RIGHT.
            // The first older link that matches decides.
            const bool leftInner = model->LeftType() == ltInner;
            const TastClassInfo* kind = nullptr;
            if (model->LeftType() == model->RightType())
                kind = leftInner ? TSQLJoinKindInner::StaticClassInfo()
                                 : TSQLJoinKindOuter::StaticClassInfo();
            else if (same)
                kind = leftInner ? TSQLJoinKindRight::StaticClassInfo()
                                 : TSQLJoinKindLeft::StaticClassInfo();
            else
                kind = leftInner ? TSQLJoinKindLeft::StaticClassInfo()
                                 : TSQLJoinKindRight::StaticClassInfo();
            link->SetJoinKindClass(kind);
            break;
        }
    }
}

// True when the item's join can have an ON clause: no kind means a comma or the first place, and
// CROSS JOIN takes no condition.
bool HasJoinOperator(const TqvDatasourceBase* AItem) {
    const TSQLJoinKind* kind = AItem->JoinKind();
    return kind && !qvAstCast<TSQLJoinKindCross>(kind);
}

} // namespace

// Looks for a state that cannot be written as it stands, and changes nothing. A FROM without such
// a state keeps the arrangement the user gave it.
bool TqvDatasourceGroup::NeedsRegrouping() const {
    if (fItems.isEmpty() && !fLinks.isEmpty())
        return true;
    for (const TqvLink* link : fLinks)
        if (link->NewFlag())
            return true;
    // Brackets around the whole content are superfluous and get dissolved.
    if (fItems.size() == 1 && dynamic_cast<TqvDatasourceGroup*>(fItems.first()))
        return true;
    for (qsizetype i = 0; i < fItems.size(); ++i) {
        TqvDatasourceBase* item = fItems[i];
        TqvLinksList owned;
        for (TqvLink* link : LinksOwnedBy(item))
            if (link->Place() == lpFrom)
                owned.append(link);
        TSQLJoinKind* kind = item->JoinKind();
        // The first item has no ON clause, so a FROM link it owns has nowhere to go.
        if (i == 0 && !owned.isEmpty())
            return true;
        if (!kind && !owned.isEmpty())
            return true;
        // The opposite case: a join that calls for a condition and has none.
        if (kind && !qvAstCast<TSQLJoinKindCross>(kind) && owned.isEmpty())
            return true;
        if (auto* group = dynamic_cast<TqvDatasourceGroup*>(item); group && group->Count() == 0)
            return true;
        if (!kind)
            continue;
        for (const TqvLink* link : std::as_const(owned)) {
            // An ON clause can name only items up to its own. An item that is not directly in this
            // group has index -1 and so never counts as later.
            for (TqvDatasourceBase* joined : link->Datasources())
                if (fItems.indexOf(joined) > i)
                    return true;
            // The outer sides were changed on the link but not yet on the join kind, or the other
            // way round.
            if ((link->LeftType() == ltOuter) != kind->IsLeftOuter() ||
                (link->RightType() == ltOuter) != kind->IsRightOuter())
                return true;
        }
    }
    return false;
}

// Entry point after an edit. Both ways report the SQL as updated, and the new-link flags are
// cleared last because the check and the regrouping read them.
void TqvDatasourceGroup::RegroupDatasources() {
    const bool allowed = qvEditingServices(QueryBuilder()).CanReorderDatasources();
    if (allowed && NeedsRegrouping())
        RegroupItems();
    else
        NotifySQLUpdated();
    for (TqvLink* link : std::as_const(fLinks))
        link->SetNewFlag(false);
}

// Rebuilds the group in steps that depend on their order: split into connected sets, dissolve or
// leave brackets, drop empty sets, take all items out, write the sets back, and only then settle
// the links in WHERE.
void TqvDatasourceGroup::RegroupItems() {
    TqvLinksList linkPool;
    for (TqvLink* link : std::as_const(fLinks))
        if (link->Place() == lpFrom)
            linkPool.append(link);
    // A copy, since the partition uses the pool up while fItems still serves as the template for
    // the order.
    TqvDatasourceItemsList itemPool = fItems;
    TDatasourcesSets sets;

    // Partition into connected sets.
    while (!itemPool.isEmpty()) {
        sets.push_back(std::make_unique<TDatasourcesSet>());
        TDatasourcesSet* set = sets.back().get();
        set->LoadAllLinkedForDatasource(itemPool.first(), itemPool, linkPool);
        // A condition that ties an item to nothing else of the group goes.
        while (set->Datasources.size() == 1 && !set->Links.isEmpty()) {
            // The link leaves the set and the pool before it is freed, so neither list keeps a
            // dangling pointer.
            TqvLink* link = set->Links.takeFirst();
            linkPool.removeAll(link);
            link->Free();
        }
        QV_ASSERT((set->Datasources.size() == 1 && set->Links.isEmpty()) ||
                  (set->Datasources.size() >= 2 && !set->Links.isEmpty()));
        set->ReorderByTemplate(fItems);
    }
    // Brackets around all that is linked disappear.
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        if ((*it)->Datasources.size() == 1 &&
            dynamic_cast<TqvDatasourceGroup*>((*it)->Datasources.first()))
            (*it)->MoveFromChild(this);
    // What is linked to nothing inside brackets moves out of them.
    if (Group()) {
        // Backwards, so that erasing does not shift the sets still to come and the moved sets keep
        // their order behind the brackets.
        for (qsizetype i = qsizetype(sets.size()) - 1; i >= 0; --i)
            if (sets[i]->Links.isEmpty()) {
                sets[i]->MoveToParentGroup(this);
                sets.erase(sets.begin() + i);
                // The parent has gained items it has not arranged yet, so it has to be regrouped
                // as well.
                Group()->RequestReorder();
            }
    }
    for (qsizetype i = qsizetype(sets.size()) - 1; i >= 0; --i) {
        TDatasourcesSet* set = sets[i].get();
        // Dissolving empty brackets leaves a set without items, which WriteToGroup does not
        // accept.
        if (set->Datasources.isEmpty()) {
            sets.erase(sets.begin() + i);
            continue;
        }
        auto* group = set->Datasources.size() == 1
                          ? dynamic_cast<TqvDatasourceGroup*>(set->Datasources.first())
                          : nullptr;
        if (group && group->Count() == 0) {
            ExtractItemInternal(group);
            group->Free();
            sets.erase(sets.begin() + i);
        }
    }
    // The items are only detached here, not freed; the sets still hold them, and WriteToGroup puts
    // them back in the new order.
    for (qsizetype i = fItems.size() - 1; i >= 0; --i)
        ExtractItemInternal(fItems[i]);
    for (const std::unique_ptr<TDatasourcesSet>& set : sets)
        set->WriteToGroup(this);
    // Runs before the next step, so that join conditions moved to WHERE there are not taken for
    // new WHERE links.
    SetJoinKindsOfNewWhereLinks(fLinks);
    PlaceUnattachedLinksInWhere();
    NotifySQLUpdatedRecursive();
}

void TqvDatasourceGroup::PlaceUnattachedLinksInWhere() {
    // An item that stands first, after a comma or after CROSS JOIN has no ON clause: a
    // join condition it still owns is kept as a condition of WHERE.
    const TqvLinksList links = fLinks;
    // The walk is over a copy, so it does not depend on what changing a link does to fLinks.
    for (TqvLink* link : links) {
        TqvDatasourceBase* owner = link->DatasourceOwner();
        if (link->Place() != lpFrom || !fItems.contains(owner))
            continue;
        // Only an item behind another one, with a join other than CROSS, keeps its condition in
        // ON.
        if (fItems.indexOf(owner) > 0 && HasJoinOperator(owner))
            continue;
        // The condition is handed over with ownership, so a clone is passed and the link's present
        // expression is not taken from under it.
        std::unique_ptr<TSQLExpressionItem> condition =
            link->LinkExpression()->Clone(link->SQLContext());
        link->SetLinkParamsInternal(owner, std::move(condition), lpWhere, false);
    }
}
