// The PostgreSQL dialect's properties dialogs: its own for a union part, the generic
// ones for links and datasources.

#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/postgresql/postgresql_query_props_form.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreatePostgreSQLDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsPgForm>();
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(postgresql, {&TqvPGSQLSyntaxProvider::staticMetaObject, &CreatePostgreSQLDialog})
