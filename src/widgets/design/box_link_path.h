#pragma once

#include <QList>

class TqvDatasource;
class TqvUnionSubQuery;

// The datasources a Shift-click on ADatasource's box selects along the links of its union
// part: every selected datasource reachable from it (a selected direct neighbour is not
// walked past), the datasources on the way to them, and ADatasource itself last. Each
// link is followed at most once and no path visits a datasource twice.
QList<TqvDatasource*> qvLinkedPathToSelection(TqvUnionSubQuery* APart, TqvDatasource* ADatasource);
