// Schema loading of the SQLite provider beyond its profile's routines (the attached
// databases, the tables and views of one database from its master table): the current
// database without the driver, and the foreign keys and fields of each table through
// PRAGMA foreign_key_list and PRAGMA table_info.

#include "dialects/sqlite/sqlite_syntax_provider.h"

#include "core/metadata/catalog/catalog_access_sqlite.h"
#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"

namespace {

const QString kMainDatabase = QStringLiteral("main");

// The database a name stands for: "main" for none.
QString DatabaseText(const TSQLQualifiedName* ADatabase) {
    if (qvIsQualifiedNameEmpty(ADatabase))
        return kMainDatabase;
    return ADatabase->QualifiedNameWithoutQuotes();
}

// Whether the object lives in the database ADatabase; every object belongs to an
// empty ADatabase.
bool IsInDatabase(const TqvMetadataObject* AObject, const TSQLQualifiedName* ADatabase) {
    if (qvIsQualifiedNameEmpty(ADatabase))
        return true;
    return DatabaseText(AObject->Database())
               .compare(DatabaseText(ADatabase), Qt::CaseInsensitive) == 0;
}

// "db." before a PRAGMA's name, the database quoted where the server needs it; empty
// for an object without a database.
QString PragmaPrefix(TqvBaseSQLContext* ASQLContext, TSQLQualifiedName* ADatabase) {
    if (qvIsQualifiedNameEmpty(ADatabase))
        return QString();
    return ADatabase->SimpleSQL(ASQLContext->SQLBuilderExpressionForServer()) + QLatin1Char('.');
}

// "pragma db.APragma(name);" for the object, its name quoted where the server needs it.
QString ObjectPragma(TqvBaseSQLContext* ASQLContext, const TqvMetadataObject* AObject,
                     const char* APragma) {
    return QStringLiteral("pragma ") + PragmaPrefix(ASQLContext, AObject->Database()) +
           QLatin1String(APragma) + QLatin1Char('(') +
           AObject->Name()->SimpleSQL(ASQLContext->SQLBuilderExpressionForServer()) +
           QStringLiteral(");");
}

// The foreign keys of one table; a PRAGMA that fails, or answers without a "table"
// column, leaves the table without relations.
void LoadTableRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TqvMetadataTable* ATable) {
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(ObjectPragma(ASQLContext, ATable, "foreign_key_list"));
    fetcher.SetPkNameFieldName(QStringLiteral("table"));
    fetcher.SetPkFieldName(QStringLiteral("to"));
    fetcher.SetFkFieldName(QStringLiteral("from"));
    fetcher.SetForeignKeyIdFieldName(QStringLiteral("id"));
    fetcher.SetOrdinalFieldName(QStringLiteral("seq"));
    fetcher.SetDefaultChildObjectName(
        ATable->Name()->SimpleSQL(ASQLContext->SQLBuilderExpressionForServer()));
    if (!qvOpenCatalogQuery(fetcher) ||
        fetcher.Dataset()->FindField(QStringLiteral("table")) == nullptr)
        return;
    fetcher.LoadMetadata(ATable->MetadataContainer(), nullptr, ATable->Database());
}

} // namespace

std::unique_ptr<TSQLQualifiedName>
TqvSQLiteSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection) {
    return GetDefaultDatabaseNameFromProfile(ASQLContext, AConnection);
}

void TqvSQLiteSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                    QObject* AConnection,
                                                    TqvMetadataContainer* AMetadataContainer,
                                                    TqvMetadataFilter* AMetadataFilter,
                                                    const TSQLQualifiedName* ADatabase) {
    QV_ASSERT(AMetadataContainer != nullptr);
    // Each attached database's load asks for its own tables' keys only, so that a
    // table's PRAGMA runs once however many databases are loaded.
    for (int i = 0; i < AMetadataContainer->Count(); ++i) {
        if (qvCatalogProvider(ASQLContext) == nullptr)
            return;
        auto* table = dynamic_cast<TqvMetadataTable*>(AMetadataContainer->GetItems(i));
        if (table == nullptr || !IsInDatabase(table, ADatabase))
            continue;
        if (AMetadataFilter != nullptr && !AMetadataFilter->FilterMetadataObject(table))
            continue;
        LoadTableRelations(ASQLContext, AConnection, table);
    }
}

void TqvSQLiteSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                            QObject* AConnection,
                                                            TqvMetadataObject* AMetadataObject) {
    QV_ASSERT(ASQLContext != nullptr);
    QV_ASSERT(ASQLContext->MetadataProvider() != nullptr);
    QV_ASSERT(ASQLContext->MetadataProvider()->CanExecSQL());
    QV_ASSERT(AMetadataObject != nullptr);
    TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(ObjectPragma(ASQLContext, AMetadataObject, "table_info"));
    fetcher.SetNameFieldName(QStringLiteral("name"));
    fetcher.SetServerTypeFieldName(QStringLiteral("type"));
    fetcher.SetNullableFieldName(QStringLiteral("notnull"));
    fetcher.SetNonNullableValue(1);
    // "pk" numbers the columns of the key from 1; every one of them is a key column.
    fetcher.SetPrimaryFieldName(QStringLiteral("pk"));
    fetcher.SetNonPrimaryValue(0);
    fetcher.LoadFields(AMetadataObject->GetFields());
}
