// The DB2 dialect's properties dialogs: its own query dialog for a union part, the
// common link and datasource dialogs for the rest.

#include "dialects/db2/db2_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/db2/db2_query_props_form.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateDB2Dialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsDb2Form>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(db2, {&TqvDB2SyntaxProvider::staticMetaObject, &CreateDB2Dialog})
