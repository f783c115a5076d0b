#pragma once

#include "model/control_interfaces.h"

class IqvQueryBuilderSite;
class QObject;
class TqvQueryBuilderControlOwner;
class TqvQueryBuilderPageControl;

// The component's control of AKind for the model object AOwner, parented as the kind
// requires: a sub-query's sheet goes into APages, a union part's page into its
// sub-query's sheet, a box onto its union part's design pane. Null for a kind the
// component does not make (yet), or when the parent a control needs is missing.
QObject* qvCreateModelControl(IqvQueryBuilderSite& AQueryBuilder,
                              TqvQueryBuilderPageControl* APages, TqvControlKind AKind,
                              TqvQueryBuilderControlOwner* AOwner);
