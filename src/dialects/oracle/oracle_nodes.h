#pragma once

// The syntax-tree nodes of Oracle-only clauses: FOR UPDATE, the sub-query restriction
// (WITH READ ONLY / WITH CHECK OPTION) and the hierarchical clause (START WITH /
// CONNECT BY). The Oracle parser builds them into the extenders of the generic nodes
// (oracle_nodes_extenders.h), which write them back.

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/node_list.h"

#include <cstdint>

enum ToraSQLForUpdateWaitMode : std::uint8_t { owmDefault, owmNoWait, owmWait };
enum ToraSQLSubQueryRestrictionType : std::uint8_t { osrWithReadOnly, osrWithCheckOption };

// For Update [Of column, ...] [NoWait | Wait n]; the items are the OF columns.
class ToraSQLForUpdateClause : public TastNodeWithList {
    QV_AST_CLASS(ToraSQLForUpdateClause)

    ToraSQLForUpdateWaitMode WaitMode = owmDefault;
    qint32 WaitTime = 0; // seconds

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

// With Read Only | With Check Option [Constraint name]; the constraint's name is kept
// as the expression it was read as.
class ToraSQLSubQueryRestrictionClause : public TastNode {
    QV_AST_CLASS(ToraSQLSubQueryRestrictionClause)
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, Constraint))

    ToraSQLSubQueryRestrictionType RestrictionType = osrWithReadOnly;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// [Start With condition] Connect By [NoCycle] condition. Removing a data source from
// the query never drops either condition as a whole.
class ToraSQLHierarchicalQueryClause : public TastNode {
    QV_AST_CLASS(ToraSQLHierarchicalQueryClause)
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, StartWith), (TSQLExpressionItem, ConnectBy))

    bool NoCycle = false;

    void BuildStartWith(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildConnectBy(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
    void RemoveDirectReferencesToDatasource(TSQLFromSource* ASource) override;
};

// The same clause written CONNECT BY first; it is written back in that order.
class ToraSQLHierarchicalQueryClause2 : public ToraSQLHierarchicalQueryClause {
    QV_AST_CLASS(ToraSQLHierarchicalQueryClause2)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using ToraSQLHierarchicalQueryClause::ToraSQLHierarchicalQueryClause;
};
