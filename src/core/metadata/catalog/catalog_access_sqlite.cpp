/*
 * Probes a connection for MS Access and SQLite, and reads the names and objects of SQLite
 * databases. The probes run inside the shared helpers, which turn a failing query into a result
 * value. The object loader settles on a database, builds the name of its master table and hands a
 * configured fetcher to qvLoadCatalogQuery.
 */
#include "core/metadata/catalog/catalog_access_sqlite.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/runtime/exceptions.h"

#include <QRegularExpression>

TqvSyntaxSupportConectedServer ProbeMSAccessServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection) {
    // The date between # signs is the actual test: a server that rejects this syntax raises, and
    // qvProbe turns that into scsNotSupport.
    return qvProbe(AMetadataProvider, [&] {
        std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
            AConnection, QStringLiteral("select #01/01/01# as AccessDate"), nullptr);
        const TqvField* field =
            dataset != nullptr ? dataset->FindField(QStringLiteral("AccessDate")) : nullptr;
        if (field == nullptr)
            return scsNotSupport;
        // Eof is tested first, because without a current row there is no value to ask about.
        return dataset->Eof() || field->IsNull() ? scsMaybeSupport : scsSupport;
    });
}

TqvSyntaxSupportConectedServer ProbeSQLiteServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection) {
    // The rows are not looked at, so a database that holds no objects yet still passes.
    return qvProbeByQuery(AMetadataProvider, AConnection,
                          QStringLiteral("select NAME from sqlite_master"));
}

std::unique_ptr<TSQLQualifiedName> GetSQLiteDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                            QObject* /*AConnection*/) {
    return qvCatalogName(ASQLContext, QStringLiteral("main"), false);
}

bool ListSQLiteDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TSQLQualifiedNamesList* ANames) {
    return qvListCatalogNames(ASQLContext, AConnection, QStringLiteral("pragma database_list"),
                              QStringLiteral("NAME"), ANames);
}

namespace {

// The master table of an attached database; a name that is no plain identifier is
// quoted.
QString MasterTable(const QString& ADatabase) {
    // Compared without letter case, so TEMP leads here too.
    if (ADatabase.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("temp.sqlite_temp_master");
    // With this pattern main gives main.sqlite_master, while my db has a space and gives "my
    // db".sqlite_master. A quote inside the name is doubled: a"b becomes "a""b".sqlite_master.
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QString name = ADatabase;
    if (!kPlain.match(name).hasMatch())
        name = QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    return name + QStringLiteral(".sqlite_master");
}

} // namespace

bool LoadSQLiteObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                       const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    QString database = QStringLiteral("main");
    // The name is taken without quotes because MasterTable adds its own where needed; quotes kept
    // here would be doubled as part of the name. MAIN in any letter case keeps the plain main.
    if (!qvIsQualifiedNameEmpty(ADatabase) &&
        ADatabase->QualifiedNameWithoutQuotes().compare(database, Qt::CaseInsensitive) != 0)
        database = ADatabase->QualifiedNameWithoutQuotes();
    TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(QStringLiteral("select * from ") + MasterTable(database));
    fetcher.SetMetadataFilter(AMetadataFilter);
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    fetcher.SetTypeFieldName(QStringLiteral("TYPE"));
    // The master table also has rows for indexes and triggers; only these two type values are
    // given an object kind.
    fetcher.SetTableType(QStringLiteral("table"));
    fetcher.SetViewType(QStringLiteral("view"));
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}
