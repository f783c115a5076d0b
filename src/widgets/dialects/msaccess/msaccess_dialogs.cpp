// The MS Access dialect's properties dialogs: its own query dialog for a union part, the common
// link and datasource dialogs for the rest.

#include "dialects/msaccess/msaccess_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/msaccess/msaccess_query_props_form.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateMSAccessDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsAccessForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(msaccess, {&TqvMSAccessSyntaxProvider::staticMetaObject, &CreateMSAccessDialog})
