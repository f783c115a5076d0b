#pragma once

#include "core/sql/ast/node_list.h"
#include "platform/data/field_type.h"

#include <QString>

#include <memory>

class TSQLBuilderConditionFormat;

// Base of every value, predicate and condition of a statement. Besides writing itself
// it takes part in the criteria protocol through which a condition is shown row by row:
// a condition "E > 5 Or E < 3" is split into its left expression E and the criteria
// text "> 5 Or < 3" (RemoveLExpression) and put back together (RestoreLExpression).
class TSQLExpressionItem : public TastNode {
    QV_AST_CLASS(TSQLExpressionItem)

    // Computed type of the expression, filled by the dialect's type calculation.
    TFieldType DataType() const { return fDataType; }
    void SetDataType(TFieldType AValue) { fDataType = AValue; }
    const QString& DataTypeName() const { return fDataTypeName ? *fDataTypeName : kNoTypeName; }
    // An empty name frees the stored one.
    void SetDataTypeName(const QString& AValue);

    // Drops the left operand of every comparison inside that writes the same SQL as E.
    virtual void RemoveLExpression(const TSQLExpressionItem* E);
    // Gives a clone of E to every comparison inside that has no left operand.
    virtual void RestoreLExpression(const TSQLExpressionItem* E);
    // True when the expression yields a truth value.
    virtual bool IsLogical() const;

    // The expression that stands for AItem in a condition "ALeft operator value"; ALeft
    // is set to the left operand found (not owned by the caller). The answer may be a
    // new node holding AItem; the caller puts it where AItem was.
    static std::unique_ptr<TSQLExpressionItem>
    FindExpressionItem(std::unique_ptr<TSQLExpressionItem> AItem, TSQLExpressionItem*& ALeft);

    // Writes the expression as a formatted condition (WHERE, HAVING, join condition).
    // Statement parts call it with ALevel 0 and AParenWritten false. Plain writing here.
    virtual void BuildSQLCosmetic(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                                  const TSQLBuilderConditionFormat* AConditionFormat, int ALevel,
                                  bool AParenWritten);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // An expression never drops an operand because it refers to a removed source.
    void RemoveDirectReferencesToDatasource(TSQLFromSource* /*ASource*/) override {}

protected:
    using TastNode::TastNode;

    // FindExpressionItem of the node's class; ASelf holds this node. Base: wraps the
    // node into "node = True".
    virtual std::unique_ptr<TSQLExpressionItem>
    DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf, TSQLExpressionItem*& ALeft);

private:
    static const QString kNoTypeName;

    TFieldType fDataType = ftUnknown;
    // The context's copy of the name (TqvBaseSQLContext::TypeName), null while empty: a
    // parse makes expressions by the thousand, each of which would carry a string otherwise.
    const QString* fDataTypeName = nullptr;
};

// Base of every expression with a left operand.
class TSQLExpressionExpressionItem : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionExpressionItem)
    QV_AST_CHILDREN(TSQLExpressionItem, (TSQLExpressionItem, LExpression))
    static std::unique_ptr<TSQLExpressionExpressionItem>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression);
    // A chain of operations such as 1 + 2 + 3 nests to the left, and a parse makes it from
    // the innermost operation out. A left operand that is itself such a node is freed
    // after the node, not inside it, so that a chain is freed from the outermost operation
    // in: the blocks it leaves, taken again last-freed first, come back in the order a
    // parse makes the operations and keep lying in memory in that order, however often
    // chains are parsed and freed. Freed inside out, they were reshuffled at every parse.
    ~TSQLExpressionExpressionItem() override {
        if (qvAstCast<TSQLExpressionExpressionItem>(fLExpression.get()) != nullptr)
            fLExpression.FreeAfterOwner();
    }

    // LExpression only.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildSQLExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    // True for a link of a chain written in a loop: a node that writes its operand
    // (LExpression) and then text of its own after it, with no dialect's extender bound
    // that writes more.
    bool IsChainLink() const {
        return (Extender() == nullptr || Extender()->WritesTheNodeAlone()) && WritesAfterOperand();
    }

protected:
    using TSQLExpressionItem::TSQLExpressionItem;

    // True in a class whose BuildSQLDirect is BuildSQLChain: the class itself, not a
    // descendant that may write otherwise (compare ClassInfo with StaticClassInfo).
    virtual bool WritesAfterOperand() const { return false; }
    // What a chain link writes after its operand ("::type", "[i]", ".method()", " + right").
    virtual void BuildSQLAfterOperand(TSQLBuilder* /*ABuilder*/,
                                      const TSQLBuilderSelectFormat* /*AFormat*/) {}
    // Writes LExpression and then BuildSQLAfterOperand. Chains such as a::int::int,
    // a[1][2], x.m().n() or 1 + 2 + 3 nest to the left once per link, as deeply as a tree
    // may nest: the links below this one are written in a loop, so that the stack does not
    // grow with the chain.
    void BuildSQLChain(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // Made with its left operand: the new field is known empty, so taking it over frees
    // nothing. Descendants inherit it.
    TSQLExpressionExpressionItem(TqvBaseSQLContext* ASQLContext,
                                 std::unique_ptr<TSQLExpressionItem> ALExpression)
        : TSQLExpressionItem(ASQLContext) {
        fLExpression.reset(std::move(ALExpression));
    }

    // The criteria protocol of the operations: LExpression is the left operand.
    void RemoveOwnLExpression(const TSQLExpressionItem* E);
    void RestoreOwnLExpression(const TSQLExpressionItem* E);
    std::unique_ptr<TSQLExpressionItem>
    FindOwnLExpression(std::unique_ptr<TSQLExpressionItem> ASelf, TSQLExpressionItem*& ALeft);
};

// An expression holding an ordered, owned list of child nodes (constants, CASE, AND, OR).
// The items come among the children right after the inherited fields, before the
// fields that descendants declare.
class TSQLExpressionItemWithList : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionItemWithList)
    ~TSQLExpressionItemWithList() override { qvAstFreeItemsOfDyingNode(fItems); }

    int Count() const { return int(fItems.size()); }
    void SetCount(int AValue) { qvAstSetItemsCount(fItems, AValue); }
    TastNode* GetItems(int AIndex) const {
        qvAstCheckListIndex(AIndex, Count());
        return fItems[std::size_t(AIndex)].get();
    }
    // Frees the node replaced.
    void SetItems(int AIndex, std::unique_ptr<TastNode> AValue) {
        qvAstSetItem(fItems, AIndex, std::move(AValue));
    }
    // Inline: every literal of a parse is added through it.
    int Add(std::unique_ptr<TastNode> AItem) {
        fItems.push_back(std::move(AItem));
        return Count() - 1;
    }
    void Insert(int AIndex, std::unique_ptr<TastNode> AItem) {
        qvAstInsertItem(fItems, AIndex, std::move(AItem));
    }
    void Delete(int AIndex) { qvAstExtractItem(fItems, AIndex).reset(); }
    std::unique_ptr<TastNode> Extract(const TastNode* AItem) {
        return qvAstExtractItem(fItems, AItem);
    }
    std::unique_ptr<TastNode> Extract(int AIndex) { return qvAstExtractItem(fItems, AIndex); }
    int Remove(const TastNode* AItem) { return qvAstRemoveItem(fItems, AItem); }
    int IndexOf(const TastNode* AItem) const { return qvAstIndexOfItem(fItems, AItem); }
    void Clear() { SetCount(0); }

    void GetMyChildren(TastNodeBaseList& AList) const override;
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // The items separated by "," and a space of kqvBreakInPart.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;

private:
    // Held in the node itself rather than in a list node of its own: a literal, the most
    // common node of a text, is then one node and its tokens.
    TastNodeItems fItems;
};

// The same list holding expressions only.
class TSQLExpressionItemWithExpressionList : public TSQLExpressionItemWithList {
    QV_AST_CLASS(TSQLExpressionItemWithExpressionList)

    TSQLExpressionItem* GetItems(int AIndex) const;
    void SetItems(int AIndex, std::unique_ptr<TSQLExpressionItem> AValue) {
        TSQLExpressionItemWithList::SetItems(AIndex, std::move(AValue));
    }
    int Add(std::unique_ptr<TSQLExpressionItem> AItem) {
        return TSQLExpressionItemWithList::Add(std::move(AItem));
    }
    void Insert(int AIndex, std::unique_ptr<TSQLExpressionItem> AItem) {
        TSQLExpressionItemWithList::Insert(AIndex, std::move(AItem));
    }
    std::unique_ptr<TSQLExpressionItem> Extract(const TSQLExpressionItem* AItem);
    std::unique_ptr<TSQLExpressionItem> Extract(int AIndex);

protected:
    using TSQLExpressionItemWithList::TSQLExpressionItemWithList;
};

// An argument or value list of expressions, written separated by "," and a space of
// kqvBreakInList.
class TSQLExpressionsList : public TastNodeWithList {
    QV_AST_CLASS(TSQLExpressionsList)
    const TastClassInfo* MinNodeClass() const override;

    TSQLExpressionItem* GetItems(int AIndex) const;
    void SetItems(int AIndex, std::unique_ptr<TSQLExpressionItem> AValue) {
        TastNodeWithList::SetItems(AIndex, std::move(AValue));
    }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TSQLExpressionsList(TqvBaseSQLContext* ASQLContext);
};

// Writes the items of AList with "," and a space of kqvBreakInList between them.
void qvBuildCommaList(TastNodeWithList* AList, TSQLBuilder* ABuilder,
                      const TSQLBuilderSelectFormat* AFormat);
