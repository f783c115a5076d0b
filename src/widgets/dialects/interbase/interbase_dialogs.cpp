// The InterBase dialect's properties dialogs: its own query dialog for a union part, the
// common link and datasource dialogs for the rest.

#include "dialects/interbase/interbase_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/interbase/interbase_query_props_form.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateIBDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsIbForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(interbase, {&TqvIBSyntaxProvider::staticMetaObject, &CreateIBDialog})
