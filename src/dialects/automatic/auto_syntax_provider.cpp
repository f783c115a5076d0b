/*
 * Stands in for a dialect that is not known until a connection has been examined. Calls are
 * forwarded to an internal provider: the one this object owns once detection has run, or before
 * that a universal provider shared by the whole program. Loading calls run detection first if it
 * is still due; plain questions about syntax do not, so their answers can change after the first
 * load. The shared provider must be created before anything is forwarded and freed after the last
 * undetected use. Assign and TakeLoadResultsOf pass a detected dialect from one such object to
 * another.
 */
#include "dialects/automatic/auto_syntax_provider.h"

#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/exceptions.h"

namespace {

// Answers for each automatic provider that has not detected a dialect yet. A setting forwarded to
// it is therefore seen by the other undetected ones as well.
std::unique_ptr<TqvUniversalSyntaxProvider> gGlobalUniversalSyntaxProvider;

// Creates a provider from its class alone through Qt's meta-object. This needs a constructor
// marked Q_INVOKABLE that takes a QObject*; without one newInstance returns null, the cast gives
// null too, and the assertion reports it.
std::unique_ptr<TqvBaseSyntaxProvider> NewProvider(const QMetaObject* AClass) {
    // No parent is given because the returned pointer is the sole owner; a Qt parent would delete
    // the object a second time.
    QObject* none = nullptr;
    std::unique_ptr<QObject> instance(AClass->newInstance(Q_ARG(QObject*, none)));
    auto* provider = qobject_cast<TqvBaseSyntaxProvider*>(instance.get());
    QV_ASSERT_MSG(provider != nullptr,
                  "qvAutoSynProvider: a syntax-provider class cannot be created");
    // Ownership moves only after the cast has succeeded. Until then the QObject pointer still
    // frees an instance of some other class.
    instance.release();
    return std::unique_ptr<TqvBaseSyntaxProvider>(provider);
}

const QString kDetect = QStringLiteral("TqvAutoSyntaxProvider.DetectSyntaxProvider: ");

} // namespace

// Null before CreateGlobalUniversalSyntaxProvider and after FreeGlobalUniversalSyntaxProvider. The
// caller gets a borrowed pointer and must not delete it.
TqvUniversalSyntaxProvider* GlobalUniversalSyntaxProvider() {
    return gGlobalUniversalSyntaxProvider.get();
}

// Run this before the first automatic provider is used. A second call replaces the shared
// provider, which ends the life of pointers taken earlier.
void CreateGlobalUniversalSyntaxProvider() {
    gGlobalUniversalSyntaxProvider = std::make_unique<TqvUniversalSyntaxProvider>();
}

// Providers that own a detected dialect keep working after this; an undetected one has nothing
// left to forward to and meets the assertion in SyntaxProviderInternal.
void FreeGlobalUniversalSyntaxProvider() {
    gGlobalUniversalSyntaxProvider.reset();
}

TqvAutoSyntaxProvider::TqvAutoSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    AnswerExtendersElsewhere(); // the internal provider's extenders
}

// Frees the owned provider, if there is one. The shared universal provider is not touched.
TqvAutoSyntaxProvider::~TqvAutoSyntaxProvider() = default;

// Chooses the target of each forwarded call. The pointer is borrowed and can die whenever the
// owned provider is replaced, as in DetectSyntaxProvider, Assign or
// SetSyntaxProviderInternalClass, so fetch it anew for each call instead of keeping it.
TqvBaseSyntaxProvider* TqvAutoSyntaxProvider::SyntaxProviderInternal() const {
    if (fSyntaxProviderInternal != nullptr)
        return fSyntaxProviderInternal.get();
    QV_ASSERT_MSG(GlobalUniversalSyntaxProvider() != nullptr,
                  "qvAutoSynProvider: the shared universal syntax provider does not exist");
    return GlobalUniversalSyntaxProvider();
}

// Reports the class that answers at present, so an undetected provider gives the class of the
// shared universal one. A result here is no sign that detection has run.
const QMetaObject* TqvAutoSyntaxProvider::SyntaxProviderInternalClass() const {
    const TqvBaseSyntaxProvider* provider = SyntaxProviderInternal();
    return provider != nullptr ? provider->metaObject() : nullptr;
}

// Replaces the owned provider with a fresh one of the given class, without carrying settings over.
// Null drops it and returns to the shared provider.
void TqvAutoSyntaxProvider::SetSyntaxProviderInternalClass(const QMetaObject* AValue) {
    // The comparison is with the class answering now. Asking for the same class keeps the instance
    // and its settings, and asking for the universal class while the shared provider answers
    // creates nothing.
    if (AValue == SyntaxProviderInternalClass())
        return;
    // The old provider goes first, so if creating the new one throws, this object is left with the
    // shared provider.
    fSyntaxProviderInternal.reset();
    if (AValue != nullptr)
        fSyntaxProviderInternal = NewProvider(AValue);
}

// Copies the dialect class, then the settings of the internal provider, then the base part. The
// order matters: settings need an internal provider of the right class to land in.
void TqvAutoSyntaxProvider::Assign(const TqvPersistent* Source) {
    // While this is set, SetIdentCaseSens on an undetected provider keeps the value in this
    // object, so copying one provider does not alter the shared one.
    fAssigning = true;
    try {
        if (const auto* source = dynamic_cast<const TqvAutoSyntaxProvider*>(Source)) {
            // Does nothing when both sides answer with the same class. If the source is undetected
            // and this object holds, say, an SQL-92 provider, that one is replaced by a universal
            // provider of its own.
            SetSyntaxProviderInternalClass(source->SyntaxProviderInternalClass());
            // A detected source makes this provider detected too, even when its class is
            // the one the shared provider has.
            if (source->IsSyntaxProviderDetected() && !IsSyntaxProviderDetected())
                fSyntaxProviderInternal = NewProvider(source->SyntaxProviderInternalClass());
            // Guards the pointer, which is empty while undetected, and keeps the source's settings
            // out of the shared provider.
            if (IsSyntaxProviderDetected())
                fSyntaxProviderInternal->Assign(source->SyntaxProviderInternal());
        }
        // Runs for a source of any class; one that is not an automatic provider has left the
        // internal provider alone up to here.
        TqvBaseSyntaxProvider::Assign(Source);
    } catch (...) {
        // Cleared on failure as well. A flag left set would keep sending later letter-case changes
        // to the base, where GetIdentCaseSens does not look.
        fAssigning = false;
        throw;
    }
    fAssigning = false;
}

// Takes over what a second automatic provider learnt while loading. It returns false, with no
// notification, if the loader is of another class, has detected nothing, or holds results that the
// internal provider here refuses.
bool TqvAutoSyntaxProvider::TakeLoadResultsOf(const TqvBaseSyntaxProvider& ALoader) {
    const auto* loader = dynamic_cast<const TqvAutoSyntaxProvider*>(&ALoader);
    if (loader == nullptr || !loader->IsSyntaxProviderDetected())
        return false;
    const TqvBaseSyntaxProvider& detected = *loader->fSyntaxProviderInternal;
    // A dialect already detected here is kept, and its provider decides whether it can use the
    // results. Only an undetected object adopts the loader's class.
    if (IsSyntaxProviderDetected()) {
        if (!fSyntaxProviderInternal->TakeLoadResultsOf(detected))
            return false;
    } else {
        // Filled as a local first: if Assign throws, the half-filled copy is freed and this object
        // stays undetected.
        std::unique_ptr<TqvBaseSyntaxProvider> internal = NewProvider(detected.metaObject());
        internal->Assign(&detected);
        // What Assign does not carry (the universal provider's learnt support).
        internal->TakeLoadResultsOf(detected);
        fSyntaxProviderInternal = std::move(internal);
    }
    // Sent once the new state is in place, so a listener that asks questions in reply is answered
    // by the updated provider.
    SendNotifications();
    return true;
}

// Decides anew each time it is called, dropping an earlier result. On normal return this object
// owns a provider, either of the detected class or a universal one; after an exception it owns
// none unless the failure came later than the assignment, and DetectIfNeeded can try again.
void TqvAutoSyntaxProvider::DetectSyntaxProvider(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection) {
    TqvLogHelper& log = Log();
    log.Debug(kDetect + QStringLiteral("start syntax detection"));
    try {
        // From here until a new provider is stored, forwarded calls reach the shared universal
        // provider.
        fSyntaxProviderInternal.reset();
        // Without a context the search still runs, with a null metadata provider and the
        // connection alone.
        TqvBaseMetadataProvider* metadataProvider =
            ASQLContext != nullptr ? ASQLContext->MetadataProvider() : nullptr;
        const QMetaObject* detected =
            GlobalSyntaxProvidersList()->DetectSyntaxProviderClass(metadataProvider, AConnection);
        if (detected != nullptr) {
            log.Debug(kDetect + QStringLiteral("detected syntax: ") +
                      QString::fromLatin1(detected->className()));
            fSyntaxProviderInternal = NewProvider(detected);
        } else {
            log.Debug(kDetect +
                      QStringLiteral("autodetection failed, use TqvUniversalSyntaxProvider"));
            // A universal provider of its own, not the shared one: the two settings below then
            // affect this object only, and owning a provider keeps DetectIfNeeded from repeating a
            // failed search at each load.
            auto fallback = std::make_unique<TqvUniversalSyntaxProvider>();
            fallback->SetAutoDetectServer(false);
            fallback->SetPreferredServer(ustUnknown);
            fSyntaxProviderInternal = std::move(fallback);
        }
    } catch (...) {
        // Written here too, so that each start line in the log has its end line when detection
        // throws.
        log.Debug(kDetect + QStringLiteral("end syntax detection"));
        throw;
    }
    log.Debug(kDetect + QStringLiteral("end syntax detection"));
}

// Detects at most once. After that the arguments are ignored, so a call with a different
// connection keeps the first dialect until DetectSyntaxProvider is called directly.
void TqvAutoSyntaxProvider::DetectIfNeeded(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    if (!IsSyntaxProviderDetected())
        DetectSyntaxProvider(ASQLContext, AConnection);
}

// The switch is set on this object, but the internal provider writes the query. Copy it right
// before each query is built: while undetected the target is shared, and another automatic
// provider may have left its own value there.
void TqvAutoSyntaxProvider::SyncFieldsQuerySettings() const {
    SyntaxProviderInternal()->SetAppendLimitsForFieldsQuery(AppendLimitsForFieldsQuery());
}

void TqvAutoSyntaxProvider::SetIdentCaseSens(TqvIdentCaseSensitivity Value) {
    // Both conditions are needed. Outside Assign an undetected provider passes the value to the
    // shared one, from which GetIdentCaseSens reads it back; during Assign the value stays in the
    // base.
    if (fAssigning && !IsSyntaxProviderDetected())
        TqvBaseSyntaxProvider::SetIdentCaseSens(Value);
    else
        SyntaxProviderInternal()->SetIdentCaseSens(Value);
}

void TqvAutoSyntaxProvider::GetServersList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                           TSQLQualifiedNamesList* AServersList) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->GetDatabasesList(ASQLContext, AConnection, AServersList, nullptr);
}

bool TqvAutoSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                           QString& ALimitCount) const {
    // Cleared before forwarding, so a provider that finds no limits and leaves the strings alone
    // does not return the caller's old text.
    ALimitOffset.clear();
    ALimitCount.clear();
    return SyntaxProviderInternal()->GetQueryLimits(AQuery, ALimitOffset, ALimitCount);
}

// ---- forwarded as they stand ----

const TqvScannerClass& TqvAutoSyntaxProvider::GetScannerClass() const {
    // Take the scanner and parser classes with no detection between the two calls, since the
    // parser works on the token kinds of its own dialect's scanner.
    return SyntaxProviderInternal()->GetScannerClass();
}

const TqvParserClass& TqvAutoSyntaxProvider::GetParserClass() const {
    return SyntaxProviderInternal()->GetParserClass();
}

void TqvAutoSyntaxProvider::SetScannerParams(TqvBaseScanner* AScanner) {
    SyntaxProviderInternal()->SetScannerParams(AScanner);
}

void TqvAutoSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    SyntaxProviderInternal()->SetParserParams(AParser);
}

// Reads the internal provider, even if Assign has stored a value in the base of an undetected
// object.
TqvIdentCaseSensitivity TqvAutoSyntaxProvider::GetIdentCaseSens() const {
    return SyntaxProviderInternal()->GetIdentCaseSens();
}

QString TqvAutoSyntaxProvider::GetQuoteBegin() const {
    return SyntaxProviderInternal()->GetQuoteBegin();
}

QString TqvAutoSyntaxProvider::GetQuoteEnd() const {
    return SyntaxProviderInternal()->GetQuoteEnd();
}

// The numbers are token kinds of the answering dialect and mean nothing to another scanner. SQL-92
// gives one kind, SQL:2003 gives four.
QList<int> TqvAutoSyntaxProvider::GetStringTokenIds() const {
    return SyntaxProviderInternal()->GetStringTokenIds();
}

// The other half of AnswerExtendersElsewhere in the constructor: with SQL:2003 detected, the
// extenders which that provider registered are found through this call.
const TastClassInfo* TqvAutoSyntaxProvider::FindExtenderClass(const TastClassInfo* ANodeClass,
                                                              bool FromParent) const {
    return SyntaxProviderInternal()->FindExtenderClass(ANodeClass, FromParent);
}

void TqvAutoSyntaxProvider::GetStarAggregateNames(TSQLQualifiedNamesList* Names) const {
    SyntaxProviderInternal()->GetStarAggregateNames(Names);
}

void TqvAutoSyntaxProvider::Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    SyntaxProviderInternal()->Get1ParamAggregateNames(Names);
}

void TqvAutoSyntaxProvider::GetPrefixed1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    SyntaxProviderInternal()->GetPrefixed1ParamAggregateNames(Names);
}

void TqvAutoSyntaxProvider::GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const {
    SyntaxProviderInternal()->GetBuiltinFunctionNames(Names);
}

void TqvAutoSyntaxProvider::GetComparisonOperators(QStringList* sl) const {
    SyntaxProviderInternal()->GetComparisonOperators(sl);
}

void TqvAutoSyntaxProvider::GetUnionOperatorsList(QStringList* sl) const {
    SyntaxProviderInternal()->GetUnionOperatorsList(sl);
}

int TqvAutoSyntaxProvider::FindFieldInFieldsList(const TSQLObjectColumn* AField,
                                                 const TqvMetadataFieldsList* AFieldsList) const {
    return SyntaxProviderInternal()->FindFieldInFieldsList(AField, AFieldsList);
}

int TqvAutoSyntaxProvider::IsColumnOfDBObject(const TSQLObjectColumn* Column,
                                              const TSQLDatabaseObject* DBObject) const {
    return SyntaxProviderInternal()->IsColumnOfDBObject(Column, DBObject);
}

// Tells the internal provider but keeps it. A connection to a different server needs
// DetectSyntaxProvider for the dialect to be chosen again.
void TqvAutoSyntaxProvider::ConnectionChanged(TqvBaseMetadataProvider* MetadataProvider) {
    SyntaxProviderInternal()->ConnectionChanged(MetadataProvider);
}

bool TqvAutoSyntaxProvider::IsValidIdentInternal(const QString& AIdent) const {
    return SyntaxProviderInternal()->IsValidIdentInternal(AIdent);
}

// The constructor sets no server profile on this object, so questions about features have to go to
// the internal provider, whose profile describes a dialect.
bool TqvAutoSyntaxProvider::IsSupportANSIJoins() const {
    return SyntaxProviderInternal()->IsSupportANSIJoins();
}

bool TqvAutoSyntaxProvider::IsForceBinaryANSIJoins() const {
    return SyntaxProviderInternal()->IsForceBinaryANSIJoins();
}

bool TqvAutoSyntaxProvider::IsSupportOracleJoins() const {
    return SyntaxProviderInternal()->IsSupportOracleJoins();
}

bool TqvAutoSyntaxProvider::IsSupportTransactSQLJoins() const {
    return SyntaxProviderInternal()->IsSupportTransactSQLJoins();
}

bool TqvAutoSyntaxProvider::IsSupportCrossJoin() const {
    return SyntaxProviderInternal()->IsSupportCrossJoin();
}

// Depends on the switches of the internal provider, not of this object: with SQL:2003 detected the
// answer is that provider's own SupportDatabases().
bool TqvAutoSyntaxProvider::IsUniversalExpressions() const {
    return SyntaxProviderInternal()->IsUniversalExpressions();
}

bool TqvAutoSyntaxProvider::IsSupportAllTableFieldsSelection() const {
    return SyntaxProviderInternal()->IsSupportAllTableFieldsSelection();
}

bool TqvAutoSyntaxProvider::IsSupportViews() const {
    return SyntaxProviderInternal()->IsSupportViews();
}

bool TqvAutoSyntaxProvider::IsSupportProcedures() const {
    return SyntaxProviderInternal()->IsSupportProcedures();
}

bool TqvAutoSyntaxProvider::IsSupportSynonyms() const {
    return SyntaxProviderInternal()->IsSupportSynonyms();
}

bool TqvAutoSyntaxProvider::IsSupportUnions() const {
    return SyntaxProviderInternal()->IsSupportUnions();
}

bool TqvAutoSyntaxProvider::IsSupportBracketsInUnions() const {
    return SyntaxProviderInternal()->IsSupportBracketsInUnions();
}

bool TqvAutoSyntaxProvider::IsSupportDerivedTables() const {
    return SyntaxProviderInternal()->IsSupportDerivedTables();
}

// An example of an answer that detection can change: the SQL:2003 profile lists this feature,
// while the SQL-92 profile does not name it.
bool TqvAutoSyntaxProvider::IsSupportCTE() const {
    return SyntaxProviderInternal()->IsSupportCTE();
}

bool TqvAutoSyntaxProvider::IsSupportRecursiveCTE() const {
    return SyntaxProviderInternal()->IsSupportRecursiveCTE();
}

bool TqvAutoSyntaxProvider::IsSupportNullOrdering() const {
    return SyntaxProviderInternal()->IsSupportNullOrdering();
}

bool TqvAutoSyntaxProvider::IsSupportSubQueryUnions() const {
    return SyntaxProviderInternal()->IsSupportSubQueryUnions();
}

bool TqvAutoSyntaxProvider::IsSupportSubQueryBracketsInUnions() const {
    return SyntaxProviderInternal()->IsSupportSubQueryBracketsInUnions();
}

bool TqvAutoSyntaxProvider::IsSupportSubQueryDerivedTables() const {
    return SyntaxProviderInternal()->IsSupportSubQueryDerivedTables();
}

bool TqvAutoSyntaxProvider::IsSupportSubQueryCTE() const {
    return SyntaxProviderInternal()->IsSupportSubQueryCTE();
}

bool TqvAutoSyntaxProvider::IsSupportDatabases() const {
    return SyntaxProviderInternal()->IsSupportDatabases();
}

// Not fixed even after detection. The SQL-89 provider starts with true and sets the answer again
// when loaded objects are reported to it.
bool TqvAutoSyntaxProvider::IsSupportSchemas() const {
    return SyntaxProviderInternal()->IsSupportSchemas();
}

bool TqvAutoSyntaxProvider::IsSupportEmptyBracketsInStoredProcs() const {
    return SyntaxProviderInternal()->IsSupportEmptyBracketsInStoredProcs();
}

bool TqvAutoSyntaxProvider::IsOuterKeywordInLinksMandatory() const {
    return SyntaxProviderInternal()->IsOuterKeywordInLinksMandatory();
}

bool TqvAutoSyntaxProvider::IsInnerKeywordInLinksMandatory() const {
    return SyntaxProviderInternal()->IsInnerKeywordInLinksMandatory();
}

bool TqvAutoSyntaxProvider::IsAsKeywordInExpressionAliasMandatory() const {
    return SyntaxProviderInternal()->IsAsKeywordInExpressionAliasMandatory();
}

bool TqvAutoSyntaxProvider::IsAsKeywordInObjectAliasMandatory() const {
    return SyntaxProviderInternal()->IsAsKeywordInObjectAliasMandatory();
}

QString TqvAutoSyntaxProvider::GetUpperCaseFunctionName() const {
    return SyntaxProviderInternal()->GetUpperCaseFunctionName();
}

// Asks the internal provider whom to name instead of returning that provider itself, which leaves
// the choice to the dialect.
const TqvBaseSyntaxProvider* TqvAutoSyntaxProvider::EditPropsProvider() const {
    return SyntaxProviderInternal()->EditPropsProvider();
}

QString TqvAutoSyntaxProvider::ServerName() const {
    return SyntaxProviderInternal()->ServerName();
}

// Takes a connection but starts no detection; the question is put to whichever provider answers
// now.
TqvSyntaxSupportConectedServer
TqvAutoSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                QObject* AConnection) {
    return SyntaxProviderInternal()->IsSupportConnectedServer(AMetadataProvider, AConnection);
}

QString
TqvAutoSyntaxProvider::GetQueryToLoadFieldsForObject(const QString& AFieldName,
                                                     const QString& AObjectExpression) const {
    // Has to precede the call below, because the text is built there and then returned as it is.
    SyncFieldsQuerySettings();
    return SyntaxProviderInternal()->GetQueryToLoadFieldsForObject(AFieldName, AObjectExpression);
}

QString TqvAutoSyntaxProvider::GetQueryToLoadFieldsForTable(const QString& AFieldName,
                                                            const QString& ATableName) const {
    SyncFieldsQuerySettings();
    return SyntaxProviderInternal()->GetQueryToLoadFieldsForTable(AFieldName, ATableName);
}

QString TqvAutoSyntaxProvider::GetQueryToLoadFieldsForView(const QString& AFieldName,
                                                           const QString& AViewName) const {
    SyncFieldsQuerySettings();
    return SyntaxProviderInternal()->GetQueryToLoadFieldsForView(AFieldName, AViewName);
}

QString TqvAutoSyntaxProvider::GetQueryToLoadFieldsForProcedure(const QString& AFieldName,
                                                                const QString& AProcedureExpression,
                                                                const QString& AParams) const {
    // The same copying as for tables and views; parameters go along as text and are not examined
    // here.
    SyncFieldsQuerySettings();
    return SyntaxProviderInternal()->GetQueryToLoadFieldsForProcedure(
        AFieldName, AProcedureExpression, AParams);
}

QString TqvAutoSyntaxProvider::GetQueryToLoadFieldsForSynonym(const QString& AFieldName,
                                                              const QString& ASynonymName) const {
    SyncFieldsQuerySettings();
    return SyntaxProviderInternal()->GetQueryToLoadFieldsForSynonym(AFieldName, ASynonymName);
}

void TqvAutoSyntaxProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                             TSQLQualifiedNamesList* ADatabasesList,
                                             const TSQLQualifiedName* AServer) {
    // Detection comes before the internal provider is fetched, since it may replace that provider.
    // The loading methods below keep the same order.
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->GetDatabasesList(ASQLContext, AConnection, ADatabasesList, AServer);
}

// Does not detect. The report goes to the current provider, which may change its answers by it:
// SQL-89 decides here whether schemas are supported.
void TqvAutoSyntaxProvider::NotifyMetadataObjectsLoaded(QObject* AConnection,
                                                        TqvMetadataContainer* AMetadataContainer,
                                                        TqvMetadataFilter* AMetadataFilter,
                                                        const TSQLQualifiedName* ADatabase) {
    SyntaxProviderInternal()->NotifyMetadataObjectsLoaded(AConnection, AMetadataContainer,
                                                          AMetadataFilter, ADatabase);
}

void TqvAutoSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataContainer* AMetadataContainer,
                                                TqvMetadataFilter* AMetadataFilter,
                                                const TSQLQualifiedName* ADatabase) {
    // If detection throws, the call ends here and the container has not been handed to any
    // provider.
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                  AMetadataFilter, ADatabase);
}

void TqvAutoSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataContainer* AMetadataContainer,
                                                  TqvMetadataFilter* AMetadataFilter,
                                                  const TSQLQualifiedName* ADatabase) {
    // Repeated here because relations may be requested first; no earlier LoadMetadataObjects is
    // required.
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                    AMetadataFilter, ADatabase);
}

void TqvAutoSyntaxProvider::LoadMetadataForTable(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection,
                                                 TqvMetadataTable* AMetadataTable) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadMetadataForTable(ASQLContext, AConnection, AMetadataTable);
}

void TqvAutoSyntaxProvider::LoadMetadataForView(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataView* AMetadataView) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadMetadataForView(ASQLContext, AConnection, AMetadataView);
}

void TqvAutoSyntaxProvider::LoadMetadataForProcedure(TqvBaseSQLContext* ASQLContext,
                                                     QObject* AConnection,
                                                     TqvMetadataProcedure* AMetadataProcedure) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadMetadataForProcedure(ASQLContext, AConnection,
                                                       AMetadataProcedure);
}

void TqvAutoSyntaxProvider::LoadMetadataForSynonym(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TqvMetadataSynonym* AMetadataSynonym) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadMetadataForSynonym(ASQLContext, AConnection, AMetadataSynonym);
}

void TqvAutoSyntaxProvider::LoadFieldsForQuery(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                               const QString& AQuery,
                                               TqvMetadataFieldsList* AFieldsList) {
    // AQuery is passed on unchanged, so it must already be written for the server connected.
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadFieldsForQuery(ASQLContext, AConnection, AQuery, AFieldsList);
}

void TqvAutoSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                          QObject* AConnection,
                                                          TqvMetadataObject* AMetadataObject) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadFieldsForObjectFromServer(ASQLContext, AConnection,
                                                            AMetadataObject);
}

void TqvAutoSyntaxProvider::LoadFieldsForTableFromServer(TqvBaseSQLContext* ASQLContext,
                                                         QObject* AConnection,
                                                         TqvMetadataTable* AMetadataTable) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadFieldsForTableFromServer(ASQLContext, AConnection,
                                                           AMetadataTable);
}

void TqvAutoSyntaxProvider::LoadFieldsForViewFromServer(TqvBaseSQLContext* ASQLContext,
                                                        QObject* AConnection,
                                                        TqvMetadataView* AMetadataView) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadFieldsForViewFromServer(ASQLContext, AConnection, AMetadataView);
}

void TqvAutoSyntaxProvider::LoadParamsForProcedureFromServer(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TqvMetadataProcedure* AMetadataProcedure) {
    // Parameters and fields of a procedure are loaded by separate calls, and either may be the one
    // that triggers detection.
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadParamsForProcedureFromServer(ASQLContext, AConnection,
                                                               AMetadataProcedure);
}

void TqvAutoSyntaxProvider::LoadFieldsForProcedureFromServer(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TqvMetadataProcedure* AMetadataProcedure) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadFieldsForProcedureFromServer(ASQLContext, AConnection,
                                                               AMetadataProcedure);
}

void TqvAutoSyntaxProvider::LoadFieldsForSynonymFromServer(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection,
                                                           TqvMetadataSynonym* AMetadataSynonym) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->LoadFieldsForSynonymFromServer(ASQLContext, AConnection,
                                                             AMetadataSynonym);
}

// The caller owns the name returned, so it stays valid if the internal provider is replaced later.
std::unique_ptr<TSQLQualifiedName>
TqvAutoSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                              QObject* AConnection) {
    DetectIfNeeded(ASQLContext, AConnection);
    return SyntaxProviderInternal()->GetDefaultDatabaseName(ASQLContext, AConnection);
}

// The names go into the caller's collection, which is not cleared at this level.
void TqvAutoSyntaxProvider::GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TSQLIdentifiersCollection* ADefaultSchemaNames) {
    DetectIfNeeded(ASQLContext, AConnection);
    SyntaxProviderInternal()->GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames);
}

// There is no connection to examine, so an undetected object gets the shared provider's answer.
std::unique_ptr<TastTokenIdentifier>
TqvAutoSyntaxProvider::GetEmptySchemaName(TqvBaseSQLContext* ASQLContext) {
    return SyntaxProviderInternal()->GetEmptySchemaName(ASQLContext);
}

// Depends on the dialect: with SQL:2003 detected, "f(1)" comes back as "TABLE(f(1))".
QString
TqvAutoSyntaxProvider::CreateWrapperForStoredProc(const QString& AStoredProcCallExpression) const {
    return SyntaxProviderInternal()->CreateWrapperForStoredProc(AStoredProcCallExpression);
}

// The matching End call must reach the same provider. Detection between the two could open the
// wrapper of one dialect and close that of another.
void TqvAutoSyntaxProvider::BeginBuildWrapperForStoredProc(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) const {
    SyntaxProviderInternal()->BeginBuildWrapperForStoredProc(ABuilder, AFormat);
}

void TqvAutoSyntaxProvider::EndBuildWrapperForStoredProc(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) const {
    SyntaxProviderInternal()->EndBuildWrapperForStoredProc(ABuilder, AFormat);
}

bool TqvAutoSyntaxProvider::IsVariablePrecisionType(const QString& ATypeName) const {
    return SyntaxProviderInternal()->IsVariablePrecisionType(ATypeName);
}

int TqvAutoSyntaxProvider::GetDefaultTypePrecision(const QString& ATypeName) const {
    return SyntaxProviderInternal()->GetDefaultTypePrecision(ATypeName);
}

int TqvAutoSyntaxProvider::GetDefaultTypeScale(const QString& ATypeName) const {
    return SyntaxProviderInternal()->GetDefaultTypeScale(ATypeName);
}

// Answers by the type names of the dialect; SQL-89, for one, returns false for the names
// qvIsAnsiSizedType accepts.
bool TqvAutoSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    return SyntaxProviderInternal()->IsFixedSizeType(ATypeName);
}

bool TqvAutoSyntaxProvider::CanDetectServerVersion() const {
    return SyntaxProviderInternal()->CanDetectServerVersion();
}

// Concerns the version of a server within the dialect in use. The class of the provider is chosen
// in DetectSyntaxProvider and does not change here.
void TqvAutoSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                  QObject* AConnection) {
    SyntaxProviderInternal()->DoDetectServerVersion(AMetadataProvider, AConnection);
}

bool TqvAutoSyntaxProvider::IsSupportLimitOffset() const {
    return SyntaxProviderInternal()->IsSupportLimitOffset();
}

bool TqvAutoSyntaxProvider::IsSupportLimitCount() const {
    return SyntaxProviderInternal()->IsSupportLimitCount();
}

// The result belongs to the caller. AQuery is not const, so do not count on it being unchanged
// afterwards.
std::unique_ptr<TSQLSubSelectStatement> TqvAutoSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    return SyntaxProviderInternal()->TransformQueryLimits(AQuery, ALimitOffset, ALimitCount);
}

QString TqvAutoSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return SyntaxProviderInternal()->GetDateString(ADate);
}

QString TqvAutoSyntaxProvider::GetDate(TSQLExpressionItem* AParsedExpression) const {
    return SyntaxProviderInternal()->GetDate(AParsedExpression);
}

// Unlike GetQueryLimits, nothing is reset beforehand, so check the result before using ADate.
bool TqvAutoSyntaxProvider::TryParseDate(const QString& ADateString, QDateTime& ADate) const {
    return SyntaxProviderInternal()->TryParseDate(ADateString, ADate);
}

QString TqvAutoSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    return SyntaxProviderInternal()->GetTimeString(ATime);
}

QString TqvAutoSyntaxProvider::GetTime(TSQLExpressionItem* AParsedExpression) const {
    return SyntaxProviderInternal()->GetTime(AParsedExpression);
}

bool TqvAutoSyntaxProvider::TryParseTime(const QString& ATimeString, QDateTime& ATime) const {
    return SyntaxProviderInternal()->TryParseTime(ATimeString, ATime);
}

// Text written here follows the current dialect. Parse it with TryParseDateTime before another
// detection, or a different dialect may be the one reading it.
QString TqvAutoSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    return SyntaxProviderInternal()->GetDateTimeString(ADateTime);
}

QString TqvAutoSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    return SyntaxProviderInternal()->GetDateTime(AParsedExpression);
}

bool TqvAutoSyntaxProvider::TryParseDateTime(const QString& ADateTimeString,
                                             QDateTime& ADateTime) const {
    return SyntaxProviderInternal()->TryParseDateTime(ADateTimeString, ADateTime);
}

QString TqvAutoSyntaxProvider::QuoteDateLiteral(const QString& ADate) const {
    return SyntaxProviderInternal()->QuoteDateLiteral(ADate);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_auto_syntax_provider.cpp"
