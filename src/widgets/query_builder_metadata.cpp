// The query-builder component's schema services: which objects the host lets the user
// see, the names it hands out, the databases it asks for and the name checks the model
// asks for; and the generated query names and user messages.

#include "widgets/query_builder.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/sub_queries_list.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_service.h"
#include "widgets/query_builder_core.h"
#include "widgets/query_builder_messages.h"

namespace {

// The full names without quotes of the container's visible objects of that kind whose
// system flag equals ASystem, in the container's order.
template <class TObject>
QStringList VisibleObjectNames(TqvMetadataContainer* AContainer, bool ASystem) {
    // An object is listed only when it passes three tests: its kind, its system flag and the
    // container's visibility check. The tests run in that order, so the container is asked about
    // visibility only for objects that already match.
    QStringList names;
    for (int i = 0; i < AContainer->Count(); ++i) {
        // The cast matches classes derived from TObject as well as TObject itself.
        TqvMetadataObject* object = AContainer->GetItems(i);
        if (dynamic_cast<TObject*>(object) && object->System() == ASystem &&
            AContainer->IsMetadataObjectVisible(object))
            names.append(object->FullNameStrNotQuoted());
    }
    return names;
}

// Asks the SQL context for the databases of the metadata provider's connection.
void AskDatabasesList(TqvBaseSQLContext* AContext, TSQLQualifiedNamesList* ADatabasesList,
                      const TSQLQualifiedName* AServer) {
    // The connection comes from the provider, so a context without one cannot be asked at all and
    // the caller gets an exception instead of an empty list.
    TqvBaseMetadataProvider* provider = AContext->MetadataProvider();
    if (provider == nullptr)
        throw EqvException(QStringLiteral("Metadata provider is not specified"));
    // AServer may be null: the string overload of GetDatabasesList passes null when no server was
    // named.
    AContext->GetDatabasesList(provider->GetConnection(), ADatabasesList, AServer);
}

} // namespace

// Lets the host decide on one object. AVisible comes in with a value and goes to the handler by
// reference, so it keeps that value when the object is of another kind or its event has no
// handler.
void TqvQueryBuilderCore::FilterMetadataObject(TqvMetadataContainer*, TqvMetadataObject* AObject,
                                               bool& AVisible) {
    // Points at the component's event, so choosing the kind and testing whether a handler is set
    // stay two separate steps.
    const TqvFilterObjectEvent* handler = nullptr;
    if (dynamic_cast<TqvMetadataTable*>(AObject))
        handler = &fComponent.OnFilterTable;
    else if (dynamic_cast<TqvMetadataView*>(AObject))
        handler = &fComponent.OnFilterView;
    else if (dynamic_cast<TqvMetadataProcedure*>(AObject))
        handler = &fComponent.OnFilterProcedure;
    else if (dynamic_cast<TqvMetadataSynonym*>(AObject))
        handler = &fComponent.OnFilterSynonym;
    if (handler && *handler)
        (*handler)(&fComponent, AObject->FullName()->QualifiedName(), AVisible);
}

// ASystem selects one group and does not widen the result: true gives system tables only, false
// gives user tables only. A caller who wants both must call twice. The same holds for views,
// procedures and synonyms below.
QStringList TqvQueryBuilder::GetTableNames(bool ASystem) {
    return VisibleObjectNames<TqvMetadataTable>(MetadataContainer(), ASystem);
}

QStringList TqvQueryBuilder::GetViewNames(bool ASystem) {
    return VisibleObjectNames<TqvMetadataView>(MetadataContainer(), ASystem);
}

QStringList TqvQueryBuilder::GetProcedureNames(bool ASystem) {
    return VisibleObjectNames<TqvMetadataProcedure>(MetadataContainer(), ASystem);
}

QStringList TqvQueryBuilder::GetSynonymNames(bool ASystem) {
    return VisibleObjectNames<TqvMetadataSynonym>(MetadataContainer(), ASystem);
}

// The three name checks reduce a lookup in the container to yes or no; a null result means that no
// object of that kind has the name.
bool TqvQueryBuilderCore::IsNameOfTable(const TSQLQualifiedName* AName) {
    return fMetadataContainer->FindTableByFullName(AName) != nullptr;
}

bool TqvQueryBuilderCore::IsNameOfView(const TSQLQualifiedName* AName) {
    return fMetadataContainer->FindViewByFullName(AName) != nullptr;
}

bool TqvQueryBuilderCore::IsNameOfProcedure(const TSQLQualifiedName* AName) {
    return fMetadataContainer->FindProcedureByFullName(AName) != nullptr;
}

// ---- databases ----

void TqvQueryBuilder::GetDatabasesList(TSQLQualifiedNamesList* ADatabasesList,
                                       const TSQLQualifiedName* AServer) {
    // Cleared before the offline test, so that a component working offline hands back an empty
    // list and not the caller's old entries.
    ADatabasesList->Clear();
    if (!GetWorkOffline())
        AskDatabasesList(SQLContext(), ADatabasesList, AServer);
}

QStringList TqvQueryBuilder::GetDatabasesList(const QString& AServer) {
    TSQLQualifiedNamesList databases(SQLContext());
    std::unique_ptr<TSQLQualifiedName> server;
    // An empty server name leaves the pointer null, and no qualified name is built.
    if (!AServer.isEmpty()) {
        server = TSQLQualifiedName::Create(SQLContext());
        TqvBaseSyntaxProvider* provider = GetSyntaxProvider();
        // Without a syntax provider the name is added with false for case sensitivity.
        server->AddName(AServer, provider && provider->IsIdentifiersCaseSensitive());
    }
    AskDatabasesList(SQLContext(), &databases, server.get());
    // The names are copied out as strings because the list that holds them is local to this call.
    QStringList names;
    for (int i = 0; i < databases.Count(); ++i)
        names.append(databases.GetItems(i)->QualifiedName());
    return names;
}

// The loading and loaded events are kept by the metadata container; these four accessors only pass
// them through.
const TqvMetadataObjectNotification& TqvQueryBuilder::OnObjectMetadataLoading() const {
    return MetadataContainer()->OnObjectMetadataLoading();
}

void TqvQueryBuilder::SetOnObjectMetadataLoading(const TqvMetadataObjectNotification& AValue) {
    MetadataContainer()->SetOnObjectMetadataLoading(AValue);
}

const TqvMetadataObjectNotification& TqvQueryBuilder::OnObjectMetadataLoaded() const {
    return MetadataContainer()->OnObjectMetadataLoaded();
}

void TqvQueryBuilder::SetOnObjectMetadataLoaded(const TqvMetadataObjectNotification& AValue) {
    MetadataContainer()->SetOnObjectMetadataLoaded(AValue);
}

// ---- generated query names ----

std::unique_ptr<TastTokenIdentifier>
TqvQueryBuilder::CreateUniqueQueryName(const QString& ABaseName) {
    const QString base = ABaseName.isEmpty() ? QStringLiteral("Query") : ABaseName;
    QString candidate;
    // A number is drawn before each test, so a rejected one is not tried again here. If the
    // counter gives 4 and then 5 while an alias "query4" exists, the result is Query5.
    do
        candidate = base + QString::number(fCore->NextQueryNameNumber());
    while (!IsUniqueQueryName(candidate));
    // The test above uses the plain text; quotes are added only afterwards, where the identifier
    // needs them.
    return SQLContext()->ParseIdentifierQuoteIfNeed(candidate);
}

QString TqvQueryBuilder::CreateUniqueQueryNameStr() {
    return CreateUniqueQueryName(QString())->Token();
}

// Compares the name with the datasource aliases in every union part of every listed sub-query.
// Case is ignored, so "QUERY1" blocks "Query1".
bool TqvQueryBuilder::IsUniqueQueryName(const QString& AName) const {
    for (TqvSubQuery* subQuery : SubQueries().GetList())
        for (TqvUnionSubQuery* part : subQuery->PlainUnionSubQueries())
            for (TqvDatasource* datasource : part->GetChildrenRecursive<TqvDatasource>(false))
                if (datasource->Alias().compare(AName, Qt::CaseInsensitive) == 0)
                    return false;
    return true;
}

// ---- user messages ----

void TqvUserMessageParams::Assign(const TqvPersistent* ASource) {
    // The cast also fails for a null source, which then takes the base class path like a source of
    // another type.
    if (const auto* source = dynamic_cast<const TqvUserMessageParams*>(ASource)) {
        fMessageId = source->fMessageId;
        fMessage = source->fMessage;
        return;
    }
    TqvPersistent::Assign(ASource);
}

// Finds the text first and then delivers it one way: to the host's handler if there is one,
// otherwise in a warning dialog.
void TqvQueryBuilderCore::DoUserMessage(TqvUserMessageId AMessageId) {
    QString text;
    switch (AMessageId) {
    case qvMsgColumnNameAlreadyUsed:
        text = qvAstMessage(kqvQBColumnNameAlreadyUsed);
        break;
    case qvMsgDeletingAliasCauseConflict:
        text = qvAstMessage(kqvQBDeletingAliasCauseConflict);
        break;
    case qvMsgSelectingExpressionCauseConflict:
        text = qvAstMessage(kqvQBSelectingExpressionCauseConflict);
        break;
    default:
        // An ID without a text stops here, before the handler or the dialog is reached. A new
        // message ID therefore needs its own case above.
        throw EqvException(QStringLiteral("Unknown user message ID: ") +
                           QString::number(int(AMessageId)));
    }
    if (fComponent.OnUserMessage) {
        // The parameters live on the stack, so the handler may use the pointer only during the
        // call.
        TqvUserMessageParams params(AMessageId, text);
        fComponent.OnUserMessage(&fComponent, &params);
        return;
    }
    qvDialogService().ShowMessage(nullptr, mbkWarning, QString(), text);
}
