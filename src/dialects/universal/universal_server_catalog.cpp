// The catalog work of the server descriptors: each hands it to its server's catalog
// routines and returns their answer unchanged.

#include "dialects/universal/universal_server_descriptors.h"

#include "core/foundation/log_helper.h"
#include "core/metadata/catalog/catalog_access_sqlite.h"
#include "core/metadata/catalog/catalog_mysql.h"
#include "core/metadata/catalog/catalog_postgresql.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

#include <functional>

// ---- the base: nothing handled, nothing asked ----

TqvSyntaxSupportConectedServer
TqvServerDescriptor::IsSupportConnectedServer(TqvBaseMetadataProvider* /*AMetadataProvider*/,
                                              QObject* /*AConnection*/) {
    return scsDontKnow;
}

std::unique_ptr<TSQLQualifiedName>
TqvServerDescriptor::GetDefaultDatabaseName(TqvBaseSQLContext* /*ASQLContext*/,
                                            QObject* /*AConnection*/) {
    return nullptr;
}

bool TqvServerDescriptor::GetDefaultSchemaNames(TqvBaseSQLContext* /*ASQLContext*/,
                                                QObject* /*AConnection*/,
                                                TSQLIdentifiersCollection* /*ASchemas*/) {
    return false;
}

bool TqvServerDescriptor::GetDatabasesList(TqvBaseSQLContext* /*ASQLContext*/,
                                           QObject* /*AConnection*/,
                                           TSQLQualifiedNamesList* /*ANames*/) {
    return false;
}

bool TqvServerDescriptor::LoadMetadataObjects(TqvBaseSQLContext* /*ASQLContext*/,
                                              QObject* /*AConnection*/,
                                              TqvMetadataContainer* /*AMetadataContainer*/,
                                              TqvMetadataFilter* /*AMetadataFilter*/,
                                              const TSQLQualifiedName* /*ADatabase*/) {
    return false;
}

void TqvServerDescriptor::NotifyMetadataObjectsLoaded(QObject* /*AConnection*/,
                                                      TqvMetadataContainer* /*AMetadataContainer*/,
                                                      TqvMetadataFilter* /*AMetadataFilter*/,
                                                      const TSQLQualifiedName* /*ADatabase*/,
                                                      TqvLogHelper& /*ALog*/) {}

bool TqvServerDescriptor::LoadMetadataRelations(TqvBaseSQLContext* /*ASQLContext*/,
                                                QObject* /*AConnection*/,
                                                TqvMetadataContainer* /*AMetadataContainer*/,
                                                TqvMetadataFilter* /*AMetadataFilter*/,
                                                const TSQLQualifiedName* /*ADatabase*/) {
    return false;
}

// ---- unknown server ----

namespace {

// Whether any object of the container passes ATest; logged as the flag AFlag.
bool DetectFlag(TqvMetadataContainer* AContainer, TqvLogHelper& ALog, const QString& AFlag,
                const std::function<bool(const TqvMetadataObject*)>& ATest) {
    const QString prefix =
        QStringLiteral("TqvUnknownServerDescriptor.NotifyMetadataObjectsLoaded: ");
    ALog.Debug(prefix + QStringLiteral("try to detect ") + AFlag);
    bool found = false;
    for (int i = 0; i < AContainer->Count() && !found; ++i)
        found = ATest(AContainer->GetItems(i));
    ALog.Debug(prefix + QStringLiteral("set ") + AFlag + QStringLiteral(" to ") +
               (found ? QStringLiteral("True") : QStringLiteral("False")));
    return found;
}

} // namespace

void TqvUnknownServerDescriptor::NotifyMetadataObjectsLoaded(
    QObject* /*AConnection*/, TqvMetadataContainer* AMetadataContainer,
    TqvMetadataFilter* /*AMetadataFilter*/, const TSQLQualifiedName* /*ADatabase*/,
    TqvLogHelper& ALog) {
    fSupportDatabases = DetectFlag(AMetadataContainer, ALog, QStringLiteral("IsSupportDatabases"),
                                   [](const TqvMetadataObject* AObject) {
                                       return !qvIsQualifiedNameEmpty(AObject->Database());
                                   });
    fSupportSchemas =
        DetectFlag(AMetadataContainer, ALog, QStringLiteral("IsSupportSchemas"),
                   [](const TqvMetadataObject* AObject) {
                       return AObject->Schema() != nullptr && !AObject->Schema()->IsEmpty();
                   });
}

// ---- MS Access ----

TqvSyntaxSupportConectedServer
TqvMSAccessDescriptor::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                QObject* AConnection) {
    return ProbeMSAccessServer(AMetadataProvider, AConnection);
}

// ---- MySQL ----

TqvSyntaxSupportConectedServer
TqvMySQLDescriptor::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                             QObject* AConnection) {
    return ProbeMySQLServer(AMetadataProvider, AConnection);
}

std::unique_ptr<TSQLQualifiedName>
TqvMySQLDescriptor::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    return GetMySQLDefaultDatabase(ASQLContext, AConnection);
}

bool TqvMySQLDescriptor::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TSQLQualifiedNamesList* ANames) {
    return ListMySQLDatabases(ASQLContext, AConnection, ANames);
}

bool TqvMySQLDescriptor::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                             TqvMetadataContainer* AMetadataContainer,
                                             TqvMetadataFilter* AMetadataFilter,
                                             const TSQLQualifiedName* ADatabase) {
    return LoadMySQLObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                            ADatabase);
}

bool TqvMySQLDescriptor::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                               TqvMetadataContainer* AMetadataContainer,
                                               TqvMetadataFilter* AMetadataFilter,
                                               const TSQLQualifiedName* ADatabase) {
    return LoadMySQLRelations(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                              ADatabase);
}

// ---- PostgreSQL ----

TqvSyntaxSupportConectedServer
TqvPostgreSQLDescriptor::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                  QObject* AConnection) {
    return ProbePostgreSQLServer(AMetadataProvider, AConnection);
}

std::unique_ptr<TSQLQualifiedName>
TqvPostgreSQLDescriptor::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection) {
    return GetPostgreSQLDefaultDatabase(ASQLContext, AConnection);
}

bool TqvPostgreSQLDescriptor::GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext,
                                                    QObject* AConnection,
                                                    TSQLIdentifiersCollection* ASchemas) {
    return GetPostgreSQLDefaultSchemas(ASQLContext, AConnection, ASchemas);
}

bool TqvPostgreSQLDescriptor::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataContainer* AMetadataContainer,
                                                  TqvMetadataFilter* AMetadataFilter,
                                                  const TSQLQualifiedName* ADatabase) {
    return LoadPostgreSQLObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                 ADatabase);
}

bool TqvPostgreSQLDescriptor::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                    QObject* AConnection,
                                                    TqvMetadataContainer* AMetadataContainer,
                                                    TqvMetadataFilter* AMetadataFilter,
                                                    const TSQLQualifiedName* ADatabase) {
    return LoadPostgreSQLRelations(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                   ADatabase);
}

// ---- SQLite ----

TqvSyntaxSupportConectedServer
TqvSQLiteDescriptor::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                              QObject* AConnection) {
    return ProbeSQLiteServer(AMetadataProvider, AConnection);
}

bool TqvSQLiteDescriptor::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                              TqvMetadataContainer* AMetadataContainer,
                                              TqvMetadataFilter* AMetadataFilter,
                                              const TSQLQualifiedName* ADatabase) {
    return LoadSQLiteObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                             ADatabase);
}
