#include "core/sql/provider/metadata_providers_list.h"

#include "platform/runtime/exceptions.h"

#include <QObject>

#include <memory>

namespace {
std::unique_ptr<TqvMetadataProvidersList> gMetadataProvidersList;
} // namespace

void TqvMetadataProvidersList::RegisterMetadataProvider(const QMetaObject* AClass) {
    Append(AClass, QObject::staticMetaObject);
}

TqvMetadataProvidersList* GlobalMetadataProvidersList() {
    QV_ASSERT_MSG(gMetadataProvidersList != nullptr,
                  "qvAST: the metadata-provider registry does not exist");
    return gMetadataProvidersList.get();
}

void CreateGlobalMetadataProvidersList() {
    QV_ASSERT(gMetadataProvidersList == nullptr);
    gMetadataProvidersList = std::make_unique<TqvMetadataProvidersList>();
}

void FreeGlobalMetadataProvidersList() {
    gMetadataProvidersList.reset();
}
