// The ADO metadata provider's schema loading: objects, relations and the fields of one
// object from the connection's schema rowsets.

#include "ado/ado_metadata_provider.h"

#include "ado/adox_fetcher.h"
#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/ado/ado_connection.h"
#include "platform/ado/adox_catalog.h"
#include "platform/data/dataset.h"

#include <QStringList>

namespace {

const QString kPrefix = QStringLiteral("ADOMetadataProvider.");

// Switches a connection's default database for the time of a load and puts the one it
// had back at the end, also after a failure; errors of putting it back are logged only.
class TqvDatabaseSwitch {
public:
    // The default database is read here, not in SwitchTo, so the object has to be built while the
    // database to come back to is still current. AOperation serves the log lines alone.
    TqvDatabaseSwitch(TqvLogHelper& ALog, const QString& AOperation, TqvADOConnection* AConnection)
        : fLog(ALog)
        , fOperation(AOperation)
        , fConnection(AConnection)
        , fRemembered(AConnection->DefaultDatabase()) {}
    // Does nothing unless SwitchTo succeeded. The exception is caught because the destructor also
    // runs while a failed load unwinds, and a second exception leaving it then would end the
    // program.
    ~TqvDatabaseSwitch() {
        if (!fSwitched)
            return;
        try {
            // Asks the connection again, so that a database already back in place is not set a
            // second time.
            if (fConnection->DefaultDatabase() != fRemembered) {
                fLog.Debug(kPrefix + fOperation + QStringLiteral(": restore DefaultDatabase: %s"),
                           {fRemembered});
                fConnection->SetDefaultDatabase(fRemembered);
            }
        } catch (const std::exception& E) {
            fLog.Exception(kPrefix + fOperation, E);
        }
    }
    // A copy would put the database back twice, the first time perhaps in the middle of a load.
    TqvDatabaseSwitch(const TqvDatabaseSwitch&) = delete;
    TqvDatabaseSwitch& operator=(const TqvDatabaseSwitch&) = delete;

    const QString& Remembered() const { return fRemembered; }
    // Switches to ADatabase; a failure leaves nothing to put back and is raised.
    void SwitchTo(const QString& ADatabase) {
        fLog.Debug(kPrefix + fOperation + QStringLiteral(": set DefaultDatabase: %s"), {ADatabase});
        fConnection->SetDefaultDatabase(ADatabase);
        // Set after the call has returned, so a call that throws leaves the flag false and the
        // destructor idle.
        fSwitched = true;
    }

private:
    // The log and the connection are borrowed; both have to outlive this object, as its destructor
    // uses them.
    TqvLogHelper& fLog;
    QString fOperation;
    TqvADOConnection* fConnection;
    QString fRemembered;
    bool fSwitched = false;
};

// The name a database is switched to: bare, as the connection takes it.
QString DatabaseName(const TSQLQualifiedName* ADatabase) {
    // An empty result tells the callers to stay in the current database.
    return qvIsQualifiedNameEmpty(ADatabase) ? QString() : ADatabase->QualifiedNameWithoutQuotes();
}

// The connection's current database as the restriction of a rowset's catalog column, so
// that a driver listing every database's tables lists only those of the one loaded;
// no restriction where the connection knows no current database.
QVariant CurrentCatalog(TqvADOConnection* AConnection) {
    // Read at the time of the call. After a switch this is the database switched to, so the
    // restriction follows the load and not the remembered name.
    const QString current = AConnection->DefaultDatabase();
    return current.isEmpty() ? QVariant() : QVariant(current);
}

// A desktop database read through its catalog rather than the rowsets.
bool UsesCatalog(const TqvBaseSQLContext* ASQLContext, const TSQLQualifiedName* ADatabase) {
    // Access is recognised in two ways: by its own syntax provider, or by the universal one when
    // the server it works with is Access.
    const TqvBaseSyntaxProvider* provider = ASQLContext->SyntaxProvider();
    const auto* universal = dynamic_cast<const TqvUniversalSyntaxProvider*>(provider);
    const bool access = dynamic_cast<const TqvMSAccessSyntaxProvider*>(provider) != nullptr ||
                        (universal != nullptr && universal->UsedServer() == ustMSAccess);
    // A named database rules the catalog out even for Access; such a load goes through the
    // rowsets.
    return qvIsQualifiedNameEmpty(ADatabase) && access;
}

template <class TFetcher>
void CopyTrimming(const TqvBaseMetadataProvider& AProvider, TFetcher& AFetcher) {
    // Has to run before the fetcher loads, as the settings are to apply to the names it reads.
    AFetcher.SetTrimSpaces(AProvider.TrimSpaces());
    AFetcher.SetTrimQuotes(AProvider.TrimQuotes());
}

// A part of the object's name as the server writes it without quotes; Null (an invalid
// QVariant, no restriction) when it is empty.
QVariant Restriction(TastNode* APart, TqvBaseSQLContext* ASQLContext) {
    // The part is printed with the server's builder, so it comes in the server's own spelling.
    // APart must not be null; a missing part is expected as an empty node.
    const QString text =
        APart->SimpleSQL(ASQLContext->SQLBuilderExpressionForServerWithoutQuotes());
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// ---- objects ----

void TqvADOMetadataProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection,
                                                 TqvMetadataContainer* AMetadataContainer,
                                                 TqvMetadataFilter* AMetadataFilter,
                                                 const TSQLQualifiedName* ADatabase) {
    // The steps are: open the connection, switch the database if another one is asked for, then
    // read the objects from the catalog or from the tables rowset. The order matters, as both ways
    // of reading work on the database current at that moment.
    const QString operation = QStringLiteral("LoadMetadataObjects");
    TqvADOConnection* connection = CheckedConnection(AConnection);
    QV_ASSERT(ASQLContext != nullptr && AMetadataContainer != nullptr);
    try {
        // Opened before databaseSwitch is built, because that object reads the connection's
        // default database at once.
        if (!connection->Connected())
            connection->Open();
    } catch (const std::exception& E) {
        Log().Exception(kPrefix + operation, E);
        throw;
    }
    // Lives until the method returns or throws, so the former database comes back after the load
    // on both paths.
    TqvDatabaseSwitch databaseSwitch(Log(), operation, connection);
    // With Sales as the current database, an empty name or Sales loads without a switch, while
    // Archive is switched to and Sales is put back at the end.
    const QString database = DatabaseName(ADatabase);
    // A database that cannot be made current is an error: loading the current one instead
    // would file its objects under the database asked for.
    if (!database.isEmpty() && database != databaseSwitch.Remembered()) {
        try {
            databaseSwitch.SwitchTo(database);
        } catch (const std::exception& E) {
            Log().Exception(kPrefix + operation, E);
            throw;
        }
    }
    // True for an empty ADatabase only, so no switch has taken place when the catalog is read.
    if (UsesCatalog(ASQLContext, ADatabase)) {
        LoadObjectsFromCatalog(ASQLContext, connection, AMetadataContainer, AMetadataFilter,
                               ADatabase);
        return;
    }
    try {
        LoadObjectsFromRowset(ASQLContext, connection, AMetadataContainer, AMetadataFilter,
                              ADatabase);
    } catch (const std::exception& E) {
        Log().Exception(kPrefix + operation, E);
        throw;
    }
}

// One rowset lists tables, views and synonyms together. The fetcher reads its columns by the names
// set below and tells the kinds apart by the text in TABLE_TYPE.
void TqvADOMetadataProvider::LoadObjectsFromRowset(TqvBaseSQLContext* ASQLContext,
                                                   TqvADOConnection* AConnection,
                                                   TqvMetadataContainer* AMetadataContainer,
                                                   TqvMetadataFilter* AMetadataFilter,
                                                   const TSQLQualifiedName* ADatabase) {
    // The first restriction of the tables rowset is the catalog; the schema, name and type after
    // it are left out and so do not narrow the list.
    const std::unique_ptr<TqvDataset> rowset =
        OpenSchemaLogged(QStringLiteral("LoadMetadataObjects"), AConnection, siTables,
                         {CurrentCatalog(AConnection)});
    // No rows means no objects: the container stays as it was.
    if (rowset->IsEmpty())
        return;
    rowset->First();
    TqvMetadataObjectFetcherFromDataset fetcher(ASQLContext, AConnection);
    CopyTrimming(*this, fetcher);
    // The fetcher gets a bare pointer. The rowset is declared before it and therefore destroyed
    // after it.
    fetcher.SetDataset(rowset.get());
    fetcher.SetSchemaFieldName(QStringLiteral("TABLE_SCHEMA"));
    fetcher.SetNameFieldName(QStringLiteral("TABLE_NAME"));
    fetcher.SetTypeFieldName(QStringLiteral("TABLE_TYPE"));
    fetcher.SetTableType(QStringLiteral("TABLE"));
    fetcher.SetSystemTableType(QStringLiteral("SYSTEM TABLE"));
    fetcher.SetViewType(QStringLiteral("VIEW"));
    fetcher.SetSystemViewType(QStringLiteral("SYSTEM VIEW"));
    // Either word in TABLE_TYPE marks a synonym, and the system pair below works the same way.
    fetcher.SetSynonymType(QStringList{QStringLiteral("SYNONYM"), QStringLiteral("ALIAS")});
    fetcher.SetSystemSynonymType(
        QStringList{QStringLiteral("SYSTEM SYNONYM"), QStringLiteral("SYSTEM ALIAS")});
    fetcher.LoadMetadata(AMetadataContainer, AMetadataFilter, ADatabase);
}

// Reads the objects through ADOX instead of a schema rowset. The type texts are set on the fetcher
// as for the rowset, but those for tables and procedures depend on the dialect.
void TqvADOMetadataProvider::LoadObjectsFromCatalog(TqvBaseSQLContext* ASQLContext,
                                                    TqvADOConnection* AConnection,
                                                    TqvMetadataContainer* AMetadataContainer,
                                                    TqvMetadataFilter* AMetadataFilter,
                                                    const TSQLQualifiedName* ADatabase) {
    Log().Debug(kPrefix + QStringLiteral("LoadMetadataObjects: read the catalog of the database"));
    // Declared before the fetcher, which is handed its address, so that it outlives the fetcher.
    TqvADOXCatalog catalog(AConnection);
    TqvMetadataObjectFetcherFromADOX fetcher(ASQLContext, AConnection);
    try {
        // The count itself is not used. The call tests whether this catalog can list procedures at
        // all; if it throws, procedures are skipped and the tables and views still load.
        catalog.ProcedureCount();
        fetcher.SetProcessProcedures(true);
    } catch (const std::exception&) {
        fetcher.SetProcessProcedures(false);
    }
    fetcher.SetADOXCatalog(&catalog);
    const TqvDesktopCatalogKinds kinds = qvDesktopCatalogKinds(ASQLContext->SyntaxProvider());
    fetcher.SetTableType(kinds.TableTypes);
    fetcher.SetProcedureType(kinds.ProcedureType);
    // A table typed ACCESS TABLE belongs to Access itself, so it is filed with the system tables
    // and not with the user's.
    fetcher.SetSystemTableType(
        QStringList{QStringLiteral("SYSTEM TABLE"), QStringLiteral("ACCESS TABLE")});
    fetcher.SetViewType(QStringLiteral("VIEW"));
    fetcher.SetSystemViewType(QStringLiteral("SYSTEM VIEW"));
    CopyTrimming(*this, fetcher);
    fetcher.LoadMetadata(AMetadataContainer, AMetadataFilter, ADatabase);
}

// ---- relations ----

void TqvADOMetadataProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TqvMetadataContainer* AMetadataContainer,
                                                   TqvMetadataFilter* AMetadataFilter,
                                                   const TSQLQualifiedName* ADatabase) {
    // The connection is not opened here; OpenSchemaLogged does that on need inside the second try,
    // where a failure is logged and not raised.
    const QString operation = QStringLiteral("LoadMetadataRelations");
    TqvADOConnection* connection = CheckedConnection(AConnection);
    QV_ASSERT(ASQLContext != nullptr && AMetadataContainer != nullptr);
    // As for the objects, a failed switch is raised; the relations' own failures are
    // logged and leave the objects without relations.
    TqvDatabaseSwitch databaseSwitch(Log(), operation, connection);
    const QString database = DatabaseName(ADatabase);
    // Unlike the loading of objects, this does not compare the name with the remembered one. If
    // Sales is current and asked for, it is set again, and the destructor then finds nothing to
    // change.
    if (!database.isEmpty()) {
        try {
            databaseSwitch.SwitchTo(database);
        } catch (const std::exception& E) {
            Log().Exception(kPrefix + operation, E);
            throw;
        }
    }
    // The restrictions are, in order, the catalog, schema and table of the primary side and then
    // the catalog of the foreign side. The three invalid variants leave the referenced table open,
    // so a key is chosen by where its referencing table lives.
    try {
        // The keys of the current database's tables (the referencing side).
        const std::unique_ptr<TqvDataset> rowset =
            OpenSchemaLogged(operation, connection, siForeignKeys,
                             {QVariant(), QVariant(), QVariant(), CurrentCatalog(connection)});
        rowset->First();
        TqvMetadataRelationsFetcherFromDataset fetcher(ASQLContext, AConnection);
        CopyTrimming(*this, fetcher);
        fetcher.SetDataset(rowset.get());
        // The Pk names describe the referenced side and the Fk names the referencing one. For
        // Orders.CustomerID pointing to Customers.ID, the row has Customers and ID under PK,
        // Orders and CustomerID under FK. Swapping them would turn the relations round.
        fetcher.SetPkSchemaFieldName(QStringLiteral("PK_TABLE_SCHEMA"));
        fetcher.SetPkNameFieldName(QStringLiteral("PK_TABLE_NAME"));
        fetcher.SetPkFieldName(QStringLiteral("PK_COLUMN_NAME"));
        fetcher.SetFkSchemaFieldName(QStringLiteral("FK_TABLE_SCHEMA"));
        fetcher.SetFkNameFieldName(QStringLiteral("FK_TABLE_NAME"));
        fetcher.SetFkFieldName(QStringLiteral("FK_COLUMN_NAME"));
        // A key over several columns has one row per column: a two-column key gives ordinals 1 and
        // 2 under the same FK_NAME.
        fetcher.SetOrdinalFieldName(QStringLiteral("ORDINAL"));
        // Two keys between the same tables are told apart by name as well as by ordinal.
        fetcher.SetForeignKeyIdFieldName(QStringLiteral("FK_NAME"));
        fetcher.LoadMetadata(AMetadataContainer, AMetadataFilter, ADatabase);
    } catch (const std::exception& E) {
        Log().Exception(kPrefix + operation, E);
    }
}

// ---- the fields of one object ----

void TqvADOMetadataProvider::LoadFieldsForObjectFromDriver(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection,
                                                           TqvMetadataObject* AMetadataObject) {
    TqvADOConnection* connection = CheckedConnection(AConnection);
    QV_ASSERT(ASQLContext != nullptr && AMetadataObject != nullptr);
    // Holds a failure of the rowsets until the base class has had its turn, so that one failing
    // source does not keep the other from running.
    std::exception_ptr failure;
    try {
        LoadColumnsFromRowsets(ASQLContext, connection, AMetadataObject);
    } catch (const std::exception& E) {
        Log().Exception(kPrefix + QStringLiteral("LoadFieldsForObjectFromDriver"), E);
        // Keeps the exception with its own type; a copy of E would be cut down to std::exception.
        failure = std::current_exception();
    }
    // Runs whether or not the rowsets failed. An exception raised here goes out at once, in place
    // of one kept in failure.
    TqvBaseMetadataProvider::LoadFieldsForObjectFromDriver(ASQLContext, AConnection,
                                                           AMetadataObject);
    if (failure)
        std::rethrow_exception(failure);
}

// Works in two passes over the same list of fields: the columns rowset brings the fields with
// their sizes and defaults, then the primary-keys rowset tells which of them form the key.
void TqvADOMetadataProvider::LoadColumnsFromRowsets(TqvBaseSQLContext* ASQLContext,
                                                    TqvADOConnection* AConnection,
                                                    TqvMetadataObject* AMetadataObject) {
    const QString operation = QStringLiteral("LoadFieldsForObjectFromDriver");
    // Both rowsets take catalog, schema and table in this order. For dbo.Orders without a database
    // the list is Null, dbo, Orders, and the catalog is not restricted.
    const QVariantList restrictions = {Restriction(AMetadataObject->Database(), ASQLContext),
                                       Restriction(AMetadataObject->Schema(), ASQLContext),
                                       Restriction(AMetadataObject->Name(), ASQLContext)};
    TqvMetadataFieldsList* fields = AMetadataObject->GetFields();
    // The rowset lists each table's columns in ordinal order.
    const std::unique_ptr<TqvDataset> columns =
        OpenSchemaLogged(operation, AConnection, siColumns, restrictions);
    // An empty columns rowset skips this pass but does not end the method; the keys are still
    // asked for.
    if (!columns->IsEmpty()) {
        columns->First();
        TqvMetadataFieldsFetcherFromDataset fetcher(ASQLContext, AConnection);
        CopyTrimming(*this, fetcher);
        fetcher.SetDataset(columns.get());
        fetcher.SetNameFieldName(QStringLiteral("COLUMN_NAME"));
        fetcher.SetNullableFieldName(QStringLiteral("IS_NULLABLE"));
        // IS_NULLABLE is a boolean in the OLE DB rowset, unlike the YES and NO of
        // INFORMATION_SCHEMA, so it is compared with true and not with a text.
        fetcher.SetNullableValue(true);
        fetcher.SetSizeFieldName(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"));
        fetcher.SetPrecisionFieldName(QStringLiteral("NUMERIC_PRECISION"));
        fetcher.SetScaleFieldName(QStringLiteral("NUMERIC_SCALE"));
        fetcher.SetDefaultValueFieldName(QStringLiteral("COLUMN_DEFAULT"));
        fetcher.SetLongDescriptionFieldName(QStringLiteral("DESCRIPTION"));
        fetcher.LoadFields(fields);
    }
    const std::unique_ptr<TqvDataset> keys =
        OpenSchemaLogged(operation, AConnection, siPrimaryKeys, restrictions);
    // A table without a primary key ends here, with the fields as the first pass left them.
    if (keys->IsEmpty())
        return;
    keys->First();
    // A fetcher of its own, as this rowset has none of the size, default or description columns
    // set on the first one.
    TqvMetadataFieldsFetcherFromDataset fetcher(ASQLContext, AConnection);
    CopyTrimming(*this, fetcher);
    fetcher.SetDataset(keys.get());
    fetcher.SetNameFieldName(QStringLiteral("COLUMN_NAME"));
    // The column name doubles as the key mark. The rowset lists key columns alone, so a row for
    // OrderID has OrderID as its mark, which differs from the Null set below as the non-primary
    // value.
    fetcher.SetPrimaryFieldName(QStringLiteral("COLUMN_NAME"));
    fetcher.SetNonPrimaryValue(qvNullVariant());
    fetcher.LoadFields(fields);
}
