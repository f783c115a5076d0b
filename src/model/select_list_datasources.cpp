/*
 * Gives the select list and its rows what they need from datasources through free functions. Those
 * that take a datasource or a union part accept null and answer with null, an empty text or an
 * empty list, or do nothing.
 */
#include "model/select_list_datasources.h"

#include "core/sql/ast/statements/from_sources.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/union_sub_query.h"

TSQLFromSource* qvDatasourceFromSource(TqvDatasource* ADatasource) {
    return ADatasource ? ADatasource->FromSource() : nullptr;
}

TqvDatasource* qvDatasourceOfFromSource(const TSQLFromSource* ASource) {
    // The cast turns an owner of any other class into null.
    return dynamic_cast<TqvDatasource*>(qvDatasourceOfSource(ASource));
}

QString qvDatasourceNameInQuery(TqvDatasource* ADatasource) {
    return ADatasource ? ADatasource->NameInQuery() : QString();
}

TqvDatasourcesList qvUnionSubQueryDatasources(TqvUnionSubQuery* AUnionSubQuery) {
    TqvDatasourcesList datasources;
    // A union part without a FROM clause gives an empty list.
    if (AUnionSubQuery && AUnionSubQuery->FromClause())
        AUnionSubQuery->FromClause()->GetDatasources(datasources);
    return datasources;
}

void qvUpdateDatasourceChecks(TqvUnionSubQuery* AUnionSubQuery) {
    if (AUnionSubQuery && AUnionSubQuery->FromClause())
        AUnionSubQuery->FromClause()->UpdateChecks();
}

TqvDatasource* qvModelObjectAsDatasource(TqvQueryBuilderControlOwner* AObject) {
    return dynamic_cast<TqvDatasource*>(AObject);
}
