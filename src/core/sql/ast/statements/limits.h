#pragma once

#include "core/sql/ast/node.h"

#include <cstdint>

class TSQLExpressionItem;

// Row-limit clauses. The standard OFFSET ... ROWS and FETCH FIRST sit in statements and
// query blocks; the dialect forms (LIMIT, OFFSET, TOP, FIRST/SKIP, ROWS) are created
// and placed by the dialects' extenders.

// Limit n, or Limit All without a count.
class TSQLLimit : public TastNode {
    QV_AST_CLASS(TSQLLimit)
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, Limit))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
    // The break, "Limit" and a space, then the indent the descendants close.
    void BuildLimitKeyword(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The limit, or "All" without one.
    void BuildLimitValue(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};

// Limit offset, count.
class TSQLOffsetLimit : public TSQLLimit {
    QV_AST_CLASS(TSQLOffsetLimit)
    QV_AST_CHILDREN(TSQLLimit, (TSQLExpressionItem, Offset))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLLimit::TSQLLimit;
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
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, Offset))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Offset n Rows.
class TSQLResultOffsetClause : public TastNode {
    QV_AST_CLASS(TSQLResultOffsetClause)
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, Count))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Fetch First [n [Percent]] Row(s) Only | With Ties.
class TSQLFetchFirstClause : public TastNode {
    QV_AST_CLASS(TSQLFetchFirstClause)
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, Count))

    bool Percent = false;
    bool WithTies = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

class TSQLSubQueryTopWithTies;

// Base of the limits written after the select mode; writes nothing itself.
class TSQLSubQueryTopPart : public TastNode {
    QV_AST_CLASS(TSQLSubQueryTopPart)
    QV_AST_CHILDREN(TastNode, (TSQLSubQueryTopWithTies, WithTies))

protected:
    using TastNode::TastNode;
};

// Top n [Start At s] [With Ties].
class TSQLSubQueryTopRows : public TSQLSubQueryTopPart {
    QV_AST_CLASS(TSQLSubQueryTopRows)
    QV_AST_CHILDREN(TSQLSubQueryTopPart, (TSQLExpressionItem, Count), (TSQLExpressionItem, Start))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubQueryTopPart::TSQLSubQueryTopPart;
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
    QV_AST_CHILDREN(TSQLSubQueryTopPart, (TSQLExpressionItem, Count), (TSQLExpressionItem, Skip))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubQueryTopPart::TSQLSubQueryTopPart;
};

// The word between the two values of ROWS as it was written; Implied is By with Percent and
// To without it.
enum class TSQLRowsRangeWord : std::uint8_t { Implied, To, By };

// Rows n [To m | By m] [Percent] [With Ties]. Its Boolean WithTies hides the inherited
// WITH TIES node, which this clause never writes.
class TSQLSubQueryRowsClause : public TSQLSubQueryTopPart {
    QV_AST_CLASS(TSQLSubQueryRowsClause)
    QV_AST_CHILDREN(TSQLSubQueryTopPart, (TSQLExpressionItem, Count), (TSQLExpressionItem, ToBy))

    bool Percent = false;
    bool WithTies = false;
    TSQLRowsRangeWord ToByWord = TSQLRowsRangeWord::Implied;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubQueryTopPart::TSQLSubQueryTopPart;
};
