// Server detection of MS Access: the JET date-literal probe. Objects and relations load through
// the base's flow, which hands them to the metadata provider's own catalog reading.

#include "dialects/msaccess/msaccess_syntax_provider.h"

#include "platform/runtime/exceptions.h"

TqvSyntaxSupportConectedServer
TqvMSAccessSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                    QObject* AConnection) {
    QV_ASSERT_MSG(AMetadataProvider != nullptr, "the MS Access probe needs a metadata provider");
    const TqvSyntaxSupportConectedServer answer =
        ServerProfile().Catalog.Probe(AMetadataProvider, AConnection);
    if (answer != scsDontKnow)
        return answer;
    return TqvBaseSyntaxProvider::IsSupportConnectedServer(AMetadataProvider, AConnection);
}
