/*
 * Answers questions about an Informix server and loads its metadata by querying the systables
 * family. The probe, the version and the quoting check work on the metadata provider directly and
 * draw their answer from a query's value or from whether it runs. The lists and loaders take the
 * SQL context, leave at once when it offers no provider that executes SQL, and pass their rows
 * through a fetcher or a shared helper. Foreign keys need the most work: one select is built for
 * each column place of an index, and the union of them is sorted back into whole keys.
 */
#include "core/metadata/catalog/catalog_informix.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/runtime/exceptions.h"

#include <QStringList>

#include <algorithm>

#include <exception>

namespace {

// The bounds to which GetInformixMajorVersion clamps its answer; the upper one is also its answer
// when the version cannot be read.
constexpr int kInformixOldestMajor = 8;
constexpr int kInformixNewestMajor = 11;
// An index holds up to 16 columns (sysindexes.part1 to part16).
constexpr int kInformixIndexParts = 16;

// The function call needs a table to select from; first 1 keeps the answer to one row however many
// tables systables lists.
const QString kInformixVersionQuery =
    QStringLiteral("select first 1 dbinfo('version', 'major') from systables");

// One place of the foreign keys: the key's column there and the referenced key's column at
// the same place (a descending column is stored negated).
QString InformixRelationPartQuery(const QString& APrefix, int APlace) {
    // The place serves twice, as the suffix of the index column and as the ORDINAL value: place 2
    // reads fi.part2 and pi.part2 and selects 2 as ORDINAL.
    const QString place = QString::number(APlace);
    const QString part = QStringLiteral("part") + place;
    // The path runs from the foreign key s through r to the referenced constraint pc, and from
    // both constraints to their indexes fi and pi. The test for <> 0 drops keys that have no
    // column at this place, so a two-column key yields rows for places 1 and 2 and none for the
    // other fourteen. With abs a stored -5 still finds column number 5.
    return QStringLiteral("select n.owner as PK_SCHEMA_NAME, n.tabname as PK_TABLE_NAME, "
                          "p.colname as PK_FIELD_NAME, t.owner as FK_SCHEMA_NAME, "
                          "t.tabname as FK_TABLE_NAME, c.colname as FK_FIELD_NAME, ") +
           place + QStringLiteral(" as ORDINAL, s.constrid as CONSTRAINT_ID from ") + APrefix +
           QStringLiteral("sysconstraints s, ") + APrefix + QStringLiteral("systables t, ") +
           APrefix + QStringLiteral("sysreferences r, ") + APrefix +
           QStringLiteral("systables n, ") + APrefix + QStringLiteral("sysindexes fi, ") + APrefix +
           QStringLiteral("sysconstraints pc, ") + APrefix + QStringLiteral("sysindexes pi, ") +
           APrefix + QStringLiteral("syscolumns c, ") + APrefix +
           QStringLiteral("syscolumns p where s.constrtype = 'R' and t.tabid = s.tabid and "
                          "r.constrid = s.constrid and n.tabid = r.ptabid and "
                          "fi.tabid = s.tabid and fi.idxname = s.idxname and "
                          "pc.constrid = r.primary and pi.tabid = pc.tabid and "
                          "pi.idxname = pc.idxname and fi.") +
           part + QStringLiteral(" <> 0 and c.tabid = t.tabid and c.colno = abs(fi.") + part +
           QStringLiteral(") and p.tabid = n.tabid and p.colno = abs(pi.") + part +
           QStringLiteral(")");
}

QString InformixRelationsQuery(const QString& APrefix) {
    // The order by goes by position in the select list: 8 is CONSTRAINT_ID and 7 is ORDINAL, so
    // adding or moving a column in InformixRelationPartQuery means changing these numbers.
    // Constraint 40 with two columns and 41 with one come out as (40, 1), (40, 2), (41, 1),
    // whereas the selects taken in turn would put (41, 1) between the two rows of 40.
    QStringList places;
    for (int place = 1; place <= kInformixIndexParts; ++place)
        places << InformixRelationPartQuery(APrefix, place);
    // By constraint, then place: every key starts at place 1.
    return places.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 8, 7");
}

} // namespace

QString InformixDatabasePrefix(const TSQLQualifiedName* ADatabase) {
    // Empty text lets the callers put the prefix in front of a table name without a test of their
    // own.
    if (qvIsQualifiedNameEmpty(ADatabase))
        return QString();
    return ADatabase->QualifiedName() + QStringLiteral(":");
}

TqvSyntaxSupportConectedServer ProbeInformixServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection) {
    return qvProbe(AMetadataProvider, [&] {
        // The rows are not looked at: reaching the return below means that the server accepted
        // dbinfo, and an exception is turned into scsNotSupport by qvProbe.
        AMetadataProvider->ExecSQLDatasetUR(
            AConnection, QStringLiteral("select first 1 dbinfo('version', 'full') from systables"),
            nullptr);
        return scsMaybeSupport;
    });
}

int GetInformixMajorVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    if (AMetadataProvider == nullptr || !AMetadataProvider->CanExecSQL())
        return kInformixNewestMajor;
    try {
        const std::unique_ptr<TqvDataset> rows =
            AMetadataProvider->ExecSQLDatasetUR(AConnection, kInformixVersionQuery, nullptr);
        if (rows == nullptr || rows->Eof() || rows->FieldCount() == 0)
            return kInformixNewestMajor;
        const TqvField* field = rows->Fields(0);
        bool isNumber = true;
        // A null value counts as 0 and is then raised to 8 by the clamp, while text that is no
        // number, empty text included, gives 11. Of plain numbers, 7 gives 8, 10 stays 10 and 12
        // gives 11.
        const int major = field->IsNull() ? 0 : FieldText(field).trimmed().toInt(&isNumber);
        if (!isNumber)
            return kInformixNewestMajor;
        return std::clamp(major, kInformixOldestMajor, kInformixNewestMajor);
    } catch (const std::exception&) {
        return kInformixNewestMajor;
    }
}

bool CalcInformixSupportQuotedIdentifiers(TqvBaseMetadataProvider* AMetadataProvider,
                                          QObject* AConnection) {
    // Both checks raise because the answer comes from the server's reaction alone; without a query
    // there is nothing to derive it from, and no default is assumed as in GetInformixMajorVersion.
    if (AMetadataProvider == nullptr)
        throw EqvException(
            QStringLiteral("CalcInformixSupportQuotedIdentifiers: AMetadataProvider is nil"));
    if (!AMetadataProvider->CanExecSQL())
        throw EqvException(
            QStringLiteral("CalcInformixSupportQuotedIdentifiers: metadata provider %1 cannot "
                           "execute queries")
                .arg(QString::fromLatin1(AMetadataProvider->metaObject()->className())));
    try {
        // The query is valid only if the server takes the double-quoted text as a string. Where
        // double quotes delimit names, the text is read as a column that systables does not have,
        // and the query fails. Any std::exception counts as that refusal, whatever caused it.
        AMetadataProvider->ExecSQLDatasetUR(
            AConnection,
            QStringLiteral("select first 1 concat(\"double-quoted string\", 'ansi string') from "
                           "systables"),
            nullptr);
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

std::unique_ptr<TSQLQualifiedName> GetInformixDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return nullptr;
    bool found = false;
    const QString name = qvCatalogFirstValue(
        provider, AConnection, QStringLiteral("select first 1 dbinfo('dbname') from systables"),
        &found);
    // Without this test a missing value would become a name with empty text instead of null.
    if (!found)
        return nullptr;
    return qvCatalogName(ASQLContext, name.trimmed(), true);
}

// Reads the list from the sysmaster database, which covers the whole server, so the result does
// not depend on the current database.
bool ListInformixDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TSQLQualifiedNamesList* ANames) {
    // The catalog pads names with blanks.
    constexpr bool kTrimSpaces = true;
    return qvListCatalogNames(ASQLContext, AConnection,
                              QStringLiteral("select name from sysmaster:sysdatabases"),
                              QStringLiteral("name"), ANames, kTrimSpaces);
}

bool ListInformixSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase) {
    // The query below has no database prefix and would return the owners of the current database,
    // so a request for another one is declined before it runs.
    if (qvCatalogProvider(ASQLContext) == nullptr || !qvIsQualifiedNameEmpty(ADatabase))
        return false;
    TqvIdentifiersFetcherFromQuery fetcher(ASQLContext, AConnection);
    // An owner has one row per table in SYSTABLES; distinct reduces them to one.
    fetcher.SetQuery(QStringLiteral("select distinct OWNER as NAME from SYSTABLES order by NAME"));
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    fetcher.SetTrimSpaces(true);
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    // Outside the try block of qvOpenCatalogQuery, so a failure while the owners are read reaches
    // the caller instead of starting the fallback.
    fetcher.Load(ASchemas);
    return true;
}

bool LoadInformixObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(QStringLiteral("select tabname as TABLE_NAME, owner as TABLE_OWNER, tabtype "
                                    "as TABLE_TYPE from ") +
                     InformixDatabasePrefix(ADatabase) + QStringLiteral("systables"));
    fetcher.SetMetadataFilter(AMetadataFilter);
    fetcher.SetSchemaFieldName(QStringLiteral("TABLE_OWNER"));
    fetcher.SetNameFieldName(QStringLiteral("TABLE_NAME"));
    fetcher.SetTypeFieldName(QStringLiteral("TABLE_TYPE"));
    fetcher.SetTableType(QStringLiteral("T"));
    fetcher.SetViewType(QStringList{QStringLiteral("V"), QStringLiteral("S")});
    // The query selects no system flag, so the name decides: a user's table called sysorders
    // counts as a system object too.
    fetcher.SetSystemObjectPrefix(QStringLiteral("sys"));
    fetcher.SetTrimSpaces(true);
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

bool LoadInformixRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TqvMetadataContainer* AMetadataContainer,
                           TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // One prefix is put before every catalog table of the union, so constraints, indexes and
    // columns are read from the same database and their ids belong together.
    fetcher.SetQuery(InformixRelationsQuery(InformixDatabasePrefix(ADatabase)));
    fetcher.SetMetadataFilter(AMetadataFilter);
    fetcher.SetPkSchemaFieldName(QStringLiteral("PK_SCHEMA_NAME"));
    fetcher.SetPkNameFieldName(QStringLiteral("PK_TABLE_NAME"));
    fetcher.SetPkFieldName(QStringLiteral("PK_FIELD_NAME"));
    fetcher.SetFkSchemaFieldName(QStringLiteral("FK_SCHEMA_NAME"));
    fetcher.SetFkNameFieldName(QStringLiteral("FK_TABLE_NAME"));
    fetcher.SetFkFieldName(QStringLiteral("FK_FIELD_NAME"));
    fetcher.SetOrdinalFieldName(QStringLiteral("ORDINAL"));
    // The constraint id identifies the key a row belongs to, so two foreign keys between the same
    // pair of tables can be told apart.
    fetcher.SetForeignKeyIdFieldName(QStringLiteral("CONSTRAINT_ID"));
    fetcher.SetTrimSpaces(true);
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}
