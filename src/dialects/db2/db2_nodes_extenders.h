#pragma once

// The DB2 extenders: the syntax provider binds each to a generic node class, the parser
// fills their fields with the DB2 clauses of that node, and they write the node with those
// clauses in their places.

#include "core/sql/ast/node.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"
#include "dialects/db2/db2_nodes.h"

#include <span>
#include <utility>

// The outermost statement: its FOR, OPTIMIZE FOR and isolation clauses after FETCH FIRST,
// always in that order. ForClause holds a FOR UPDATE, FOR READ ONLY or FOR FETCH ONLY node.
class TDB2SQLSelectStatementExtender : public TastExtender {
    QV_AST_CLASS(TDB2SQLSelectStatementExtender)
    QV_AST_CHILDREN(TastExtender, (TastNode, ForClause),
                    (TDB2SQLOptimizeForClause, OptimizeForClause),
                    (TDB2SQLIsolationClause, IsolationClause))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

    void BuildForClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildOptimizeForClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildIsolationClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;

private:
    // A clause of its own part: a line break or a space before it, then the clause.
    void BuildPart(TastNode* AClause, TSQLBuilder* ABuilder,
                   const TSQLBuilderSelectFormat* AFormat);
};

// A table: its TABLESAMPLE clause after the table's own text and alias.
class TDB2SQLFromObjectExtender : public TastExtender {
    QV_AST_CLASS(TDB2SQLFromObjectExtender)
    QV_AST_CHILDREN(TastExtender, (TastNodeWithList, TableSample))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// A derived table: LATERAL or TABLE, and the continue handler ending in WITHIN, before the
// bracketed query.
class TDB2SQLFromQueryExtender : public TastExtender {
    QV_AST_CLASS(TDB2SQLFromQueryExtender)
    QV_AST_CHILDREN(TastExtender, (TastTokenKeyword, Lateral), (TastNodeWithList, ContinueHandler))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// The node classes the DB2 syntax provider binds extenders to, each with its extender, in
// the order of registration.
using TDB2ExtenderBinding = std::pair<const TastClassInfo*, const TastClassInfo*>;
std::span<const TDB2ExtenderBinding> qvDB2Extenders();
