// The fields of a virtual object, from its expression.

#include "core/metadata/metadata_object.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/statements/from_sources.h"

void TqvMetadataObject::LoadVirtualFields(QObject* AConnection) {
    fExpressionAST->PrepareAndFixupRecursive(TSQLWithClauseItemsList(), TSQLFromSourcesList(),
                                             AConnection);
    SetFields(fExpressionAST->FieldsList());
    TqvMetadataFieldsList* fields = GetFields();
    // Virtual calculated fields taken over from the expression are removed again. The loop counts
    // down because deleting item i moves only the items behind it, so the indexes still to visit
    // stay valid.
    for (int i = fields->Count() - 1; i >= 0; --i)
        if (fields->GetItems(i)->IsVirtualCalculatedField())
            fields->Delete(i);
}
