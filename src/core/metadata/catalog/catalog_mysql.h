#pragma once

// Catalog routines of MySQL and MariaDB. The database plays the schema level there.
// Shapes and fallback as in catalog_helpers.h.

#include "core/metadata/metadata_fetchers_objects.h"
#include "core/sql/provider/provider_types.h"

#include <QString>

#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// Reads the object name from the first result column, whatever its name ("show tables"
// names it after the database).
class TqvMySQLMetadataObjectFetcherFromQuery : public TqvMetadataObjectFetcherFromQuery {
public:
    using TqvMetadataObjectFetcherFromQuery::TqvMetadataObjectFetcherFromQuery;

protected:
    void BeginFetch() override;
};

TqvSyntaxSupportConectedServer ProbeMySQLServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                QObject* AConnection);
// The version text as major * 10000 + minor * 100 + patch (8.0.12 gives 80012, 5.7.30
// gives 50730), so that versions compare as numbers; the first three digit runs are
// read and anything after them is ignored ("5.7.21-log"). A text without digits raises.
int ParseMySQLVersion(const QString& AText);
// The server's version number; 80012 when it cannot be read, 0 without SQL execution.
// A failure of the version query itself reaches the caller.
int GetMySQLVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
// True when the server reads double quotes as identifier quotes (ANSI_QUOTES mode).
bool CalcMySqlAnsiQuotes(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
std::unique_ptr<TSQLQualifiedName> GetMySQLDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection);
bool ListMySQLDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLQualifiedNamesList* ANames);
// Tables and views of ADatabase; without one, of the current database, or of every
// database when there is no current one.
bool LoadMySQLObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                      const TSQLQualifiedName* ADatabase);
bool LoadMySQLRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
