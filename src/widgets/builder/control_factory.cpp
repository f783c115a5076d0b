/*
 * Dispatches on the control kind to the function that makes that control. The owner arrives as the
 * common base type; where a creator wants a specific model class, it is narrowed by dynamic_cast,
 * while the others get it unchanged.
 */
#include "widgets/builder/control_factory.h"

#include "model/datasource.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/builder/union_sub_query_tab_sheet.h"
#include "widgets/design/design_pane_factory.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/links/link_control.h"
#include "widgets/unions/union_nav_bar.h"

QObject* qvCreateModelControl(IqvQueryBuilderSite& AQueryBuilder,
                              TqvQueryBuilderPageControl* APages, TqvControlKind AKind,
                              TqvQueryBuilderControlOwner* AOwner) {
    switch (AKind) {
    case ckQueryTabSheet:
        // An owner of another class turns into null here, and that null is passed on to the
        // creator.
        return qvCreateQueryTabSheet(AQueryBuilder, dynamic_cast<TqvSubQuery*>(AOwner), APages);
    case ckUnionSubQueryTabSheet:
        return qvCreateUnionSubQueryTabSheet(AQueryBuilder,
                                             dynamic_cast<TqvUnionSubQuery*>(AOwner));
    case ckDatasourceBox:
        return qvCreateDatasourceBox(AOwner);
    case ckSelectListGrid:
        return qvCreateSelectListGrid(AQueryBuilder, dynamic_cast<TqvSelectList*>(AOwner));
    case ckLinkLine:
        return qvCreateLinkControl(AOwner);
    case ckUnionButton:
    case ckUnionOperator:
    case ckLeftBracket:
    case ckRightBracket:
        // Four kinds share one creator, so AKind goes along to tell them apart.
        return qvCreateUnionBarControl(AKind, AOwner);
    }
    return nullptr;
}
