// The MySQL dialect's properties dialogs: its own query properties for a union part,
// the generic ones for links and datasources.

#include "dialects/mysql/mysql_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/mysql/mysql_query_props_form.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateMySQLDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsMYForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(mysql, {&TqvMYSQLSyntaxProvider::staticMetaObject, &CreateMySQLDialog})
