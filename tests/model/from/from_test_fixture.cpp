#include "from_test_fixture.h"

#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/union_sub_query.h"

FromTest::FromTest() {
    fComponent.SQLContext()->SetSyntaxProvider(fProvider.get());
}

TqvUnionSubQuery* FromTest::Load(const QString& ASQL) {
    fComponent.LoadQuery(ASQL);
    return Root()->FirstSelect();
}

QString FromTest::Normalized(const QString& ASQL) {
    std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(ASQL);
    return fComponent.TextOf(statement.get());
}

QString FromTest::Sql() {
    return Root()->SQL();
}

namespace {

QString NameOf(TqvDatasource* ADatasource) {
    if (!ADatasource->Alias().isEmpty())
        return ADatasource->Alias();
    TqvBaseSQLContext* context = ADatasource->SQLContext();
    return ADatasource->DatasourceAST()->GetSimpleExpression(context->SQLBuilderExpression());
}

} // namespace

TqvDatasource* FromTest::Datasource(TqvUnionSubQuery* APart, const QString& AName) {
    TqvDatasourcesList datasources;
    APart->FromClause()->GetDatasources(datasources);
    for (TqvDatasource* datasource : std::as_const(datasources))
        if (NameOf(datasource).compare(AName, Qt::CaseInsensitive) == 0)
            return datasource;
    return nullptr;
}

QStringList FromTest::DatasourceNames(TqvUnionSubQuery* APart) {
    TqvDatasourcesList datasources;
    APart->FromClause()->GetDatasources(datasources);
    QStringList names;
    for (TqvDatasource* datasource : std::as_const(datasources))
        names.append(NameOf(datasource));
    return names;
}

void FromTest::ProviderChanged() {
    Context()->OnSyntaxProviderChangedEvent().Fire(Context());
}
