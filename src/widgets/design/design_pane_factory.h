#pragma once

class QObject;
class QWidget;
class IqvQueryBuilderSite;
class TqvQueryBuilderControlOwner;
class TqvQueryBuilderWorkArea;
class TqvUnionSubQuery;

// Making the design pane of a union part and the boxes of its datasources.

// A new design pane showing AUnionSubQuery, a child of AParent (the union part's page).
QWidget* qvCreateDesignPane(TqvUnionSubQuery* AUnionSubQuery, QWidget* AParent);

// The box of a datasource (AOwner, a TqvDatasource), made on the design pane of the
// datasource's union part; null while that part has no pane.
QObject* qvCreateDatasourceBox(TqvQueryBuilderControlOwner* AOwner);

// The design pane that shows the union part: the work area of the part's page, else a
// pane made for it among the component's children; null when there is none.
TqvQueryBuilderWorkArea* qvDesignPaneOf(TqvUnionSubQuery* AUnionSubQuery);
