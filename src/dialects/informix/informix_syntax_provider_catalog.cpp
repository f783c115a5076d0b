// The Informix provider's step before its catalog routines (informix_profile.cpp) run: the
// server's generation is detected first, while detection is on.

#include "dialects/informix/informix_syntax_provider.h"

void TqvInformixSyntaxProvider::BeforeCatalogRequest(TqvCatalogRequest ARequest,
                                                     TqvBaseSQLContext* ASQLContext,
                                                     QObject* AConnection) {
    if (!qvIsDatabaseRequest(ARequest))
        DetectServerVersionIfAsked(ASQLContext, AConnection);
}
