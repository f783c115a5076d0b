/*
 * Generates query names that no sub-query of the component carries yet and finds the object that
 * supplies the editing services. The name generator takes numbers from those services and tests
 * each candidate against the root query and its descendants, ignoring case.
 */
#include "model/query_builder_editing.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/tokens.h"
#include "model/datasource_query.h"
#include "model/query.h"
#include "model/query_builder_intf.h"

namespace {

// A component without editing services edits with these.
IqvQueryBuilderEditing gDefaultServices;

// The WITH item's name wins over a derived table's alias; a sub-query with neither yields a null
// string.
QString SubQueryName(const TqvSubQuery* ASubQuery) {
    if (TSQLWithClauseItem* item = ASubQuery->SubQueryCTEItemAST(); item && item->Name())
        return item->Name()->Token();
    if (TqvDatasourceQuery* derived = ASubQuery->SubQueryDerivedTable())
        return derived->Alias();
    return QString();
}

bool IsQueryNameUsed(IqvQueryBuilder* AQueryBuilder, const QString& AName) {
    TqvQuery* root = AQueryBuilder->Query();
    if (!root)
        return false;
    QList<TqvSubQuery*> subQueries = root->GetChildrenRecursive<TqvSubQuery>(true);
    subQueries.prepend(root);
    for (const TqvSubQuery* subQuery : std::as_const(subQueries))
        if (SubQueryName(subQuery).compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

IqvQueryBuilderEditing& qvEditingServices(IqvQueryBuilder* AQueryBuilder) {
    // The cast also yields null for a null component; users of the fallback share one name
    // counter.
    if (auto* services = dynamic_cast<IqvQueryBuilderEditing*>(AQueryBuilder))
        return *services;
    return gDefaultServices;
}

QString qvCreateUniqueQueryNameStr(IqvQueryBuilderHolder* AQueryBuilder, const QString& ABase) {
    IqvQueryBuilder* queryBuilder = AQueryBuilder->QueryBuilderIntf();
    const QString base = ABase.isEmpty() ? QStringLiteral("Query") : ABase;
    IqvQueryBuilderEditing& services = qvEditingServices(queryBuilder);
    QString name;
    // A rejected number is spent: with Query1 taken, a fresh counter gives Query2.
    do
        name = base + QString::number(services.NextQueryNameNumber());
    while (IsQueryNameUsed(queryBuilder, name));
    return name;
}
