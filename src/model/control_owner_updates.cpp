// Update brackets and change notices of model objects.
//
// Every object has a user bracket count (fUserSQLUpdating) and an update level
// (fSQLUpdating). The first bracket opened on an object climbs its update-parent chain
// (fParentSQLUpdating counts the holds passing an object; below the top, an object
// passes one hold up while it has any) to the top object, which raises the
// level of its whole update tree from the top down; fChildUpdating is the level an
// object imposes on its update children. Closing the last bracket climbs again and
// lowers the whole tree from the top, children before parents. An object whose level
// falls back to zero with a change pending announces it: DoSQLUpdated, drop the cached
// result tree, DoAfterUpdated (by default a notice to the model owner, which is still
// at level one), OnAfterUpdatedEvent. So a batch of edits is announced once per object,
// bottom up, within the outermost EndUpdate. A bracket that reaches a top whose tree is
// raised already (and not being lowered) changes no announcement: the top only counts
// it (fTopOnlyLevels), so that the many brackets of a load cost no walk of the tree.

#include "model/control_owner.h"

#include "core/foundation/events.h"
#include "core/sql/ast/node.h"
#include "model/erase_from_back.h"
#include "model/first_error.h"
#include "platform/runtime/exceptions.h"

#include <QScopeGuard>

#include <atomic>
#include <cstdint>
#include <exception>

namespace {

// The notice stamp: an object marked in the current stamp (fNoticedAt) has its change
// pending, and so has every object up its update chain, none of them keeping a result
// tree or an answer about columns below. Anything that could break that (a tree or an
// answer kept by an object with a change pending, an object with a pending change or
// update children moved in the update tree) starts a new stamp. Shared by
// all threads, so that a mark never matches a stamp of another thread by chance.
std::atomic<std::uint64_t> tNoticeStamp{1};
thread_local long long tNoticeSteps = 0;
thread_local long long tBracketClimbSteps = 0;

} // namespace

void TqvQueryBuilderControlOwner::ForgetNoticeMarks() {
    tNoticeStamp.fetch_add(1, std::memory_order_relaxed);
}

bool TqvQueryBuilderControlOwner::IsNoticedIn(std::uint64_t AStamp) const {
    return fSQLUpdated && fNoticedAt == AStamp;
}

long long TqvQueryBuilderControlOwner::NoticeStepsCount() {
    return tNoticeSteps;
}

long long TqvQueryBuilderControlOwner::BracketClimbStepsCount() {
    return tBracketClimbSteps;
}

// ---- brackets ----

void TqvQueryBuilderControlOwner::BeginUpdate(const QString& ATag) {
    CheckIsAlive();
    ++fUserSQLUpdating;
    QV_ASSERT(fUserSQLUpdating > 0);
    // A bracket either opens completely or leaves no trace, so that a scope object can
    // rely on it.
    try {
        if (fUserSQLUpdating == 1 && IsRootQuery() && fQueryBuilder->IsUpdateLogStale())
            fQueryBuilder->ClearUpdateLog();
        if (fQueryBuilder->WriteExtendedUpdateLogToException())
            fQueryBuilder->LogBeginUpdate(this, ATag, fUserSQLUpdating);
        if (fUserSQLUpdating == 1)
            BeginParentUpdate();
    } catch (...) {
        --fUserSQLUpdating;
        throw;
    }
}

void TqvQueryBuilderControlOwner::BeginParentUpdate() {
    ++tBracketClimbSteps;
    ++fParentSQLUpdating;
    // Below the top an object holds its update parent once, for however many brackets
    // pass through it: a bracket deep in a nested statement stops at the first object
    // held already instead of climbing to the top.
    if (fUpdateParent) {
        if (fParentSQLUpdating == 1)
            fUpdateParent->BeginParentUpdate();
    } else if (fSQLUpdating > 0 && fLowering == 0)
        ++fTopOnlyLevels;
    else
        BeginSQLUpdate();
}

void TqvQueryBuilderControlOwner::BeginSQLUpdate() {
    CheckIsAlive();
    ++fSQLUpdating;
    ++fChildUpdating;
    for (TqvQueryBuilderControlOwner* child : fUpdateChildren)
        child->BeginSQLUpdate();
    QV_ASSERT(!fUpdateParent || fUpdateParent->fSQLUpdating >= fSQLUpdating);
}

void TqvQueryBuilderControlOwner::EndUpdate(const QString& ATag) {
    CheckIsAlive();
    if (fQueryBuilder->WriteExtendedUpdateLogToException())
        fQueryBuilder->LogEndUpdate(this, ATag, fUserSQLUpdating - 1);
    if (fUserSQLUpdating <= 0)
        throw EqvAssertionFailed(
            QStringLiteral("TqvQueryBuilderControlOwner: BeginUpdate and EndUpdate should be "
                           "paired. Update log:\r\n") +
                fQueryBuilder->GetUpdateLogText(),
            __FILE__, __LINE__);
    --fUserSQLUpdating;
    if (fUserSQLUpdating == 0)
        EndParentUpdate();
}

void TqvQueryBuilderControlOwner::EndParentUpdate() {
    ++tBracketClimbSteps;
    --fParentSQLUpdating;
    QV_ASSERT(fParentSQLUpdating >= 0);
    if (fUpdateParent) {
        if (fParentSQLUpdating == 0)
            fUpdateParent->EndParentUpdate();
    } else if (fTopOnlyLevels > 0)
        --fTopOnlyLevels;
    else
        EndSQLUpdate();
}

void TqvQueryBuilderControlOwner::EndSQLUpdate() {
    CheckIsAlive();
    ++fLowering;
    const auto lowered = qScopeGuard([this] { --fLowering; });
    // Every update child is lowered even when one of them raises; this object then
    // keeps its change pending for the next bracket, and the first error goes on.
    TqvFirstError errors;
    for (int i = int(fUpdateChildren.size()) - 1; i >= 0; --i) {
        if (i >= int(fUpdateChildren.size()))
            continue;
        TqvQueryBuilderControlOwner* child = fUpdateChildren[std::size_t(i)];
        errors.Run([child] { child->EndSQLUpdate(); });
    }
    --fChildUpdating;
    if (!errors.HasError() && fSQLUpdating == 1)
        errors.Run([this] { AnnounceChanges(); });
    --fSQLUpdating;
    QV_ASSERT(fSQLUpdating >= 0);
    QV_ASSERT(!fUpdateParent || fSQLUpdating <= fUpdateParent->fSQLUpdating);
    errors.Rethrow();
}

void TqvQueryBuilderControlOwner::AnnounceChanges() {
    // A handler that reports a new change of this object makes one more pass.
    while (fSQLUpdated) {
        try {
            DoSQLUpdated();
        } catch (...) {
            fSQLUpdated = false;
            throw;
        }
        fSQLUpdated = false;
        ClearResultAST();
        DoAfterUpdated();
        fOnAfterUpdatedEvent->Fire(this);
    }
}

void TqvQueryBuilderControlOwner::DoSQLUpdated() {}

void TqvQueryBuilderControlOwner::DoAfterUpdated() {
    if (fQvOwner)
        fQvOwner->NotifySQLUpdated();
}

// ---- notices ----

namespace {

// Runs AStep inside a bracket on AObject unless the object is updating already.
template <class TStep>
void RunInBracketUnlessUpdating(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                                TStep&& AStep) {
    if (AObject->IsUpdating()) {
        AStep();
        return;
    }
    TqvModelUpdateScope update(AObject, ATag);
    AStep();
}

} // namespace

void TqvQueryBuilderControlOwner::NotifySQLUpdated() {
    // Up the update chain with a loop while the objects are updating (as they all are
    // inside a bracket): a chain through deeply nested sub-queries is long, and one
    // call per object would take stack with the depth. The walk stops at an object
    // noticed in the current notice stamp: the chain above it is marked and without
    // kept answers already. The first object that is not updating opens its bracket and
    // goes on inside it.
    const std::uint64_t stamp = tNoticeStamp.load(std::memory_order_relaxed);
    TqvQueryBuilderControlOwner* object = this;
    while (object && object->IsUpdating() && !object->IsNoticedIn(stamp)) {
        ++tNoticeSteps;
        object->fSQLUpdated = true;
        object->ClearResultAST();
        object = object->fUpdateParent;
    }
    if (!object || object->IsUpdating()) {
        // The whole chain is marked: the objects just passed may end later walks.
        for (TqvQueryBuilderControlOwner* passed = this; passed != object;
             passed = passed->fUpdateParent)
            passed->fNoticedAt = stamp;
        return;
    }
    TqvModelUpdateScope update(object, QStringLiteral("NotifySQLUpdated"));
    object->fSQLUpdated = true;
    object->ClearResultAST();
    if (object->fUpdateParent)
        object->fUpdateParent->NotifySQLUpdated();
}

void TqvQueryBuilderControlOwner::NotifySQLUpdatedRecursive() {
    RunInBracketUnlessUpdating(this, QStringLiteral("NotifySQLUpdatedRecursive"), [this] {
        fSQLUpdated = true;
        ClearResultAST();
        for (std::size_t i = 0; i < fUpdateChildren.size(); ++i)
            fUpdateChildren[i]->NotifySQLUpdatedRecursive();
        if (fUpdateParent)
            fUpdateParent->NotifySQLUpdated();
    });
}

// ---- the update tree ----

bool TqvQueryBuilderControlOwner::IsUpdateParentAllowed(
    const TqvQueryBuilderControlOwner* AValue) const {
    // An object whose update chain leads back to this one would close a cycle; only an
    // object with update children can be above another.
    if (AValue == this)
        return false;
    if (!fUpdateChildren.empty())
        for (const TqvQueryBuilderControlOwner* p = AValue; p; p = p->fUpdateParent)
            if (p == this)
                return false;
    for (const TqvQueryBuilderControlOwner* p = AValue; p; p = p->fQvOwner)
        if (p == fQvOwner)
            return true;
    return false;
}

void TqvQueryBuilderControlOwner::SetUpdateParent(TqvQueryBuilderControlOwner* AValue) {
    if (AValue == fUpdateParent)
        return;
    QV_ASSERT_MSG(!AValue || IsUpdateParentAllowed(AValue),
                  "The update parent must be the owner or a model object below it");
    TqvQueryBuilderControlOwner* old = fUpdateParent;
    // Marks below this object speak of a chain that changes now.
    if (fSQLUpdated || !fUpdateChildren.empty())
        ForgetNoticeMarks();
    // A top that joins a tree raises its own for real first: the levels it only counted
    // move with its brackets to the new top.
    if (AValue)
        for (; fTopOnlyLevels > 0; --fTopOnlyLevels)
            BeginSQLUpdate();
    if (old)
        qvEraseOnceFromBack(old->fUpdateChildren, this);
    // Carry the hold this object passed up over to the new chain.
    if (fParentSQLUpdating > 0) {
        if (AValue)
            AValue->BeginParentUpdate();
        if (old)
            old->EndParentUpdate();
    }
    if (AValue)
        while (fSQLUpdating < AValue->fChildUpdating)
            BeginSQLUpdate();
    if (old)
        while (fSQLUpdating > old->fChildUpdating)
            EndSQLUpdate();
    fUpdateParent = AValue;
    if (AValue) {
        // Not in the list yet: an object is only in its own update parent's list.
        AValue->fUpdateChildren.push_back(this);
        QV_ASSERT(AValue->fSQLUpdating >= fSQLUpdating);
    }
}

// ---- TqvModelUpdateScope ----

TqvModelUpdateScope::TqvModelUpdateScope(TqvQueryBuilderControlOwner* AObject, const QString& ATag)
    : fObject(AObject)
    , fTag(ATag)
    , fUncaught(std::uncaught_exceptions()) {
    fObject->BeginUpdate(fTag);
}

TqvModelUpdateScope::~TqvModelUpdateScope() noexcept(false) {
    qvCloseBracketOnScopeExit(fUncaught, [this] { fObject->EndUpdate(fTag); });
}
