// The Oracle provider's server-version detection and its step before the catalog routines.

#include "dialects/oracle/oracle_syntax_provider.h"

void TqvOracleSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                    QObject* AConnection) {
    TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    // The profile reads the major number, VersionOfMajor maps it to the enum, and SetServerVersion
    // notifies only when the result differs from the current version.
    SetServerVersion(
        VersionOfMajor(ServerProfile().Versions.ReadMajor(AMetadataProvider, AConnection)));
}

void TqvOracleSyntaxProvider::TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) {
    TqvBaseSyntaxProvider::TakeDetectedServerVersion(ADetector);
    // The cast is unchecked, so ADetector must be an Oracle provider. Going through the setter
    // keeps the notifications working.
    SetServerVersion(static_cast<const TqvOracleSyntaxProvider&>(ADetector).ServerVersion());
}

void TqvOracleSyntaxProvider::BeforeCatalogRequest(TqvCatalogRequest ARequest,
                                                   TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection) {
    if (!qvIsDatabaseRequest(ARequest))
        DetectServerVersionIfAsked(ASQLContext, AConnection);
}
