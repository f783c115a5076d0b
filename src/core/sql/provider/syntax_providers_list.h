#pragma once

#include "core/sql/provider/class_list.h"

// The registry of the syntax-provider classes linked into the program (descendants of
// TqvBaseSyntaxProvider, by meta-object). Dialects register at start-up in a fixed
// order; hosts list the classes and look them up by name. No duplicate check.
class TqvSyntaxProvidersList : public TqvComponentClassList {
public:
    void RegisterSyntaxProvider(const QMetaObject* AClass);
    // Takes back the last registration of AClass, for a shutdown that balances it.
    void UnregisterSyntaxProvider(const QMetaObject* AClass);
};

// The process-wide registry; an assertion failure (naming qvAST) before start-up.
TqvSyntaxProvidersList* GlobalSyntaxProvidersList();
// Created and freed by the core start-up and shutdown only.
void CreateGlobalSyntaxProvidersList();
void FreeGlobalSyntaxProvidersList();
