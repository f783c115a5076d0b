#pragma once

// The syntax-tree part of the MS Access dialect: the extender that the provider binds to every
// query block, holding its TOP and INTO and writing the block in the Access clause order.

#include "core/sql/ast/node.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/limits.h"

// SELECT [mode] [TOP n [PERCENT]] items [INTO name] FROM ... ORDER BY: a block has no place for
// OFFSET, FETCH FIRST or WINDOW in Access, so they are not written.
class TAccessSubQuerySelectExpressionExtender : public TastExtender {
    QV_AST_CLASS(TAccessSubQuerySelectExpressionExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLSubQueryTopPart, Top), (TSQLQualifiedName, Into))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;
    // Each writes its clause when the block has it, and nothing otherwise.
    void BuildTopClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildIntoClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};
