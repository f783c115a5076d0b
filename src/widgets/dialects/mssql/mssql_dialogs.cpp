// The SQL Server dialect's properties dialogs: its own query properties, and the
// generic link and datasource dialogs.

#include "dialects/mssql/mssql_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/mssql/query_props_ms_form.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateMSSQLDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsMSForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(mssql, {&TqvMSSQLSyntaxProvider::staticMetaObject, &CreateMSSQLDialog})
