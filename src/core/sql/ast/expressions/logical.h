#pragma once

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/builder/builder_types.h"

// AND or OR over any number of operands. Plain writing adds no brackets; the
// condition writer (BuildSQLCosmetic) brackets nested groups where the meaning needs it.
class TSQLExpressionLogicalCollection : public TSQLExpressionItemWithExpressionList {
    QV_AST_CLASS(TSQLExpressionLogicalCollection)

    // Moves every item of ASource to the end of this collection, each wrapped in a new
    // NOT when AAddNot. ASource ends empty; the caller frees it. When both have a
    // dialect extender, this one's takes the source's settings first.
    void TakeItemsFrom(TSQLExpressionLogicalCollection* ASource, bool AAddNot);

    bool IsLogical() const override { return true; }
    void RemoveLExpression(const TSQLExpressionItem* E) override;
    void RestoreLExpression(const TSQLExpressionItem* E) override;

protected:
    using TSQLExpressionItemWithExpressionList::TSQLExpressionItemWithExpressionList;
    std::unique_ptr<TSQLExpressionItem>
    DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                         TSQLExpressionItem*& ALeft) override;
    // The items separated by the keyword with spaces of ANewLineIndex around it.
    void BuildItemsPlain(const QString& AKeyword, int ANewLineIndex, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat);
    // The items as a condition, ALevel + 1 each, with AKeyword between them on a new
    // line or after a space of kqvBreakBetweenParts as the condition format asks.
    void BuildCosmeticItems(const QString& AKeyword, TSQLBuilder* ABuilder,
                            const TSQLBuilderSelectFormat* AFormat,
                            const TSQLBuilderConditionFormat* AConditionFormat, int ALevel,
                            bool AParenWritten);
    // Whether the condition writer puts automatic brackets around AItem.
    virtual bool ItemNeedsBrackets(const TSQLExpressionItem* AItem,
                                   const TSQLBuilder* ABuilder) const;
    // Indent inside those brackets.
    virtual int BracketsIndent(const TSQLBuilderConditionFormat* AConditionFormat) const;
    // Whether a line-break setting applies to this collection's keyword at ALevel.
    virtual bool BreaksAt(TSQLBuilderConditionFormatNL ASetting, int ALevel) const;
};

class TSQLExpressionAnd : public TSQLExpressionLogicalCollection {
    QV_AST_CLASS(TSQLExpressionAnd)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildSQLCosmetic(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                          const TSQLBuilderConditionFormat* AConditionFormat, int ALevel,
                          bool AParenWritten) override;

protected:
    using TSQLExpressionLogicalCollection::TSQLExpressionLogicalCollection;
    bool ItemNeedsBrackets(const TSQLExpressionItem* AItem,
                           const TSQLBuilder* ABuilder) const override;
};

class TSQLExpressionOr : public TSQLExpressionLogicalCollection {
    QV_AST_CLASS(TSQLExpressionOr)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildSQLCosmetic(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                          const TSQLBuilderConditionFormat* AConditionFormat, int ALevel,
                          bool AParenWritten) override;

protected:
    using TSQLExpressionLogicalCollection::TSQLExpressionLogicalCollection;
    bool ItemNeedsBrackets(const TSQLExpressionItem* AItem,
                           const TSQLBuilder* ABuilder) const override;
    int BracketsIndent(const TSQLBuilderConditionFormat* AConditionFormat) const override;
    bool BreaksAt(TSQLBuilderConditionFormatNL ASetting, int ALevel) const override;
};

// "Not" then the negated expression (LExpression). It has no condition-writer rule of
// its own: the operand keeps its meaning only through a bracket node.
class TSQLExpressionNot : public TSQLExpressionExpressionItem {
    QV_AST_CLASS(TSQLExpressionNot)
    static std::unique_ptr<TSQLExpressionNot>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> AExpression);

    bool IsLogical() const override { return true; }
    void RemoveLExpression(const TSQLExpressionItem* E) override;
    void RestoreLExpression(const TSQLExpressionItem* E) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionExpressionItem::TSQLExpressionExpressionItem;
    // "Not X" becomes "X = False"; "Not (X = True)" becomes "X = False"; NOT over a
    // comparison stays a NOT.
    std::unique_ptr<TSQLExpressionItem>
    DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                         TSQLExpressionItem*& ALeft) override;
};

// "(" LExpression ")": always written, whatever the condition writer's switches.
class TSQLExpressionBrackets : public TSQLExpressionExpressionItem {
    QV_AST_CLASS(TSQLExpressionBrackets)
    static std::unique_ptr<TSQLExpressionBrackets>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> AExpression);

    bool IsLogical() const override;
    void RemoveLExpression(const TSQLExpressionItem* E) override;
    void RestoreLExpression(const TSQLExpressionItem* E) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildSQLCosmetic(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                          const TSQLBuilderConditionFormat* AConditionFormat, int ALevel,
                          bool AParenWritten) override;

protected:
    using TSQLExpressionExpressionItem::TSQLExpressionExpressionItem;
    std::unique_ptr<TSQLExpressionItem>
    DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                         TSQLExpressionItem*& ALeft) override;
};
