// The Oracle dialect's properties dialogs: its own query dialog for a union part, the
// common link and datasource dialogs for the rest.

#include "dialects/oracle/oracle_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/oracle/oracle_query_props_form.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateOracleDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsOracleForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(oracle, {&TqvOracleSyntaxProvider::staticMetaObject, &CreateOracleDialog})
