// The SQLite dialect's properties dialogs: its own query dialog for a union part, the
// common link and datasource dialogs for the rest.

#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialects/sqlite/sqlite_query_props_form.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateSQLiteDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsSQLiteForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(sqlite, {&TqvSQLiteSyntaxProvider::staticMetaObject, &CreateSQLiteDialog})
