// How the syntax provider loads database schema: fields queries, the forwarding to the
// metadata provider, loading one object's fields from the server and the driver, and
// the stored-procedure hooks.

#include "core/sql/provider/syntax_provider.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_provider.h"
#include "core/metadata/metadata_provider_messages.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <functional>

namespace {

// The context's metadata provider, or the localised error (after an Error entry when
// ALogError is set).
TqvBaseMetadataProvider* LoadingMetadataProvider(TqvLogHelper& ALog, TqvBaseSQLContext* ASQLContext,
                                                 const QString& AOperation, bool ALogError) {
    // Never returns null: callers can use the result without a check, because a missing provider
    // leaves through the exception below.
    TqvBaseMetadataProvider* provider = ASQLContext->MetadataProvider();
    if (provider != nullptr)
        return provider;
    // The exception text is the same for every operation, so this entry is what tells which one
    // failed.
    if (ALogError)
        ALog.Error(QStringLiteral("SyntaxProvider.%s: no metadata provider"), {AOperation});
    throw EqvException(qvNoMetadataProviderMessage());
}

// Runs ALoader; a failure is written to the log under APlace and goes no further, so
// that one unreadable object does not stop the loading of a schema.
void RunGuarded(TqvLogHelper& ALog, const QString& APlace, const std::function<void()>& ALoader) {
    // Only exceptions derived from std::exception stop here; any other type still passes to the
    // caller. Whatever ALoader had stored before it failed stays stored, as nothing is rolled
    // back.
    try {
        ALoader();
    } catch (const std::exception& E) {
        ALog.Exception(APlace, E);
    }
}

void LogLoading(TqvLogHelper& ALog, const QString& AOperation, const QString& ASource,
                const TqvMetadataObject* AObject) {
    // The test keeps FullNameStr from being built for each object while the log is off.
    if (ALog.IsActive())
        ALog.Debug(QStringLiteral("SyntaxProvider.%s: loading FIELDS from %s: %s"),
                   {AOperation, ASource, AObject->FullNameStr()});
}

// The object's fields, unless loaded: cleared, then the server loader and the driver
// loader, each guarded on its own. ADriverWord is how the Debug entry names the driver.
void LoadObjectFields(TqvLogHelper& ALog, const QString& AOperation, const QString& ADriverWord,
                      TqvMetadataObject* AObject, const std::function<void()>& AFromServer,
                      const std::function<void()>& AFromDriver) {
    // A loaded list is left as it is: no clearing, no log entry and no call to either loader. To
    // force a reload, the list's loaded state has to be reset first.
    TqvMetadataFieldsList* fields = AObject->GetFields();
    if (fields->Loaded())
        return;
    // One bracket spans the clearing and both loaders, so the refill counts as a single update of
    // the list rather than one for each step.
    qvInUpdateBracket(*fields, [&] {
        // Cleared once, ahead of both loaders. The driver loader works on the same list after the
        // server loader, so clearing between the two would throw away what the server gave.
        fields->Clear();
        const QString place = QStringLiteral("SyntaxProvider.") + AOperation +
                              QStringLiteral(": loading FIELDS from ");
        LogLoading(ALog, AOperation, QStringLiteral("SERVER"), AObject);
        // Guarded apart from the driver loader: if the server query fails, the failure is logged
        // and the driver still gets its turn.
        RunGuarded(ALog, place + QStringLiteral("SERVER"), AFromServer);
        // ADriverWord reaches only this Debug entry; a failure of the driver loader is logged with
        // the fixed word DRIVER whatever the caller passed.
        LogLoading(ALog, AOperation, ADriverWord, AObject);
        RunGuarded(ALog, place + QStringLiteral("DRIVER"), AFromDriver);
    });
}

// The procedure's parameters, unless loaded: cleared, then the server loader and the
// driver loader, each guarded on its own.
void LoadProcedureParams(TqvLogHelper& ALog, TqvMetadataProcedure* AProcedure,
                         const std::function<void()>& AFromServer,
                         const std::function<void()>& AFromDriver) {
    // The same scheme as LoadObjectFields, but with its own loaded state: a procedure whose fields
    // are loaded can still have its parameters read here, and the other way round.
    TqvMetadataParametersList* params = AProcedure->Parameters();
    if (params->Loaded())
        return;
    qvInUpdateBracket(*params, [&] {
        params->Clear();
        // Serves both as the place of a failure and as the start of the Debug format strings
        // below, so it must hold no percent sign of its own.
        const QString place =
            QStringLiteral("SyntaxProvider.LoadMetadataForProcedure: loading PARAMS from ");
        if (ALog.IsActive())
            ALog.Debug(place + QStringLiteral("SERVER: %s"), {AProcedure->FullNameStr()});
        // A failure here is logged and the driver loader below still runs, adding to whatever
        // parameters the server loader managed to store.
        RunGuarded(ALog, place + QStringLiteral("SERVER"), AFromServer);
        if (ALog.IsActive())
            ALog.Debug(place + QStringLiteral("driver: %s"), {AProcedure->FullNameStr()});
        RunGuarded(ALog, place + QStringLiteral("DRIVER"), AFromDriver);
    });
}

// AOperation fills both of the first two places because the metadata provider's method bears the
// same name, as in "SyntaxProvider.LoadMetadataForView: fallback to
// MetadataProvider.LoadMetadataForView:" followed by the object's full name.
void LogFallback(TqvLogHelper& ALog, const QString& AOperation, const TqvMetadataObject* AObject) {
    if (ALog.IsActive())
        ALog.Debug(QStringLiteral("SyntaxProvider.%s: fallback to MetadataProvider.%s: %s"),
                   {AOperation, AOperation, AObject->FullNameStr()});
}

} // namespace

// ---- fields queries ----

QString
TqvBaseSyntaxProvider::GetQueryToLoadFieldsForObject(const QString& AFieldName,
                                                     const QString& AObjectExpression) const {
    // An empty field name asks for all columns. Neither the field nor the object expression is
    // quoted or checked here, so both must arrive as ready SQL text.
    const QString field = AFieldName.isEmpty() ? QStringLiteral("*") : AFieldName;
    // Without limits the query is plain and the object gets the alias a: an empty field and the
    // object Orders give "select * from Orders a".
    if (!AppendLimitsForFieldsQuery())
        return QStringLiteral("select ") + field + QStringLiteral(" from ") + AObjectExpression +
               QStringLiteral(" a");
    // The template marks the field as {0} and the object as {1}. They are turned into numbered
    // format places, so a template may use them in either order. For example, a template "select
    // {0} from {1} where 1=0" becomes "select %0:s from %1:s where 1=0", and with id and Orders it
    // gives "select id from Orders where 1=0". The whole template is passed as the format, so a
    // percent sign in it is not plain text to qvFormat.
    QString format = QueryToLoadFieldsTemplate();
    format.replace(QStringLiteral("{0}"), QStringLiteral("%0:s"));
    format.replace(QStringLiteral("{1}"), QStringLiteral("%1:s"));
    return qvFormat(format, {field, AObjectExpression});
}

QString TqvBaseSyntaxProvider::GetQueryToLoadFieldsForTable(const QString& AFieldName,
                                                            const QString& ATableName) const {
    // Tables, views and synonyms add nothing of their own in the base; the name goes into the from
    // clause exactly as the caller wrote it.
    return GetQueryToLoadFieldsForObject(AFieldName, ATableName);
}

QString TqvBaseSyntaxProvider::GetQueryToLoadFieldsForView(const QString& AFieldName,
                                                           const QString& AViewName) const {
    return GetQueryToLoadFieldsForObject(AFieldName, AViewName);
}

QString TqvBaseSyntaxProvider::GetQueryToLoadFieldsForProcedure(const QString& AFieldName,
                                                                const QString& AProcedureExpression,
                                                                const QString& AParams) const {
    // Parameters always bring brackets; without parameters the dialect decides. For a procedure p,
    // the parameters "1, 2" give "p(1, 2)", while empty ones give "p()" if empty brackets are
    // supported and "p" if not.
    const QString call =
        !AParams.isEmpty() || IsSupportEmptyBracketsInStoredProcs()
            ? AProcedureExpression + QStringLiteral("(") + AParams + QStringLiteral(")")
            : AProcedureExpression;
    // The wrapper is applied to the finished call, brackets included, and its result takes the
    // place of a table name in the from clause. With the base wrapper and no limits, p(1, 2) ends
    // up as "select * from p(1, 2) a".
    return GetQueryToLoadFieldsForObject(AFieldName, CreateWrapperForStoredProc(call));
}

QString TqvBaseSyntaxProvider::GetQueryToLoadFieldsForSynonym(const QString& AFieldName,
                                                              const QString& ASynonymName) const {
    return GetQueryToLoadFieldsForObject(AFieldName, ASynonymName);
}

// ---- forwarded to the metadata provider: the driver's answers ----

namespace {

// Finds the provider for a forwarded call and logs the forwarding. A missing provider is an
// assertion here, not the localised exception that LoadingMetadataProvider throws, so callers must
// have set one on the context beforehand.
TqvBaseMetadataProvider* ForwardTarget(TqvLogHelper& ALog, TqvBaseSQLContext* ASQLContext,
                                       const QString& AOperation) {
    QV_ASSERT(ASQLContext != nullptr);
    TqvBaseMetadataProvider* provider = ASQLContext->MetadataProvider();
    QV_ASSERT_MSG(provider != nullptr, "qvAST: the SQL context has no metadata provider");
    ALog.Debug(QStringLiteral("SyntaxProvider.%s: fallback to MetadataProvider.%s"),
               {AOperation, AOperation});
    return provider;
}

} // namespace

// Like the other forwarders in this group, it passes its arguments on unchanged and does not guard
// the call: an exception from the metadata provider reaches the caller, unlike a failure inside
// the field loaders further down.
void TqvBaseSyntaxProvider::GetServersList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                           TSQLQualifiedNamesList* AServersList) {
    ForwardTarget(Log(), ASQLContext, QStringLiteral("GetServersList"))
        ->GetServersList(ASQLContext, AConnection, AServersList);
}

void TqvBaseSyntaxProvider::GetDatabasesListFromDriver(TqvBaseSQLContext* ASQLContext,
                                                       QObject* AConnection,
                                                       TSQLQualifiedNamesList* ADatabasesList,
                                                       const TSQLQualifiedName* AServer) {
    // The logged name has no FromDriver because it stands for the metadata provider's method as
    // well as for this one; the entry uses it twice.
    ForwardTarget(Log(), ASQLContext, QStringLiteral("GetDatabasesList"))
        ->GetDatabasesList(ASQLContext, AConnection, ADatabasesList, AServer);
}

void TqvBaseSyntaxProvider::GetSchemasListFromDriver(TqvBaseSQLContext* ASQLContext,
                                                     QObject* AConnection,
                                                     TSQLIdentifiersCollection* ASchemasList,
                                                     const TSQLQualifiedName* AFromDatabase) {
    ForwardTarget(Log(), ASQLContext, QStringLiteral("GetSchemasList"))
        ->GetSchemasList(ASQLContext, AConnection, ASchemasList, AFromDatabase);
}

void TqvBaseSyntaxProvider::LoadMetadataObjectsFromDriver(TqvBaseSQLContext* ASQLContext,
                                                          QObject* AConnection,
                                                          TqvMetadataContainer* AMetadataContainer,
                                                          TqvMetadataFilter* AMetadataFilter,
                                                          const TSQLQualifiedName* ADatabase) {
    ForwardTarget(Log(), ASQLContext, QStringLiteral("LoadMetadataObjects"))
        ->LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                              ADatabase);
}

void TqvBaseSyntaxProvider::LoadMetadataRelationsFromDriver(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
    TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    ForwardTarget(Log(), ASQLContext, QStringLiteral("LoadMetadataRelations"))
        ->LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                ADatabase);
}

std::unique_ptr<TSQLQualifiedName>
TqvBaseSyntaxProvider::GetDefaultDatabaseNameFromDriver(TqvBaseSQLContext* ASQLContext,
                                                        QObject* AConnection) {
    // Checked before the context is touched, so a dialect without databases gives this error even
    // when there is no metadata provider, and no forwarding is logged.
    if (!IsSupportDatabases())
        throw EqvException(QStringLiteral(
            "The server doesn't support queries with objects from different databases."));
    // The name is returned as a unique_ptr, so the caller owns it.
    return ForwardTarget(Log(), ASQLContext, QStringLiteral("GetDefaultDatabaseName"))
        ->GetDefaultDatabaseName(ASQLContext, AConnection);
}

void TqvBaseSyntaxProvider::GetDefaultSchemaNamesFromDriver(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TSQLIdentifiersCollection* ADefaultSchemaNames) {
    // When schemas are not supported, the exception leaves ADefaultSchemaNames as the caller
    // passed it.
    if (!IsSupportSchemas())
        throw EqvException(QStringLiteral("The server doesn't support schemas."));
    ForwardTarget(Log(), ASQLContext, QStringLiteral("GetDefaultSchemaNames"))
        ->GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames);
}

// ---- hooks that do nothing in the base ----

void TqvBaseSyntaxProvider::LoadMetadataCustomAggregateNames(
    TqvBaseSQLContext* /*ASQLContext*/, QObject* /*AConnection*/,
    TqvMetadataContainer* /*AMetadataContainer*/, const TSQLQualifiedName* /*ADatabase*/) {}

void TqvBaseSyntaxProvider::NotifyMetadataObjectsLoaded(
    QObject* /*AConnection*/, TqvMetadataContainer* /*AMetadataContainer*/,
    TqvMetadataFilter* /*AMetadataFilter*/, const TSQLQualifiedName* /*ADatabase*/) {}

// The common end of the table, view, procedure and synonym loaders below. A dialect that overrides
// just this one serves all four kinds; while it stays empty, the server step adds no fields and
// they come from the driver step.
void TqvBaseSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* /*ASQLContext*/,
                                                          QObject* /*AConnection*/,
                                                          TqvMetadataObject* /*AMetadataObject*/) {}

void TqvBaseSyntaxProvider::LoadFieldsForTableFromServer(TqvBaseSQLContext* ASQLContext,
                                                         QObject* AConnection,
                                                         TqvMetadataTable* AMetadataTable) {
    LoadFieldsForObjectFromServer(ASQLContext, AConnection, AMetadataTable);
}

void TqvBaseSyntaxProvider::LoadFieldsForViewFromServer(TqvBaseSQLContext* ASQLContext,
                                                        QObject* AConnection,
                                                        TqvMetadataView* AMetadataView) {
    LoadFieldsForObjectFromServer(ASQLContext, AConnection, AMetadataView);
}

// Parameters have no shared loader to fall back on, unlike fields. With this empty body, the
// driver step alone fills the parameter list.
void TqvBaseSyntaxProvider::LoadParamsForProcedureFromServer(
    TqvBaseSQLContext* /*ASQLContext*/, QObject* /*AConnection*/,
    TqvMetadataProcedure* /*AMetadataProcedure*/) {}

void TqvBaseSyntaxProvider::LoadFieldsForProcedureFromServer(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TqvMetadataProcedure* AMetadataProcedure) {
    LoadFieldsForObjectFromServer(ASQLContext, AConnection, AMetadataProcedure);
}

void TqvBaseSyntaxProvider::LoadFieldsForSynonymFromServer(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection,
                                                           TqvMetadataSynonym* AMetadataSynonym) {
    LoadFieldsForObjectFromServer(ASQLContext, AConnection, AMetadataSynonym);
}

// ---- loading one object ----

namespace {

// Pointers to member functions keep virtual dispatch: a pointer taken from the base class still
// runs the override of the actual provider. TObject ties the loaders to the object's type, so
// pairing a table with a view's loader does not compile.
template <class TObject>
using TSyntaxLoader = void (TqvBaseSyntaxProvider::*)(TqvBaseSQLContext*, QObject*, TObject*);
template <class TObject>
using TMetadataLoader = void (TqvBaseMetadataProvider::*)(TqvBaseSQLContext*, QObject*, TObject*);

// The steps every kind of object takes; the loaders are the kind's own (virtual) ones.
// Without CanExecSQL the metadata provider's AFallback loads the object by itself.
template <class TObject>
void LoadOneObject(TqvBaseSyntaxProvider& ASelf, TqvBaseSQLContext* ASQLContext,
                   QObject* AConnection, TObject* AObject, const QString& AOperation,
                   bool ALogMissingProvider, const QString& ADriverWord,
                   TSyntaxLoader<TObject> AFromServer, TMetadataLoader<TObject> AFromDriver,
                   TMetadataLoader<TObject> AFallback,
                   const std::function<void(TqvBaseMetadataProvider*)>& ABeforeFields = {}) {
    QV_ASSERT(ASQLContext != nullptr && AObject != nullptr);
    TqvLogHelper& log = ASelf.Log();
    // Fetched before the CanExecSQL test because both paths need it: one for its fallback, the
    // other for its driver loader.
    TqvBaseMetadataProvider* provider =
        LoadingMetadataProvider(log, ASQLContext, AOperation, ALogMissingProvider);
    // The fallback runs outside the update bracket and without RunGuarded, and it is called
    // whether or not the fields are loaded. An exception from it therefore reaches the caller.
    if (!provider->CanExecSQL()) {
        LogFallback(log, AOperation, AObject);
        (provider->*AFallback)(ASQLContext, AConnection, AObject);
        return;
    }
    // The outer bracket covers the object, and the lists open their own inside it. The object's
    // update thus ends only after the optional first step and the fields are both done.
    qvInUpdateBracket(*AObject, [&] {
        // An empty std::function tests as false, which is the default for kinds without a first
        // step. The step runs even when the fields are already loaded, since that test comes
        // later, in LoadObjectFields.
        if (ABeforeFields)
            ABeforeFields(provider);
        // The lambdas capture by reference, which holds because LoadObjectFields calls them before
        // it returns; they must not be stored for later use.
        LoadObjectFields(
            log, AOperation, ADriverWord, AObject,
            [&] { (ASelf.*AFromServer)(ASQLContext, AConnection, AObject); },
            [&] { (provider->*AFromDriver)(ASQLContext, AConnection, AObject); });
    });
}

} // namespace

void TqvBaseSyntaxProvider::LoadMetadataForTable(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection,
                                                 TqvMetadataTable* AMetadataTable) {
    // With CanExecSQL the table's fields come from the server loader and then the driver loader;
    // otherwise the last argument, the metadata provider's own LoadMetadataForTable, does the
    // whole job.
    LoadOneObject(*this, ASQLContext, AConnection, AMetadataTable,
                  QStringLiteral("LoadMetadataForTable"), true, QStringLiteral("DRIVER"),
                  &TqvBaseSyntaxProvider::LoadFieldsForTableFromServer,
                  &TqvBaseMetadataProvider::LoadFieldsForTableFromDriver,
                  &TqvBaseMetadataProvider::LoadMetadataForTable);
}

void TqvBaseSyntaxProvider::LoadMetadataForView(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataView* AMetadataView) {
    LoadOneObject(*this, ASQLContext, AConnection, AMetadataView,
                  QStringLiteral("LoadMetadataForView"), true, QStringLiteral("DRIVER"),
                  &TqvBaseSyntaxProvider::LoadFieldsForViewFromServer,
                  &TqvBaseMetadataProvider::LoadFieldsForViewFromDriver,
                  &TqvBaseMetadataProvider::LoadMetadataForView);
}

// The parameters first, then the fields. A missing metadata provider is reported
// without an Error entry.
void TqvBaseSyntaxProvider::LoadMetadataForProcedure(TqvBaseSQLContext* ASQLContext,
                                                     QObject* AConnection,
                                                     TqvMetadataProcedure* AMetadataProcedure) {
    // The lower-case word appears only in the Debug entry for the fields, matching the one
    // LoadProcedureParams writes for the parameters.
    LoadOneObject(*this, ASQLContext, AConnection, AMetadataProcedure,
                  QStringLiteral("LoadMetadataForProcedure"), false, QStringLiteral("driver"),
                  &TqvBaseSyntaxProvider::LoadFieldsForProcedureFromServer,
                  &TqvBaseMetadataProvider::LoadFieldsForProcedureFromDriver,
                  &TqvBaseMetadataProvider::LoadMetadataForProcedure,
                  [&](TqvBaseMetadataProvider* AProvider) {
                      // Runs inside the procedure's update bracket and only when the provider can
                      // execute SQL; in the fallback the metadata provider has to bring the
                      // parameters itself. Both parameter loaders are guarded, so a std::exception
                      // from either does not keep the fields from being loaded.
                      LoadProcedureParams(
                          Log(), AMetadataProcedure,
                          [&] {
                              LoadParamsForProcedureFromServer(ASQLContext, AConnection,
                                                               AMetadataProcedure);
                          },
                          [&] {
                              // AProvider is the one LoadOneObject has already found and checked,
                              // so no second lookup or null test is needed.
                              AProvider->LoadParamsForProcedureFromDriver(ASQLContext, AConnection,
                                                                          AMetadataProcedure);
                          });
                  });
}

void TqvBaseSyntaxProvider::LoadMetadataForSynonym(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TqvMetadataSynonym* AMetadataSynonym) {
    // The fields are stored on the synonym object itself; no step here looks up the object it
    // stands for.
    LoadOneObject(*this, ASQLContext, AConnection, AMetadataSynonym,
                  QStringLiteral("LoadMetadataForSynonym"), true, QStringLiteral("DRIVER"),
                  &TqvBaseSyntaxProvider::LoadFieldsForSynonymFromServer,
                  &TqvBaseMetadataProvider::LoadFieldsForSynonymFromDriver,
                  &TqvBaseMetadataProvider::LoadMetadataForSynonym);
}

void TqvBaseSyntaxProvider::LoadFieldsForQuery(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                               const QString& AQuery,
                                               TqvMetadataFieldsList* AFieldsList) {
    // An empty query is a caller's error and is asserted, not treated as a query without fields.
    QV_ASSERT(ASQLContext != nullptr && !AQuery.isEmpty() && AFieldsList != nullptr);
    TqvBaseMetadataProvider* provider =
        LoadingMetadataProvider(Log(), ASQLContext, QStringLiteral("LoadFieldsForQuery"), true);
    Log().Debug(
        QStringLiteral(
            "SyntaxProvider.LoadFieldsForQuery: call to MetadataProvider.LoadFieldsForQuery: %s"),
        {AQuery});
    // The list is handed over as it came: it is not cleared, bracketed or tested for being loaded
    // here. The call is not guarded either, so a query that fails reports its exception to the
    // caller instead of ending as a log entry.
    provider->LoadFieldsForQueryCache(ASQLContext, AConnection, AQuery, AFieldsList);
}

// ---- schemas and stored procedures ----

std::unique_ptr<TastTokenIdentifier>
TqvBaseSyntaxProvider::GetEmptySchemaName(TqvBaseSQLContext* ASQLContext) {
    // Each call creates a new token that the caller owns. The false marks it as not case
    // sensitive, so TokenToString may fold it: DEFAULT in a dialect with icsSensitiveUpperCase.
    return TastTokenIdentifier::Create(ASQLContext, QStringLiteral("default"), false);
}

QString
TqvBaseSyntaxProvider::CreateWrapperForStoredProc(const QString& AStoredProcCallExpression) const {
    // The base needs no wrapper, so the call goes into the from clause as it is. An override must
    // return something that can stand there and be followed by an alias.
    return AStoredProcCallExpression;
}

// Begin and End form a pair around the call being built. Both leave the builder untouched here; a
// dialect that opens something in one has to close it in the other.
void TqvBaseSyntaxProvider::BeginBuildWrapperForStoredProc(
    TSQLBuilder* /*ABuilder*/, const TSQLBuilderSelectFormat* /*AFormat*/) const {}

void TqvBaseSyntaxProvider::EndBuildWrapperForStoredProc(
    TSQLBuilder* /*ABuilder*/, const TSQLBuilderSelectFormat* /*AFormat*/) const {}
