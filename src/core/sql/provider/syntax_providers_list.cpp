#include "core/sql/provider/syntax_providers_list.h"

#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

namespace {
std::unique_ptr<TqvSyntaxProvidersList> gSyntaxProvidersList;
} // namespace

void TqvSyntaxProvidersList::RegisterSyntaxProvider(const QMetaObject* AClass) {
    Append(AClass, TqvBaseSyntaxProvider::staticMetaObject);
}

TqvSyntaxProvidersList* GlobalSyntaxProvidersList() {
    QV_ASSERT_MSG(gSyntaxProvidersList != nullptr,
                  "qvAST: the syntax-provider registry does not exist");
    return gSyntaxProvidersList.get();
}

void CreateGlobalSyntaxProvidersList() {
    QV_ASSERT(gSyntaxProvidersList == nullptr);
    gSyntaxProvidersList = std::make_unique<TqvSyntaxProvidersList>();
}

void FreeGlobalSyntaxProvidersList() {
    gSyntaxProvidersList.reset();
}
