#include "dialects/universal/universal_server_descriptors.h"

#include "dialects/db2/db2_profile.h"
#include "dialects/firebird/firebird_profile.h"
#include "dialects/informix/informix_profile.h"
#include "dialects/interbase/interbase_profile.h"
#include "dialects/msaccess/msaccess_profile.h"
#include "dialects/mssql/mssql_profile.h"
#include "dialects/mysql/mysql_profile.h"
#include "dialects/oracle/oracle_profile.h"
#include "dialects/postgresql/postgresql_profile.h"
#include "dialects/sqlite/sqlite_profile.h"
#include "dialects/sybase/sybase_profile.h"

#include <QMetaEnum>

namespace {

// What the universal dialect assumes of a server it cannot name.
constexpr TqvServerProfile MakeUnknownServer() {
    TqvServerProfile profile;
    profile.IdentCase = icsNonSensitive;
    return profile;
}

constinit const TqvServerProfile kUnknownServer = MakeUnknownServer();

// The universal dialect has always compared the names of MySQL as an upper-case folding
// server would, where its own dialect does not compare letter case, and has written
// SQLite's names in double quotes and its expressions and names as a server without
// attached databases. SQLite's names compare as its profile says: the catalog keeps a
// name's letter case as created, and the server compares names without it.
constexpr TqvGenericAnswers kMySQLAnswers{.IdentCase = icsSensitiveUpperCase,
                                          .QuoteBegin = std::nullopt,
                                          .QuoteEnd = std::nullopt,
                                          .UniversalExpressions = std::nullopt,
                                          .Databases = std::nullopt};
constexpr TqvGenericAnswers kSQLiteAnswers{.IdentCase = std::nullopt,
                                           .QuoteBegin = u"\"",
                                           .QuoteEnd = u"\"",
                                           .UniversalExpressions = false,
                                           .Databases = false};
// Informix names have always been compared as an upper-case folding server's here, where
// Informix's own dialect does not compare letter case.
constexpr TqvGenericAnswers kInformixAnswers{.IdentCase = icsSensitiveUpperCase,
                                             .QuoteBegin = std::nullopt,
                                             .QuoteEnd = std::nullopt,
                                             .UniversalExpressions = std::nullopt,
                                             .Databases = std::nullopt};

} // namespace

QString qvUniversalServerTypeName(TqvUniversalSyntaxServerType AType) {
    return QString::fromLatin1(
        QMetaEnum::fromType<TqvUniversalSyntaxServerType>().valueToKey(int(AType)));
}

std::vector<std::unique_ptr<TqvServerDescriptor>> qvMakeServerDescriptors() {
    std::vector<std::unique_ptr<TqvServerDescriptor>> list;
    const auto add = [&list](TqvUniversalSyntaxServerType AType, const TqvServerProfile& AProfile,
                             unsigned ARoutines = drNone, TqvGenericAnswers AAnswers = {}) {
        list.push_back(std::make_unique<TqvServerDescriptor>(AType, AProfile, ARoutines, AAnswers));
    };
    add(ustMSSQL, qvMSSQLProfile());
    add(ustMSAccess, qvMSAccessProfile(), drProbe);
    add(ustMySQL, qvMySQLProfile(),
        drProbe | drDefaultDatabase | drListDatabases | drLoadObjects | drLoadRelations,
        kMySQLAnswers);
    add(ustOracle, qvOracleProfile());
    add(ustPostgreSQL, qvPostgreSQLProfile(),
        drProbe | drDefaultDatabase | drDefaultSchemas | drLoadObjects | drLoadRelations);
    // Both probe with the same query: a server of the RDB$ catalog is named Firebird, the
    // one asked first.
    add(ustFirebird, qvFirebirdProfile(), drProbe | drLoadObjects | drLoadRelations);
    add(ustInterbase, qvInterBaseProfile(), drProbe | drLoadObjects | drLoadRelations);
    add(ustDB2, qvDB2Profile());
    add(ustSybase, qvSybaseProfile());
    add(ustInformix, qvInformixProfile(), drNone, kInformixAnswers);
    add(ustSQLite, qvSQLiteProfile(), drProbe | drLoadObjects, kSQLiteAnswers);
    return list;
}

TqvServerDescriptor::TqvServerDescriptor(TqvUniversalSyntaxServerType AType,
                                         const TqvServerProfile& AProfile, unsigned ARoutines,
                                         TqvGenericAnswers AAnswers)
    : fType(AType)
    , fProfile(&AProfile)
    , fRoutines(ARoutines)
    , fAnswers(AAnswers) {}

bool TqvServerDescriptor::Has(TqvServerFeature AFeature) const {
    return fProfile->Features.Has(AFeature, kqvNewestVersion);
}

TqvIdentCaseSensitivity TqvServerDescriptor::GetIdentCaseSens() const {
    return fAnswers.IdentCase.value_or(fProfile->IdentCase);
}

QString TqvServerDescriptor::GetQuoteBegin() const {
    return qvProfileText(fAnswers.QuoteBegin.value_or(fProfile->QuoteBegin));
}

QString TqvServerDescriptor::GetQuoteEnd() const {
    return qvProfileText(fAnswers.QuoteEnd.value_or(fProfile->QuoteEnd));
}

bool TqvServerDescriptor::IsForceBinaryANSIJoins() const {
    return Has(TqvServerFeature::ForceBinaryANSIJoins);
}

bool TqvServerDescriptor::IsSupportCrossJoin() const {
    return Has(TqvServerFeature::CrossJoin);
}

bool TqvServerDescriptor::IsUniversalExpressions() const {
    return fAnswers.UniversalExpressions.value_or(Has(TqvServerFeature::UniversalExpressions));
}

bool TqvServerDescriptor::IsSupportDatabases() const {
    return fAnswers.Databases.value_or(Has(TqvServerFeature::Databases)) && fSupportDatabases;
}

bool TqvServerDescriptor::IsSupportSchemas() const {
    return Has(TqvServerFeature::Schemas) && fSupportSchemas;
}

bool TqvServerDescriptor::TakeLearntSupport(const TqvServerDescriptor& /*ASource*/) {
    return false;
}

TqvUnknownServerDescriptor::TqvUnknownServerDescriptor()
    : TqvServerDescriptor(ustUnknown, kUnknownServer) {}

bool TqvUnknownServerDescriptor::TakeLearntSupport(const TqvServerDescriptor& ASource) {
    const bool changed = fSupportDatabases != ASource.fSupportDatabases ||
                         fSupportSchemas != ASource.fSupportSchemas;
    fSupportDatabases = ASource.fSupportDatabases;
    fSupportSchemas = ASource.fSupportSchemas;
    return changed;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_universal_server_descriptors.cpp"
