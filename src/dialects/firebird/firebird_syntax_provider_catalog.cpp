// The Firebird provider's server detection and catalog work: the Firebird catalog routines
// first, the base's loading where a routine declines.

#include "dialects/firebird/firebird_syntax_provider.h"

#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/runtime/exceptions.h"

// Asks the profile's probe first and the base second. Only scsDontKnow passes the question on; any
// other answer, a refusal included, is final, and the base is not asked.
TqvSyntaxSupportConectedServer
TqvFirebirdSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                    QObject* AConnection) {
    // Only the metadata provider is checked here; AConnection goes on to the probe and the base as
    // it came.
    QV_ASSERT_MSG(AMetadataProvider != nullptr, "IsSupportConnectedServer needs a provider");
    const TqvSyntaxSupportConectedServer answer =
        ServerProfile().Catalog.Probe(AMetadataProvider, AConnection);
    if (answer == scsDontKnow)
        return TqvBaseSyntaxProvider::IsSupportConnectedServer(AMetadataProvider, AConnection);
    return answer;
}

// The profile's routine and the base get the same five arguments, so the base fills the same
// container under the same filter.
void TqvFirebirdSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                    QObject* AConnection,
                                                    TqvMetadataContainer* AMetadataContainer,
                                                    TqvMetadataFilter* AMetadataFilter,
                                                    const TSQLQualifiedName* ADatabase) {
    // The result tells whether the routine took the job. After true the base must not run too, or
    // the objects could be loaded into AMetadataContainer a second time. After false the base does
    // the whole load.
    if (!ServerProfile().Catalog.LoadObjects(ASQLContext, AConnection, AMetadataContainer,
                                             AMetadataFilter, ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
}

// Decides in the same way as LoadMetadataObjects but separately from it: the objects may come from
// the Firebird routine and the relations from the base, or the other way round.
void TqvFirebirdSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                      QObject* AConnection,
                                                      TqvMetadataContainer* AMetadataContainer,
                                                      TqvMetadataFilter* AMetadataFilter,
                                                      const TSQLQualifiedName* ADatabase) {
    if (!ServerProfile().Catalog.LoadRelations(ASQLContext, AConnection, AMetadataContainer,
                                               AMetadataFilter, ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                     AMetadataFilter, ADatabase);
}
