#pragma once

// The syntax-tree nodes of Oracle's MODEL clause: cell reference options, RETURN ROWS,
// reference models, the main model with its PARTITION BY, DIMENSION BY and MEASURES
// columns, and the RULES with their cell assignments. The parser stores the clause in
// the query block's extender (oracle_nodes_extenders.h); each node writes itself.

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/node_list.h"

#include <cstdint>

class TSQLAliasExpression;
class TSQLObjectColumn;
class TSQLOrderByClause;
class TSQLSubSelectStatement;
class TastTokenIdentifier;
class TastTokenNumber;

enum ToraNavType : std::uint8_t { ntNone, ntIgnore, ntKeep };
enum ToraUniqueType : std::uint8_t { uqtNone, uqtDimension, uqtSingleReference };
enum ToraReturnRowsType : std::uint8_t { rrAll, rrUpdated };
enum ToraSQLModelUpdateType : std::uint8_t { utNone, utUpdate, utUpsert, utUpsertAll };
enum ToraSQLModelOrderType : std::uint8_t { otNone, otAutomatic, otSequental };

// [Ignore Nav | Keep Nav] [Unique Dimension | Unique Single Reference]; writes nothing
// when neither is set.
class ToraSQLModelCellReferenceOptions : public TastNode {
    QV_AST_CLASS(ToraSQLModelCellReferenceOptions)

    ToraNavType NavType = ntNone;
    ToraUniqueType UniqueType = uqtNone;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Return All Rows | Return Updated Rows.
class ToraSQLModelReturnRowsClause : public TastNode {
    QV_AST_CLASS(ToraSQLModelReturnRowsClause)

    ToraReturnRowsType ReturnRows = rrAll;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// The columns of DIMENSION BY or MEASURES, with "," between them.
class ToraSQLModelColumnsList : public TastNodeWithList {
    QV_AST_CLASS(ToraSQLModelColumnsList)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

// One model column: a value and its alias.
class ToraSQLModelColumn : public TastNode {
    QV_AST_CLASS(ToraSQLModelColumn)
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, Expression), (TSQLAliasExpression, Alias))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// [Partition By ... [alias]] Dimension By (...) Measures (...).
class ToraSQLModelColumnClauses : public TastNode {
    QV_AST_CLASS(ToraSQLModelColumnClauses)
    QV_AST_CHILDREN(TastNode, (TastNodeWithList, Partition), (TastTokenIdentifier, PartitionAlias),
                    (ToraSQLModelColumnsList, Columns1), (ToraSQLModelColumnsList, Columns2))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Reference name On (sub-query) columns [options].
class ToraSQLModelReference : public TastNode {
    QV_AST_CLASS(ToraSQLModelReference)
    QV_AST_CHILDREN(TastNode, (TastTokenIdentifier, Name), (TSQLSubSelectStatement, SubQuery),
                    (ToraSQLModelColumnClauses, ColumnClauses),
                    (ToraSQLModelCellReferenceOptions, CellReferenceOptions))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// measure[index, ...]: the cell a rule assigns.
class ToraSQLModelCellAssignment : public TastNodeWithList {
    QV_AST_CLASS(ToraSQLModelCellAssignment)
    QV_AST_CHILDREN(TastNodeWithList, (TSQLObjectColumn, MeasureColumn))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

// [Update | Upsert [All]] cell [Order By ...] = value.
class ToraSQLModelRuleItem : public TastNode {
    QV_AST_CLASS(ToraSQLModelRuleItem)
    QV_AST_CHILDREN(TastNode, (ToraSQLModelCellAssignment, CellAssignment),
                    (TSQLOrderByClause, OrderByClause), (TSQLExpressionItem, Expression))

    ToraSQLModelUpdateType UpdateType = utNone;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Rules [Update | Upsert [All]] [Automatic | Sequential Order] [Iterate(n) [Until(c)]]
// (rule, ...); the items are the rules.
class ToraSQLModelRulesClause : public TastNodeWithList {
    QV_AST_CLASS(ToraSQLModelRulesClause)
    QV_AST_CHILDREN(TastNodeWithList, (TastTokenNumber, IterateCount),
                    (TSQLExpressionItem, IterateUntil))

    ToraSQLModelUpdateType UpdateType = utNone;
    ToraSQLModelOrderType OrderType = otNone;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

// [MAIN name] columns [options] rules.
class ToraSQLModelMain : public TastNode {
    QV_AST_CLASS(ToraSQLModelMain)
    QV_AST_CHILDREN(TastNode, (TastTokenIdentifier, Name),
                    (ToraSQLModelColumnClauses, ColumnClauses),
                    (ToraSQLModelCellReferenceOptions, CellReferenceOptions),
                    (ToraSQLModelRulesClause, RulesClause))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Model [options] [Return ... Rows] [reference models] main model; the items are the
// reference models.
class ToraSQLModelClause : public TastNodeWithList {
    QV_AST_CLASS(ToraSQLModelClause)
    QV_AST_CHILDREN(TastNodeWithList, (ToraSQLModelCellReferenceOptions, CellReferenceOptions),
                    (ToraSQLModelReturnRowsClause, ReturnRows), (ToraSQLModelMain, MainModel))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};
