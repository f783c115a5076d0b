#include "widgets/builder/control_factory.h"

#include "model/datasource.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/builder/union_sub_query_tab_sheet.h"
#include "widgets/design/design_pane_factory.h"

QObject* qvCreateModelControl(IqvQueryBuilderSite& AQueryBuilder,
                              TqvQueryBuilderPageControl* APages, TqvControlKind AKind,
                              TqvQueryBuilderControlOwner* AOwner) {
    switch (AKind) {
    case ckQueryTabSheet:
        return qvCreateQueryTabSheet(AQueryBuilder, dynamic_cast<TqvSubQuery*>(AOwner), APages);
    case ckUnionSubQueryTabSheet:
        return qvCreateUnionSubQueryTabSheet(AQueryBuilder,
                                             dynamic_cast<TqvUnionSubQuery*>(AOwner));
    case ckDatasourceBox:
        return qvCreateDatasourceBox(AOwner);
    // The union navigation bar with its buttons, operators and brackets, the link lines
    // and the select-list grid come with their own controls; the model does without.
    case ckUnionButton:
    case ckUnionOperator:
    case ckLeftBracket:
    case ckRightBracket:
    case ckLinkLine:
    case ckSelectListGrid:
        return nullptr;
    }
    return nullptr;
}
