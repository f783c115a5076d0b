#pragma once

#include "core/sql/ast/node_list.h"

#include <QString>

#include <memory>

class TSQLExpressionItem;
class TSQLFetchFirstClause;
class TSQLFromClause;
class TSQLGroupByList;
class TSQLOrderByClause;
class TSQLResultOffsetClause;
class TSQLSelectItem;
class TSQLSelectItems;
class TSQLSubQuerySelectExpression;
class TSQLSubQuerySelectMode;
class TSQLWindowClause;
class TSQLWithClause;
class TqvMetadataFieldsList;

// One part of a union: a query block or a bracketed union group. UnionOperator and
// All are written in front of every part but the first.
class TSQLSubQueryExpression : public TastNode {
    QV_AST_CLASS(TSQLSubQueryExpression)

    QString UnionOperator = QStringLiteral("Union");
    bool All = false;

    // The operator keyword, then " All" when All is set.
    void BuildUnionOperator(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The operator's text as one build of ABuilder.
    QString GetSimpleUnionOperator(TSQLBuilder* ABuilder);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;

protected:
    using TastNode::TastNode;
};

// Union parts joined by their operators; owns the parts.
class TSQLSubQueryExpressions : public TSQLSubQueryExpression {
    QV_AST_CLASS(TSQLSubQueryExpressions)

    ~TSQLSubQueryExpressions() override;

    virtual TSQLSubQueryExpression* GetItems(int AIndex) const;
    virtual int GetCount() const;
    int Count() const { return GetCount(); }
    virtual int Add(std::unique_ptr<TSQLSubQueryExpression> APart);
    // Removes and frees APart; answers its former index, or -1.
    virtual int Remove(const TSQLSubQueryExpression* APart);
    virtual void Delete(int AIndex);
    // Take a part out without freeing it; null when APart is not a part.
    virtual std::unique_ptr<TSQLSubQueryExpression> Extract(const TSQLSubQueryExpression* APart);
    virtual std::unique_ptr<TSQLSubQueryExpression> Extract(int AIndex);
    virtual void Clear();
    // The first query block, searching nested groups; null when there is none.
    virtual TSQLSubQuerySelectExpression* FirstUnionSubQuery() const;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void GetMyChildren(TastNodeBaseList& AList) const override;
    // The parts with their operators; nested groups in brackets.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubQueryExpression::TSQLSubQueryExpression;

private:
    void BuildPart(TSQLSubQueryExpression* APart, TSQLBuilder* ABuilder,
                   const TSQLBuilderSelectFormat* AFormat);
    void FreeParts();

    TastNodeItems fExpressions;
};

// A SELECT statement used as a sub-query: WITH, the union parts, then the
// statement-level ORDER BY, OFFSET and FETCH FIRST.
class TSQLSubSelectStatement : public TSQLSubQueryExpressions {
    QV_AST_CLASS(TSQLSubSelectStatement)
    QV_AST_CHILDREN(TSQLSubQueryExpressions, (TSQLWithClause, WithClause),
                    (TSQLOrderByClause, OrderBy), (TSQLResultOffsetClause, ResultOffset),
                    (TSQLFetchFirstClause, FetchFirst))

    void BuildWithClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildSelects(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildOrderByClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildResultOffsetClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildFetchFirstClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // The WITH clause first, so that the body sees the statistics of its CTEs.
    int CalcStatisticsRecursive() override;

protected:
    using TSQLSubQueryExpressions::TSQLSubQueryExpressions;
};

// The root statement of a tree; written inside one global indent.
class TSQLSelectStatement : public TSQLSubSelectStatement {
    QV_AST_CLASS(TSQLSelectStatement)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLSubSelectStatement::TSQLSubSelectStatement;
};

// Stands in a tree for a sub-query that the query model owns. It writes and clones as
// the statement that CreateSubSelectStatement makes, hides it from traversals, and
// refuses the list operations of a union group.
class TSQLSubSelectStatementProxy : public TSQLSubSelectStatement {
    QV_AST_CLASS(TSQLSubSelectStatementProxy)

    // A new statement, owned by the caller, for the proxied sub-query. The model's
    // proxy class supplies it; here it raises an abstract error.
    virtual std::unique_ptr<TSQLSubSelectStatement>
    CreateSubSelectStatement(TqvBaseSQLContext* ASQLContext) const;

    // A new proxy of AProxyClass (this class or a descendant) in ASQLContext that takes
    // ASubQuery over; AOwner is the node whose field or item the proxy replaces.
    static std::unique_ptr<TSQLSubSelectStatementProxy>
    CreateProxy(const TastClassInfo* AProxyClass, TqvBaseSQLContext* ASQLContext, TqvObject* AParam,
                TastNodeBase* AOwner, std::unique_ptr<TSQLSubSelectStatement> ASubQuery);
    // True for a sub-select that a proxy may take over; a proxy itself is not one.
    static bool IsReplaceable(const TastNodeBase* ANode);

    void BuildSQL(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void GetMyChildren(TastNodeBaseList& AList) const override;
    void Assign(const TqvPersistent* ASource) override;

    TSQLSubQueryExpression* GetItems(int AIndex) const override;
    int GetCount() const override;
    int Add(std::unique_ptr<TSQLSubQueryExpression> APart) override;
    int Remove(const TSQLSubQueryExpression* APart) override;
    void Delete(int AIndex) override;
    std::unique_ptr<TSQLSubQueryExpression> Extract(const TSQLSubQueryExpression* APart) override;
    std::unique_ptr<TSQLSubQueryExpression> Extract(int AIndex) override;
    void Clear() override;
    TSQLSubQuerySelectExpression* FirstUnionSubQuery() const override;

protected:
    using TSQLSubSelectStatement::TSQLSubSelectStatement;
    std::unique_ptr<TastNodeBase> DoClone(TqvBaseSQLContext* ASQLContext) const override;
    // The second step of CreateProxy: the model's proxy class keeps the sub-select it
    // stands for; the base holds none and frees it.
    virtual void TakeOverSubQuery(TqvObject* AParam, TastNodeBase* AOwner,
                                  std::unique_ptr<TSQLSubSelectStatement> ASubQuery);
};

// One query block: Select [mode] items [From] [Where] [Group By] [Having] [Window]
// [Order By] [Offset] [Fetch First].
class TSQLSubQuerySelectExpression : public TSQLSubQueryExpression {
    QV_AST_CLASS(TSQLSubQuerySelectExpression)
    QV_AST_CHILDREN(TSQLSubQueryExpression, (TSQLSubQuerySelectMode, SelectMode),
                    (TSQLSelectItems, SelectItems), (TSQLFromClause, From),
                    (TSQLExpressionItem, Where), (TSQLGroupByList, GroupBy),
                    (TSQLExpressionItem, Having), (TSQLWindowClause, Window),
                    (TSQLOrderByClause, OrderBy), (TSQLResultOffsetClause, ResultOffset),
                    (TSQLFetchFirstClause, FetchFirst))

    ~TSQLSubQuerySelectExpression() override;

    // The block's output fields; filled by the fix-up pass, never copied.
    TqvMetadataFieldsList* FieldsList() const;
    // The sources whose fields a star item of this block's select list selects: the
    // bound source of t.*, every source of the FROM clause (nested groups flattened)
    // for *; none without a FROM clause, for an unbound t.* and for other items.
    TSQLFromSourcesList GetStarItemSources(const TSQLSelectItem* AItem) const;

    void BuildSelectList(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildSelectMode(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildSelectListItems(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildFromClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildWhereClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildGroupByClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildHavingClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildWindowClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildOrderByClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildResultOffsetClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildFetchFirstClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // Feeds the output fields from the select items, then merges the children.
    int CalcStatistics() override;

protected:
    explicit TSQLSubQuerySelectExpression(TqvBaseSQLContext* ASQLContext);

private:
    mutable std::unique_ptr<TqvMetadataFieldsList> fFieldsList; // made on first use
};

// The ORDER BY, OFFSET and FETCH FIRST parts shared by statements and query blocks.
void qvBuildOrderByPart(TSQLOrderByClause* AOrderBy, TSQLBuilder* ABuilder,
                        const TSQLBuilderSelectFormat* AFormat);
void qvBuildTrailingPart(TastNode* AClause, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat);
