#pragma once

#include "model/model_types.h"

#include <QString>

class TSQLFromSource;
class TqvDatasource;
class TqvQueryBuilderControlOwner;
class TqvUnionSubQuery;

// What the select list and its rows need of the datasources of their union part. The
// datasources own FROM nodes whose Data field points back to them.

// The FROM node of a datasource; null for null.
TSQLFromSource* qvDatasourceFromSource(TqvDatasource* ADatasource);
// The datasource that owns a FROM node; null for null or a node outside the model.
TqvDatasource* qvDatasourceOfFromSource(const TSQLFromSource* ASource);
// How the query's SQL refers to the datasource (its alias, else its object name).
QString qvDatasourceNameInQuery(TqvDatasource* ADatasource);
// The datasources of the union part's FROM clause, nested groups included, in FROM order.
TqvDatasourcesList qvUnionSubQueryDatasources(TqvUnionSubQuery* AUnionSubQuery);
// Lets the datasource boxes of the union part check the fields the select list outputs.
void qvUpdateDatasourceChecks(TqvUnionSubQuery* AUnionSubQuery);
// The model object as a datasource; null when it is none.
TqvDatasource* qvModelObjectAsDatasource(TqvQueryBuilderControlOwner* AObject);
