// The ANSI dialects' properties dialogs: the common link, datasource and query dialogs; SQL-89
// has no dialog for a union part.

#include "dialects/ansi/sql2003_syntax_provider.h"
#include "dialects/ansi/sql89_syntax_provider.h"
#include "dialects/ansi/sql92_syntax_provider.h"
#include "model/union_sub_query.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/generic_props_dialogs.h"

namespace {

std::unique_ptr<IqvPropertiesDialog> CreateSQL89Dialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return nullptr;
    return qvCreateGenericPropertiesDialog(ForObj);
}

} // namespace

QV_DIALECT_DIALOGS(ansi,
                   {&TqvSQL92SyntaxProvider::staticMetaObject, &qvCreateGenericPropertiesDialog},
                   {&TqvSQL2003SyntaxProvider::staticMetaObject, &qvCreateGenericPropertiesDialog},
                   {&TqvSQL89SyntaxProvider::staticMetaObject, &CreateSQL89Dialog})
