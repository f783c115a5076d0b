#pragma once

#include "core/foundation/events.h"
#include "core/foundation/log_helper.h"
#include "core/foundation/updatable_persistent.h"
#include "core/sql/context/node_registry_hold.h"
#include "core/sql/context/node_registry_slots.h"
#include "core/sql/context/nodes_freeing_batch.h"
#include "core/sql/context/spin_lock.h"
#include "core/sql/context/sql_context_names_lookup.h"
#include "core/sql/context/text_answers.h"
#include "core/sql/provider/provider_types.h"
#include "platform/runtime/exceptions.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class TastNode;
class TastToken;
class TastTokenIdentifier;
class TSQLBuilderFast;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLFromSource;
class TSQLSelectItem;
class TSQLSelectStatement;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TqvToken;
class TqvBaseParser;
class TqvBaseScanner;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataObject;
class TqvMetadataFieldsList;
class TqvMetadataFilter;
class TqvSharedFieldCopies;
class TqvMetadataProcedure;
class TqvMetadataSynonym;
class TqvMetadataTable;
class TqvMetadataView;
class QObject;

// The hub every syntax-tree node and metadata object points to. It binds one syntax
// provider (the dialect) and one metadata container (the schema), owns six shared
// one-line text builders, and keeps a registry of every live node so that a change of
// dialect re-binds their dialect extenders. It also holds the name rules: how two
// names compare, how a name is quoted and whether a text is a plain identifier.
//
// A context and its trees are used by one thread at a time. The node registry and the
// identifier scanner and parser each have their own lock all the same. The context
// must outlive every node bound to it.
class TqvBaseSQLContext : public TqvUpdatablePersistent {
public:
    explicit TqvBaseSQLContext(IqvBatchUpdatable* AParent = nullptr);
    ~TqvBaseSQLContext() override;

    // From another context, in one update bracket: its syntax and metadata providers and
    // the settings of its six builders. The metadata container is not taken.
    void Assign(const TqvPersistent* Source) override;

    // ---- providers ----

    TqvBaseSyntaxProvider* SyntaxProvider() const { return fSyntaxProvider; }
    // Follows the new provider's change and destroy notifications and re-binds every
    // live node's extender; OnSyntaxProviderChangedEvent fires once, at the end of
    // the outermost update bracket. Setting the current provider again does nothing.
    void SetSyntaxProvider(TqvBaseSyntaxProvider* Value);
    TqvBaseMetadataProvider* MetadataProvider() const { return fMetadataProvider; }
    // Follows the provider's destroy notification, which sets the property to none.
    void SetMetadataProvider(TqvBaseMetadataProvider* Value);
    TqvMetadataContainer* MetadataContainer() const { return fMetadataContainer; }
    // The context does not watch the container's destruction.
    void SetMetadataContainer(TqvMetadataContainer* Value);

    // The frozen copies of schema fields its columns share; released before any node
    // of the context goes.
    TqvSharedFieldCopies& SharedFieldCopies() const { return *fSharedFieldCopies; }

    // ---- shared builders (owned for the context's whole life) ----

    TSQLBuilderFast* SQLBuilderExpression() const { return fSQLBuilderExpression.get(); }
    TSQLBuilderFast* SQLBuilderExpressionQuoted() const {
        return fSQLBuilderExpressionQuoted.get();
    }
    TSQLBuilderFast* SQLBuilderExpressionNonQuoted() const {
        return fSQLBuilderExpressionNonQuoted.get();
    }
    TSQLBuilderFast* SQLBuilderExpressionForServer() const {
        return fSQLBuilderExpressionForServer.get();
    }
    TSQLBuilderFast* SQLBuilderExpressionForServerWithoutQuotes() const {
        return fSQLBuilderExpressionForServerWithoutQuotes.get();
    }
    TSQLBuilderFast* SQLBuilderMetadata() const { return fSQLBuilderMetadata.get(); }
    // Each setter copies the settings of Value into the context's own builder.
    void SetSQLBuilderExpression(const TSQLBuilderFast* Value);
    void SetSQLBuilderExpressionQuoted(const TSQLBuilderFast* Value);
    void SetSQLBuilderExpressionNonQuoted(const TSQLBuilderFast* Value);
    void SetSQLBuilderExpressionForServer(const TSQLBuilderFast* Value);
    void SetSQLBuilderExpressionForServerWithoutQuotes(const TSQLBuilderFast* Value);
    void SetSQLBuilderMetadata(const TSQLBuilderFast* Value);

    // ---- live-node registry ----

    // Stores the node in the most recently emptied slot, or appends it; the index is
    // the node's until it unregisters.
    int RegisterAstNode(TastNode* ANode);
    // RegisterAstNode when it is quick (the thread changes the registry directly and an
    // emptied slot is left); else -1, and nothing changed.
    int RegisterAstNodeQuickly(TastNode* ANode);
    // Empties the node's slot for reuse; while a TqvNodesFreeingBatch is open on the
    // thread, at once when the batch holds this registry, else together with the other
    // nodes freed in the batch.
    void UnregisterAstNode(TastNode* ANode, int AIndex);
    // The number of live registered nodes.
    int AstNodesCount() const;

    // ---- dialect-dependent caches and events ----

    // The provider's comparison operators, built on first use and kept until the next
    // provider change. Needs a syntax provider.
    const QStringList& ComparisonOperators();
    TqvNotificationEvent& OnSyntaxProviderChangedEvent() { return fOnSyntaxProviderChangedEvent; }
    bool SyntaxProviderChangedFlag() const { return fSyntaxProviderChangedFlag; }
    // The trace writer, prefixed with the context's class name and address.
    TqvLogHelper& Log();
    const std::shared_ptr<IqvLogger>& Logger() const { return fLog.Logger(); }
    void SetLogger(std::shared_ptr<IqvLogger> Value) { fLog.SetLogger(std::move(Value)); }

    // ---- name rules ----

    // Three-way comparisons by the dialect's case rules (negative, 0, positive).
    int CompareIdentifiers(const TastTokenIdentifier* A, const TastTokenIdentifier* B);
    bool IsIdentifiersEqual(const TastTokenIdentifier* A, const TastTokenIdentifier* B);
    // Identifiers by their case rules, any other tokens by text ignoring case.
    int CompareTokens(const TastToken* A, const TastToken* B);
    // Shorter names compare lower; equal lengths compare from the object's own name
    // towards the first part.
    int CompareQualifiedNames(const TSQLQualifiedName* A, const TSQLQualifiedName* B);
    int CompareQualifiedNamesFull(const TSQLQualifiedName* A, const TSQLQualifiedName* B);
    // Either may be null; a null name equals a name without parts.
    bool IsQualifiedNamesEqual(const TSQLQualifiedName* A, const TSQLQualifiedName* B);
    bool IsQualifiedNamesFullEqual(const TSQLQualifiedName* A, const TSQLQualifiedName* B);

    bool IsNameOfAggregate(const TSQLQualifiedName* AName);
    bool IsNameOfPrefixedAggregate(const TSQLQualifiedName* AName);
    bool IsNameOfStarAggregate(const TSQLQualifiedName* AName);
    bool IsNameOfMultiparamAggregate(const TSQLQualifiedName* AName);
    // IsNameOfPrefixedAggregate or IsNameOfAggregate, the name's key worked out once for
    // the two (LearnAggregateLists, which a parse asks through the facts it keeps).
    bool IsNameOfOneParamAggregate(const TSQLQualifiedName* AName);
    // IsNameOfPrefixedAggregate, IsNameOfAggregate or IsNameOfStarAggregate, the name's
    // key worked out once for the three.
    bool IsNameOfOneParamOrStarAggregate(const TSQLQualifiedName* AName);
    // Changes whenever the name lists above are let go (the syntax provider or its
    // settings changed): their answers for a name hold while it stays the same.
    std::uint64_t NameListsEpoch() const { return fNameListsEpoch; }
    // Gives an aggregate name the dialect's own spelling; unknown names stay.
    void AggregateNormalize(TSQLQualifiedName* AName);
    // What the aggregate lists above tell of a name, learnt a list at a time and kept by
    // the caller, so that a call's several questions about its name look at each list
    // once, from one key of the name. Facts stand while NameListsEpoch does.
    enum TAggregateList : std::uint8_t {
        alPrefixedOneParam = 1,
        alOneParam = 2,
        alStar = 4,
        alMultiparam = 8,
    };
    struct TAggregateFacts {
        std::uint8_t Known = 0; // the lists looked at
        std::uint8_t Lists = 0; // those of them that hold the name
        // The name's entry in the first list, in the order of their bits, that holds it,
        // once the lists before that one are known: the spelling AggregateNormalize gives.
        const TSQLQualifiedName* Spelling = nullptr;
    };
    static constexpr std::uint8_t kEveryAggregateList =
        alPrefixedOneParam | alOneParam | alStar | alMultiparam;
    // Whether one of the lists of ALists holds the name: looks, in the order of their
    // bits, at those that AFacts does not know yet, up to the first that holds it. With
    // every list, the spelling is then known (or that there is none).
    bool LearnAggregateLists(const TSQLQualifiedName* AName, std::uint8_t ALists,
                             TAggregateFacts& AFacts);
    // Whether LearnAggregateLists would look at no list: every list of ALists is known,
    // or one that holds the name comes before the first that is not.
    static bool KnowsAggregateLists(const TAggregateFacts& AFacts, std::uint8_t ALists) {
        const unsigned unknown = ALists & ~AFacts.Known & kEveryAggregateList;
        const unsigned held = ALists & AFacts.Lists;
        return unknown == 0 || (held != 0 && (held & -held) < (unknown & -unknown));
    }
    // AggregateNormalize with the spelling learnt from every list.
    static void GiveAggregateSpelling(TSQLQualifiedName* AName, const TAggregateFacts& AFacts);
    bool IsNameOfBuiltinFunction(const TSQLQualifiedName* AName);
    void BuiltinFunctionNormalize(TSQLQualifiedName* AName);
    // The dialect's own entry for the built-in function that AName names (its spelling
    // is what BuiltinFunctionNormalize gives), or null. Owned by the context.
    const TSQLQualifiedName* FindBuiltinFunction(const TSQLQualifiedName* AName);

    // The text in the case the server sees, with the end quote doubled, in quotes.
    QString QuoteIdentifier(const QString& AText, bool ACaseSensitive);
    // Whether the text is one plain (unquoted) identifier of the dialect. Never raises
    // for bad text; safe to call from several threads.
    bool IsValidIdent(const QString& AText);
    // IsValidIdent of a text the dialect's scanner reads, on its own, as one token of its
    // identifier kind (TqvToken::readsAloneAsName): every dialect's identifier rule takes
    // such a token, so the reading by the identifier parser is left out. False without a
    // syntax provider.
    bool IsValidIdentReadAlone(const QString& AText);

    // The context's own copy of the type name AName (not empty), kept as long as the
    // context: expressions refer to it rather than each holding a copy of the name.
    const QString* TypeName(const QString& AName);

    // Parts of a full name (parts are stored with the object's own name first); each
    // answer is a new object in the name's context, or null.
    std::unique_ptr<TastToken> ExtractNameFromFullName(const TSQLQualifiedName* AName);
    std::unique_ptr<TastToken> ExtractSchemaFromFullName(const TSQLQualifiedName* AName);
    std::unique_ptr<TSQLQualifiedName> ExtractDatabaseFromFullName(const TSQLQualifiedName* AName);
    // The same for a name given as text (read as ParseQualifiedNameQuoteIfNeed does):
    // the name and schema as written by SQLBuilderExpression, the database as its
    // qualified-name text; empty when the part is missing or the text is no name.
    QString ExtractNameFromFullName(const QString& AName);
    QString ExtractSchemaFromFullName(const QString& AName);
    QString ExtractDatabaseFromFullName(const QString& AName);

    // ---- parse entry points (sql_context_parse.cpp) ----
    // Each runs its own scanner and parser of the syntax provider; results belong to
    // the caller. All but the name level raise the "Syntax provider is not specified"
    // error without a provider.

    // Statement level: EqvSQLError for text that does not parse. ParseSelect first
    // refuses text that is no query (ekNotSelectStatement); ParseUnionSubQuery answers
    // the one query block of a statement without WITH, with the statement's ORDER BY.
    std::unique_ptr<TSQLSelectStatement> ParseSelect(const QString& AText);
    std::unique_ptr<TSQLSubSelectStatement> ParseSubQuery(const QString& AText);
    std::unique_ptr<TSQLSubQuerySelectExpression> ParseUnionSubQuery(const QString& AText);
    // Expression level: null for text that does not parse, after adding one line that
    // names the bad token to AErrors when it is given.
    std::unique_ptr<TSQLExpressionItem> ParseExpression(const QString& AText,
                                                        QStringList* AErrors = nullptr);
    std::unique_ptr<TSQLExpressionsList> ParseExpressionsList(const QString& AText,
                                                              QStringList* AErrors = nullptr);
    std::unique_ptr<TSQLExpressionItem> ParseLogicalExpression(const QString& AText, bool AStrict,
                                                               bool AAllowBooleanConstants,
                                                               QStringList* AErrors = nullptr);
    std::unique_ptr<TSQLSelectItem> ParseSelectItem(const QString& AText);
    // A FROM source; EqvSQLError ("Invalid FROM object expression") for bad text.
    std::unique_ptr<TSQLFromSource> ParseDatasource(const QString& AText);

    // Name level: null for text that is not a name of the dialect (so the caller can
    // try again quoted). Without a provider the text is taken as it stands.
    std::unique_ptr<TastTokenIdentifier> ParseIdentifier(const QString& AText);
    // The text as it stands, else in quotes where they read back as the text, else quoted
    // with the end quote doubled.
    std::unique_ptr<TastTokenIdentifier> ParseIdentifierQuoteIfNeed(const QString& AText);
    std::unique_ptr<TSQLQualifiedName> ParseQualifiedName(const QString& AText);
    std::unique_ptr<TSQLQualifiedName> ParseQualifiedNameQuoteIfNeed(const QString& AText);
    std::unique_ptr<TSQLDatabaseObject> ParseObjectName(const QString& AText);
    std::unique_ptr<TSQLDatabaseObject> ParseObjectNameQuoteIfNeed(const QString& AText);

    // A new FROM source of the object named by the text (read as ParseObjectNameQuoteIfNeed
    // does), with an alias when AAlias is not empty. Bad text raises "Invalid object name".
    std::unique_ptr<TSQLFromSource> CreateSQLFromObject(const QString& AObjectName,
                                                        const QString& AAlias);
    // A new FROM source of a copy of AName, with a copy of AAlias when given.
    std::unique_ptr<TSQLFromSource> CreateSQLFromObject(const TSQLQualifiedName* AName,
                                                        const TastTokenIdentifier* AAlias);
    // A new FROM source bound to the schema object, named by its full name: a call
    // with Null for each parameter, aliased by the name and "_", for a procedure; with
    // a copy of AAlias as alias when given.
    std::unique_ptr<TSQLFromSource> CreateSQLFromObject(TqvMetadataObject* AObject,
                                                        const TastTokenIdentifier* AAlias);

    // Whether the text is a query: its first significant token (after blanks, line
    // breaks, comments and opening brackets) is SELECT, or WITH with no INSERT or
    // UPDATE after it. AErrorToken is the token that decided against it, else null.
    bool IsSelectStatement(const QString& AText);
    static bool IsSelectStatement(TqvBaseScanner* AScanner, TqvToken*& AErrorToken);
    // Between two token indexes; a last index of -1 or past the end means the last token.
    static bool IsSelectStatement(TqvBaseScanner* AScanner, int AFirstToken, int ALastToken,
                                  TqvToken*& AErrorToken);

    // ---- metadata forwards (sql_context_metadata.cpp) ----
    // Each calls the syntax provider's operation of the same name with this context
    // first; without a syntax provider each raises "Syntax provider is not specified".

    void GetServersList(QObject* AConnection, TSQLQualifiedNamesList* AServersList);
    void GetDatabasesList(QObject* AConnection, TSQLQualifiedNamesList* ADatabasesList,
                          const TSQLQualifiedName* AServer);
    // Then the provider's NotifyMetadataObjectsLoaded with the same arguments.
    void LoadMetadataObjects(QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase);
    void LoadMetadataRelations(QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase);
    void LoadMetadataCustomAggregateNames(QObject* AConnection,
                                          TqvMetadataContainer* AMetadataContainer,
                                          const TSQLQualifiedName* ADatabase);
    void LoadMetadataForTable(QObject* AConnection, TqvMetadataTable* AMetadataTable);
    void LoadMetadataForView(QObject* AConnection, TqvMetadataView* AMetadataView);
    void LoadMetadataForProcedure(QObject* AConnection, TqvMetadataProcedure* AMetadataProcedure);
    void LoadMetadataForSynonym(QObject* AConnection, TqvMetadataSynonym* AMetadataSynonym);
    void LoadFieldsForQuery(QObject* AConnection, const QString& AQuery,
                            TqvMetadataFieldsList* AFieldsList);

protected:
    // At the end of the outermost bracket after a provider change: drops the
    // dialect-dependent caches, then fires OnSyntaxProviderChangedEvent.
    void DoUpdated() override;

private:
    // The provider-change sequence; runs inside an update bracket.
    void ApplySyntaxProviderChange();
    void SyntaxProviderDestroyed(TqvObject* Sender);
    void MetadataProviderDestroyed(TqvObject* Sender);
    void SyntaxProviderSettingsChanged(TqvObject* Sender);
    void SubscribeToSyntaxProvider(bool ASubscribe);
    void CopyBuilderSettings(TSQLBuilderFast* AOwn, const TSQLBuilderFast* AValue);
    void FreeIdentifierParser();
    void FreeNameLists();
    // The syntax provider, or the localised "Syntax provider is not specified" error.
    TqvBaseSyntaxProvider* RequireSyntaxProvider() const;
    TqvBaseParser* IdentifiersParser();
    // Whether the identifier parser reads the text as exactly one identifier. Inline in
    // IsValidIdent, its only caller, which every new identifier that is written asks.
    inline bool ParsesAsIdentifier(const QString& AText);
    // The provider's tests of IsValidIdent besides the identifier parser's: a text that
    // opens with the quote or with a quote mark (or ends with one) is no plain name.
    bool PassesPlainNameTests(const TqvBaseSyntaxProvider* AProvider, const QString& AText) const;
    // ParsesAsIdentifier for a text this thread has no answer for: the shared answers,
    // else the parser.
    [[gnu::noinline]] bool FindOrParseAsIdentifier(const QString& AText);
    // ParsesAsIdentifier for a text without a remembered answer: runs the parser and
    // remembers its answer.
    [[gnu::noinline]] bool ParseAsIdentifier(const QString& AText);
    // A statement parse's scanner and parser: the context's reused pair when it is
    // free, a pair of its own when another parse (on another thread, or one this
    // parse leads to) has the reused one.
    class TStatementSession;
    // Drops the reused pair now, or when the parse holding it ends.
    void FreeStatementParser();
    friend class TqvNodesFreeingBatch;
    // Lets the registry that the thread's freeing batches hold go (TqvNodesFreeingBatch).
    static void LetBatchRegistryGo();
    friend class TqvNodeRegistryHold;
    // The registry lock for a scope, unless this thread holds the registry.
    class TRegistryLock;
    // Empties the slots of the nodes that this thread's freeing batches hold back.
    static void UnregisterHeldBackNodes();
    // Sets tqvDirectNodeRegistry after the held registry or the held-back nodes changed.
    static void UpdateDirectRegistry();
    // UnregisterAstNode when the thread does not change the registry directly.
    [[gnu::noinline]] void UnregisterAstNodeNow(TastNode* ANode, int AIndex);
    void UnregisterAstNodeLocked(TastNode* ANode, int AIndex);
    // RegisterAstNode when the thread does not change the registry directly.
    [[gnu::noinline]] int RegisterAstNodeNow(TastNode* ANode);
    int RegisterAstNodeLocked(TastNode* ANode);
    // UnregisterAstNodeLocked for each held-back node from AFirst on, in order, up to
    // ALast or the first node of another context; answers where the run ended.
    const TqvHeldBackNode* UnregisterAstNodesLocked(const TqvHeldBackNode* AFirst,
                                                    const TqvHeldBackNode* ALast);
    void FillAggregateLists();
    // Whether the list of the aggregate list bit AList holds the probed name; AFacts learns it.
    bool LookAtAggregateList(const TqvNamesLookup::TProbe& AProbe, TAggregateList AList,
                             TAggregateFacts& AFacts) const;
    TqvNamesLookup* BuiltinFunctions();
    std::unique_ptr<TSQLQualifiedNamesList> NewNamesList();
    // Compares two names by their token lists (the names' tokens to compare).
    template <class TList>
    int CompareTokenLists(const TList& A, const TList& B);

    std::unique_ptr<TqvBaseScanner> fIdentifiersScanner;
    std::unique_ptr<TqvBaseParser> fIdentifiersParser;
    // Guards the identifier scanner and parser, which work for microseconds a text.
    QMutex fIdentifiersLock;
    // ParsesAsIdentifier's answers by text, for the identifier parser of the time:
    // every parsed identifier asks, and a query repeats its names. Bounded for texts
    // that never repeat. Read under its own short lock; written, and dropped with the
    // identifier parser, under both locks (fIdentifiersLock first).
    static constexpr std::size_t kParsedIdentifiersLimit = 16384;
    TqvTextAnswers fParsedIdentifiers{kParsedIdentifiersLimit};
    TqvSpinLock fParsedIdentifiersLock;
    // The reused pair of statement parses (TStatementSession), made on first use and
    // dropped when the dialect changes; the lock guards the pair and the flags.
    std::unique_ptr<TqvBaseScanner> fStatementScanner;
    std::unique_ptr<TqvBaseParser> fStatementParser;
    bool fStatementParserBusy = false;
    bool fStatementParserStale = false;
    QMutex fStatementParserLock;
    std::unique_ptr<QStringList> fComparisonOperators;
    TqvBaseSyntaxProvider* fSyntaxProvider = nullptr;
    TqvBaseMetadataProvider* fMetadataProvider = nullptr;
    TqvMetadataContainer* fMetadataContainer = nullptr;
    std::unique_ptr<TSQLBuilderFast> fSQLBuilderExpression;
    std::unique_ptr<TSQLBuilderFast> fSQLBuilderExpressionQuoted;
    std::unique_ptr<TSQLBuilderFast> fSQLBuilderExpressionNonQuoted;
    std::unique_ptr<TSQLBuilderFast> fSQLBuilderExpressionForServer;
    std::unique_ptr<TSQLBuilderFast> fSQLBuilderExpressionForServerWithoutQuotes;
    std::unique_ptr<TSQLBuilderFast> fSQLBuilderMetadata;
    std::unique_ptr<TqvNamesLookup> fPrefixed1ParamAggregateNames;
    std::unique_ptr<TqvNamesLookup> f1ParamAggregateNames;
    std::unique_ptr<TqvNamesLookup> fStarAggregateNames;
    std::unique_ptr<TqvNamesLookup> fMultiparamAggregateNames;
    std::unique_ptr<TqvNamesLookup> fBuiltinFunctionsCache;
    std::unique_ptr<TqvSharedFieldCopies> fSharedFieldCopies;
    std::uint64_t fNameListsEpoch = 1;
    // TypeName's copies; a set of nodes, so each copy stays where it is.
    std::unordered_set<QString> fTypeNames;
    // Taken twice in each node's life, for a few instructions each time, unless a
    // TqvNodeRegistryHold holds the registry for the thread.
    mutable TqvSpinLock fAstNodesListLock;
    TqvNodeRegistrySlots fAstNodesList;
    bool fSyntaxProviderChangedFlag = false;
    TqvNotificationEvent fOnSyntaxProviderChangedEvent;
    TqvLogHelper fLog;
};

// A thread never waits for a registry lock while it holds another context's registry:
// it lets that one go for the wait and takes it back afterwards, so that two threads
// holding one registry each and wanting the other's cannot wait for each other.
class TqvBaseSQLContext::TRegistryLock {
public:
    explicit TRegistryLock(const TqvBaseSQLContext& AContext)
        : fLock(tqvHeldNodeRegistry == &AContext ? nullptr : &AContext.fAstNodesListLock) {
        if (fLock && !fLock->try_lock()) [[unlikely]]
            LockContended();
    }
    ~TRegistryLock() {
        if (!fLock)
            return;
        fLock->unlock();
        if (fHeldLetGo) [[unlikely]]
            tqvHeldNodeRegistry->fAstNodesListLock.lock();
    }
    TRegistryLock(const TRegistryLock&) = delete;
    TRegistryLock& operator=(const TRegistryLock&) = delete;

private:
    [[gnu::noinline]] void LockContended() {
        if (tqvHeldNodeRegistry) {
            tqvHeldNodeRegistry->fAstNodesListLock.unlock();
            fHeldLetGo = true;
        }
        fLock->lock();
    }

    TqvSpinLock* fLock;
    bool fHeldLetGo = false;
};

// Both run for every node made and freed, so they are inline; the rare paths are not.

inline int TqvBaseSQLContext::RegisterAstNode(TastNode* ANode) {
    if (tqvDirectNodeRegistry == this) [[likely]]
        return RegisterAstNodeLocked(ANode);
    return RegisterAstNodeNow(ANode);
}

inline int TqvBaseSQLContext::RegisterAstNodeQuickly(TastNode* ANode) {
    return tqvDirectNodeRegistry == this ? fAstNodesList.TakeEmptied(ANode) : -1;
}

inline int TqvBaseSQLContext::RegisterAstNodeLocked(TastNode* ANode) {
    return fAstNodesList.Take(ANode);
}

inline void TqvBaseSQLContext::UnregisterAstNode(TastNode* ANode, int AIndex) {
    if (tqvDirectNodeRegistry == this) [[likely]]
        UnregisterAstNodeLocked(ANode, AIndex);
    else
        UnregisterAstNodeNow(ANode, AIndex);
}

inline void TqvBaseSQLContext::UnregisterAstNodeLocked(TastNode* ANode, int AIndex) {
    // Only registration hands indexes out and only the node's own unregistration takes
    // its index back, so the slot is the node's. Checked where assertions are on (the
    // debug and sanitized builds); in optimised builds this runs for every node freed.
#ifndef NDEBUG
    QV_ASSERT(fAstNodesList.Holds(AIndex, ANode));
#else
    (void)ANode;
#endif
    fAstNodesList.Empty(AIndex);
}
