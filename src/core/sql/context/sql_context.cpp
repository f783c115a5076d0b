/*
 * Binds a syntax provider, a metadata provider, six builders and a registry of live nodes into one
 * context, and passes changes on to its listeners. A setter that changes something reports an
 * update; a syntax provider change also drops the caches built from the old dialect and walks the
 * registered nodes, and its own event waits for DoUpdated. Freed nodes leave the registry at once
 * or wait in a thread-local group, which must be flushed before the registry is walked, counted or
 * given new nodes. One spin lock per context guards the registry, and a thread may keep it over
 * many operations.
 */
#include "core/sql/context/sql_context.h"

#include "core/metadata/metadata_provider.h"
#include "core/metadata/shared_field_copies.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/nodes_freeing_batch.h"
#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/base_scanner.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QMutexLocker>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// A builder with the settings common to the context's six.
std::unique_ptr<TSQLBuilderFast> NewSharedBuilder() {
    auto builder = std::make_unique<TSQLBuilderFast>();
    builder->SetParenthesizeANDGroups(false);
    builder->SetParenthesizeSingleCriterion(false);
    return builder;
}

// Applied on top of the shared settings to two of the six builders; those two differ only in that
// one is also told to quote nothing.
void ForServer(TSQLBuilderFast& ABuilder) {
    ABuilder.SetUseAltNames(false);
    ABuilder.SetExpandVirtualFields(true);
    ABuilder.SetExpandVirtualObjects(true);
}

} // namespace

TqvBaseSQLContext::TqvBaseSQLContext(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent)
    , fSharedFieldCopies(std::make_unique<TqvSharedFieldCopies>(this)) {
    fSQLBuilderExpression = NewSharedBuilder();
    fSQLBuilderExpressionQuoted = NewSharedBuilder();
    fSQLBuilderExpressionQuoted->SetQuoteIdentifiers(icAll);
    fSQLBuilderExpressionNonQuoted = NewSharedBuilder();
    fSQLBuilderExpressionNonQuoted->SetQuoteIdentifiers(icNone);
    fSQLBuilderExpressionForServer = NewSharedBuilder();
    ForServer(*fSQLBuilderExpressionForServer);
    fSQLBuilderExpressionForServerWithoutQuotes = NewSharedBuilder();
    ForServer(*fSQLBuilderExpressionForServerWithoutQuotes);
    fSQLBuilderExpressionForServerWithoutQuotes->SetQuoteIdentifiers(icNone);
    fSQLBuilderMetadata = NewSharedBuilder();
    fSQLBuilderMetadata->SetQuoteIdentifiers(icNone);
    // Bound only now, so that setting them up reported nothing.
    for (TSQLBuilderFast* builder :
         {fSQLBuilderExpression.get(), fSQLBuilderExpressionQuoted.get(),
          fSQLBuilderExpressionNonQuoted.get(), fSQLBuilderExpressionForServer.get(),
          fSQLBuilderExpressionForServerWithoutQuotes.get(), fSQLBuilderMetadata.get()})
        builder->SetParent(this);
}

TqvBaseSQLContext::~TqvBaseSQLContext() {
    // The kept copies' nodes unregister from this context: they go while it is whole.
    fSharedFieldCopies->Clear();
    // Held-back entries point to their context, so they must leave while its registry still
    // exists.
    if (tqvNodesFreeing.HeldBack > 0)
        UnregisterHeldBackNodes();
    // A batch still open on this thread may have this context's lock. Letting it go here also
    // clears HoldsRegistry, so the batch's own Close will not unlock a lock that is gone.
    if (tqvNodesFreeing.HoldsRegistry && tqvHeldNodeRegistry == this)
        LetBatchRegistryGo();
    NotifyDestroying();
    // The providers go before the builders, so that listeners of the final provider
    // change still find every builder.
    SetMetadataContainer(nullptr);
    // Going through the setters removes this context's handlers from the providers, which may live
    // on and would otherwise call a destroyed object.
    SetMetadataProvider(nullptr);
    SetSyntaxProvider(nullptr);
    fSQLBuilderExpression.reset();
    fSQLBuilderExpressionQuoted.reset();
    fSQLBuilderExpressionNonQuoted.reset();
    fSQLBuilderExpressionForServer.reset();
    fSQLBuilderExpressionForServerWithoutQuotes.reset();
    fSQLBuilderMetadata.reset();
    // SetSyntaxProvider returns early when no provider was set, so the caches are freed here in
    // either case.
    FreeNameLists();
    FreeIdentifierParser();
}

TqvLogHelper& TqvBaseSQLContext::Log() {
    // The prefix is made on the first call, from the class name and this object's address, and
    // then kept.
    if (fLog.Context().isEmpty())
        fLog.SetContext(
            qvFormat(QStringLiteral("%s(%p)."), {ClassName(), static_cast<const void*>(this)}));
    return fLog;
}

void TqvBaseSQLContext::Assign(const TqvPersistent* Source) {
    qvAssignSettings<TqvBaseSQLContext, TqvUpdatablePersistent>(
        *this, Source, [this](const TqvBaseSQLContext& ASource) {
            // Both contexts end up pointing to the same providers, while builder settings are
            // copied into this context's own builders.
            SetSyntaxProvider(ASource.fSyntaxProvider);
            SetMetadataProvider(ASource.fMetadataProvider);
            SetSQLBuilderExpression(ASource.SQLBuilderExpression());
            SetSQLBuilderExpressionQuoted(ASource.SQLBuilderExpressionQuoted());
            SetSQLBuilderExpressionNonQuoted(ASource.SQLBuilderExpressionNonQuoted());
            SetSQLBuilderExpressionForServer(ASource.SQLBuilderExpressionForServer());
            SetSQLBuilderExpressionForServerWithoutQuotes(
                ASource.SQLBuilderExpressionForServerWithoutQuotes());
            SetSQLBuilderMetadata(ASource.SQLBuilderMetadata());
        });
}

// ---- providers ----

void TqvBaseSQLContext::SubscribeToSyntaxProvider(bool ASubscribe) {
    // With no provider there is nothing to bind, so a change from or to null needs no special case
    // in the caller.
    if (fSyntaxProvider == nullptr)
        return;
    const TqvNotificationEvent::THandler onDestroy(this,
                                                   &TqvBaseSQLContext::SyntaxProviderDestroyed);
    const TqvNotificationEvent::THandler onChanged(
        this, &TqvBaseSQLContext::SyntaxProviderSettingsChanged);
    if (ASubscribe) {
        fSyntaxProvider->OnDestroyEvent().AddHandler(onDestroy);
        fSyntaxProvider->OnChangedEvent().AddHandler(onChanged);
    } else {
        fSyntaxProvider->OnDestroyEvent().RemoveHandler(onDestroy);
        fSyntaxProvider->OnChangedEvent().RemoveHandler(onChanged);
    }
}

void TqvBaseSQLContext::SetSyntaxProvider(TqvBaseSyntaxProvider* Value) {
    if (Value == fSyntaxProvider)
        return;
    qvInUpdateBracket(*this, [this, Value] {
        // Works on the current pointer, so it has to run before the swap for the old provider and
        // again after it for the new one.
        SubscribeToSyntaxProvider(false);
        fSyntaxProvider = Value;
        SubscribeToSyntaxProvider(true);
        ApplySyntaxProviderChange();
    });
}

// Runs the whole change with null, so nodes and caches let go of the dialect as well as the
// pointer.
void TqvBaseSQLContext::SyntaxProviderDestroyed(TqvObject* /*Sender*/) {
    SetSyntaxProvider(nullptr);
}

void TqvBaseSQLContext::SetMetadataProvider(TqvBaseMetadataProvider* Value) {
    if (Value == fMetadataProvider)
        return;
    const TqvNotificationEvent::THandler onDestroy(this,
                                                   &TqvBaseSQLContext::MetadataProviderDestroyed);
    // The old provider must lose its handler: MetadataProviderDestroyed ignores the sender, so the
    // end of a former provider would otherwise clear the new one.
    if (fMetadataProvider)
        fMetadataProvider->OnDestroyEvent().RemoveHandler(onDestroy);
    fMetadataProvider = Value;
    if (fMetadataProvider)
        fMetadataProvider->OnDestroyEvent().AddHandler(onDestroy);
    NotifyUpdated();
}

void TqvBaseSQLContext::MetadataProviderDestroyed(TqvObject* /*Sender*/) {
    SetMetadataProvider(nullptr);
}

// The pointer is the same, so SetSyntaxProvider would return early; the change is applied
// directly, as thoroughly as a new provider.
void TqvBaseSQLContext::SyntaxProviderSettingsChanged(TqvObject* /*Sender*/) {
    qvInUpdateBracket(*this, [this] { ApplySyntaxProviderChange(); });
}

void TqvBaseSQLContext::ApplySyntaxProviderChange() {
    // Callers open the update bracket, so that the flag, the walk and the notification count as
    // one update.
    QV_ASSERT(IsUpdating());
    // Tells DoUpdated that this update includes a dialect change, not just a changed builder or
    // metadata setting.
    fSyntaxProviderChangedFlag = true;
    FreeNameLists();
    // Identifier tokens re-validate themselves during the walk below; they must not
    // meet the previous dialect's scanner and parser.
    FreeIdentifierParser();
    // Nodes this thread has freed must not be met in the walk.
    if (tqvNodesFreeing.HeldBack > 0)
        UnregisterHeldBackNodes();
    // Indexes, not iterators: a node's re-binding may register new nodes.
    for (std::size_t i = 0; i < fAstNodesList.Size(); ++i)
        if (TastNode* node = fAstNodesList.At(i))
            node->SyntaxProviderChanged();
    NotifyUpdated();
}

// A plain update goes straight to the base class. After a dialect change, the remaining caches are
// dropped first, so that listeners asking for comparison operators get those of the new dialect.
void TqvBaseSQLContext::DoUpdated() {
    if (fSyntaxProviderChangedFlag) {
        // Freed a second time, since nodes validating themselves during the walk may have filled
        // it again.
        FreeIdentifierParser();
        fComparisonOperators.reset();
        fOnSyntaxProviderChangedEvent.Fire(this);
    }
    fSyntaxProviderChangedFlag = false;
    TqvUpdatablePersistent::DoUpdated();
}

void TqvBaseSQLContext::SetMetadataContainer(TqvMetadataContainer* Value) {
    if (Value == fMetadataContainer)
        return;
    fMetadataContainer = Value;
    NotifyUpdated();
}

// ---- builders ----

void TqvBaseSQLContext::CopyBuilderSettings(TSQLBuilderFast* AOwn, const TSQLBuilderFast* AValue) {
    // Null keeps the present settings, and a builder given to itself is no change; neither reports
    // an update.
    if (AValue == AOwn || AValue == nullptr)
        return;
    // Only settings are copied: the context keeps its own builder object, so pointers to it stay
    // valid and the caller keeps the one passed in.
    AOwn->Assign(AValue);
    NotifyUpdated();
}

void TqvBaseSQLContext::SetSQLBuilderExpression(const TSQLBuilderFast* Value) {
    CopyBuilderSettings(fSQLBuilderExpression.get(), Value);
}

void TqvBaseSQLContext::SetSQLBuilderExpressionQuoted(const TSQLBuilderFast* Value) {
    CopyBuilderSettings(fSQLBuilderExpressionQuoted.get(), Value);
}

void TqvBaseSQLContext::SetSQLBuilderExpressionNonQuoted(const TSQLBuilderFast* Value) {
    CopyBuilderSettings(fSQLBuilderExpressionNonQuoted.get(), Value);
}

void TqvBaseSQLContext::SetSQLBuilderExpressionForServer(const TSQLBuilderFast* Value) {
    CopyBuilderSettings(fSQLBuilderExpressionForServer.get(), Value);
}

void TqvBaseSQLContext::SetSQLBuilderExpressionForServerWithoutQuotes(
    const TSQLBuilderFast* Value) {
    CopyBuilderSettings(fSQLBuilderExpressionForServerWithoutQuotes.get(), Value);
}

void TqvBaseSQLContext::SetSQLBuilderMetadata(const TSQLBuilderFast* Value) {
    CopyBuilderSettings(fSQLBuilderMetadata.get(), Value);
}

// ---- live-node registry ----

QV_FAST_THREAD_LOCAL constinit thread_local TqvNodesFreeingState tqvNodesFreeing{};

void TqvNodesFreeingBatch::Close() {
    // The group goes first, while the held registry is still locked, so that its nodes can leave
    // under that lock.
    if (tqvNodesFreeing.HeldBack > 0)
        TqvBaseSQLContext::UnregisterHeldBackNodes();
    if (tqvNodesFreeing.HoldsRegistry)
        TqvBaseSQLContext::LetBatchRegistryGo();
}

void TqvBaseSQLContext::LetBatchRegistryGo() {
    tqvNodesFreeing.HoldsRegistry = false;
    // Both thread-local pointers are cleared before the unlock; otherwise this thread could still
    // change the registry without a lock after another thread had taken it.
    const TqvBaseSQLContext* held = std::exchange(tqvHeldNodeRegistry, nullptr);
    UpdateDirectRegistry();
    held->fAstNodesListLock.unlock();
}

void TqvBaseSQLContext::UpdateDirectRegistry() {
    // With nodes held back the direct path is closed even for the held registry, so that the next
    // operation comes through the code that flushes them first and the order of emptied slots is
    // kept.
    tqvDirectNodeRegistry = tqvNodesFreeing.HeldBack == 0 ? tqvHeldNodeRegistry : nullptr;
}

void TqvBaseSQLContext::UnregisterHeldBackNodes() {
    TqvNodesFreeingState& freeing = tqvNodesFreeing;
    // The count drops to zero at once, while the entries stay readable up to last.
    const TqvHeldBackNode* const last = freeing.Nodes + std::exchange(freeing.HeldBack, 0);
    // One lock for each run of nodes of one context: usually one for all of them.
    for (const TqvHeldBackNode* first = freeing.Nodes; first != last;) {
        TqvBaseSQLContext* context = first->Context;
        const TRegistryLock lock(*context);
        // Answers where the next run starts. Nodes of contexts A, A, B, A make three runs, which
        // keeps the order in which they were freed.
        first = context->UnregisterAstNodesLocked(first, last);
    }
    UpdateDirectRegistry();
}

const TqvHeldBackNode* TqvBaseSQLContext::UnregisterAstNodesLocked(const TqvHeldBackNode* AFirst,
                                                                   const TqvHeldBackNode* ALast) {
    const TqvHeldBackNode* node = AFirst;
    for (; node != ALast && node->Context == this; ++node) {
        // Tested before emptying: clearing a slot that belongs to another node would lose a live
        // one and put its index up for reuse.
        if (!fAstNodesList.Holds(node->Index, node->Node)) [[unlikely]]
            break;
        fAstNodesList.Empty(node->Index);
    }
    // The loop ended normally, at the end of the group or at another context's node; only the
    // break above gets past this.
    if (node == ALast || node->Context != this) [[likely]]
        return node;
    // A node whose slot is not its own: the registry is damaged. Cheap enough here to be
    // checked in every build, unlike the single node's path.
    qvAssertionFailed("a held-back node's registry slot holds that node", __FILE__, __LINE__);
}

// Flushing first keeps slot reuse in step with the frees: if slots 4 and then 9 of this context
// are waiting, 9 ends on top of the stack and is the first to be reused.
int TqvBaseSQLContext::RegisterAstNodeNow(TastNode* ANode) {
    // The held-back nodes leave the registries first, in the order freed.
    if (tqvNodesFreeing.HeldBack > 0)
        UnregisterHeldBackNodes();
    // Taken after the flush, which locks registries itself; the spin lock is not recursive, so the
    // other order could hang.
    const TRegistryLock lock(*this);
    return RegisterAstNodeLocked(ANode);
}

void TqvBaseSQLContext::UnregisterAstNodeNow(TastNode* ANode, int AIndex) {
    TqvNodesFreeingState& freeing = tqvNodesFreeing;
    // Outside a batch nothing is held back: the slot is emptied now, under the lock.
    if (freeing.OpenBatches == 0) {
        const TRegistryLock lock(*this);
        UnregisterAstNodeLocked(ANode, AIndex);
        return;
    }
    if (freeing.HeldBack == 0 && tqvHeldNodeRegistry == nullptr) {
        // The batches' first node: they hold its registry until the outermost one closes.
        fAstNodesListLock.lock();
        tqvHeldNodeRegistry = this;
        // Records that the batch, and not a TqvNodeRegistryHold, took the lock and has to release
        // it.
        freeing.HoldsRegistry = true;
        UpdateDirectRegistry();
        UnregisterAstNodeLocked(ANode, AIndex);
        return;
    }
    // The group is full: it leaves the registries, and the node starts the next one.
    if (freeing.HeldBack == TqvNodesFreeingState::kHeldBackLimit)
        UnregisterHeldBackNodes();
    // The node may be gone by the time the group is flushed; its pointer is only compared with the
    // slot, never followed. With 128 nodes waiting, the next one triggers the flush and lands in
    // entry 0.
    freeing.Nodes[freeing.HeldBack++] = TqvHeldBackNode{this, ANode, AIndex};
    tqvDirectNodeRegistry = nullptr; // nodes are held back
}

int TqvBaseSQLContext::AstNodesCount() const {
    // Held-back nodes still fill their slots and would be counted as live. This flushes the
    // calling thread's group only.
    if (tqvNodesFreeing.HeldBack > 0)
        UnregisterHeldBackNodes();
    const TRegistryLock lock(*this);
    return fAstNodesList.LiveCount();
}

QV_FAST_THREAD_LOCAL constinit thread_local const TqvBaseSQLContext* tqvHeldNodeRegistry = nullptr;
QV_FAST_THREAD_LOCAL constinit thread_local const TqvBaseSQLContext* tqvDirectNodeRegistry =
    nullptr;

TqvNodeRegistryHold::TqvNodeRegistryHold(const TqvBaseSQLContext* AContext)
    : fContext(tqvHeldNodeRegistry == nullptr ? AContext : nullptr) {
    if (fContext == nullptr)
        return;
    fContext->fAstNodesListLock.lock();
    tqvHeldNodeRegistry = fContext;
    TqvBaseSQLContext::UpdateDirectRegistry();
}

TqvNodeRegistryHold::~TqvNodeRegistryHold() {
    if (fContext == nullptr)
        return;
    // Cleared before the unlock, so that the thread stops skipping the lock while it still owns
    // it.
    tqvHeldNodeRegistry = nullptr;
    TqvBaseSQLContext::UpdateDirectRegistry();
    fContext->fAstNodesListLock.unlock();
}

// ---- dialect-dependent caches ----

TqvBaseSyntaxProvider* TqvBaseSQLContext::RequireSyntaxProvider() const {
    // Callers get a provider or an exception, never null.
    if (fSyntaxProvider == nullptr)
        throw EqvException(qvNoSyntaxProviderMessage());
    return fSyntaxProvider;
}

const QStringList& TqvBaseSQLContext::ComparisonOperators() {
    if (fComparisonOperators == nullptr) {
        auto operators = std::make_unique<QStringList>();
        RequireSyntaxProvider()->GetComparisonOperators(operators.get());
        // Stored only once filled: if the provider is missing or the call throws, the cache stays
        // empty and the next call tries again. The answered reference holds until DoUpdated drops
        // the list.
        fComparisonOperators = std::move(operators);
    }
    return *fComparisonOperators;
}

void TqvBaseSQLContext::FreeIdentifierParser() {
    QMutexLocker lock(&fIdentifiersLock);
    // The parser goes before the scanner it reads from.
    fIdentifiersParser.reset();
    fIdentifiersScanner.reset();
    {
        // Taken inside fIdentifiersLock; code that needs both must use the same order to avoid a
        // deadlock.
        const std::lock_guard answersLock(fParsedIdentifiersLock);
        fParsedIdentifiers.Clear();
    }
    // Released early, so that this lock is not held while the statement parser's lock is taken.
    lock.unlock();
    FreeStatementParser();
}

void TqvBaseSQLContext::FreeStatementParser() {
    QMutexLocker lock(&fStatementParserLock);
    // A parser in use cannot be freed under its user, so it is only marked stale and left in
    // place.
    if (fStatementParserBusy) {
        fStatementParserStale = true;
        return;
    }
    fStatementParser.reset();
    fStatementScanner.reset();
}

void TqvBaseSQLContext::FreeNameLists() {
    // A new number sets answers kept under the former lists apart from those made later.
    ++fNameListsEpoch;
    fPrefixed1ParamAggregateNames.reset();
    f1ParamAggregateNames.reset();
    fStarAggregateNames.reset();
    fMultiparamAggregateNames.reset();
    fBuiltinFunctionsCache.reset();
}
