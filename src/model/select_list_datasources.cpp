#include "model/select_list_datasources.h"

#include "core/sql/ast/statements/from_sources.h"

// The datasource classes of the FROM side are not part of the model yet: until they
// are, a union part has no datasources and no FROM node belongs to one.

TSQLFromSource* qvDatasourceFromSource(TqvDatasource*) {
    return nullptr;
}

TqvDatasource* qvDatasourceOfFromSource(const TSQLFromSource* ASource) {
    return ASource ? static_cast<TqvDatasource*>(ASource->Data) : nullptr;
}

QString qvDatasourceNameInQuery(TqvDatasource*) {
    return QString();
}

TqvDatasourcesList qvUnionSubQueryDatasources(TqvUnionSubQuery*) {
    return {};
}

void qvUpdateDatasourceChecks(TqvUnionSubQuery*) {}

TqvDatasource* qvModelObjectAsDatasource(TqvQueryBuilderControlOwner*) {
    return nullptr;
}
