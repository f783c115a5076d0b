// The DB2 provider's catalog work where it differs from the profile's routines: schema
// lists and objects that may come from the driver first, the choice between the SYSIBM
// catalog and the QSYS2 catalog of DB2 for i, and the current server.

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

void TqvDB2SyntaxProvider::GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TSQLIdentifiersCollection* ASchemasList,
                                          const TSQLQualifiedName* AFromDatabase) {
    if (fObeySchemaListFromDriver ||
        !GetSchemasListFromProfile(ASQLContext, AConnection, ASchemasList, AFromDatabase))
        GetSchemasListFromDriver(ASQLContext, AConnection, ASchemasList, AFromDatabase);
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
        LoadMetadataObjectsFromDriver(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                      ADatabase);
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
        LoadMetadataObjectsFromDriver(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                      ADatabase);
}

std::unique_ptr<TSQLQualifiedName>
TqvDB2SyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    std::unique_ptr<TSQLQualifiedName> name =
        GetDefaultDatabaseNameFromProfile(ASQLContext, AConnection);
    if (!qvIsQualifiedNameEmpty(name.get()))
        return name;
    return GetDefaultDatabaseNameFromDriver(ASQLContext, AConnection);
}
