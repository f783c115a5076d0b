/*
 * Chooses the properties form by the object's runtime type, trying one cast after another; a null
 * pointer fails each cast and gives null, and a form that is returned belongs to the caller.
 */
#include "widgets/dialogs/generic_props_dialogs.h"

#include "model/datasource.h"
#include "model/link.h"
#include "model/union_sub_query.h"
#include "widgets/dialogs/datasource_props_form.h"
#include "widgets/dialogs/link_props_form.h"
#include "widgets/dialogs/query_props_form.h"

std::unique_ptr<IqvPropertiesDialog>
qvCreateGenericPropertiesDialog(TqvQueryBuilderControlOwner* ForObj) {
    if (dynamic_cast<TqvLink*>(ForObj))
        return std::make_unique<TqvLinkPropsForm>();
    if (dynamic_cast<TqvDatasource*>(ForObj))
        return std::make_unique<TqvDatasourcePropsForm>();
    if (dynamic_cast<TqvUnionSubQuery*>(ForObj))
        return std::make_unique<TqvQueryPropsForm>();
    return nullptr;
}
