// The bracket commands of a union group: moving its brackets over neighbouring parts,
// removing the brackets, and the menus of the group and its two bracket controls.

#include "model/model_messages.h"
#include "model/popup_menu_builder.h"
#include "model/sub_query.h"
#include "platform/runtime/exceptions.h"

// Slides a bracket by handing parts between a nested group and its parent, one at a time. A click
// handler picks the neighbouring part and calls a move method, which gives RepeatBracketStep a
// lambda that re-parents one part; the loop repeats it up to the target part. Re-parenting appends
// the part to its new group's list, so PlaceMovedPart then shifts it to the wanted index. It reads
// the group from the part itself, so the part must be re-parented first. The handlers that move a
// bracket end in FinishBracketCommand, which frees a group left empty.
void TqvUnionGroup::PlaceMovedPart(TqvQueryBase* APart, int AIndex) {
    TqvUnionGroup* group = APart->ParentQuery();
    group->fItems.move(group->IndexOf(APart), AIndex);
}

namespace {

// Runs the step of a bracket move, which moves one part and answers it, until AQuery
// has moved; inside a bracket on the parent group, with the flat list sorted again.
template <class TStep>
void RepeatBracketStep(TqvUnionGroup* AGroup, TqvQueryBase* AQuery, const QString& ATag,
                       TStep&& AStep) {
    TqvModelUpdateScope update(AGroup->ParentQuery(), ATag);
    TqvQueryBase* moved = nullptr;
    // The step runs before the test, so at least one part moves, and only reaching AQuery ends the
    // loop normally. That is why callers first assert that AQuery lies on the side being walked.
    do
        moved = AStep();
    while (moved != AQuery);
    AGroup->RootQuery()->SortPlainUnionSubQueries();
}

} // namespace

void TqvUnionGroup::MoveLeftBracketBefore(TqvQueryBase* AQuery) {
    TqvUnionGroup* parent = ParentQuery();
    QV_ASSERT(parent != nullptr);
    QV_ASSERT(parent->IndexOf(AQuery) >= 0 && parent->IndexOf(AQuery) < parent->IndexOf(this));
    RepeatBracketStep(this, AQuery, QStringLiteral("MoveLeftBracketBefore"), [this, parent] {
        // Looked up anew each round, as every departure shifts the group one place left. With
        // parent [A, B, G] and AQuery = A, B goes to the front of G first, then A, so G starts
        // with A, B.
        TqvQueryBase* sibling = parent->GetItems(parent->IndexOf(this) - 1);
        sibling->SetParentQuery(this);
        PlaceMovedPart(sibling, 0);
        return sibling;
    });
}

void TqvUnionGroup::MoveRightBracketAfter(TqvQueryBase* AQuery) {
    TqvUnionGroup* parent = ParentQuery();
    QV_ASSERT(parent != nullptr);
    QV_ASSERT(parent->IndexOf(AQuery) > parent->IndexOf(this));
    RepeatBracketStep(this, AQuery, QStringLiteral("MoveRightBracketAfter"), [this, parent] {
        TqvQueryBase* sibling = parent->GetItems(parent->IndexOf(this) + 1);
        // The append already puts the sibling last, so no placing follows; the next sibling slides
        // into the slot after the group.
        sibling->SetParentQuery(this);
        return sibling;
    });
}

void TqvUnionGroup::MoveLeftBracketAfter(TqvQueryBase* AQuery) {
    TqvUnionGroup* parent = ParentQuery();
    QV_ASSERT(parent != nullptr);
    QV_ASSERT(IndexOf(AQuery) >= 0);
    RepeatBracketStep(this, AQuery, QStringLiteral("MoveLeftBracketAfter"), [this, parent] {
        TqvQueryBase* item = fItems.first();
        item->SetParentQuery(parent);
        // Parent [A, G, B] becomes [A, G, B, x] on re-parenting; moving x to G's index 1 gives [A,
        // x, G, B]. The next item then lands at index 2, between x and G, which keeps the order.
        PlaceMovedPart(item, parent->IndexOf(this));
        return item;
    });
}

void TqvUnionGroup::MoveRightBracketBefore(TqvQueryBase* AQuery) {
    TqvUnionGroup* parent = ParentQuery();
    QV_ASSERT(parent != nullptr);
    QV_ASSERT(IndexOf(AQuery) >= 0);
    RepeatBracketStep(this, AQuery, QStringLiteral("MoveRightBracketBefore"), [this, parent] {
        TqvQueryBase* item = fItems.last();
        item->SetParentQuery(parent);
        // Items leave last first and each lands directly after the group, so y and then x out of
        // [x, y] give [G, x, y].
        PlaceMovedPart(item, parent->IndexOf(this) + 1);
        return item;
    });
}

void TqvUnionGroup::RemoveBrackets() {
    QV_ASSERT_MSG(ParentQuery() != nullptr, "Only a nested union group has brackets to remove");
    if (Count() > 0) {
        {
            TqvModelUpdateScope update(this, QStringLiteral("RemoveBrackets"));
            // Inside the group the first item's operator is not written; once outside, it joins
            // the item to the part before the group.
            fItems.first()->SetUnionOperatorFull(UnionOperatorFull());
        }
        // Empties the group before Free, which would otherwise free the items still listed.
        MoveLeftBracketAfter(fItems.last());
    }
    Free();
}

void TqvUnionGroup::FinishBracketCommand() {
    // Comes first because the root is reached through this group, which may be freed below.
    RootQuery()->RealignQueryPage();
    // A group left without items goes; nothing may touch it afterwards.
    if (Count() == 0)
        Free();
}

bool TqvUnionGroup::IsFirstInParent() const {
    // A group without a parent counts as first and as last, so the click handlers stop before
    // using the null parent.
    return !ParentQuery() || ParentQuery()->IndexOf(this) == 0;
}

bool TqvUnionGroup::IsLastInParent() const {
    return !ParentQuery() || ParentQuery()->IndexOf(this) == ParentQuery()->Count() - 1;
}

// ---- menu commands ----

void TqvUnionGroup::RemoveBracketsClick(IqvMenuItem*) {
    RemoveBrackets();
}

void TqvUnionGroup::LeftBracketMoveLeftClick(IqvMenuItem*) {
    if (IsFirstInParent())
        return;
    MoveLeftBracketBefore(ParentQuery()->GetItems(ParentQuery()->IndexOf(this) - 1));
    FinishBracketCommand();
}

void TqvUnionGroup::LeftBracketMoveRightClick(IqvMenuItem*) {
    if (Count() == 0 || !ParentQuery())
        return;
    // Moves just one item; if it was the only one, FinishBracketCommand frees the group.
    MoveLeftBracketAfter(fItems.first());
    FinishBracketCommand();
}

void TqvUnionGroup::RightBracketMoveLeftClick(IqvMenuItem*) {
    if (Count() == 0 || !ParentQuery())
        return;
    MoveRightBracketBefore(fItems.last());
    FinishBracketCommand();
}

void TqvUnionGroup::RightBracketMoveRightClick(IqvMenuItem*) {
    if (IsLastInParent())
        return;
    MoveRightBracketAfter(ParentQuery()->GetItems(ParentQuery()->IndexOf(this) + 1));
    FinishBracketCommand();
}

// ---- menus ----

QObject* TqvUnionGroup::GetPopupMenu(QObject* AForControl) {
    TqvPopupMenuBuilder menu(QueryBuilder());
    menu.Add(kqvQBRemoveBrackets, TqvMenuClickEvent(this, &TqvUnionGroup::RemoveBracketsClick),
             true);
    return menu.Finish(this, AForControl);
}

QObject* TqvUnionGroup::LeftBracketPopupMenu(QObject* AForControl) {
    TqvPopupMenuBuilder menu(QueryBuilder());
    menu.Add(kqvMoveLeft, TqvMenuClickEvent(this, &TqvUnionGroup::LeftBracketMoveLeftClick),
             !IsFirstInParent());
    menu.Add(kqvMoveRight, TqvMenuClickEvent(this, &TqvUnionGroup::LeftBracketMoveRightClick),
             Count() > 0);
    menu.AddSeparator();
    menu.Add(kqvQBRemoveBrackets, TqvMenuClickEvent(this, &TqvUnionGroup::RemoveBracketsClick),
             true);
    return menu.Finish(this, AForControl);
}

QObject* TqvUnionGroup::RightBracketPopupMenu(QObject* AForControl) {
    TqvPopupMenuBuilder menu(QueryBuilder());
    menu.Add(kqvMoveLeft, TqvMenuClickEvent(this, &TqvUnionGroup::RightBracketMoveLeftClick),
             Count() > 0);
    menu.Add(kqvMoveRight, TqvMenuClickEvent(this, &TqvUnionGroup::RightBracketMoveRightClick),
             !IsLastInParent());
    menu.AddSeparator();
    menu.Add(kqvQBRemoveBrackets, TqvMenuClickEvent(this, &TqvUnionGroup::RemoveBracketsClick),
             true);
    return menu.Finish(this, AForControl);
}
