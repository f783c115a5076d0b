#pragma once

#include <QString>

#include <memory>

class TqvBaseSQLContext;
class TSQLFromQuery;
class TSQLSubSelectStatement;

// Syntax-tree pieces the editing commands create.

// A statement of one empty SELECT (no select items, an empty FROM clause).
std::unique_ptr<TSQLSubSelectStatement> qvNewEmptySubSelect(TqvBaseSQLContext* AContext);
// A derived table named AName holding such a statement.
std::unique_ptr<TSQLFromQuery> qvNewDerivedTableNode(TqvBaseSQLContext* AContext,
                                                     const QString& AName);
