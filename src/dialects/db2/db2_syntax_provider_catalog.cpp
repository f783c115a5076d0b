// The DB2 provider's catalog work: the server probe, schema lists, the choice between the
// SYSIBM catalog and the QSYS2 catalog of DB2 for i, objects, relations, and the current
// server and SQL schema.

#include "dialects/db2/db2_syntax_provider.h"

#include "core/metadata/catalog/catalog_db2.h"
#include "core/metadata/metadata_container.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

namespace {

const QString kSysibm = QStringLiteral("SYSIBM");
const QString kQsys2 = QStringLiteral("QSYS2");
const QString kLogPrefix = QStringLiteral("TqvDB2SyntaxProvider.LoadMetadataObjects: ");

} // namespace

TqvSyntaxSupportConectedServer
TqvDB2SyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                               QObject* AConnection) {
    QV_ASSERT_MSG(AMetadataProvider != nullptr, "IsSupportConnectedServer needs a provider");
    return ServerProfile().Catalog.Probe(AMetadataProvider, AConnection);
}

void TqvDB2SyntaxProvider::GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TSQLIdentifiersCollection* ASchemasList,
                                          const TSQLQualifiedName* AFromDatabase) {
    if (fObeySchemaListFromDriver ||
        !ServerProfile().Catalog.ListSchemas(ASQLContext, AConnection, ASchemasList, AFromDatabase))
        TqvBaseSyntaxProvider::GetSchemasList(ASQLContext, AConnection, ASchemasList,
                                              AFromDatabase);
}

bool TqvDB2SyntaxProvider::IsCatalogReadable(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                             const QString& ASchema) const {
    return IsDB2TableExists(ASQLContext, AConnection,
                            ASchema + GetObjectNameSeparator() + QStringLiteral("SYSTABLES"));
}

void TqvDB2SyntaxProvider::ChooseCatalog(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    fUseQsys2 = false;
    if (IsCatalogReadable(ASQLContext, AConnection, kSysibm)) {
        Log().Debug(kLogPrefix +
                    QStringLiteral("SYSIBM.SYSTABLES is accessible, will use SYSIBM system views"));
        return;
    }
    Log().Debug(kLogPrefix +
                QStringLiteral("SYSIBM.SYSTABLES is not accesible, try QSYS2.SYSTABLES"));
    if (IsCatalogReadable(ASQLContext, AConnection, kQsys2)) {
        Log().Debug(kLogPrefix +
                    QStringLiteral("QSYS2.SYSTABLES is accessible, will use QSYS2 system views"));
        fUseQsys2 = true;
    } else {
        Log().Debug(kLogPrefix + QStringLiteral("QSYS2.SYSTABLES is NOT accessible, will use "
                                                "SYSIBM system views"));
    }
}

// The driver's objects stand when it added any; the catalog is asked otherwise, and the
// driver once more only when it was not asked yet. An object the container held before
// the load does not count as one the driver gave.
void TqvDB2SyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                               TqvMetadataContainer* AMetadataContainer,
                                               TqvMetadataFilter* AMetadataFilter,
                                               const TSQLQualifiedName* ADatabase) {
    ChooseCatalog(ASQLContext, AConnection);
    bool driverAsked = false;
    if (fObeySchemaListFromDriver) {
        Log().Debug(kLogPrefix + QStringLiteral("ObeySchemaListFromDriver=true, load objects by "
                                                "undelying driver calls"));
        const int before = AMetadataContainer->Count();
        TqvBaseSyntaxProvider::LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
        driverAsked = true;
        if (AMetadataContainer->Count() > before)
            return;
    }
    Log().Debug(kLogPrefix +
                QStringLiteral("ObeySchemaListFromDriver=false, load objects by SQL queries"));
    const auto load = fUseQsys2 ? &LoadDB2iObjects : &LoadDB2Objects;
    if (load(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase))
        return;
    if (!driverAsked)
        TqvBaseSyntaxProvider::LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
}

void TqvDB2SyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection,
                                                 TqvMetadataContainer* AMetadataContainer,
                                                 TqvMetadataFilter* AMetadataFilter,
                                                 const TSQLQualifiedName* ADatabase) {
    if (!ServerProfile().Catalog.LoadRelations(ASQLContext, AConnection, AMetadataContainer,
                                               AMetadataFilter, ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                     AMetadataFilter, ADatabase);
}

std::unique_ptr<TSQLQualifiedName>
TqvDB2SyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    std::unique_ptr<TSQLQualifiedName> name =
        ServerProfile().Catalog.DefaultDatabase(ASQLContext, AConnection);
    if (!qvIsQualifiedNameEmpty(name.get()))
        return name;
    return TqvBaseSyntaxProvider::GetDefaultDatabaseName(ASQLContext, AConnection);
}

void TqvDB2SyntaxProvider::GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection,
                                                 TSQLIdentifiersCollection* ADefaultSchemaNames) {
    if (!ServerProfile().Catalog.DefaultSchemas(ASQLContext, AConnection, ADefaultSchemaNames))
        TqvBaseSyntaxProvider::GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames);
}
