#pragma once

// The Oracle extenders: the syntax provider binds each to a generic node class, the
// parser fills their fields with the Oracle clauses of that node, and they write the
// node with those clauses in their places.

#include "core/sql/ast/node.h"
#include "dialects/oracle/oracle_nodes.h"

// The outermost statement: FOR UPDATE and the restriction after ORDER BY, OFFSET and
// FETCH.
class ToraSQLSelectStatementExtender : public TastExtender {
    QV_AST_CLASS(ToraSQLSelectStatementExtender)
    QV_AST_CHILDREN(TastExtender, (ToraSQLForUpdateClause, ForUpdate),
                    (ToraSQLSubQueryRestrictionClause, SubQueryRestriction))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// A query block: the hierarchical clause between WHERE and GROUP BY.
class ToraSQLSubQueryExtender : public TastExtender {
    QV_AST_CLASS(ToraSQLSubQueryExtender)
    QV_AST_CHILDREN(TastExtender, (ToraSQLHierarchicalQueryClause, HierarchicalQueryClause))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// A common table expression: its SEARCH and CYCLE clauses as the parser stored them.
class ToraWithClauseItemExtender : public TastExtender {
    QV_AST_CLASS(ToraWithClauseItemExtender)
    QV_AST_CHILDREN(TastExtender, (TastNodeWithList, SearchClause), (TastNodeWithList, CycleClause))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};
