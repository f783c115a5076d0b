#pragma once

#include "core/sql/ast/statements/select_statement.h"

#include <memory>

class IqvQueryBuilder;
class TqvQueryBuilderControlOwner;
class TqvSubQuery;

// What a model object hands down while the sub-selects of one of its syntax trees
// become proxies: itself as the loader, the tree's root and the component.
struct TInternalSubqueriesLoader {
    TqvQueryBuilderControlOwner* Loader = nullptr;
    TastNode* RootNode = nullptr;
    IqvQueryBuilder* QueryBuilder = nullptr;
};

// Stands in a syntax tree kept by a model object where a sub-select stood. It owns the
// sub-query of the model made from that sub-select and writes, clones and measures
// itself through it, so every copy of the tree shows the sub-query as it is now.
// The proxy is owned by its parent node; freeing it frees the sub-query.
class TqvSubSelectStatementProxy : public TSQLSubSelectStatementProxy {
    QV_AST_CLASS(TqvSubSelectStatementProxy)

    ~TqvSubSelectStatementProxy() override;

    // A proxy for ASubQuery, which stood below ASubQueryParent: creates the sub-query
    // with the loader as its model owner, gives it its role (a common table expression
    // when the parent is a WITH item) and loads the sub-select into it.
    static std::unique_ptr<TqvSubSelectStatementProxy>
    Create(TqvBaseSQLContext* ASQLContext, const TInternalSubqueriesLoader& AParam,
           TastNodeBase* ASubQueryParent, std::unique_ptr<TSQLSubSelectStatement> ASubQuery);

    // Null only when the sub-query was freed by its model owner before the proxy.
    TqvSubQuery* SubQuery() const { return fSubQuery; }
    // The model object that loaded the tree; null once it is gone.
    TqvQueryBuilderControlOwner* Owner() const { return fOwner; }
    TastNode* RootNode() const { return fRootNode; }

    // A fresh copy of the sub-query's result statement; the caller owns it.
    std::unique_ptr<TSQLSubSelectStatement>
    CreateSubSelectStatement(TqvBaseSQLContext* ASQLContext) const override;
    // The sub-query's result statement copied through the callbacks: a plain statement,
    // never a proxy.
    std::unique_ptr<TastNodeBase> ConditionalClone(TqvBaseSQLContext* ASQLContext,
                                                   const TastCloneFilter& AFilter,
                                                   const TastCloneMapping& AMapping) const override;
    // Writes the sub-query's cached tree, which stays for the next writer: comparing
    // conditions by their text writes each level once while a nesting loads.
    void BuildSQL(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // The result SELECT of the sub-query's first union part, owned by that part and
    // valid until its next change; null when there is none.
    TSQLSubQuerySelectExpression* FirstUnionSubQuery() const override;

    // Called by the loader when it is freed before the proxy.
    void LoaderDestroyed() { fOwner = nullptr; }

    // How many syntax-tree nodes the proxies of this thread copied and fixed up so far
    // to refresh the fields of their sub-queries: what a load or an edit costs, counted
    // (a refresh that copied the nested levels again made this grow with the square of
    // the depth).
    static long long FieldsRefreshNodesCount();

protected:
    using TSQLSubSelectStatementProxy::TSQLSubSelectStatementProxy;

private:
    void CheckContext(TqvBaseSQLContext* ASQLContext) const;
    // After every announced change of the sub-query: refreshes its output fields.
    void SubQueryUpdated(TqvObject* Sender);
    void SubQueryDestroyed(TqvObject* Sender);

    TqvSubQuery* fSubQuery = nullptr;
    TqvQueryBuilderControlOwner* fOwner = nullptr;
    TastNode* fRootNode = nullptr;
    int fSubqueryChangedHint = -1;
    // The sub-query's own level refers to a source around it (bound to it, or a
    // qualified column its own sources do not bind), as its last refresh found: its
    // fields depend on that source, so it never stands in with them.
    bool fRefersOutside = false;
};

// Replaces every sub-select owned by a node of the subtree (in a declared field or as a
// list item) by a proxy made with AParam, the node being the proxy's parent. The root
// itself is never replaced, proxies already in the tree stay, and the walk does not
// enter a proxy.
void qvMoveSubQueryInProxyRecursive(TastNodeBase* ANode, const TInternalSubqueriesLoader& AParam);
