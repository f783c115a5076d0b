// The Firebird dialect's properties dialogs: its own query dialog for a union part, the common
// link and datasource dialogs for the rest.

#include "dialects/firebird/firebird_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/firebird/firebird_query_props_form.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateFirebirdDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsFbForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(firebird, {&TqvFirebirdSyntaxProvider::staticMetaObject, &CreateFirebirdDialog})
