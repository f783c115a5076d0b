// The Sybase dialect's properties dialogs: its own query dialog for a union part, the common
// link and datasource dialogs for the rest.

#include "dialects/sybase/sybase_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialects/sybase/sybase_query_props_form.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateSybaseDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsSbForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(sybase, {&TqvSybaseSyntaxProvider::staticMetaObject, &CreateSybaseDialog})
