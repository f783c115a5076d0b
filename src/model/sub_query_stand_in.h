#pragma once

// Working out the output fields of one sub-query needs a fixed-up copy of its statement,
// but not of the statements nested in it: their fields are known already, since nested
// sub-queries announce their changes before the sub-queries around them. While a
// TqvSubQueryStandInScope lives, a proxy copied on this thread gives a stand-in that
// offers only its sub-query's fields, and the model builds trees afresh instead of
// copying cached ones (which hold whole copies of the nested statements). So each level
// of a deep nesting copies and fixes up its own level only, and a load or an edit costs
// time linear in the depth instead of its square.

#include "core/sql/ast/statements/select_statement.h"

#include <memory>

class TqvMetadataFieldsList;

// True while a stand-in scope lives on this thread and no cache is being built.
bool qvSubQueriesStandIn();

class TqvSubQueryStandInScope {
public:
    TqvSubQueryStandInScope();
    ~TqvSubQueryStandInScope();
    TqvSubQueryStandInScope(const TqvSubQueryStandInScope&) = delete;
    TqvSubQueryStandInScope& operator=(const TqvSubQueryStandInScope&) = delete;
};

// True while a model object of this thread fills its cache.
bool qvFillingResultCache();

// Suspends the stand-ins while a model object fills its cache: a cached tree always
// holds the whole statements.
class TqvSubQueryStandInPause {
public:
    TqvSubQueryStandInPause();
    ~TqvSubQueryStandInPause();
    TqvSubQueryStandInPause(const TqvSubQueryStandInPause&) = delete;
    TqvSubQueryStandInPause& operator=(const TqvSubQueryStandInPause&) = delete;

private:
    int fSaved;
};

// Stands where a nested sub-query stood in such a copy. The fix-up does not enter it
// (it has no children) and finds the sub-query's fields on its first SELECT, an empty
// query block kept outside the tree.
class TqvSubQueryFieldsStandIn : public TSQLSubSelectStatementProxy {
    QV_AST_CLASS(TqvSubQueryFieldsStandIn)

    ~TqvSubQueryFieldsStandIn() override;

    static std::unique_ptr<TqvSubQueryFieldsStandIn> Create(TqvBaseSQLContext* ASQLContext,
                                                            const TqvMetadataFieldsList* AFields);

    TSQLSubQuerySelectExpression* FirstUnionSubQuery() const override { return fFirst.get(); }
    // A statement of the empty query block; the stand-in is never written as SQL.
    std::unique_ptr<TSQLSubSelectStatement>
    CreateSubSelectStatement(TqvBaseSQLContext* ASQLContext) const override;
    // Copies of the stand-in stand in as well, with the same fields.
    std::unique_ptr<TastNodeBase> ConditionalClone(TqvBaseSQLContext* ASQLContext,
                                                   const TastCloneFilter& AFilter,
                                                   const TastCloneMapping& AMapping) const override;

protected:
    using TSQLSubSelectStatementProxy::TSQLSubSelectStatementProxy;
    std::unique_ptr<TastNodeBase> DoClone(TqvBaseSQLContext* ASQLContext) const override;

private:
    std::unique_ptr<TSQLSubQuerySelectExpression> fFirst;
};
