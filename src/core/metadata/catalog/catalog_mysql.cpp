/*
 * Answers questions about a MySQL or MariaDB server by running small queries through the metadata
 * provider and handing the rows to fetchers. Loading objects first settles which database is
 * meant, calling itself again once a name is known, and then reads information_schema or falls
 * back to "show tables". The version number steers that choice and also decides whether foreign
 * keys are read at all. In the loaders, false means that there was no provider or that the catalog
 * could not be read this way. Nothing is cached here, so each call asks the server again.
 */
#include "core/metadata/catalog/catalog_mysql.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <algorithm>

// The column name is known only once the result exists, so the dataset is made first and the name
// set before the inherited BeginFetch runs.
void TqvMySQLMetadataObjectFetcherFromQuery::BeginFetch() {
    if (!IsDatasetCreated())
        CreateDataset();
    // Without a dataset or columns the name field keeps its earlier setting, and the inherited
    // method meets that state itself.
    if (Dataset() != nullptr && Dataset()->FieldCount() > 0)
        SetNameFieldName(Dataset()->Fields(0)->FieldName());
    TqvMetadataObjectFetcherFromQuery::BeginFetch();
}

TqvSyntaxSupportConectedServer ProbeMySQLServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                QObject* AConnection) {
    // The first alias is back-quoted because DATABASE is a reserved word in MySQL.
    return qvProbeByQuery(
        AMetadataProvider, AConnection,
        QStringLiteral("select DATABASE() as `database`, VERSION() as `version`"));
}

// The position counts from 1 and is moved on by each helper call, so the calls must stay in this
// order. "10.11.6-MariaDB" gives the runs 10, 11 and 6, and so 101106.
int ParseMySQLVersion(const QString& AText) {
    int position = 1;
    SkipNonDigits(AText, position);
    const QString major = TakeDigits(AText, position);
    SkipNonDigits(AText, position);
    const QString minor = TakeDigits(AText, position);
    SkipNonDigits(AText, position);
    const QString patch = TakeDigits(AText, position);
    // Only the major part is required. A missing minor or patch counts as 0, so "8" gives 80000.
    if (major.isEmpty())
        throw EqvException(AText + QStringLiteral(" is invalid version value"));
    // Minor and patch parts above 99 would run into the next part.
    const auto part = [](const QString& ADigits) {
        // Cutting to three digits before the conversion keeps it within int and still leaves
        // enough to see that a part exceeds 99: "1234" is read as 123 and becomes 99.
        return ADigits.isEmpty() ? 0 : std::min(ADigits.left(3).toInt(), 99);
    };
    // Four digits of the major part give at most 9999 * 10000 + 9999 = 99999999, which fits a
    // 32-bit int.
    return major.left(4).toInt() * 10000 + part(minor) * 100 + part(patch);
}

int GetMySQLVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    // Written in the form ParseMySQLVersion returns. It lies above the 50000 tested by the
    // loaders, so a server with an unreadable version is still asked through information_schema.
    constexpr int kAssumedVersion = 80012;
    QV_ASSERT_MSG(AMetadataProvider != nullptr, "qvLoadMetadataHelpers: no metadata provider");
    // Zero is below every version test here: LoadMySQLObjects then turns to "show tables" and
    // LoadMySQLRelations gives up.
    if (!AMetadataProvider->CanExecSQL())
        return 0;
    std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
        AConnection, QStringLiteral("select version()"), nullptr);
    if (dataset == nullptr || !dataset->Active() || dataset->Eof() || dataset->FieldCount() == 0)
        return kAssumedVersion;
    const QString text = FieldText(dataset->Fields(0));
    if (text.isEmpty())
        return kAssumedVersion;
    // Only the parser is guarded here. A text without digits makes it raise, and the assumed
    // version takes its place.
    try {
        return ParseMySQLVersion(text);
    } catch (const std::exception&) {
        return kAssumedVersion;
    }
}

bool CalcMySqlAnsiQuotes(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    // A missing provider, or one that cannot run SQL, raises instead of returning a value, because
    // either answer would claim something about the server's quoting.
    if (AMetadataProvider == nullptr)
        throw EqvException(QStringLiteral("CalcMySqlAnsiQuotes: AMetadataProvider is nil"));
    if (!AMetadataProvider->CanExecSQL())
        throw EqvException(qvFormat(
            QStringLiteral("CalcMySqlAnsiQuotes: metadata provider %s cannot execute queries"),
            {AMetadataProvider->ClassName()}));
    // The result set is not looked at; what counts is whether the statement runs. Normally the
    // double-quoted text is a string and concat works. Under ANSI_QUOTES it is the name of a
    // column that does not exist, so the statement fails. Every standard exception raised here
    // leads to true.
    try {
        AMetadataProvider->ExecSQLDatasetUR(
            AConnection, QStringLiteral("select concat(\"traditional string\", 'ansi string')"),
            nullptr);
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

std::unique_ptr<TSQLQualifiedName> GetMySQLDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return nullptr;
    // DATABASE() is NULL while the session has no database selected. An empty text ends as a null
    // result, which callers must expect.
    const QString name =
        qvCatalogFirstValue(provider, AConnection, QStringLiteral("select DATABASE()"));
    // Read like every name the fetchers read from the catalogs, so that objects that
    // take this name as their database match the foreign keys naming it.
    const TqvBaseSyntaxProvider* syntax = ASQLContext->SyntaxProvider();
    // Without a syntax provider the name is taken as not case-sensitive.
    const bool caseSensitive = syntax != nullptr && syntax->IsIdentifiersCaseSensitive();
    return name.isEmpty() ? nullptr : qvCatalogName(ASQLContext, name, caseSensitive);
}

bool ListMySQLDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLQualifiedNamesList* ANames) {
    // The column of "show databases" has a fixed name, so the general name list routine will do,
    // unlike for "show tables".
    return qvListCatalogNames(ASQLContext, AConnection, QStringLiteral("show databases"),
                              QStringLiteral("DATABASE"), ANames);
}

namespace {

// A database name as a string literal of MySQL, whose literals read backslash escapes.
QString DatabaseLiteral(const TSQLQualifiedName* ADatabase) {
    return qvSQLStringLiteral(ADatabase->QualifiedNameWithoutQuotes(), true);
}

// A database name as a back-quoted identifier.
QString DatabaseIdentifier(const TSQLQualifiedName* ADatabase) {
    QString name = ADatabase->QualifiedNameWithoutQuotes();
    // A back quote inside the name is doubled so that it does not end the identifier: a`b becomes
    // `a``b`.
    name.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + name + QLatin1Char('`');
}

// Calls LoadMySQLObjects once for each listed database. As that call carries a name, it goes
// straight to the catalog queries and does not come back here.
bool LoadEveryDatabase(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TqvMetadataContainer* AMetadataContainer,
                       TqvMetadataFilter* AMetadataFilter) {
    TSQLQualifiedNamesList databases(ASQLContext, true);
    if (!ListMySQLDatabases(ASQLContext, AConnection, &databases))
        return false;
    bool handled = false;
    // The load stands to the left of ||, so it runs for each database even after an earlier one
    // succeeded. Swapping the operands would stop loading after the first success. One success is
    // enough for a true result.
    for (int i = 0; i < databases.Count(); ++i)
        handled = LoadMySQLObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                   databases.GetItems(i)) ||
                  handled;
    return handled;
}

bool LoadFromInformationSchema(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) {
    TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(QStringLiteral("select table_name,table_type from information_schema.tables "
                                    "where table_schema like ") +
                     DatabaseLiteral(ADatabase));
    fetcher.SetMetadataFilter(AMetadataFilter);
    fetcher.SetNameFieldName(QStringLiteral("table_name"));
    fetcher.SetTypeFieldName(QStringLiteral("table_type"));
    // These texts are compared with the values of table_type, which tell plain and system tables
    // and views apart.
    fetcher.SetTableType(QStringLiteral("BASE TABLE"));
    fetcher.SetSystemTableType(QStringLiteral("SYSTEM TABLE"));
    fetcher.SetViewType(QStringLiteral("VIEW"));
    fetcher.SetSystemViewType(QStringLiteral("SYSTEM VIEW"));
    // Opening comes before loading, so a refused query returns false before the container is
    // passed to the fetcher.
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    // Null stands for the container's own default database; any other database has to be passed by
    // name. LoadMySQLObjects fills in that default before it gets here.
    const bool current =
        ASQLContext->IsQualifiedNamesEqual(ADatabase, AMetadataContainer->DefaultDatabaseName());
    fetcher.LoadMetadata(AMetadataContainer, AMetadataFilter, current ? nullptr : ADatabase);
    return true;
}

bool LoadFromShowTables(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    TqvMySQLMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    // The statement takes an identifier here, not a string, hence back quotes instead of the
    // literal used for information_schema.
    fetcher.SetQuery(QStringLiteral("show tables from ") + DatabaseIdentifier(ADatabase));
    fetcher.SetMetadataFilter(AMetadataFilter);
    // Plain "show tables" returns names without a type, so each row becomes a table object, views
    // included.
    fetcher.SetDefaultObjectClass(&qvNewMetadataObject<TqvMetadataTable>);
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

} // namespace

bool LoadMySQLObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                      const TSQLQualifiedName* ADatabase) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    // Must come first: the default name replaces an empty ADatabase below and is what
    // LoadFromInformationSchema compares with. A default already present is left alone.
    if (qvIsQualifiedNameEmpty(AMetadataContainer->DefaultDatabaseName()))
        if (std::unique_ptr<TSQLQualifiedName> current =
                GetMySQLDefaultDatabase(ASQLContext, AConnection))
            AMetadataContainer->SetDefaultDatabaseName(current.get());
    if (qvIsQualifiedNameEmpty(ADatabase)) {
        // Still empty after the attempt above means that the session has no current database.
        if (qvIsQualifiedNameEmpty(AMetadataContainer->DefaultDatabaseName()))
            return LoadEveryDatabase(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter);
        return LoadMySQLObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                AMetadataContainer->DefaultDatabaseName());
    }
    // Version 5.7.21 gives 50721 and passes, while 4.1.22 gives 40122 and goes to "show tables".
    // The version is tested first, so older servers are not asked about information_schema.
    if (GetMySQLVersion(provider, AConnection) >= 50000 &&
        qvCatalogTableExists(provider, AConnection, QStringLiteral("information_schema.tables")))
        return LoadFromInformationSchema(ASQLContext, AConnection, AMetadataContainer,
                                         AMetadataFilter, ADatabase);
    return LoadFromShowTables(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                              ADatabase);
}

bool LoadMySQLRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    // Foreign keys have no older source to fall back on, so each of these cases ends with false.
    if (provider == nullptr || GetMySQLVersion(provider, AConnection) < 50000 ||
        !qvCatalogTableExists(provider, AConnection,
                              QStringLiteral("information_schema.key_column_usage")))
        return false;
    QString schema;
    if (!qvIsQualifiedNameEmpty(ADatabase)) {
        schema = DatabaseLiteral(ADatabase);
    } else {
        std::unique_ptr<TSQLQualifiedName> current =
            GetMySQLDefaultDatabase(ASQLContext, AConnection);
        // The text follows "like" in the query, so '%' matches each schema when neither the caller
        // nor the session names a database.
        schema = qvIsQualifiedNameEmpty(current.get()) ? QStringLiteral("'%'")
                                                       : DatabaseLiteral(current.get());
    }
    // Ordered by constraint before the column position, so that two composite keys
    // between the same tables do not interleave.
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // KEY_COLUMN_USAGE lists the columns of primary and unique keys too; only foreign key columns
    // have a referenced column, which the first condition tests.
    fetcher.SetQuery(
        QStringLiteral(
            "select  cast(kcu.REFERENCED_TABLE_SCHEMA as char(255)) as PK_TABLE_DATABASE,  "
            "cast(kcu.REFERENCED_TABLE_NAME as char(255)) as PK_TABLE_NAME,  "
            "cast(kcu.REFERENCED_COLUMN_NAME as char(255)) as PK_FIELD_NAME,  "
            "cast(kcu.TABLE_SCHEMA as char(255)) as FK_TABLE_DATABASE,  cast(kcu.TABLE_NAME as "
            "char(255)) as FK_TABLE_NAME,  cast(kcu.COLUMN_NAME as char(255)) as FK_FIELD_NAME,  "
            "kcu.ORDINAL_POSITION as ORDINAL from  INFORMATION_SCHEMA.KEY_COLUMN_USAGE kcu where  "
            "(kcu.REFERENCED_COLUMN_NAME is not null)and  (kcu.TABLE_SCHEMA like ") +
        schema +
        QStringLiteral(") order by   PK_TABLE_DATABASE,   PK_TABLE_NAME,   FK_TABLE_DATABASE,   "
                       "FK_TABLE_NAME,   kcu.CONSTRAINT_NAME,   ORDINAL"));
    fetcher.SetMetadataFilter(AMetadataFilter);
    // The query returns database columns and no schema columns, so both schema column names stay
    // empty.
    qvSetRelationColumns(fetcher, true, QString(), QString());
    fetcher.SetOrdinalFieldName(QStringLiteral("Ordinal"));
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}
