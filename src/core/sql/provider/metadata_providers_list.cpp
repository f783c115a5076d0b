/*
 * Registers metadata-provider classes in one process-wide list, which must be created before it is
 * fetched and is gone once freed.
 */
#include "core/sql/provider/metadata_providers_list.h"

#include "core/metadata/metadata_provider.h"

namespace {
using TGlobal = TqvGlobalClassList<TqvMetadataProvidersList>;
} // namespace

void TqvMetadataProvidersList::RegisterMetadataProvider(const QMetaObject* AClass) {
    // The second argument is the base class that AClass must descend from.
    Append(AClass, TqvBaseMetadataProvider::staticMetaObject);
}

TqvMetadataProvidersList* GlobalMetadataProvidersList() {
    return TGlobal::Get("qvAST: the metadata-provider registry does not exist");
}

void CreateGlobalMetadataProvidersList() {
    TGlobal::Create();
}

void FreeGlobalMetadataProvidersList() {
    TGlobal::Free();
}
