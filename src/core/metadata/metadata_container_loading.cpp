// The container's loading from the server: everything goes through the SQL context,
// whose syntax provider decides where the schema comes from.

#include "core/metadata/metadata_container.h"

#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_provider.h"
#include "core/metadata/metadata_provider_messages.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <QObject>

namespace {

// The syntax provider is tested first, so when both providers are missing the exception carries
// the syntax provider message. Returning normally means that both pointers were non-null.
void CheckProviders(TqvBaseSQLContext* AContext) {
    if (AContext->SyntaxProvider() == nullptr)
        throw EqvException(qvNoSyntaxProviderMessage());
    if (AContext->MetadataProvider() == nullptr)
        throw EqvException(qvNoMetadataProviderMessage());
}

} // namespace

// Takes the connection from the context's metadata provider and hands over to the overload below.
// The null check has to come first because the provider is dereferenced to get that connection.
void TqvMetadataContainer::LoadMetadataByFilter(TqvMetadataFilter* AFilter,
                                                const TSQLQualifiedName* ADatabase) {
    TqvBaseMetadataProvider* provider = SQLContext()->MetadataProvider();
    if (provider == nullptr)
        throw EqvException(qvNoMetadataProviderMessage());
    LoadMetadataByFilter(provider->GetConnection(), AFilter, ADatabase);
}

void TqvMetadataContainer::LoadMetadataByFilter(QObject* AConnection, TqvMetadataFilter* AFilter,
                                                const TSQLQualifiedName* ADatabase) {
    TqvBaseSQLContext* context = SQLContext();
    TqvLogHelper& log = context->Log();
    // The class name and the filter dump are produced only when the log is active. Both pointers
    // may be null here: a null connection is logged as Nil and a null filter is not dumped.
    if (log.IsActive()) {
        log.Info(QStringLiteral("TqvMetadataContainer.LoadMetadataByFilter: using AConnection: %s"),
                 {AConnection != nullptr
                      ? QString::fromLatin1(AConnection->metaObject()->className())
                      : QStringLiteral("Nil")});
        log.Info(QStringLiteral("TqvMetadataContainer.LoadMetadataByFilter: using filter"));
        if (AFilter != nullptr)
            log.Persistent(AFilter);
    }
    // Both flags are set before the provider check and the loading, so they already hold these
    // values while the context calls below run.
    fMetadataLoadingAborted = false;
    fLoaded = true;
    CheckProviders(context);
    // All three loads share one update bracket: objects first, then relations, then custom
    // aggregate names. The aggregate names are limited by ADatabase only, since AFilter is not
    // passed to that call.
    qvInUpdateBracket(*this, [&] {
        context->LoadMetadataObjects(AConnection, this, AFilter, ADatabase);
        context->LoadMetadataRelations(AConnection, this, AFilter, ADatabase);
        context->LoadMetadataCustomAggregateNames(AConnection, this, ADatabase);
    });
}

void TqvMetadataContainer::LoadMetadataByMask(const QString& AObjectMask,
                                              const QString& ASchemaMask,
                                              const TSQLQualifiedName* ADatabase,
                                              bool AMasksCaseSensitive) {
    fLoaded = true;
    // The filter is owned here and lent as a raw pointer, so it lives until the load has returned.
    const std::unique_ptr<TqvMetadataFilter> filter =
        qvMetadataMaskFilter(AObjectMask, ASchemaMask, AMasksCaseSensitive);
    LoadMetadataByFilter(filter.get(), ADatabase);
}

void TqvMetadataContainer::LoadMetadataByMask(const QString& AObjectMask,
                                              const QString& ASchemaMask, const QString& ADatabase,
                                              bool AMasksCaseSensitive) {
    // Checked even when ADatabase is empty, and before the name is parsed.
    if (SQLContext()->SyntaxProvider() == nullptr)
        throw EqvException(qvNoSyntaxProviderMessage());
    std::unique_ptr<TSQLQualifiedName> database;
    // An empty ADatabase leaves the pointer null, and that null is what the load receives as its
    // database.
    if (!ADatabase.isEmpty())
        database = qvParseMetadataName(SQLContext(), ADatabase);
    LoadMetadataByMask(AObjectMask, ASchemaMask, database.get(), AMasksCaseSensitive);
}

void TqvMetadataContainer::LoadFields(QObject* AConnection) {
    qvInUpdateBracket(*this, [&] {
        for (int i = 0; i < Count(); ++i) {
            TqvMetadataObject* object = GetItems(i);
            // Objects whose fields are already loaded are skipped, so a repeated call asks only
            // for those still missing.
            if (!object->GetFields()->Loaded())
                object->LoadFields(AConnection);
        }
    });
}
