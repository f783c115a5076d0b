#pragma once

// The Sybase extender: the syntax provider binds it to every single SELECT, the parser and
// the query-properties dialog fill its row limit, and it writes the select with that limit
// after the select mode.

#include "core/sql/ast/node.h"
#include "core/sql/ast/statements/limits.h"

// A single SELECT: TOP n [START AT m] or FIRST after the select mode.
class TSybaseSubQuerySelectExpressionExtender : public TastExtender {
    QV_AST_CLASS(TSybaseSubQuerySelectExpressionExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLSubQueryTopPart, Top))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};
