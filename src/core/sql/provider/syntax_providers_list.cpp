#include "core/sql/provider/syntax_providers_list.h"

#include "core/sql/provider/syntax_provider.h"

namespace {
using TGlobal = TqvGlobalClassList<TqvSyntaxProvidersList>;
} // namespace

void TqvSyntaxProvidersList::RegisterSyntaxProvider(const QMetaObject* AClass) {
    Append(AClass, TqvBaseSyntaxProvider::staticMetaObject);
}

void TqvSyntaxProvidersList::UnregisterSyntaxProvider(const QMetaObject* AClass) {
    RemoveLast(AClass);
}

TqvSyntaxProvidersList* GlobalSyntaxProvidersList() {
    return TGlobal::Get("qvAST: the syntax-provider registry does not exist");
}

void CreateGlobalSyntaxProvidersList() {
    TGlobal::Create();
}

void FreeGlobalSyntaxProvidersList() {
    TGlobal::Free();
}
