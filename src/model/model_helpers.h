#pragma once

#include <QString>

#include <memory>

class TqvBaseSQLContext;
class TSQLSubQuerySelectExpression;

// A short caption for a menu or tab from an SQL text: "SELECT " becomes "SEL ",
// " FROM " becomes " FRM " (ignoring case), and a text longer than 25 characters is
// cut there and ends in " ...".
QString qvAbbreviateSQL(const QString& ASQL);

// One SELECT of all columns, with an empty FROM clause where the dialect makes FROM
// mandatory; raises when the context has no syntax provider.
std::unique_ptr<TSQLSubQuerySelectExpression> qvNewSelectOfAllColumns(TqvBaseSQLContext* AContext);
