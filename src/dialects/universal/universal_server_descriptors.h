#pragma once

// What the universal dialect needs to know of the server behind a connection:
// identifier quoting and letter case, a few join capabilities, whether the server has
// databases and schemas, and which of its catalog routines to use. Every descriptor
// reads the server's profile (core/sql/provider/server_profile.h), defined in the
// server's dialect folder or, for a server without a dialect yet, in profiles/; the
// profiles live in their own library, dialect_profiles, so that the universal dialect
// links no other dialect. The universal syntax provider owns one descriptor per server
// and one for an unknown server.

#include "core/sql/provider/provider_types.h"
#include "core/sql/provider/server_profile.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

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

// Which of a profile's catalog routines the universal dialect hands its work to; for the
// others it takes the metadata provider's generic route.
enum TqvDescriptorRoutine : unsigned {
    drNone = 0,
    drProbe = 1U << 0,
    drDefaultDatabase = 1U << 1,
    drDefaultSchemas = 1U << 2,
    drListDatabases = 1U << 3,
    drLoadObjects = 1U << 4,
    drLoadRelations = 1U << 5
};

// Where the universal dialect answers otherwise than the server's profile; unset answers
// are the profile's.
struct TqvGenericAnswers {
    std::optional<TqvIdentCaseSensitivity> IdentCase;
    std::optional<std::u16string_view> QuoteBegin;
    std::optional<std::u16string_view> QuoteEnd;
    std::optional<bool> UniversalExpressions;
    std::optional<bool> Databases;
};

// The answers of one server, read from its profile (the newest version's). Both support
// fields start true; the provider's SupportDatabases and SupportSchemas properties read
// and write them directly, and they count where the profile offers databases and schemas.
// The catalog operations hand the work to the profile's routines that ARoutines names;
// otherwise they answer "not handled" (and the probe scsDontKnow) without touching the
// server, and the caller takes the metadata provider's generic route.
class TqvServerDescriptor {
public:
    // AProfile is static data and outlives the descriptor.
    TqvServerDescriptor(TqvUniversalSyntaxServerType AType, const TqvServerProfile& AProfile,
                        unsigned ARoutines = drNone, TqvGenericAnswers AAnswers = {});
    virtual ~TqvServerDescriptor() = default;
    TqvServerDescriptor(const TqvServerDescriptor&) = delete;
    TqvServerDescriptor& operator=(const TqvServerDescriptor&) = delete;

    TqvIdentCaseSensitivity GetIdentCaseSens() const;
    bool IsForceBinaryANSIJoins() const;
    bool IsSupportCrossJoin() const;
    bool IsUniversalExpressions() const;
    bool IsSupportDatabases() const;
    bool IsSupportSchemas() const;
    QString GetQuoteBegin() const;
    QString GetQuoteEnd() const;
    TqvUniversalSyntaxServerType ServerType() const { return fType; }
    const TqvServerProfile& Profile() const { return *fProfile; }

    // ---- catalog work (universal_server_catalog.cpp) ----

    TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
    // A new name owned by the caller, or null.
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection);
    bool GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TSQLIdentifiersCollection* ASchemas);
    bool GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLQualifiedNamesList* ANames);
    bool LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase);
    // Called after objects were loaded; nothing here.
    virtual void NotifyMetadataObjectsLoaded(QObject* AConnection,
                                             TqvMetadataContainer* AMetadataContainer,
                                             TqvMetadataFilter* AMetadataFilter,
                                             const TSQLQualifiedName* ADatabase,
                                             TqvLogHelper& ALog);
    bool LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase);

    // Takes what ASource, a descriptor of the same server in another provider, learnt
    // of the server in a schema load; true when that changed an answer. Nothing here.
    virtual bool TakeLearntSupport(const TqvServerDescriptor& ASource);

    bool fSupportDatabases = true;
    bool fSupportSchemas = true;

private:
    bool Has(TqvServerFeature AFeature) const;
    // The profile's routine when ARoutine is handed to it, else null.
    template <typename Routine>
    Routine Use(TqvDescriptorRoutine ARoutine, Routine AProfileRoutine) const {
        return (fRoutines & ARoutine) != 0 ? AProfileRoutine : nullptr;
    }

    TqvUniversalSyntaxServerType fType;
    const TqvServerProfile* fProfile;
    unsigned fRoutines;
    TqvGenericAnswers fAnswers;
};

// A server that none of the profiles is: letter case does not count, names are quoted
// in double quotes, and after every object load it learns whether the server has
// databases and schemas: it has them when a loaded object carries such a name.
class TqvUnknownServerDescriptor : public TqvServerDescriptor {
public:
    TqvUnknownServerDescriptor();
    void NotifyMetadataObjectsLoaded(QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase,
                                     TqvLogHelper& ALog) override;
    bool TakeLearntSupport(const TqvServerDescriptor& ASource) override;
};

// The descriptors of every server type but ustUnknown, in detection order (SQL Server
// first).
std::vector<std::unique_ptr<TqvServerDescriptor>> qvMakeServerDescriptors();
