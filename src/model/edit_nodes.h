#pragma once

#include <QString>

#include <memory>

class TqvBaseSQLContext;
class TSQLFromQuery;
class TSQLSelectItems;
class TSQLSubSelectStatement;

// Syntax-tree pieces the editing commands create.

// The select list of a new query: all columns. (A list without items is one read from a
// statement that selects nothing, and is written back so.)
std::unique_ptr<TSQLSelectItems> qvNewAllColumnsList(TqvBaseSQLContext* AContext);
// A statement of one new SELECT (all columns, an empty FROM clause).
std::unique_ptr<TSQLSubSelectStatement> qvNewEmptySubSelect(TqvBaseSQLContext* AContext);
// A derived table named AName holding such a statement.
std::unique_ptr<TSQLFromQuery> qvNewDerivedTableNode(TqvBaseSQLContext* AContext,
                                                     const QString& AName);
