/*
 * Decides which drops on the union bar are allowed and carries them out by regrouping the union
 * parts in the model. Positions come from a flat list of parts and brackets, which tells whether
 * an item moves left or right. The helpers that move things rely on qvUnionBarAccepts having
 * passed, so qvUnionBarDrop checks it again before it picks one. Set operators belong to the item
 * they stand in front of, so several moves reassign them before the order changes. Emptied groups
 * are freed at the end, within the same model update.
 */
#include "widgets/unions/union_bar_items.h"

#include "model/sub_query.h"
#include "model/union_group.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

#include <QWidget>

TqvUnionBarDragData::TqvUnionBarDragData(QWidget* ASource)
    : fSource(ASource) {}

// A source that is no bar control gives a default item instead of a failure.
TqvUnionBarItem TqvUnionBarDragData::Item() const {
    auto* item = dynamic_cast<IqvUnionBarDragItem*>(fSource.data());
    return item ? item->BarItem() : TqvUnionBarItem();
}

// A group is listed before and after its items, once for each bracket. Q1 (Q2 Q3) Q4 with the
// group G gives Q1, G, Q2, Q3, G, Q4. The outermost group itself is not listed.
QList<TqvQueryBase*> qvCollectUnionItems(TqvUnionGroup* AGroup) {
    QList<TqvQueryBase*> items;
    if (!AGroup)
        return items;
    for (int i = 0; i < AGroup->Count(); ++i) {
        TqvQueryBase* item = AGroup->GetItems(i);
        items.append(item);
        if (auto* group = dynamic_cast<TqvUnionGroup*>(item)) {
            items.append(qvCollectUnionItems(group));
            items.append(group);
        }
    }
    return items;
}

namespace {

TqvUnionGroup* AsGroup(TqvQueryBase* AQuery) {
    return dynamic_cast<TqvUnionGroup*>(AQuery);
}

// Whether A stands before B in the group they share.
bool StandsBefore(const TqvQueryBase* A, const TqvQueryBase* B) {
    // False for items of different groups, for an item without a group, and for an item compared
    // with itself.
    TqvUnionGroup* parent = A->ParentQuery();
    return parent && parent == B->ParentQuery() && parent->IndexOf(A) < parent->IndexOf(B);
}

// The place of a bar control in the flat order: a button's part, a group's left bracket
// (its first entry) or right bracket (its last).
int FlatPosition(const TqvUnionBarItem& AItem) {
    // In Q1 (Q2 Q3) Q4 the left bracket is at 1, the right one at 4 and Q4 at 5. Positions hold
    // only until the next move.
    const QList<TqvQueryBase*> items = qvCollectUnionItems(AItem.Query->RootQuery());
    return int(AItem.Role == ubrRightBracket ? items.lastIndexOf(AItem.Query)
                                             : items.indexOf(AItem.Query));
}

// A bracket may shrink its group to a part inside it or extend it to a part beside it on that
// bracket's side. In Q1 (Q2 Q3) Q4 the left bracket can go to Q1, Q2 or Q3, but not to Q4. Parts
// nested deeper are refused.
bool AcceptsOnButton(TqvQueryBase* APart, TqvUnionBarRole ARole, TqvUnionGroup* ABracketGroup) {
    const bool ownGroup = ABracketGroup == APart->ParentQuery();
    if (ARole == ubrLeftBracket)
        return ownGroup || StandsBefore(APart, ABracketGroup);
    return ownGroup || StandsBefore(ABracketGroup, APart);
}

bool AcceptsOnBracket(const TqvUnionBarItem& ATarget, TqvUnionBarRole ARole,
                      TqvUnionGroup* ABracketGroup) {
    auto* group = AsGroup(ATarget.Query);
    const bool sameSide = ATarget.Role == ARole;
    // Opposite brackets match only when an outer group shrinks past a group directly inside it.
    // Equal brackets match when a group extends over a neighbour on that side.
    if (!sameSide)
        return ABracketGroup == group->ParentQuery();
    return ARole == ubrLeftBracket ? StandsBefore(group, ABracketGroup)
                                   : StandsBefore(ABracketGroup, group);
}

// ---- drops ----

void DropButtonOnButton(TqvQueryBase* APart, TqvQueryBase* ASource, const TqvUnionBarItem& ATarget,
                        const TqvUnionBarItem& ADragged) {
    // Both positions are taken before anything moves, since they decide the direction: a part
    // dragged left lands before the target, one dragged right lands after it.
    const int targetPosition = FlatPosition(ATarget);
    const int sourcePosition = FlatPosition(ADragged);
    if (targetPosition < sourcePosition) {
        // The part that stops being first takes over the operator of the one moved there.
        if (targetPosition == 0)
            APart->SetUnionOperatorFull(ASource->UnionOperatorFull());
        APart->InsertQueryBefore(ASource);
        return;
    }
    TqvUnionGroup* sourceGroup = ASource->ParentQuery();
    // The bar's first part gets the operator of the second, because an operator will now stand in
    // front of it. In Q1 UNION Q2 EXCEPT Q3, dragging Q1 onto Q2 gives Q2 UNION Q1 EXCEPT Q3.
    if (sourcePosition == 0 && sourceGroup && sourceGroup->Count() > 1)
        ASource->SetUnionOperatorFull(sourceGroup->GetItems(1)->UnionOperatorFull());
    APart->InsertQueryAfter(ASource);
}

void DropLeftBracketOnButton(TqvQueryBase* APart, TqvUnionGroup* AGroup) {
    if (AGroup == APart->ParentQuery()) {
        // Shrinking from the left: the parts up to APart leave the group.
        QV_ASSERT_MSG(AGroup->Count() > 0, "A group shrunk by a drop has items");
        // Operators are reassigned while the old indexes still hold. In Q1 UNION (Q2 EXCEPT Q3)
        // with the bracket dropped on Q2, Q2 takes UNION and the group takes EXCEPT, giving Q1
        // UNION Q2 EXCEPT (Q3).
        AGroup->GetItems(0)->SetUnionOperatorFull(AGroup->UnionOperatorFull());
        const int next = AGroup->IndexOf(APart) + 1;
        // When APart is the last item, nothing is left to lend the group an operator; the emptied
        // group is freed later by FreeEmptyGroups.
        if (next < AGroup->Count())
            AGroup->SetUnionOperatorFull(AGroup->GetItems(next)->UnionOperatorFull());
        AGroup->MoveLeftBracketAfter(APart);
        return;
    }
    // Extending to the left: APart and the parts up to the group join it.
    if (AGroup->Count() > 0)
        AGroup->GetItems(0)->SetUnionOperatorFull(AGroup->UnionOperatorFull());
    // The former first item received the group's operator above, because after this move it is no
    // longer first. Q1 UNION Q2 EXCEPT (Q3) dropped on Q2 becomes Q1 UNION (Q2 EXCEPT Q3), the
    // group taking over Q2's UNION.
    AGroup->MoveLeftBracketBefore(APart);
    AGroup->SetUnionOperatorFull(APart->UnionOperatorFull());
}

// Only the left bracket needs operators reassigned: moving the right one past a part leaves that
// part's operator in front of it.
void DropBracketOnButton(TqvQueryBase* APart, TqvUnionBarRole ARole, TqvUnionGroup* AGroup) {
    if (ARole == ubrLeftBracket)
        DropLeftBracketOnButton(APart, AGroup);
    else if (AGroup == APart->ParentQuery())
        AGroup->MoveRightBracketBefore(APart);
    else
        AGroup->MoveRightBracketAfter(APart);
}

// Moves APart into AGroup, first or last.
void JoinGroup(TqvQueryBase* APart, TqvUnionGroup* AGroup, bool AFirst) {
    // Must come before the index lookup below, as APart has an index in AGroup only once it
    // belongs to it.
    APart->SetParentQuery(AGroup);
    if (AFirst)
        AGroup->Move(AGroup->IndexOf(APart), 0);
}

void DropButtonOnBracket(const TqvUnionBarItem& ATarget, const TqvUnionBarItem& ADragged) {
    TqvUnionGroup* group = AsGroup(ATarget.Query);
    // The part crosses the bracket from the side it came from. In Q1 (Q2 Q3) Q4, Q1 dropped on "("
    // joins as first item, while Q2 or Q4 dropped there ends up before the group.
    const bool bracketFirst = FlatPosition(ATarget) < FlatPosition(ADragged);
    const bool onLeft = ATarget.Role == ubrLeftBracket;
    if (onLeft && bracketFirst)
        group->InsertQueryBefore(ADragged.Query);
    else if (onLeft)
        JoinGroup(ADragged.Query, group, true);
    else if (bracketFirst)
        JoinGroup(ADragged.Query, group, false);
    else
        group->InsertQueryAfter(ADragged.Query);
}

void DropBracketOnBracket(TqvUnionGroup* ATargetGroup, TqvUnionBarRole ARole,
                          TqvUnionGroup* AGroup) {
    // An outer group shrinks to leave the target group out; otherwise the dragged group extends to
    // take its neighbour in.
    const bool outer = AGroup == ATargetGroup->ParentQuery();
    if (ARole == ubrLeftBracket) {
        if (outer)
            AGroup->MoveLeftBracketAfter(ATargetGroup);
        else
            AGroup->MoveLeftBracketBefore(ATargetGroup);
    } else if (outer) {
        AGroup->MoveRightBracketBefore(ATargetGroup);
    } else {
        AGroup->MoveRightBracketAfter(ATargetGroup);
    }
}

// Frees the nested groups of the sub-query that have no items left, innermost first.
void FreeEmptyGroups(TqvSubQuery* ASubQuery) {
    bool freed = true;
    while (freed) {
        freed = false;
        // The list holds plain pointers and freeing a group changes the tree, so the scan starts
        // over after each one. That also catches a group that became empty only because its last
        // nested group was freed.
        for (TqvQueryBase* item : qvCollectUnionItems(ASubQuery)) {
            TqvUnionGroup* group = AsGroup(item);
            if (group && group->Count() == 0) {
                group->Free();
                freed = true;
                break;
            }
        }
    }
}

} // namespace

bool qvUnionBarAccepts(const TqvUnionBarItem& ATarget, const TqvUnionBarItem& ASource) {
    if (!ATarget.Query || !ASource.Query ||
        ATarget.Query->RootQuery() != ASource.Query->RootQuery())
        return false;
    // Hovering over its own place counts as accepted, although qvUnionBarDrop then changes
    // nothing.
    if (ATarget.Role == ASource.Role && ATarget.Query == ASource.Query)
        return true;
    // A part may go to any button or bracket of the same sub-query; only brackets have further
    // limits.
    if (ASource.Role == ubrButton)
        return true;
    TqvUnionGroup* bracketGroup = AsGroup(ASource.Query);
    if (ATarget.Role == ubrButton)
        return AcceptsOnButton(ATarget.Query, ASource.Role, bracketGroup);
    return AcceptsOnBracket(ATarget, ASource.Role, bracketGroup);
}

void qvUnionBarDrop(const TqvUnionBarItem& ATarget, const TqvUnionBarItem& ASource) {
    if (!qvUnionBarAccepts(ATarget, ASource))
        return;
    if (ATarget.Role == ASource.Role && ATarget.Query == ASource.Query)
        return;
    // Fetched first, because the regrouping may empty and free the very group that ATarget names.
    TqvSubQuery* root = ATarget.Query->RootQuery();
    {
        TqvModelUpdateScope update(root, QStringLiteral("UnionBarDrop"));
        if (ATarget.Role == ubrButton && ASource.Role == ubrButton)
            DropButtonOnButton(ATarget.Query, ASource.Query, ATarget, ASource);
        else if (ATarget.Role == ubrButton)
            DropBracketOnButton(ATarget.Query, ASource.Role, AsGroup(ASource.Query));
        else if (ASource.Role == ubrButton)
            DropButtonOnBracket(ATarget, ASource);
        else
            DropBracketOnBracket(AsGroup(ATarget.Query), ASource.Role, AsGroup(ASource.Query));
        // Runs after the move and before the sorting, so the part list is sorted on the final
        // grouping.
        FreeEmptyGroups(root);
        root->SortPlainUnionSubQueries();
    }
    // Waits until the update scope has closed, so the page is realigned once, after the whole
    // regrouping.
    root->RealignQueryPage();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_union_bar_items.cpp"
