/*
 * Keeps the map from syntax-provider classes to dialog factories and turns a provider and a query
 * object into a dialog, with one shared instance that CreateGlobalPropertiesDialogs must make
 * before GlobalPropertiesDialogs is used.
 */
#include "widgets/dialects/properties_dialogs.h"

#include "core/sql/provider/class_list.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <QMetaObject>

namespace {
using TGlobalDialogs = TqvGlobalClassList<TqvPropertiesDialogs>;
} // namespace

void TqvPropertiesDialogs::Register(const QMetaObject* AProviderClass,
                                    TqvPropertiesDialogFactory AFactory) {
    QV_ASSERT(AProviderClass != nullptr && AFactory != nullptr);
    // QHash::insert would silently replace the earlier factory, so a repeated class is caught
    // before it.
    QV_ASSERT_MSG(!fFactories.contains(AProviderClass),
                  "qvPropertiesDialogs: a provider class has its dialogs already");
    fFactories.insert(AProviderClass, AFactory);
}

void TqvPropertiesDialogs::Unregister(const QMetaObject* AProviderClass) {
    fFactories.remove(AProviderClass);
}

TqvPropertiesDialogFactory
TqvPropertiesDialogs::FindFactory(const QMetaObject* AProviderClass) const {
    // A class without an entry yields a null factory, so the walk moves on to its superclass and
    // ends past the root, where superClass() is null; a null AProviderClass skips the loop.
    for (const QMetaObject* c = AProviderClass; c != nullptr; c = c->superClass())
        if (TqvPropertiesDialogFactory factory = fFactories.value(c))
            return factory;
    return nullptr;
}

std::unique_ptr<IqvPropertiesDialog>
TqvPropertiesDialogs::CreateDialog(const TqvBaseSyntaxProvider* AProvider,
                                   TqvQueryBuilderControlOwner* ForObj) const {
    if (AProvider == nullptr)
        return nullptr;
    TqvPropertiesDialogFactory factory = FindFactory(AProvider->EditPropsProvider()->metaObject());
    return factory ? factory(ForObj) : nullptr;
}

TqvPropertiesDialogs* GlobalPropertiesDialogs() {
    return TGlobalDialogs::Get("qvPropertiesDialogs: the widgets have not been started");
}

void CreateGlobalPropertiesDialogs() {
    TGlobalDialogs::Create();
}

void FreeGlobalPropertiesDialogs() {
    TGlobalDialogs::Free();
}
