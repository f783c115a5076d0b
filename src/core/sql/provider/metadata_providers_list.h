#pragma once

#include "core/sql/provider/class_list.h"

// The registry of metadata-provider classes (descendants of TqvBaseMetadataProvider, one
// per data-access library, by meta-object). Each library's provider unit registers its
// class at start-up; a class registered twice is listed twice.
class TqvMetadataProvidersList : public TqvComponentClassList {
public:
    // AClass must descend from TqvBaseMetadataProvider (a programming error otherwise).
    void RegisterMetadataProvider(const QMetaObject* AClass);
};

// The process-wide registry; an assertion failure (naming qvAST) before start-up.
TqvMetadataProvidersList* GlobalMetadataProvidersList();
// Created and freed by the core start-up and shutdown only.
void CreateGlobalMetadataProvidersList();
void FreeGlobalMetadataProvidersList();
