/*
 * Keeps the process-wide registry of syntax-provider classes as meta-objects and makes instances
 * from them on demand. Registration order decides detection, since classes are asked from the
 * front and the first answer of equal strength wins. The registry has to be created before it is
 * fetched, and it stays usable until it is freed.
 */
#include "core/sql/provider/syntax_providers_list.h"

#include "core/metadata/metadata_provider.h"
#include "core/sql/provider/syntax_provider.h"

#include <memory>

namespace {
using TGlobal = TqvGlobalClassList<TqvSyntaxProvidersList>;
} // namespace

void TqvSyntaxProvidersList::RegisterSyntaxProvider(const QMetaObject* AClass) {
    Append(AClass, TqvBaseSyntaxProvider::staticMetaObject);
}

void TqvSyntaxProvidersList::UnregisterSyntaxProvider(const QMetaObject* AClass) {
    RemoveLast(AClass);
}

std::vector<std::unique_ptr<TqvBaseSyntaxProvider>> TqvSyntaxProvidersList::NewProviders() const {
    std::vector<std::unique_ptr<TqvBaseSyntaxProvider>> providers;
    // A class that yields no provider is skipped, so the result can be shorter than Count() and
    // its indexes need not match the registry's.
    for (int i = 0; i < Count(); ++i)
        if (std::unique_ptr<TqvBaseSyntaxProvider> provider = qvNewSyntaxProvider(GetItems(i)))
            providers.push_back(std::move(provider));
    return providers;
}

std::unique_ptr<TqvBaseSyntaxProvider> qvNewSyntaxProvider(const QMetaObject* AClass) {
    std::unique_ptr<QObject> object(AClass->newInstance(Q_ARG(QObject*, nullptr)));
    // The cast is tested while object still owns the instance, so an object of another class is
    // destroyed on return. The null that newInstance gives when no invokable constructor matches
    // ends here too.
    if (qobject_cast<TqvBaseSyntaxProvider*>(object.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<TqvBaseSyntaxProvider>(
        static_cast<TqvBaseSyntaxProvider*>(object.release()));
}

const QMetaObject*
TqvSyntaxProvidersList::DetectSyntaxProviderClass(TqvBaseMetadataProvider* AMetadataProvider,
                                                  QObject* AConnection) const {
    if (AMetadataProvider == nullptr || !AMetadataProvider->CanExecSQL())
        return nullptr;
    const QMetaObject* maybe = nullptr;
    for (int i = 0; i < Count(); ++i) {
        const QMetaObject* providerClass = GetItems(i);
        QObject* none = nullptr;
        // The instance is only a probe, destroyed at the end of each pass; the caller gets the
        // class.
        std::unique_ptr<QObject> instance(providerClass->newInstance(Q_ARG(QObject*, none)));
        auto* provider = qobject_cast<TqvBaseSyntaxProvider*>(instance.get());
        QV_ASSERT_MSG(provider != nullptr, "qvAST: a syntax-provider class cannot be created");
        switch (provider->IsSupportConnectedServer(AMetadataProvider, AConnection)) {
        case scsSupport:
            return providerClass;
        case scsMaybeSupport:
            // The loop goes on after a maybe, because a later class may still answer scsSupport.
            // Answers of maybe, maybe, support pick the third class; maybe, maybe, none pick the
            // first.
            if (maybe == nullptr)
                maybe = providerClass;
            break;
        default:
            break;
        }
    }
    return maybe;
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
