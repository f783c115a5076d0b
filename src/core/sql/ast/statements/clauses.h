#pragma once

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"

#include <QString>

#include <memory>

class TSQLBuilderItemsListFormat;
class TSQLSubSelectStatement;
class TastAliasExpressionsList;
class TqvMetadataFieldsList;

enum TSQLOrderByOrders { obAsc, obDesc };
enum TSQLOrderByNullOrdering { obnDefault, obnNullsFirst, obnNullsLast };
enum TSQLGroupByType { gbtNone, gbtCube, gbtRollup };

// One common table expression: name [(columns)] As (sub-select).
class TSQLWithClauseItem : public TastNode {
    QV_AST_CLASS(TSQLWithClauseItem)
    QV_AST_CHILDREN(TastNode, (TastTokenIdentifier, Name),
                    (TastAliasExpressionsList, ColumnNamesList), (TSQLSubSelectStatement, SubQuery))

    ~TSQLWithClauseItem() override;

    // The item's output fields; empty until the fix-up pass resolves the item, and
    // never copied by assignment.
    TqvMetadataFieldsList* FieldsList() const;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TSQLWithClauseItem(TqvBaseSQLContext* ASQLContext);

private:
    mutable std::unique_ptr<TqvMetadataFieldsList> fFieldsList; // made on first use
};

// With [Recursive] item, item ... ; a line break follows every comma.
class TSQLWithClause : public TastNodeWithList {
    QV_AST_CLASS(TSQLWithClause)
    const TastClassInfo* MinNodeClass() const override;
    // The RECURSIVE word as written; null when absent.
    QV_AST_CHILDREN(TastNodeWithList, (TastTokenKeyword, Recursive))

    TSQLWithClauseItem* GetItems(int AIndex) const { return ItemAs<TSQLWithClauseItem>(AIndex); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TSQLWithClause(TqvBaseSQLContext* ASQLContext);
};

// The expressions of GROUP BY, or *, optionally as CUBE or ROLLUP.
class TSQLGroupByList : public TSQLExpressionsList {
    QV_AST_CLASS(TSQLGroupByList)

    bool GroupByStar = false;
    TSQLGroupByType GroupByType = gbtNone;

    // "Group By".
    void BuildGroupByKeywords(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionsList::TSQLExpressionsList;
};

// expression [Desc] [Nulls First|Last] [dialect words].
class TSQLOrderByItem : public TastNode {
    QV_AST_CLASS(TSQLOrderByItem)
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, Expression), (TastNodeWithList, PostExpression))

    TSQLOrderByOrders Sort = obAsc;
    TSQLOrderByNullOrdering NullOrdering = obnDefault;

    void BuildSortOrder(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildNullOrdering(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// The items of ORDER BY; the statement writes the keywords around them.
class TSQLOrderByClause : public TastNodeWithList {
    QV_AST_CLASS(TSQLOrderByClause)
    const TastClassInfo* MinNodeClass() const override;

    // ORDER SIBLINGS BY.
    bool Siblings = false;

    TSQLOrderByItem* GetItems(int AIndex) const { return ItemAs<TSQLOrderByItem>(AIndex); }
    void SetItems(int AIndex, std::unique_ptr<TSQLOrderByItem> AValue) {
        TastNodeWithList::SetItems(AIndex, std::move(AValue));
    }

    // "Order [Siblings] By".
    void BuildOrderByKeywords(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The items separated as AListFormat asks.
    void BuildOrderByList(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                          const TSQLBuilderItemsListFormat* AListFormat);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TSQLOrderByClause(TqvBaseSQLContext* ASQLContext);
};

// name As (definition).
class TSQLWindowItem : public TastNode {
    QV_AST_CLASS(TSQLWindowItem)
    QV_AST_CHILDREN(TastNode, (TastTokenIdentifier, Name), (TastNodeWithList, Definition))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// The named windows of WINDOW; the query block writes the keyword.
class TSQLWindowClause : public TastNodeWithList {
    QV_AST_CLASS(TSQLWindowClause)
    const TastClassInfo* MinNodeClass() const override;

    TSQLWindowItem* GetItems(int AIndex) const { return ItemAs<TSQLWindowItem>(AIndex); }
    void SetItems(int AIndex, std::unique_ptr<TSQLWindowItem> AValue) {
        TastNodeWithList::SetItems(AIndex, std::move(AValue));
    }

    // "Window".
    void BuildWindowKeyword(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The items separated by "," placed as AListFormat (may be null) asks.
    void BuildWindowList(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                         const TSQLBuilderItemsListFormat* AListFormat);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TSQLWindowClause(TqvBaseSQLContext* ASQLContext);
};

// The new name of a renamed field, kept in a field-rename dictionary.
class TqvNewFieldName : public TqvObject {
public:
    explicit TqvNewFieldName(const QString& ANewFieldName)
        : fNewFieldName(ANewFieldName) {}
    const QString& NewFieldName() const { return fNewFieldName; }

private:
    QString fNewFieldName;
};
