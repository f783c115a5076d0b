// The query builder's schema loading: in the background through a loading thread, and
// the refresh of the query's datasources after the schema changed.

#include "widgets/query_builder_loading.h"

#include "core/metadata/metadata_base.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/metadata/metadata_provider_messages.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/datasource_object.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/application.h"
#include "widgets/query_builder.h"
#include "widgets/query_builder_core.h"
#include "widgets/trees/metadata_tree.h"

#include <QMetaObject>

namespace {

// Raises the missing-provider errors of a load.
void CheckLoadingProviders(const TqvQueryBuilder& ABuilder) {
    if (ABuilder.GetSyntaxProvider() == nullptr)
        throw EqvException(qvNoSyntaxProviderMessage());
    if (ABuilder.MetadataProvider() == nullptr)
        throw EqvException(qvNoMetadataProviderMessage());
}

// Adds to ATarget the default schemas of ASource it does not hold yet, in order.
void MergeDefaultSchemas(TqvMetadataContainer* ATarget, const TqvMetadataContainer* ASource) {
    TSQLIdentifiersCollection* target = ATarget->DefaultSchemaNames();
    const TSQLIdentifiersCollection* source = ASource->DefaultSchemaNames();
    TSQLBuilderFast* writer = ASource->SQLContext()->SQLBuilderExpressionForServer();
    for (int i = 0; i < source->Count(); ++i) {
        TastTokenIdentifier* schema = source->GetItems(i);
        if (!target->ContainsSameId(schema))
            target->AddIdentifier(qvNodeSQL(schema, writer));
    }
}

// Removes from ATarget what a complete load of ADatabase by AFilter replaces: the objects
// filed under ADatabase; where no database was asked for, those filed under no database
// and those filed under the connection's default database, which the loaded objects name.
void RemoveReplacedObjects(TqvMetadataContainer* ATarget, const TqvMetadataContainer* ALoaded,
                           const TSQLQualifiedName* ADatabase, const TqvMetadataFilter* AFilter) {
    const bool defaultDatabase = qvIsQualifiedNameEmpty(ADatabase);
    if (defaultDatabase)
        ATarget->ClearMetadataByFilter(AFilter, nullptr);
    const QString database =
        defaultDatabase ? ALoaded->DefaultDatabaseNameStr() : ADatabase->QualifiedName();
    if (database.isEmpty())
        return;
    // The name is read again in the target's context, whose name rules compare it.
    const std::unique_ptr<TSQLQualifiedName> name =
        qvParseMetadataName(ATarget->SQLContext(), database);
    ATarget->ClearMetadataByFilter(AFilter, name.get());
}

// Runs AVisit on every datasource of the builder's sub-queries, inside one update of the
// builder.
template <class TVisit>
void VisitDatasources(TqvQueryBuilder& ABuilder, TVisit AVisit) {
    ABuilder.BeginUpdate();
    try {
        for (TqvSubQuery* subQuery : ABuilder.GetSubQueriesList())
            for (TqvUnionSubQuery* part : subQuery->PlainUnionSubQueries())
                for (TqvDatasource* datasource : part->GetChildrenRecursive<TqvDatasource>(false))
                    AVisit(datasource);
    } catch (...) {
        ABuilder.EndUpdate();
        throw;
    }
    ABuilder.EndUpdate();
}

} // namespace

TqvBuilderMetadataLoading::TqvBuilderMetadataLoading(TqvQueryBuilder& ABuilder)
    : fBuilder(ABuilder) {}

TqvBuilderMetadataLoading::~TqvBuilderMetadataLoading() {
    Cancel();
}

void TqvBuilderMetadataLoading::Start(const TSQLQualifiedName* ADatabase) {
    CheckLoadingProviders(fBuilder);
    TqvBaseMetadataProvider* provider = fBuilder.MetadataProvider();
    provider->CheckConnectionSet();
    if (!provider->Connected())
        provider->Connect();
    Cancel();
    fLoadingSyntax = fBuilder.GetSyntaxProvider();
    fThread = std::make_unique<TqvMetadataLoadingThread>(
        fLoadingSyntax, provider, fBuilder.MetadataFilter(), ADatabase, this);
    fLoading = true;
    fThread->Start();
}

void TqvBuilderMetadataLoading::Cancel() {
    if (!fThread)
        return;
    fThread->Abort();
    fThread->Wait();
    fThread.reset();
    fLoading = false;
}

void TqvBuilderMetadataLoading::LoadingStarted() {
    fLoading = true;
    if (TqvTreeViewMetadata* tree = fBuilder.MetadataTree())
        tree->NotifyAsyncLoadingStarted();
}

void TqvBuilderMetadataLoading::LoadingStopped() {
    fLoading = false;
    if (TqvTreeViewMetadata* tree = fBuilder.MetadataTree())
        tree->NotifyAsyncLoadingCompleted();
}

void TqvBuilderMetadataLoading::LoadingComplete(TqvMetadataContainer* ALoaded,
                                                const TSQLQualifiedName* ADatabase,
                                                const TqvMetadataFilter* AFilter, bool AAborted) {
    // The load detected the server (its dialect, version or mode) on its own copy of the
    // syntax provider; the builder's provider takes that first, so that the merged names
    // and the query's compare by the loaded server's rules.
    const TqvBaseSyntaxProvider* loader = ALoaded->SQLContext()->SyntaxProvider();
    if (!AAborted && loader && fLoadingSyntax && fLoadingSyntax == fBuilder.GetSyntaxProvider())
        fLoadingSyntax->TakeLoadResultsOf(*loader);
    TqvMetadataContainer* container = fBuilder.MetadataContainer();
    qvInUpdateBracket(*container, [&] { Merge(ALoaded, ADatabase, AFilter, AAborted); });
    if (fBuilder.OnMetadataLoaded)
        fBuilder.OnMetadataLoaded(&fBuilder);
    RefreshDatasources();
}

void TqvBuilderMetadataLoading::ClearForReplacement() {
    TqvMetadataContainer* container = fBuilder.MetadataContainer();
    TqvBaseSQLContext* context = fBuilder.SQLContext();
    fReplacedDatabase = container->DefaultDatabaseName()->Clone(context);
    fReplacedSchemas = container->DefaultSchemaNames()->Clone(context);
    container->Clear();
}

void TqvBuilderMetadataLoading::RefreshDatasources() {
    VisitDatasources(fBuilder, [this](TqvDatasource* ADatasource) {
        ADatasource->RefreshMetadata();
        // A name the replaced schema completed with its defaults (main.customers of
        // SQLite, shown as customers) binds as the name the user read.
        auto* object = dynamic_cast<TqvDataSourceObject*>(ADatasource);
        if (object && !object->MetadataObject() && object->DatabaseObject() &&
            DropReplacedDefaults(object->DatabaseObject()))
            object->RefreshMetadata();
    });
    fReplacedDatabase.reset();
    fReplacedSchemas.reset();
}

bool TqvBuilderMetadataLoading::DropReplacedDefaults(TSQLDatabaseObject* AName) const {
    bool dropped = false;
    if (fReplacedDatabase && !qvIsQualifiedNameEmpty(fReplacedDatabase.get()) &&
        AName->Count() > fReplacedDatabase->Count() && AName->StartsWith(fReplacedDatabase.get())) {
        for (int i = 0; i < fReplacedDatabase->Count(); ++i)
            AName->RemoveFirstPrefix();
        dropped = true;
    }
    const auto* schema = AName->Count() > 1
                             ? qvAstCast<TastTokenIdentifier>(AName->PartAt(AName->Count() - 1))
                             : nullptr;
    if (schema && fReplacedSchemas && fReplacedSchemas->ContainsSameId(schema)) {
        AName->RemoveFirstPrefix();
        dropped = true;
    }
    return dropped;
}

void TqvBuilderMetadataLoading::Merge(TqvMetadataContainer* ALoaded,
                                      const TSQLQualifiedName* ADatabase,
                                      const TqvMetadataFilter* AFilter, bool AAborted) {
    TqvMetadataContainer* container = fBuilder.MetadataContainer();
    if (!AAborted)
        RemoveReplacedObjects(container, ALoaded, ADatabase, AFilter);
    container->SetCapacity(container->Count() + ALoaded->Count());
    if (!qvIsQualifiedNameEmpty(ALoaded->DefaultDatabaseName()))
        container->SetDefaultDatabaseName(ALoaded->DefaultDatabaseName());
    MergeDefaultSchemas(container, ALoaded);
    TqvBaseSQLContext* context = fBuilder.SQLContext();
    for (int i = 0; i < ALoaded->Count(); ++i) {
        TqvMetadataObject* object = ALoaded->GetItems(i);
        if (AAborted && container->FindObjectByFullName(object->FullNameStr()) != nullptr)
            continue;
        std::unique_ptr<TqvMetadataBase> clone = object->Clone(container, context);
        container->Add(
            std::unique_ptr<TqvMetadataObject>(static_cast<TqvMetadataObject*>(clone.release())));
    }
}

void TqvBuilderMetadataLoading::LoadingFailed(std::exception_ptr AError) {
    fLoading = false;
    // The error reaches the application's exception handling from an event of its own,
    // after the worker has been released, as an error of any other event would.
    QMetaObject::invokeMethod(
        &fBuilder, [AError] { qvHandleException(AError); }, Qt::QueuedConnection);
}

// ---- the component's operations ----

TqvBuilderMetadataLoading& TqvQueryBuilder::MetadataLoading() const {
    return fCore->MetadataLoading();
}

void TqvQueryBuilder::LoadMetadataAsync(const TSQLQualifiedName* ADatabase) {
    MetadataLoading().Start(ADatabase);
}

void TqvQueryBuilder::RefreshMetadataAsync() {
    CheckLoadingProviders(*this);
    MetadataLoading().Cancel();
    MetadataLoading().ClearForReplacement();
    LoadMetadataAsync(nullptr);
}

void TqvQueryBuilder::CancelAsyncMetadataLoading() {
    MetadataLoading().Cancel();
}

bool TqvQueryBuilder::IsAsyncMetadataLoading() const {
    return MetadataLoading().IsLoading();
}

void TqvQueryBuilder::RefreshDatasourcesMetadata() {
    VisitDatasources(*this, [](TqvDatasource* ADatasource) { ADatasource->RefreshMetadata(); });
}
