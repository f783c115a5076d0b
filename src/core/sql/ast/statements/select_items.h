#pragma once

#include "core/sql/ast/node_list.h"

class TSQLAliasExpression;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TastToken;

// One entry of a select list; the base writes nothing.
class TSQLSelectItem : public TastNode {
    QV_AST_CLASS(TSQLSelectItem)

protected:
    using TastNode::TastNode;
};

// *
class TSQLSelectItemAllColumns : public TSQLSelectItem {
    QV_AST_CLASS(TSQLSelectItemAllColumns)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSelectItem::TSQLSelectItem;
};

// t.* ; written through the bound FROM source's column prefix when there is one.
class TSQLSelectItemAllTableColumns : public TSQLSelectItem {
    QV_AST_CLASS(TSQLSelectItemAllTableColumns)
    QV_AST_CHILDREN(TSQLSelectItem, (TSQLDatabaseObject, DatabaseObject))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSelectItem::TSQLSelectItem;
};

// expression [[As] alias], or alias = expression.
class TSQLSelectItemExpression : public TSQLSelectItem {
    QV_AST_CLASS(TSQLSelectItemExpression)
    QV_AST_CHILDREN(TSQLSelectItem, (TSQLAliasExpression, Alias), (TSQLExpressionItem, Expression))

    // The token naming the item's output column: its alias, else the name part of a
    // column expression (brackets looked through); null for an unnamed expression.
    const TastToken* NameToken() const;

    // Without an alias, a bare column of a virtual field that the builder expands is
    // followed by an alias carrying the field's name.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSelectItem::TSQLSelectItem;

private:
    void BuildVirtualFieldAlias(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};

// The select list of a query block. All items belong to the list's SQL context.
class TSQLSelectItems : public TastNodeWithList {
    QV_AST_CLASS(TSQLSelectItems)
    const TastClassInfo* MinNodeClass() const override;

    // Asserts that the item exists and was made in the list's context.
    int Add(std::unique_ptr<TSQLSelectItem> AItem);
    TSQLSelectItem* GetItems(int AIndex) const { return ItemAs<TSQLSelectItem>(AIndex); }

    // The items separated by "," and a space of kqvBreakInList.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TSQLSelectItems(TqvBaseSQLContext* ASQLContext);
};

// The select mode after SELECT; the base writes nothing.
class TSQLSubQuerySelectMode : public TastNode {
    QV_AST_CLASS(TSQLSubQuerySelectMode)

protected:
    using TastNode::TastNode;
    // A space of index 3 and AKeyword.
    static void BuildModeKeyword(TSQLBuilder* ABuilder, const QString& AKeyword);
};

#define QV_SELECT_MODE_CLASS(TClass)                                                               \
    class TClass : public TSQLSubQuerySelectMode {                                                 \
        QV_AST_CLASS(TClass)                                                                       \
        void BuildSQLDirect(TSQLBuilder* ABuilder,                                                 \
                            const TSQLBuilderSelectFormat* AFormat) override;                      \
                                                                                                   \
    protected:                                                                                     \
        using TSQLSubQuerySelectMode::TSQLSubQuerySelectMode;                                      \
    };

QV_SELECT_MODE_CLASS(TSQLSubQuerySelectModeAll)
QV_SELECT_MODE_CLASS(TSQLSubQuerySelectModeDistinct)
QV_SELECT_MODE_CLASS(TSQLSubQuerySelectModeUnique)
QV_SELECT_MODE_CLASS(TSQLSubQuerySelectModeDistinctRow)

#undef QV_SELECT_MODE_CLASS
