// The catalog work of the server descriptors: each hands it to its server's catalog
// routine, where the descriptor uses it, and returns the answer unchanged.

#include "dialects/universal/universal_server_descriptors.h"

#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

#include <functional>

// ---- the profile's routines that the descriptor uses ----

TqvSyntaxSupportConectedServer
TqvServerDescriptor::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                              QObject* AConnection) {
    // Use gives null when the descriptor was not built with drProbe, and also when the profile's
    // own entry is null, so the one test below covers both cases. The SQL Server descriptor, for
    // example, is made with the default drNone and therefore answers scsDontKnow without touching
    // AConnection.
    const auto probe = Use(drProbe, fProfile->Catalog.Probe);
    return probe ? probe(AMetadataProvider, AConnection) : scsDontKnow;
}

std::unique_ptr<TSQLQualifiedName>
TqvServerDescriptor::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    // A null answer may mean that the routine is not used here or that the routine itself returned
    // none; the caller cannot tell the two apart. Ownership of a name that is found passes
    // straight through to the caller.
    const auto routine = Use(drDefaultDatabase, fProfile->Catalog.DefaultDatabase);
    return routine ? routine(ASQLContext, AConnection) : nullptr;
}

bool TqvServerDescriptor::GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TSQLIdentifiersCollection* ASchemas) {
    // In qvMakeServerDescriptors only PostgreSQL is given drDefaultSchemas. For the other servers
    // the && below stops at the null routine, so ASchemas is left as it was passed and the answer
    // is false.
    const auto routine = Use(drDefaultSchemas, fProfile->Catalog.DefaultSchemas);
    return routine && routine(ASQLContext, AConnection, ASchemas);
}

bool TqvServerDescriptor::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                           TSQLQualifiedNamesList* ANames) {
    // Only MySQL is given drListDatabases; elsewhere the answer is false and ANames stays
    // unchanged.
    const auto routine = Use(drListDatabases, fProfile->Catalog.ListDatabases);
    return routine && routine(ASQLContext, AConnection, ANames);
}

bool TqvServerDescriptor::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                              TqvMetadataContainer* AMetadataContainer,
                                              TqvMetadataFilter* AMetadataFilter,
                                              const TSQLQualifiedName* ADatabase) {
    // The container, filter and database go to the routine as they came, with no check here, so
    // the routine has to cope with whatever the caller may pass.
    const auto routine = Use(drLoadObjects, fProfile->Catalog.LoadObjects);
    return routine &&
           routine(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase);
}

// Servers with a known profile learn nothing from a load: both support fields keep their values,
// which start true or are set from outside.
void TqvServerDescriptor::NotifyMetadataObjectsLoaded(QObject* /*AConnection*/,
                                                      TqvMetadataContainer* /*AMetadataContainer*/,
                                                      TqvMetadataFilter* /*AMetadataFilter*/,
                                                      const TSQLQualifiedName* /*ADatabase*/,
                                                      TqvLogHelper& /*ALog*/) {}

bool TqvServerDescriptor::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataContainer* AMetadataContainer,
                                                TqvMetadataFilter* AMetadataFilter,
                                                const TSQLQualifiedName* ADatabase) {
    // Objects and relations are switched separately. SQLite has drLoadObjects but not
    // drLoadRelations, so its objects come from the profile's routine while this call answers
    // false.
    const auto routine = Use(drLoadRelations, fProfile->Catalog.LoadRelations);
    return routine &&
           routine(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase);
}

// ---- unknown server ----

namespace {

// Whether any object of the container passes ATest; logged as the flag AFlag.
bool DetectFlag(TqvMetadataContainer* AContainer, TqvLogHelper& ALog, const QString& AFlag,
                const std::function<bool(const TqvMetadataObject*)>& ATest) {
    const QString prefix =
        QStringLiteral("TqvUnknownServerDescriptor.NotifyMetadataObjectsLoaded: ");
    // Logged ahead of the loop, so the attempt shows in the log even if ATest throws.
    ALog.Debug(prefix + QStringLiteral("try to detect ") + AFlag);
    bool found = false;
    // Stops at the first match: with three objects of which the second passes, ATest runs for
    // indexes 0 and 1 only. An empty container never enters the loop and yields false.
    for (int i = 0; i < AContainer->Count() && !found; ++i)
        found = ATest(AContainer->GetItems(i));
    ALog.Debug(prefix + QStringLiteral("set ") + AFlag + QStringLiteral(" to ") +
               (found ? QStringLiteral("True") : QStringLiteral("False")));
    return found;
}

} // namespace

void TqvUnknownServerDescriptor::NotifyMetadataObjectsLoaded(
    QObject* /*AConnection*/, TqvMetadataContainer* AMetadataContainer,
    TqvMetadataFilter* /*AMetadataFilter*/, const TSQLQualifiedName* /*ADatabase*/,
    TqvLogHelper& ALog) {
    // Both fields are worked out anew from the container at each call, not added to earlier
    // findings, so a container without any database name sets the field to false even if it was
    // true before. The getter combines the field with the profile's answer.
    fSupportDatabases = DetectFlag(AMetadataContainer, ALog, QStringLiteral("IsSupportDatabases"),
                                   [](const TqvMetadataObject* AObject) {
                                       return !qvIsQualifiedNameEmpty(AObject->Database());
                                   });
    fSupportSchemas =
        DetectFlag(AMetadataContainer, ALog, QStringLiteral("IsSupportSchemas"),
                   [](const TqvMetadataObject* AObject) {
                       // The pointer is tested first because IsEmpty must not be called through
                       // null; a missing schema and an empty one count alike.
                       return AObject->Schema() != nullptr && !AObject->Schema()->IsEmpty();
                   });
}
