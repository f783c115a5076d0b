#pragma once

// The syntax-tree nodes of Oracle's table sources: ONLY (table), the PARTITION and
// SUBPARTITION of a table and the SAMPLE clause. The Oracle parser stores the last two
// in the FROM-source extender (oracle_nodes_extenders.h), which writes them after the table.

#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"

#include <cstdint>

enum ToraPartitionType : std::uint8_t { opPartition, opSubPartition };

// Only(table): the table without the rows of its sub-tables.
class ToraSQLFromObjectOnly : public TSQLFromObject {
    QV_AST_CLASS(ToraSQLFromObjectOnly)

    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLFromObject::TSQLFromObject;
};

// Partition(name) or SubPartition(name) after a table.
class ToraSQLPartitionClause : public TastNode {
    QV_AST_CLASS(ToraSQLPartitionClause)
    QV_AST_CHILDREN(TastNode, (TastTokenIdentifier, Partition))

    ToraPartitionType PartitionType = opPartition;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Sample [Block] (percent) [Seed (seed)]; both numbers are kept as written.
class ToraSQLSampleClause : public TastNode {
    QV_AST_CLASS(ToraSQLSampleClause)

    bool Block = false;
    QString Percent;
    QString Seed; // empty without SEED

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};
