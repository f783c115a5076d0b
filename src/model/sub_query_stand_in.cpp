#include "model/sub_query_stand_in.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/select_items.h"

#include <utility>

namespace {

// Stand-in scopes open on this thread; a cache being built sets it to zero meanwhile.
thread_local int tStandInScopes = 0;
// Caches being filled on this thread (each pause is one).
thread_local int tFillingCaches = 0;

// A select list of one column bound to a copy of AField. A scalar sub-query whose only
// field has an unknown type takes the type name from its select item, as it does from
// the statement the stand-in replaces.
std::unique_ptr<TSQLSelectItems> SelectItemOfField(TqvBaseSQLContext* ASQLContext,
                                                   const TqvMetadataField* AField) {
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(ASQLContext);
    column->SetMetadataField(AField);
    std::unique_ptr<TSQLSelectItemExpression> item = TSQLSelectItemExpression::Create(ASQLContext);
    item->SetExpression(TSQLExpressionColumn::Create(ASQLContext, std::move(column)));
    std::unique_ptr<TSQLSelectItems> items = TSQLSelectItems::Create(ASQLContext);
    items->Add(std::move(item));
    return items;
}

} // namespace

bool qvSubQueriesStandIn() {
    return tStandInScopes > 0;
}

TqvSubQueryStandInScope::TqvSubQueryStandInScope() {
    ++tStandInScopes;
}

TqvSubQueryStandInScope::~TqvSubQueryStandInScope() {
    --tStandInScopes;
}

bool qvFillingResultCache() {
    return tFillingCaches > 0;
}

TqvSubQueryStandInPause::TqvSubQueryStandInPause()
    : fSaved(std::exchange(tStandInScopes, 0)) {
    ++tFillingCaches;
}

TqvSubQueryStandInPause::~TqvSubQueryStandInPause() {
    --tFillingCaches;
    tStandInScopes = fSaved;
}

QV_AST_CLASS_IMPL(TqvSubQueryFieldsStandIn, TSQLSubSelectStatementProxy)

TqvSubQueryFieldsStandIn::~TqvSubQueryFieldsStandIn() = default;

std::unique_ptr<TqvSubQueryFieldsStandIn>
TqvSubQueryFieldsStandIn::Create(TqvBaseSQLContext* ASQLContext,
                                 const TqvMetadataFieldsList* AFields) {
    std::unique_ptr<TqvSubQueryFieldsStandIn> standIn = Create(ASQLContext);
    standIn->fFirst = TSQLSubQuerySelectExpression::Create(ASQLContext);
    standIn->fFirst->FieldsList()->Assign(AFields);
    if (AFields && AFields->Count() == 1)
        standIn->fFirst->SetSelectItems(SelectItemOfField(ASQLContext, AFields->GetItems(0)));
    return standIn;
}

std::unique_ptr<TSQLSubSelectStatement>
TqvSubQueryFieldsStandIn::CreateSubSelectStatement(TqvBaseSQLContext* ASQLContext) const {
    std::unique_ptr<TSQLSubSelectStatement> statement = TSQLSubSelectStatement::Create(ASQLContext);
    statement->Add(fFirst->Clone(ASQLContext));
    return statement;
}

std::unique_ptr<TastNodeBase>
TqvSubQueryFieldsStandIn::ConditionalClone(TqvBaseSQLContext* ASQLContext, const TastCloneFilter&,
                                           const TastCloneMapping& AMapping) const {
    std::unique_ptr<TastNodeBase> copy = DoClone(ASQLContext);
    if (AMapping)
        AMapping(this, copy.get());
    return copy;
}

std::unique_ptr<TastNodeBase>
TqvSubQueryFieldsStandIn::DoClone(TqvBaseSQLContext* ASQLContext) const {
    return Create(ASQLContext, fFirst->FieldsList());
}
