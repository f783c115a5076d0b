// Which server the universal provider speaks for, and the catalog work it hands to
// that server's descriptor before falling back to the metadata provider.

#include "dialects/universal/universal_syntax_provider.h"

#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"

namespace {

const QString kDetect = QStringLiteral("TqvUniversalSyntaxProvider.DetectServerInternal: ");

QString TypeName(const TqvServerDescriptor* ADescriptor) {
    return qvUniversalServerTypeName(ADescriptor->ServerType());
}

} // namespace

// Answers a borrowed descriptor and leaves the current one as it is. Each descriptor is probed at
// most once: the preferred one, then the current one, then the rest in list order. With A
// preferred, B current and a list of A, B, C, the probes run A, B, C, and the first that supports
// the server ends the search. fPreferredDescriptor must be set, because its name is logged without
// a null test.
TqvServerDescriptor*
TqvUniversalSyntaxProvider::DetectServerInternal(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection) {
    TqvLogHelper& log = Log();
    log.Debug(kDetect + QStringLiteral("start syntax props detection"));
    TqvBaseMetadataProvider* provider =
        ASQLContext != nullptr ? ASQLContext->MetadataProvider() : nullptr;
    // Probing needs a metadata provider that can run queries. Without one the preferred descriptor
    // is the answer, even when another one is current.
    if (provider == nullptr || !provider->CanExecSQL()) {
        log.Debug(kDetect +
                  QStringLiteral("connection does not support queries execution - use preferred "
                                 "syntax without autodetection: ") +
                  TypeName(fPreferredDescriptor));
        log.Debug(kDetect + QStringLiteral("end syntax props detection"));
        return fPreferredDescriptor;
    }
    log.Debug(kDetect +
              QStringLiteral("connection support query execution, start autodetection process"));
    // Any answer other than scsSupport counts as a no. The choice is logged here, so the three
    // callers below only have to return the descriptor.
    const auto supported = [&](TqvServerDescriptor* ADescriptor) {
        if (ADescriptor->IsSupportConnectedServer(provider, AConnection) != scsSupport)
            return false;
        log.Debug(kDetect + QStringLiteral("supported, choose ") + TypeName(ADescriptor));
        return true;
    };
    log.Debug(kDetect + QStringLiteral("1. check PreferredDescriptor: ") +
              TypeName(fPreferredDescriptor));
    if (supported(fPreferredDescriptor))
        return fPreferredDescriptor;
    log.Debug(kDetect + QStringLiteral("2. check already used descriptor: ") +
              TypeName(fServerDescriptor));
    // The comparison saves a second probe when the preferred descriptor is also the current one.
    // The current one may be the default descriptor, which the loop below does not reach.
    if (fServerDescriptor != fPreferredDescriptor && supported(fServerDescriptor))
        return fServerDescriptor;
    log.Debug(kDetect + QStringLiteral("2. check all other supported syntaxes"));
    for (const std::unique_ptr<TqvServerDescriptor>& descriptor : fServerDescriptors) {
        log.Debug(kDetect + QStringLiteral("check ") + TypeName(descriptor.get()));
        // The pointer comparisons come before the probe, so descriptors already asked above are
        // skipped without going to the connection again.
        if (descriptor.get() != fPreferredDescriptor && descriptor.get() != fServerDescriptor &&
            supported(descriptor.get()))
            return descriptor.get();
    }
    // When every probe fails, the answer is the default descriptor and not the preferred one,
    // unlike the case above where no query can be run.
    log.Debug(kDetect + QStringLiteral("autodetect fail, use default descriptor: ") +
              TypeName(fDefaultDescriptor.get()));
    log.Debug(kDetect + QStringLiteral("end syntax props detection"));
    return fDefaultDescriptor.get();
}

TqvUniversalSyntaxServerType
TqvUniversalSyntaxProvider::DetectServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    // Only the type goes out. MakeCurrent is not called, so the provider's quotes and other
    // answers stay as they were.
    return DetectServerInternal(ASQLContext, AConnection)->ServerType();
}

void TqvUniversalSyntaxProvider::RedetectServer(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection) {
    // Detection reads the current descriptor in its second step, so it has to finish before
    // MakeCurrent replaces it. On a repeated call the server found last time is asked right after
    // the preferred one.
    MakeCurrent(DetectServerInternal(ASQLContext, AConnection));
}

// Answers True only when something changed and the notifications were sent. A loader of another
// provider class changes nothing and gives False.
bool TqvUniversalSyntaxProvider::TakeLoadResultsOf(const TqvBaseSyntaxProvider& ALoader) {
    const auto* loader = dynamic_cast<const TqvUniversalSyntaxProvider*>(&ALoader);
    if (loader == nullptr)
        return false;
    // The descriptor is looked up by type because each provider owns its own set. Keeping the
    // loader's pointer would tie this provider to the loader's lifetime.
    TqvServerDescriptor* descriptor = FindServerDescriptorByServerType(loader->UsedServer());
    // Runs before the comparison below, since the same server type may still bring newly learnt
    // support.
    const bool learnt = descriptor->TakeLearntSupport(*loader->fServerDescriptor);
    // Both conditions are needed: an unchanged descriptor that learnt something must still be
    // announced, and so must a changed one that learnt nothing.
    if (descriptor == fServerDescriptor && !learnt)
        return false;
    // The descriptor becomes current before the notifications go out, so that users who ask again
    // get the new answers.
    MakeCurrent(descriptor);
    SendNotifications();
    return true;
}

// Called by GetDatabasesList and LoadMetadataObjects before they touch fServerDescriptor, as
// either branch may replace that pointer. With AutoDetectServer set, each such call detects anew.
void TqvUniversalSyntaxProvider::SelectServer(TqvBaseSQLContext* ASQLContext,
                                              QObject* AConnection) {
    if (AutoDetectServer())
        RedetectServer(ASQLContext, AConnection);
    else
        SetUsedServer(PreferredServer());
}

void TqvUniversalSyntaxProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TSQLQualifiedNamesList* ADatabasesList,
                                                  const TSQLQualifiedName* AServer) {
    SelectServer(ASQLContext, AConnection);
    // The descriptor's routine is asked only when no server is named; a request for a named server
    // goes straight to the driver route.
    if (qvIsQualifiedNameEmpty(AServer) &&
        fServerDescriptor->GetDatabasesList(ASQLContext, AConnection, ADatabasesList))
        return;
    GetDatabasesListFromDriver(ASQLContext, AConnection, ADatabasesList, AServer);
}

void TqvUniversalSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                     QObject* AConnection,
                                                     TqvMetadataContainer* AMetadataContainer,
                                                     TqvMetadataFilter* AMetadataFilter,
                                                     const TSQLQualifiedName* ADatabase) {
    SelectServer(ASQLContext, AConnection);
    if (!fServerDescriptor->LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                AMetadataFilter, ADatabase))
        LoadMetadataObjectsFromDriver(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                      ADatabase);
}

// Does not choose a server, and neither do the methods below: they speak to the descriptor that an
// earlier list, object load or setter made current. Called before any of these, they use the
// initial one.
void TqvUniversalSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                       QObject* AConnection,
                                                       TqvMetadataContainer* AMetadataContainer,
                                                       TqvMetadataFilter* AMetadataFilter,
                                                       const TSQLQualifiedName* ADatabase) {
    if (!fServerDescriptor->LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                  AMetadataFilter, ADatabase))
        LoadMetadataRelationsFromDriver(ASQLContext, AConnection, AMetadataContainer,
                                        AMetadataFilter, ADatabase);
}

void TqvUniversalSyntaxProvider::NotifyMetadataObjectsLoaded(
    QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
    TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    // There is no driver route here, because this only passes on a notice. The descriptor gets the
    // provider's log to write to.
    fServerDescriptor->NotifyMetadataObjectsLoaded(AConnection, AMetadataContainer, AMetadataFilter,
                                                   ADatabase, Log());
}

std::unique_ptr<TSQLQualifiedName>
TqvUniversalSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection) {
    // A null name is the sign that the descriptor has no answer, where the other routines return
    // False. The caller owns the name from either route.
    if (std::unique_ptr<TSQLQualifiedName> name =
            fServerDescriptor->GetDefaultDatabaseName(ASQLContext, AConnection))
        return name;
    return GetDefaultDatabaseNameFromDriver(ASQLContext, AConnection);
}

void TqvUniversalSyntaxProvider::GetDefaultSchemaNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TSQLIdentifiersCollection* ADefaultSchemaNames) {
    // Both routes are given the caller's own collection to fill.
    if (!fServerDescriptor->GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames))
        GetDefaultSchemaNamesFromDriver(ASQLContext, AConnection, ADefaultSchemaNames);
}
