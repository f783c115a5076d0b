#pragma once

// What the universal dialect needs to know of the server behind a connection:
// identifier quoting and letter case, a few join capabilities, and whether the server
// has databases and schemas. One descriptor class per server, plus one for an
// unknown server; the universal syntax provider owns one instance of each.

#include "core/sql/provider/provider_types.h"

#include <QObject>
#include <QString>

#include <memory>

class TqvBaseMetadataProvider;
class TqvLogHelper;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// Holds the server-type enumeration so that it is known to the meta-object system
// (published properties stream it by name).
class TqvUniversalServerTypes {
    Q_GADGET

public:
    enum TqvUniversalSyntaxServerType {
        ustMSSQL,
        ustMSAccess,
        ustMySQL,
        ustOracle,
        ustPostgreSQL,
        ustFirebird,
        ustInterbase,
        ustDB2,
        ustSybase,
        ustInformix,
        ustSQLite,
        ustUnknown
    };
    Q_ENUM(TqvUniversalSyntaxServerType)
};

using TqvUniversalSyntaxServerType = TqvUniversalServerTypes::TqvUniversalSyntaxServerType;
using enum TqvUniversalServerTypes::TqvUniversalSyntaxServerType;

// The value name of a server type ("ustOracle").
QString qvUniversalServerTypeName(TqvUniversalSyntaxServerType AType);

// The answers of one server. Both support fields start true; the provider's
// SupportDatabases and SupportSchemas properties read and write them directly.
// The catalog operations hand the work to the server's catalog routines. The base
// answers them with "not handled" (and its probe with scsDontKnow) without touching
// the server: the caller then takes the metadata provider's generic route.
class TqvServerDescriptor {
public:
    TqvServerDescriptor() = default;
    virtual ~TqvServerDescriptor() = default;
    TqvServerDescriptor(const TqvServerDescriptor&) = delete;
    TqvServerDescriptor& operator=(const TqvServerDescriptor&) = delete;

    virtual TqvIdentCaseSensitivity GetIdentCaseSens() const { return icsNonSensitive; }
    virtual bool IsForceBinaryANSIJoins() const { return false; }
    virtual bool IsSupportCrossJoin() const { return true; }
    virtual bool IsUniversalExpressions() const { return false; }
    virtual bool IsSupportDatabases() const { return fSupportDatabases; }
    virtual bool IsSupportSchemas() const { return fSupportSchemas; }
    virtual QString GetQuoteBegin() const { return QStringLiteral("\""); }
    virtual QString GetQuoteEnd() const { return QStringLiteral("\""); }
    virtual TqvUniversalSyntaxServerType ServerType() const = 0;

    // ---- catalog work (universal_server_catalog.cpp) ----

    virtual TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
    // A new name owned by the caller, or null.
    virtual std::unique_ptr<TSQLQualifiedName>
    GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    virtual bool GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TSQLIdentifiersCollection* ASchemas);
    virtual bool GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                  TSQLQualifiedNamesList* ANames);
    virtual bool LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase);
    // Called after objects were loaded; nothing in the base.
    virtual void NotifyMetadataObjectsLoaded(QObject* AConnection,
                                             TqvMetadataContainer* AMetadataContainer,
                                             TqvMetadataFilter* AMetadataFilter,
                                             const TSQLQualifiedName* ADatabase,
                                             TqvLogHelper& ALog);
    virtual bool LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataContainer* AMetadataContainer,
                                       TqvMetadataFilter* AMetadataFilter,
                                       const TSQLQualifiedName* ADatabase);

    bool fSupportDatabases = true;
    bool fSupportSchemas = true;
};

// Learns after every object load whether the server has databases and schemas: it
// has them when a loaded object carries such a name.
class TqvUnknownServerDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustUnknown; }
    void NotifyMetadataObjectsLoaded(QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase,
                                     TqvLogHelper& ALog) override;
};

class TqvMSSQLDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustMSSQL; }
    QString GetQuoteBegin() const override { return QStringLiteral("["); }
    QString GetQuoteEnd() const override { return QStringLiteral("]"); }
};

class TqvMSAccessDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustMSAccess; }
    bool IsSupportCrossJoin() const override { return false; }
    bool IsForceBinaryANSIJoins() const override { return true; }
    bool IsUniversalExpressions() const override { return true; }
    bool IsSupportDatabases() const override { return false; }
    bool IsSupportSchemas() const override { return false; }
    QString GetQuoteBegin() const override { return QStringLiteral("["); }
    QString GetQuoteEnd() const override { return QStringLiteral("]"); }
    TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                             QObject* AConnection) override;
};

class TqvMySQLDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustMySQL; }
    TqvIdentCaseSensitivity GetIdentCaseSens() const override { return icsSensitiveUpperCase; }
    bool IsUniversalExpressions() const override { return true; }
    bool IsSupportSchemas() const override { return false; }
    QString GetQuoteBegin() const override { return QStringLiteral("`"); }
    QString GetQuoteEnd() const override { return QStringLiteral("`"); }
    TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                             QObject* AConnection) override;
    bool LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) override;
    bool LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) override;
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection) override;
    bool GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLQualifiedNamesList* ANames) override;
};

class TqvOracleDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustOracle; }
    TqvIdentCaseSensitivity GetIdentCaseSens() const override { return icsSensitiveUpperCase; }
    bool IsSupportDatabases() const override { return false; }
};

class TqvPostgreSQLDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustPostgreSQL; }
    TqvIdentCaseSensitivity GetIdentCaseSens() const override { return icsSensitiveLowerCase; }
    bool IsUniversalExpressions() const override { return true; }
    TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                             QObject* AConnection) override;
    bool LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) override;
    bool LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) override;
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection) override;
    bool GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TSQLIdentifiersCollection* ASchemas) override;
};

// InterBase and Firebird answer alike; their catalog work differs.
template <TqvUniversalSyntaxServerType AType>
class TqvInterbaseLikeDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return AType; }
    TqvIdentCaseSensitivity GetIdentCaseSens() const override { return icsSensitiveUpperCase; }
    bool IsSupportCrossJoin() const override { return false; }
    bool IsSupportDatabases() const override { return false; }
    bool IsSupportSchemas() const override { return false; }
};

// Named with their class: clang 14 does not find a `using enum` value as a template
// argument.
class TqvInterbaseDescriptor
    : public TqvInterbaseLikeDescriptor<TqvUniversalServerTypes::ustInterbase> {};
class TqvFirebirdDescriptor
    : public TqvInterbaseLikeDescriptor<TqvUniversalServerTypes::ustFirebird> {};

class TqvDB2Descriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustDB2; }
    TqvIdentCaseSensitivity GetIdentCaseSens() const override { return icsSensitiveUpperCase; }
};

class TqvSybaseDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustSybase; }
    QString GetQuoteBegin() const override { return QStringLiteral("["); }
    QString GetQuoteEnd() const override { return QStringLiteral("]"); }
};

class TqvInformixDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustInformix; }
    TqvIdentCaseSensitivity GetIdentCaseSens() const override { return icsSensitiveUpperCase; }
};

class TqvSQLiteDescriptor : public TqvServerDescriptor {
public:
    TqvUniversalSyntaxServerType ServerType() const override { return ustSQLite; }
    TqvIdentCaseSensitivity GetIdentCaseSens() const override { return icsSensitiveUpperCase; }
    bool IsSupportDatabases() const override { return false; }
    bool IsSupportSchemas() const override { return false; }
    TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                             QObject* AConnection) override;
    bool LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) override;
};
