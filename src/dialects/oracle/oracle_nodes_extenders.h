#pragma once

// The Oracle extenders: the syntax provider binds each to a generic node class, the
// parser fills their fields with the Oracle clauses of that node, and they write the
// node with those clauses in their places.

#include "core/sql/ast/node.h"
#include "dialects/oracle/oracle_nodes.h"
#include "dialects/oracle/oracle_nodes_from.h"
#include "dialects/oracle/oracle_nodes_model.h"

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

// A query block: the hierarchical clause between WHERE and GROUP BY, the MODEL clause
// after HAVING.
class ToraSQLSubQueryExtender : public TastExtender {
    QV_AST_CLASS(ToraSQLSubQueryExtender)
    QV_AST_CHILDREN(TastExtender, (ToraSQLHierarchicalQueryClause, HierarchicalQueryClause),
                    (ToraSQLModelClause, ModelClause))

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

// A table source (and every source without a nearer registration): its partition and
// sample after the table, then its alias, then the PARTITION BY of a partitioned outer
// join.
class ToraSQLFromSourceExtender : public TastExtender {
    QV_AST_CLASS(ToraSQLFromSourceExtender)
    QV_AST_CHILDREN(TastExtender, (ToraSQLPartitionClause, Partition),
                    (ToraSQLSampleClause, Sample), (TastNodeWithList, QueryPartition))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// A derived table: its restriction inside the brackets, then its alias and the PARTITION
// BY of a partitioned outer join (which a derived table may carry as a table does).
class ToraSQLFromQueryExtender : public TastExtender {
    QV_AST_CLASS(ToraSQLFromQueryExtender)
    QV_AST_CHILDREN(TastExtender, (ToraSQLSubQueryRestrictionClause, SubQueryRestriction),
                    (TastNodeWithList, QueryPartition))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};
