#pragma once

#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"

// The alias of a FROM source: [As] name.
class TSQLAliasObjectAlias : public TastNode {
    QV_AST_CLASS(TSQLAliasObjectAlias)

    // The AS keyword was given. Ahead of the child, where it fills the padding at the end
    // of the base.
    bool AsKeyword = false;
    QV_AST_CHILDREN(TastNode, (TastTokenIdentifier, Alias))

    // The alias name alone, without the AS keyword.
    void BuildAliasName(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// The alias of an expression (a select item's output name, a column name of a list).
class TSQLAliasExpression : public TastNode {
    QV_AST_CLASS(TSQLAliasExpression)
    QV_AST_CHILDREN(TastNode, (TastToken, Alias))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// expression [As] alias.
class TSQLAliasExpressionAlias : public TSQLAliasExpression {
    QV_AST_CLASS(TSQLAliasExpressionAlias)

    bool AsKeyword = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLAliasExpression::TSQLAliasExpression;
};

// alias = expression; the select item writes the "=" and the expression.
class TSQLAliasEqualsExpression : public TSQLAliasExpression {
    QV_AST_CLASS(TSQLAliasEqualsExpression)

protected:
    using TSQLAliasExpression::TSQLAliasExpression;
};

// A list of expression aliases, such as the column names after a FROM source's alias.
class TastAliasExpressionsList : public TastNodeWithList {
    QV_AST_CLASS(TastAliasExpressionsList)
    const TastClassInfo* MinNodeClass() const override;

    TSQLAliasExpression* GetItems(int AIndex) const { return ItemAs<TSQLAliasExpression>(AIndex); }
    int Add(std::unique_ptr<TSQLAliasExpression> AItem) {
        return TastNodeWithList::Add(std::move(AItem));
    }

    // The names separated by "," and a space of index 2.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TastAliasExpressionsList(TqvBaseSQLContext* ASQLContext);
};
