#pragma once

#include "core/sql/ast/node.h"

class TSQLExpressionItem;

// Row-limit clauses. The standard OFFSET ... ROWS and FETCH FIRST sit in statements and
// query blocks; the dialect forms (LIMIT, OFFSET, TOP, FIRST/SKIP, ROWS) are created
// and placed by the dialects' extenders.

// Limit n, or Limit All without a count.
class TSQLLimit : public TastNode {
    QV_AST_CLASS(TSQLLimit)

    TastField<TSQLExpressionItem> Limit;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
    void DeclareASTFields(TastFieldsList& AList) override;
    // The break, "Limit" and a space, then the indent the descendants close.
    void BuildLimitKeyword(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The limit, or "All" without one.
    void BuildLimitValue(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};

// Limit offset, count.
class TSQLOffsetLimit : public TSQLLimit {
    QV_AST_CLASS(TSQLOffsetLimit)

    TastField<TSQLExpressionItem> Offset;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLLimit::TSQLLimit;
    void DeclareASTFields(TastFieldsList& AList) override;
};

// Limit count Offset offset.
class TSQLLimitOffset : public TSQLOffsetLimit {
    QV_AST_CLASS(TSQLLimitOffset)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLOffsetLimit::TSQLOffsetLimit;
};

// Offset n (without ROWS).
class TSQLOffset : public TastNode {
    QV_AST_CLASS(TSQLOffset)

    TastField<TSQLExpressionItem> Offset;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
    void DeclareASTFields(TastFieldsList& AList) override;
};

// Offset n Rows.
class TSQLResultOffsetClause : public TastNode {
    QV_AST_CLASS(TSQLResultOffsetClause)

    TastField<TSQLExpressionItem> Count;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
    void DeclareASTFields(TastFieldsList& AList) override;
};

// Fetch First [n [Percent]] Row(s) Only | With Ties.
class TSQLFetchFirstClause : public TastNode {
    QV_AST_CLASS(TSQLFetchFirstClause)

    TastField<TSQLExpressionItem> Count;
    bool Percent = false;
    bool WithTies = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
    void DeclareASTFields(TastFieldsList& AList) override;
};

class TSQLSubQueryTopWithTies;

// Base of the limits written after the select mode; writes nothing itself.
class TSQLSubQueryTopPart : public TastNode {
    QV_AST_CLASS(TSQLSubQueryTopPart)

    TastField<TSQLSubQueryTopWithTies> WithTies;

protected:
    using TastNode::TastNode;
    void DeclareASTFields(TastFieldsList& AList) override;
};

// Top n [Start At s] [With Ties].
class TSQLSubQueryTopRows : public TSQLSubQueryTopPart {
    QV_AST_CLASS(TSQLSubQueryTopRows)

    TastField<TSQLExpressionItem> Count;
    TastField<TSQLExpressionItem> Start;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubQueryTopPart::TSQLSubQueryTopPart;
    void DeclareASTFields(TastFieldsList& AList) override;
    void BuildTopCount(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildWithTies(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};

// Top n Percent [With Ties]; a start is never written.
class TSQLSubQueryTopPercent : public TSQLSubQueryTopRows {
    QV_AST_CLASS(TSQLSubQueryTopPercent)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubQueryTopRows::TSQLSubQueryTopRows;
};

class TSQLSubQueryTopWithTies : public TastNode {
    QV_AST_CLASS(TSQLSubQueryTopWithTies)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// First [n [Skip s]].
class TSQLSubQueryFirstSkipClause : public TSQLSubQueryTopPart {
    QV_AST_CLASS(TSQLSubQueryFirstSkipClause)

    TastField<TSQLExpressionItem> Count;
    TastField<TSQLExpressionItem> Skip;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubQueryTopPart::TSQLSubQueryTopPart;
    void DeclareASTFields(TastFieldsList& AList) override;
};

// Rows n [To m | By m] [Percent] [With Ties]. Its Boolean WithTies hides the inherited
// WITH TIES node, which this clause never writes.
class TSQLSubQueryRowsClause : public TSQLSubQueryTopPart {
    QV_AST_CLASS(TSQLSubQueryRowsClause)

    TastField<TSQLExpressionItem> Count;
    TastField<TSQLExpressionItem> ToBy;
    bool Percent = false;
    bool WithTies = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubQueryTopPart::TSQLSubQueryTopPart;
    void DeclareASTFields(TastFieldsList& AList) override;
};
