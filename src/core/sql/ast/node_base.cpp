#include "core/sql/ast/node_base.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/context/nodes_freeing_batch.h"
#include "platform/runtime/exceptions.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cstdint>

// ---- TastFieldSlot ----

void TastFieldSlot::FreeDetached(TastNodeBase* ANode) {
    const TqvNodesFreeingBatch batch;
    FreeOutermost(ANode);
}

void TastFieldSlot::FreeOutermost(TastNodeBase* ANode) {
    TqvNodesFreeingState& freeing = tqvNodesFreeing;
    if (freeing.OpenBatches == 0) {
        FreeDetached(ANode);
        return;
    }
    std::vector<TastNodeBase*> deferred;
    std::vector<TastNodeBase*>* const outer = std::exchange(freeing.Deferred, &deferred);
    const int depth = std::exchange(freeing.FreeDepth, 1);
    delete ANode;
    while (!deferred.empty()) {
        TastNodeBase* node = deferred.back();
        deferred.pop_back();
        freeing.FreeDepth = 1;
        delete node;
    }
    freeing.FreeDepth = depth;
    freeing.Deferred = outer;
}

void TastFieldSlot::DeferFree(TastNodeBase* ANode) {
    tqvNodesFreeing.Deferred->push_back(ANode);
}

QV_FAST_THREAD_LOCAL constinit thread_local TqvNodesMade tqvNodesMade{};

// ---- TastFieldsCensus ----

#ifndef NDEBUG

namespace {
thread_local TastFieldsCensus* tOpenCensus = nullptr;
} // namespace

TastFieldsCensus::TastFieldsCensus()
    : fResumed(std::exchange(tOpenCensus, this)) {}

void TastFieldsCensus::Close() {
    if (!fOpen)
        return;
    fOpen = false;
    tOpenCensus = fResumed;
}

void TastFieldsCensus::Note(const TastFieldSlot* AField) {
    if (TastFieldsCensus* census = tOpenCensus)
        census->fNoted.push_back(AField);
}

void TastFieldsCensus::Check(const TastNodeBase* ANode, std::size_t ASize,
                             const TastFieldsList& ADeclared) const {
    // The whole node, whatever the place of its TastNodeBase part.
    const auto* begin = static_cast<const char*>(dynamic_cast<const void*>(ANode));
    const auto* end = begin + ASize;
    for (const TastFieldSlot* field : fNoted) {
        const auto* place = reinterpret_cast<const char*>(field);
        // Fields of other nodes made meanwhile, and locals, live elsewhere.
        if (place < begin || place >= end)
            continue;
        bool declared = false;
        for (int i = 0; i < ADeclared.Count() && !declared; ++i)
            declared = ADeclared.GetASTFields(i) == field;
        if (!declared) {
            const QString message =
                QStringLiteral("%1 has a child field (at byte %2) that DeclareASTFields leaves out")
                    .arg(ANode->ClassInfo()->Name())
                    .arg(place - begin);
            qvAssertionFailed(message.toUtf8().constData(), __FILE__, __LINE__);
        }
    }
}

#endif

// ---- TastFieldsList ----

void TastFieldsList::SetCapacity(int AValue) {
    QV_ASSERT(AValue >= fCount);
    if (AValue == fCapacity)
        return;
    if (AValue <= kInlineFields) {
        if (!fMore.empty()) {
            std::copy(fMore.begin(), fMore.begin() + fCount, fInline);
            fMore.clear();
        }
    } else {
        std::vector<TEntry> more(static_cast<std::size_t>(AValue));
        std::copy(Entries(), Entries() + fCount, more.begin());
        fMore.swap(more);
    }
    fCapacity = AValue;
}

int TastFieldsList::Add(TastFieldSlot* AField, const TastClassInfo* AType) {
    if (fCount == Capacity())
        SetCapacity(Capacity() * 2);
    Entries()[fCount] = TEntry{AField, AType};
    return fCount++;
}

void TastFieldsList::CheckIndex(int AIndex) const {
    QV_ASSERT(AIndex >= 0 && AIndex < fCount);
}

TastFieldSlot* TastFieldsList::GetASTFields(int AIndex) const {
    CheckIndex(AIndex);
    return Entries()[AIndex].Field;
}

void TastFieldsList::SetASTFields(int AIndex, TastFieldSlot* AValue) {
    CheckIndex(AIndex);
    Entries()[AIndex].Field = AValue;
}

const TastClassInfo* TastFieldsList::GetASTTypes(int AIndex) const {
    CheckIndex(AIndex);
    return Entries()[AIndex].Type;
}

void TastFieldsList::SetASTTypes(int AIndex, const TastClassInfo* AValue) {
    CheckIndex(AIndex);
    Entries()[AIndex].Type = AValue;
}

// ---- TastFieldsLayout and TastNodeFields ----

namespace {
// No node is this large: a declared field further away is no member of the node.
constexpr std::uintptr_t kNodeSizeBound = 1 << 16;
} // namespace

TastFieldsLayout::TastFieldsLayout(const TastNodeBase* ANode, const TastFieldsList& AList)
    : fClass(ANode->ClassInfo()) {
    const auto node = reinterpret_cast<std::uintptr_t>(ANode);
    fEntries.reserve(std::size_t(AList.Count()));
    for (int i = 0; i < AList.Count(); ++i) {
        const std::uintptr_t offset =
            reinterpret_cast<std::uintptr_t>(AList.GetASTFields(i)) - node;
        QV_ASSERT_MSG(offset < kNodeSizeBound, "A declared field must be a member of its node");
        fEntries.push_back(TEntry{std::ptrdiff_t(offset), AList.GetASTTypes(i)});
    }
}

void TastNodeFields::CheckIndex(int AIndex) const {
    QV_ASSERT(AIndex >= 0 && AIndex < Count());
}

// ---- TastNodeBase ----

constinit const TastClassInfo TastNodeBase::kqvAstClassRecord{"TastNodeBase", nullptr,
                                                              &TastNodeFactory::Make<TastNodeBase>};

const TastClassInfo* TastNodeBase::ClassInfo() const {
    return StaticClassInfo();
}

void TastNodeBase::TExtrasDelete::operator()(TExtras* AExtras) const noexcept {
    delete AExtras;
}

TastNodeBase::TExtras& TastNodeBase::Extras() {
    if (!fExtras)
        fExtras.reset(std::make_unique<TExtras>().release());
    return *fExtras;
}

void TastNodeBase::SetData(void* AValue) {
    if (AValue || fExtras)
        Extras().Data = AValue;
}

void TastNodeBase::RaiseNoContext() {
    qvAssertionFailed("ASQLContext != nullptr", __FILE__, __LINE__);
}

const TastFieldsLayout*
TastNodeBase::LearnFieldsLayout(std::atomic<const TastFieldsLayout*>& AKnown) {
    TastFieldsList fields;
    DeclareASTFields(fields);
    auto layout = std::make_unique<const TastFieldsLayout>(this, fields);
    // The first node of the class on any thread; a lost race keeps the other layout.
    const TastFieldsLayout* known = nullptr;
    if (AKnown.compare_exchange_strong(known, layout.get(), std::memory_order_acq_rel))
        return layout.release(); // kept for the program's life
    return known;
}

#ifndef NDEBUG
void TastNodeBase::CheckDeclaredFields(const TastFieldsCensus& ACensus, std::size_t ASize) {
    TastFieldsList fields;
    DeclareASTFields(fields);
    ACensus.Check(this, ASize, fields);
}
#endif

void TastNodeBase::DeclareASTFields(TastFieldsList& /*AList*/) {}

void TastNodeBase::PrepareStatistics() {
    TExtras& extras = Extras();
    if (!extras.Objects) {
        auto objects = std::make_unique<TqvStatsObjects>(fSQLContext);
        auto columns = std::make_unique<TqvStatsColumns>(fSQLContext);
        extras.Objects = std::move(objects);
        extras.Columns = std::move(columns);
    }
    extras.Objects->Clear();
    extras.Columns->Clear();
}

void TastNodeBase::FreeField(int AIndex) {
    ASTFieldsList().GetASTFields(AIndex)->ResetNode();
}

bool TastNodeBase::IsInSubtree(const TastNodeBase* ANode) const {
    if (ANode == this)
        return true;
    TastNodeBaseList children;
    GetMyChildren(children);
    for (const TastNodeBase* child : children)
        if (child->IsInSubtree(ANode))
            return true;
    return false;
}

namespace {

// Copying recurses once per level of the tree, as freeing does: past
// kqvFreeDepthOnStack levels a child's copy waits for the innermost copy a caller asked
// for (Clone, Assign, ConditionalClone without a filter), which makes it before it answers.
struct TWaitingCopy {
    TastFieldSlot* Field;
    const TastNodeBase* Source;
    TqvBaseSQLContext* Context;
};
struct TCopies {
    int Depth = 0;
    std::vector<TWaitingCopy>* Waiting = nullptr; // null outside any copy a caller asked for
};
thread_local TCopies tCopies;

// One level of copying children, for as long as it lives.
class TCopyLevel {
public:
    TCopyLevel() { ++tCopies.Depth; }
    TCopyLevel(const TCopyLevel&) = delete;
    TCopyLevel& operator=(const TCopyLevel&) = delete;
    ~TCopyLevel() { --tCopies.Depth; }
};

} // namespace

void TastNodeBase::Assign(const TqvPersistent* ASource) {
    QV_ASSERT(ASource != nullptr);
    const auto* source = dynamic_cast<const TastNodeBase*>(ASource);
    if (!source) {
        TqvPersistent::Assign(ASource);
        return;
    }
    if (source == this)
        return;
    // A source inside this subtree would be freed while it is read: copy it first.
    std::unique_ptr<TastNodeBase> copy;
    if (IsInSubtree(source)) {
        copy = source->Clone(fSQLContext);
        source = copy.get();
    }
    CopyWhole([&] { ConditionalAssign(source, nullptr, nullptr); });
}

void TastNodeBase::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                     const TastCloneMapping& AMapping) {
    QV_ASSERT(ASource != nullptr);
    SetData(ASource->Data());
    if (ASource->UsedDatabaseObjects()) {
        PrepareStatistics();
        fExtras->Columns->Assign(ASource->UsedDatabaseObjectColumns());
        fExtras->Objects->Assign(ASource->UsedDatabaseObjects());
    }
    const TastNodeFields own = ASTFieldsList();
    const TastNodeFields source = ASource->ASTFieldsList();
    for (int i = 0; i < own.Count(); ++i) {
        TastFieldSlot* field = own.FieldInRange(i);
        if (i >= source.Count() || source.TypeInRange(i) != own.TypeInRange(i)) {
            field->ResetNode();
            continue;
        }
        const TastNodeBase* child = source.FieldInRange(i)->Node();
        if (AFilter && !AFilter(child)) {
            field->ResetNode();
            continue;
        }
        std::unique_ptr<TastNodeBase> copy;
        if (child && !AFilter && tCopies.Depth >= kqvFreeDepthOnStack &&
            tCopies.Waiting != nullptr) {
            field->ResetNode();
            tCopies.Waiting->push_back({field, child, fSQLContext});
            continue;
        }
        if (child) {
            const TCopyLevel level;
            // A child's plain copy is part of this one: it leaves its deep fields waiting
            // for the copy that the caller asked for, instead of making them itself.
            copy = AFilter ? child->ConditionalClone(fSQLContext, AFilter, AMapping)
                           : child->DoClone(fSQLContext);
        }
        field->ResetNode(std::move(copy));
    }
}

// Every caller gets a whole copy, also one that copies while another copy is under way
// (a proxy's copy is its sub-query's copy, made on demand, and the model reads it at
// once): the copies that fields left waiting are made before the copy is answered, each
// into the field that waits for it. They start at the depth this copy began at, so that
// no more than kqvFreeDepthOnStack levels of it are ever on the stack.
template <class Copy>
void TastNodeBase::CopyWhole(Copy ACopy) {
    std::vector<TWaitingCopy> waiting;
    const QScopedValueRollback<std::vector<TWaitingCopy>*> own(tCopies.Waiting, &waiting);
    ACopy();
    while (!waiting.empty()) {
        const TWaitingCopy next = waiting.back();
        waiting.pop_back();
        next.Field->ResetNode(next.Source->DoClone(next.Context));
    }
}

std::unique_ptr<TastNodeBase> TastNodeBase::Clone(TqvBaseSQLContext* ASQLContext) const {
    std::unique_ptr<TastNodeBase> copy;
    CopyWhole([&] { copy = DoClone(ASQLContext); });
    return copy;
}

std::unique_ptr<TastNodeBase> TastNodeBase::DoClone(TqvBaseSQLContext* ASQLContext) const {
    std::unique_ptr<TastNodeBase> copy = ClassInfo()->NewInstance(ASQLContext);
    copy->ConditionalAssign(this, nullptr, nullptr);
    return copy;
}

std::unique_ptr<TastNodeBase>
TastNodeBase::ConditionalClone(TqvBaseSQLContext* ASQLContext, const TastCloneFilter& AFilter,
                               const TastCloneMapping& AMapping) const {
    std::unique_ptr<TastNodeBase> copy = ClassInfo()->NewInstance(ASQLContext);
    // Without a filter, fields deep down may wait as those of a plain copy do.
    if (AFilter)
        copy->ConditionalAssign(this, AFilter, AMapping);
    else
        CopyWhole([&] { copy->ConditionalAssign(this, AFilter, AMapping); });
    if (AMapping)
        AMapping(this, copy.get());
    return copy;
}

void TastNodeBase::GetMyChildren(TastNodeBaseList& AList) const {
    const TastNodeFields fields = ASTFieldsList();
    for (int i = 0; i < fields.Count(); ++i)
        if (TastNodeBase* child = fields.FieldInRange(i)->Node())
            AList.push_back(child);
}

int TastNodeBase::GetInheritedChildrenCount() const {
    const TastNodeFields fields = ASTFieldsList();
    const TastClassInfo* own = ClassInfo();
    int count = 0;
    for (int i = 0; i < fields.Count() && fields.TypeInRange(i) != own; ++i)
        if (fields.FieldInRange(i)->Node())
            ++count;
    return count;
}

void qvAstRaiseListIndex(int AIndex) {
    throw EqvListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

void qvAstRaiseWrongClass(const TastClassInfo* AExpected, const TastClassInfo* AFound) {
    throw EqvException(qvAstMessage(kqvQBWrongNodeClass,
                                    {AExpected->Name(), AFound ? AFound->Name() : QString()}));
}

void qvAstRaiseBadClassRecord(const TastClassInfo* AClass, const TastClassInfo* AFound) {
    const QString message =
        QStringLiteral("The class records of \"%1\" and \"%2\" disagree with their C++ classes")
            .arg(AClass->Name(), AFound ? AFound->Name() : QString());
    qvAssertionFailed(message.toUtf8().constData(), __FILE__, __LINE__);
}
