/*
 * Tells the component when the root query has changed, except during destruction.
 */
#include "model/query.h"

TqvQuery::TqvQuery(IqvQueryBuilder* AQueryBuilder)
    : TqvSubQuery(nullptr, AQueryBuilder) {}

void TqvQuery::DoAfterUpdated() {
    TqvSubQuery::DoAfterUpdated();
    if (!IsDestroying())
        QueryBuilder()->HandleQueryChanged();
}
