#pragma once

#include "model/query_builder_intf.h"

#include <memory>

class TqvQueryBuilderControlOwner;

// The properties dialogs every dialect has unless it brings its own: the link, the
// datasource and the query (union part) dialog; null for any other object.
std::unique_ptr<IqvPropertiesDialog>
qvCreateGenericPropertiesDialog(TqvQueryBuilderControlOwner* ForObj);
