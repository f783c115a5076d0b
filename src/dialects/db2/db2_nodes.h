#pragma once

// The DB2 clauses that close a SELECT statement: FOR UPDATE [OF columns], FOR READ ONLY,
// FOR FETCH ONLY, OPTIMIZE FOR n ROWS and the isolation clause WITH RR/RS/CS/UR with its
// lock request. The parser puts them into the statement's extender, which writes them
// after the statement's own parts.

#include "core/sql/ast/node.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"

// For Update [Of column, ...]; the items are the OF columns.
class TDB2SQLForUpdateClause : public TastNodeWithList {
    QV_AST_CLASS(TDB2SQLForUpdateClause)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

// For Read Only.
class TDB2SQLForReadOnlyClause : public TastNode {
    QV_AST_CLASS(TDB2SQLForReadOnlyClause)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// For Fetch Only.
class TDB2SQLForFetchOnlyClause : public TastNode {
    QV_AST_CLASS(TDB2SQLForFetchOnlyClause)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Optimize For n Rows; a count of exactly "1" is written with Row.
class TDB2SQLOptimizeForClause : public TastNode {
    QV_AST_CLASS(TDB2SQLOptimizeForClause)
    QV_AST_CHILDREN(TastNode, (TastTokenNumber, Count))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// With RR|RS|CS|UR [Use And Keep Share|Update|Exclusive Locks].
class TDB2SQLIsolationClause : public TastNode {
    QV_AST_CLASS(TDB2SQLIsolationClause)
    QV_AST_CHILDREN(TastNode, (TastTokenKeyword, IsolationType), (TastTokenKeyword, LockType))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};
