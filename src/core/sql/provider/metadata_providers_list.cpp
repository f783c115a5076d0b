#include "core/sql/provider/metadata_providers_list.h"

#include <QObject>

namespace {
using TGlobal = TqvGlobalClassList<TqvMetadataProvidersList>;
} // namespace

void TqvMetadataProvidersList::RegisterMetadataProvider(const QMetaObject* AClass) {
    Append(AClass, QObject::staticMetaObject);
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
