#pragma once

class QObject;
class QWidget;
class TqvDatasource;
class TqvUnionSubQuery;

// What the design pane's folder makes for the component's control factory and for the
// union pages.

// The design pane of a union part, a child of AParent (the upper part of the union
// part's page).
QWidget* qvCreateDesignPane(TqvUnionSubQuery* AUnionSubQuery, QWidget* AParent);

// The box of a datasource on the design pane AWorkArea (the pane made above); null when
// no box is made.
QObject* qvCreateDatasourceBox(TqvDatasource* ADatasource, QWidget* AWorkArea);
