#pragma once

// Small helpers shared by the metadata sources; not part of the public interface.

#include "core/sql/ast/tokens.h"
#include "platform/runtime/exceptions.h"

#include <QString>

#include <memory>

class TSQLBuilder;

// The text of a token as ABuilder writes it (quoted where the builder quotes).
QString qvMetadataTokenText(const TastToken* AToken, TSQLBuilder* ABuilder);

// Null clears AOwn; any other value is copied into it; AOwn itself changes nothing.
template <typename T>
void qvMetadataAssignOrClear(T* AOwn, const T* AValue) {
    if (AValue == AOwn)
        return;
    if (AValue)
        AOwn->Assign(AValue);
    else
        AOwn->Clear();
}

// A part split off a full name must be an identifier (or absent).
inline const TastTokenIdentifier* qvMetadataAsIdentifier(const std::unique_ptr<TastToken>& APart) {
    const auto* identifier = dynamic_cast<const TastTokenIdentifier*>(APart.get());
    QV_ASSERT(APart == nullptr || identifier != nullptr);
    return identifier;
}
