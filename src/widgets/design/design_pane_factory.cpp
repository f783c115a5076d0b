/*
 * Makes the widgets that show a union part. A datasource box becomes a child of a pane's viewport,
 * so the part's pane has to exist before its boxes can be made. The lookup asks the part's page
 * first and then searches the widgets below the component.
 */
#include "widgets/design/design_pane_factory.h"

#include "model/datasource.h"
#include "model/union_sub_query.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/design_pane.h"
#include "widgets/query_builder_site.h"

QWidget* qvCreateDesignPane(TqvUnionSubQuery* AUnionSubQuery, QWidget* AParent) {
    return new TqvQueryBuilderWorkArea(AUnionSubQuery, AParent);
}

QObject* qvCreateDatasourceBox(TqvQueryBuilderControlOwner* AOwner) {
    auto* datasource = dynamic_cast<TqvDatasource*>(AOwner);
    if (!datasource)
        return nullptr;
    // Without a pane there is no viewport to own the box, so the caller gets null and nothing is
    // allocated.
    TqvQueryBuilderWorkArea* pane = qvDesignPaneOf(datasource->ParentUnionSubQuery());
    if (!pane)
        return nullptr;
    return new TqvQueryBuilderDataSourceControl(datasource, pane->viewport());
}

TqvQueryBuilderWorkArea* qvDesignPaneOf(TqvUnionSubQuery* AUnionSubQuery) {
    if (!AUnionSubQuery)
        return nullptr;
    if (IqvUnionSubQueryControl* page = AUnionSubQuery->IUnionPage())
        if (auto* pane = qobject_cast<TqvQueryBuilderWorkArea*>(page->GetWorkArea()))
            return pane;
    // A pane made directly for the part, before or without its page.
    auto* site = dynamic_cast<IqvQueryBuilderSite*>(AUnionSubQuery->QueryBuilder());
    QWidget* component = site ? site->ComponentWidget() : nullptr;
    if (!component)
        return nullptr;
    // findChildren searches recursively, so a pane is found at any depth; the part pointer then
    // tells it from the panes of other parts.
    const QList<TqvQueryBuilderWorkArea*> panes =
        component->findChildren<TqvQueryBuilderWorkArea*>();
    for (TqvQueryBuilderWorkArea* pane : panes)
        if (pane->UnionSubQuery() == AUnionSubQuery)
            return pane;
    return nullptr;
}
