#pragma once

#include "core/sql/provider/class_list.h"

#include <memory>
#include <vector>

class QObject;
class TqvBaseMetadataProvider;
class TqvBaseSyntaxProvider;

// The registry of the syntax-provider classes linked into the program (descendants of
// TqvBaseSyntaxProvider, by meta-object). Dialects register at start-up in a fixed
// order; hosts list the classes and look them up by name. No duplicate check.
class TqvSyntaxProvidersList : public TqvComponentClassList {
public:
    void RegisterSyntaxProvider(const QMetaObject* AClass);
    // Takes back the last registration of AClass, for a shutdown that balances it.
    void UnregisterSyntaxProvider(const QMetaObject* AClass);

    // The class of the registered dialect that serves the connection: every class is
    // instantiated in registration order and asked IsSupportConnectedServer; the first
    // scsSupport wins at once, else the first scsMaybeSupport, else null. Null without
    // asking when the metadata provider cannot execute SQL.
    const QMetaObject* DetectSyntaxProviderClass(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection) const;
    // A new provider of each registered class, in registration order, owned by the caller.
    std::vector<std::unique_ptr<TqvBaseSyntaxProvider>> NewProviders() const;
};

// A new provider of the class, made by its invokable constructor without owner; null when
// the class makes no syntax provider.
std::unique_ptr<TqvBaseSyntaxProvider> qvNewSyntaxProvider(const QMetaObject* AClass);

// The process-wide registry; an assertion failure (naming qvAST) before start-up.
TqvSyntaxProvidersList* GlobalSyntaxProvidersList();
// Created and freed by the core start-up and shutdown only.
void CreateGlobalSyntaxProvidersList();
void FreeGlobalSyntaxProvidersList();
