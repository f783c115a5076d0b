/*
 * Creates a field list on the first request and returns the same one afterwards; the caller's
 * smart pointer owns it, and the context matters only for the call that creates it.
 */
#include "core/sql/ast/statements/output_fields.h"

#include "core/metadata/metadata_field.h"

TqvMetadataFieldsList* qvAstOutputFields(std::unique_ptr<TqvMetadataFieldsList>& AFields,
                                         TqvBaseSQLContext* AContext) {
    if (!AFields)
        AFields = TqvMetadataFieldsList::Create(nullptr, AContext);
    return AFields.get();
}

TqvMetadataFieldsList* qvAstOutputFields(std::shared_ptr<TqvMetadataFieldsList>& AFields,
                                         TqvBaseSQLContext* AContext) {
    if (!AFields)
        AFields = TqvMetadataFieldsList::Create(nullptr, AContext);
    return AFields.get();
}
