/*
 * Keeps a derived table in FROM in step with the sub-query of the model that defines it.
 * LoadFromAST finds the sub-query through the node's proxy, subscribes to its field updates and
 * its destruction and stores itself in the sub-query's fDerivedTable. Field updates, and
 * RefreshMetadata, end in LoadFieldsFromSubQuery, which copies the columns and matches them with
 * the alias's column list. Unsubscribe undoes the binding and has to run before fQuery is replaced
 * or goes away.
 */
#include "model/datasource_query.h"

#include "core/foundation/events.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/update_helpers.h"
#include "model/first_error.h"
#include "model/sub_query.h"
#include "model/sub_query_proxy.h"
#include "platform/runtime/exceptions.h"

TqvDatasourceQuery::~TqvDatasourceQuery() = default;

bool TqvDatasourceQuery::LoadFromAST(std::unique_ptr<TSQLFromSource> fs) {
    TqvModelUpdateScope update(this, QStringLiteral("LoadFromAST"));
    // The old sub-query is released while fQuery still points to it, before the base takes over
    // the new source.
    Unsubscribe();
    const bool joined = TqvDatasource::LoadFromAST(std::move(fs));
    auto* node = qvAstCast<TSQLFromQuery>(FromSource());
    auto* proxy = node ? dynamic_cast<TqvSubSelectStatementProxy*>(node->SubQuery()) : nullptr;
    fQuery = proxy ? proxy->SubQuery() : nullptr;
    if (fQuery) {
        fQuery->fDerivedTable = this;
        fQuery->Fields()->OnUpdateEvent().AddHandler(
            TNotifyEvent(this, &TqvDatasourceQuery::SubQueryFieldsUpdated));
        fQuery->OnDestroyEvent().AddHandler(
            TNotifyEvent(this, &TqvDatasourceQuery::SubQueryDestroyed));
    }
    return joined;
}

void TqvDatasourceQuery::Unsubscribe() {
    if (!fQuery)
        return;
    fQuery->Fields()->OnUpdateEvent().RemoveHandler(
        TNotifyEvent(this, &TqvDatasourceQuery::SubQueryFieldsUpdated));
    fQuery->OnDestroyEvent().RemoveHandler(
        TNotifyEvent(this, &TqvDatasourceQuery::SubQueryDestroyed));
    // The back pointer is cleared just when it still names this datasource, since another one may
    // have claimed the sub-query meanwhile.
    if (fQuery->fDerivedTable == this)
        fQuery->fDerivedTable = nullptr;
    fQuery = nullptr;
}

// Unlike a CTE reference, the datasource is not freed when its sub-query dies, merely unbound.
void TqvDatasourceQuery::SubQueryDestroyed(TqvObject*) {
    Unsubscribe();
}

void TqvDatasourceQuery::Destroy() {
    TqvFirstError errors;
    errors.Run([this] { Unsubscribe(); });
    errors.Run([this] { TqvDatasource::Destroy(); });
    errors.Rethrow();
}

void TqvDatasourceQuery::SwitchToSubqueryTab() {
    if (fQuery)
        QueryBuilder()->SetActiveSubQuery(fQuery);
}

// ---- fields from the sub-query ----

void TqvDatasourceQuery::SubQueryFieldsUpdated(TqvObject*) {
    LoadFieldsFromSubQuery();
}

void TqvDatasourceQuery::RefreshMetadata() {
    LoadFieldsFromSubQuery();
}

void TqvDatasourceQuery::LoadFieldsFromSubQuery() {
    TqvMetadataFieldsList* fields = Fields();
    if (!fields || !fQuery || IsDestroying())
        return;
    TSQLFromSource* node = FromSource();
    qvInUpdateBracket(*fields, [&] {
        fields->Assign(fQuery->Fields());
        TastAliasExpressionsList* names = node->ColumnNamesList();
        if (!names)
            return;
        // The alias's column list names every output column, no more and no fewer.
        for (int i = 0; i < fields->Count(); ++i) {
            // With names (a, b) over three columns, the first two columns take a and b, and the
            // third adds a copy of its own name to the list. Five names over three columns are cut
            // to three below.
            TqvMetadataField* field = fields->GetItems(i);
            if (i < names->Count()) {
                field->SetNameAlias(names->GetItems(i));
                continue;
            }
            QV_ASSERT_MSG(field->Name() && field->Name()->Count() > 0,
                          "A column of a derived table has a name");
            std::unique_ptr<TSQLAliasExpression> name = TSQLAliasExpression::Create(SQLContext());
            name->SetAlias(
                qvAstDowncast<TastToken>(field->Name()->GetItems(0)->Clone(SQLContext())));
            names->Add(std::move(name));
        }
        if (names->Count() > fields->Count())
            names->SetCount(fields->Count());
    });
    SortAndCustomizeFields();
}
