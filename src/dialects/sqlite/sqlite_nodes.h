#pragma once

// What the common syntax tree has no place for in SQLite, written back as SQLite SQL:
// the LIMIT of a statement or sub-query, the COLLATE of an ORDER BY item, and the form
// x [NOT] IN table. The SQLite provider registers the extenders for the node classes
// they serve; the SQLite grammar creates the two node classes and fills all of them.

#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/tokens.h"

// The LIMIT clause of a statement: a TSQLLimit (LIMIT n), a TSQLLimitOffset (LIMIT n
// OFFSET m) or a TSQLOffsetLimit (LIMIT m, n); none without a LIMIT.
class TSQLtSubSelectStatementExtender : public TastExtender {
    QV_AST_CLASS(TSQLtSubSelectStatementExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLLimit, Limit))

    // The statement's own parts, then the LIMIT.
    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// The root statement's extender: the same, inside the statement's global indent.
class TSQLtSelectStatementExtender : public TSQLtSubSelectStatementExtender {
    QV_AST_CLASS(TSQLtSelectStatementExtender)

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLtSubSelectStatementExtender::TSQLtSubSelectStatementExtender;
};

// "Collate name" of an ORDER BY item.
class TSQLiteCollate : public TastNode {
    QV_AST_CLASS(TSQLiteCollate)
    QV_AST_CHILDREN(TastNode, (TastTokenIdentifier, Collation))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// The COLLATE part of one ORDER BY item; none without one.
class TSQLOrderByItemExtender : public TastExtender {
    QV_AST_CLASS(TSQLOrderByItemExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLiteCollate, Collate))

    // The expression, the COLLATE and the sort order; SQLite has no null ordering.
    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// "x [Not] In table".
class TSQLiteExpressionInTable : public TSQLExpressionIn {
    QV_AST_CLASS(TSQLiteExpressionInTable)
    QV_AST_CHILDREN(TSQLExpressionIn, (TSQLDatabaseObject, Table))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIn::TSQLExpressionIn;
};
