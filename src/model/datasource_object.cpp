/*
 * Binds a FROM item that names a common table expression to the model's sub-query for it, and
 * works out the names the item shows. LoadFromAST clears fLoadingCompleted; the next
 * DoAfterUpdated sets it and calls FinalizeLoading, which stores two borrowed pointers, to the
 * sub-query and to the CTE's column list, and subscribes to their events. UnbindCTE undoes this
 * before a reload, before destruction and when either of the two dies. Updates of the column list
 * flow through CTEFieldsUpdated into the datasource's own fields.
 */
#include "model/datasource_object.h"

#include "core/foundation/events.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "model/first_error.h"
#include "model/sub_query.h"
#include "model/sub_query_proxy.h"
#include "platform/runtime/exceptions.h"

TqvDataSourceObject::~TqvDataSourceObject() = default;

TSQLFromObject* TqvDataSourceObject::DatasourceAST() const {
    // The unchecked cast relies on LoadFromAST, which asserts that the source is a TSQLFromObject.
    return static_cast<TSQLFromObject*>(FromSource());
}

TSQLDatabaseObject* TqvDataSourceObject::DatabaseObject() const {
    return DatasourceAST() ? DatasourceAST()->FromObj() : nullptr;
}

QString TqvDataSourceObject::ObjectName() const {
    TSQLDatabaseObject* name = DatabaseObject();
    return name ? name->Clone(SQLContext())->SimpleSQL(SQLContext()->SQLBuilderExpression())
                : QString();
}

bool TqvDataSourceObject::LoadFromAST(std::unique_ptr<TSQLFromSource> fs) {
    QV_ASSERT(qvAstCast<TSQLFromObject>(fs.get()) != nullptr);
    // A reload binds the CTE afresh.
    UnbindCTE();
    const bool joined = TqvDatasource::LoadFromAST(std::move(fs));
    fLoadingCompleted = false;
    QV_ASSERT(qvAstCast<TSQLFromObject>(FromSource()) != nullptr);
    return joined;
}

void TqvDataSourceObject::DoAfterUpdated() {
    TqvDatasource::DoAfterUpdated();
    // The flag is set before the call, so an update that ends inside FinalizeLoading does not
    // start it again.
    if (!fLoadingCompleted && !IsDestroying()) {
        fLoadingCompleted = true;
        FinalizeLoading();
    }
}

void TqvDataSourceObject::FinalizeLoading() {
    // Dropping an earlier binding first lets this public method run again without adding its
    // handlers twice.
    UnbindCTE();
    TSQLWithClauseItem* item = DatasourceAST() ? DatasourceAST()->CTEObject() : nullptr;
    if (!item)
        return;
    auto* proxy = dynamic_cast<TqvSubSelectStatementProxy*>(item->SubQuery());
    QV_ASSERT_MSG(proxy != nullptr && proxy->SubQuery() != nullptr,
                  "A common table expression stands for a sub-query of the model");
    fSubQueryCTE = proxy->SubQuery();
    QV_ASSERT(fSubQueryCTE->SubQueryCTEItemAST() != nullptr);
    fSubQueryCTE->OnDestroyEvent().AddHandler(
        TNotifyEvent(this, &TqvDataSourceObject::CTEDestroyed));
    // The column list may be null. When present, its destruction is watched too, so losing the
    // list ends this datasource just as losing the sub-query does.
    fCTEFields = item->FieldsList();
    if (fCTEFields) {
        fCTEFields->OnUpdateEvent().AddHandler(
            TNotifyEvent(this, &TqvDataSourceObject::CTEFieldsUpdated));
        fCTEFields->OnDestroyEvent().AddHandler(
            TNotifyEvent(this, &TqvDataSourceObject::CTEDestroyed));
    }
}

void TqvDataSourceObject::UnbindCTE() {
    if (fCTEFields) {
        fCTEFields->OnUpdateEvent().RemoveHandler(
            TNotifyEvent(this, &TqvDataSourceObject::CTEFieldsUpdated));
        fCTEFields->OnDestroyEvent().RemoveHandler(
            TNotifyEvent(this, &TqvDataSourceObject::CTEDestroyed));
        fCTEFields = nullptr;
    }
    if (fSubQueryCTE) {
        fSubQueryCTE->OnDestroyEvent().RemoveHandler(
            TNotifyEvent(this, &TqvDataSourceObject::CTEDestroyed));
        fSubQueryCTE = nullptr;
    }
}

void TqvDataSourceObject::CTEFieldsUpdated(TqvObject*) {
    QV_ASSERT(fSubQueryCTE != nullptr);
    TqvMetadataFieldsList* fields = Fields();
    if (!fields || !fCTEFields)
        return;
    qvInUpdateBracket(*fields, [&] { fields->Assign(fCTEFields); });
    SortAndCustomizeFields();
}

void TqvDataSourceObject::CTEDestroyed(TqvObject*) {
    // A FROM item that names a common table expression goes with it.
    UnbindCTE();
    // During its own destruction the datasource must not be freed a second time.
    if (!IsDestroying())
        Free();
}

void TqvDataSourceObject::Destroy() {
    // The steps run separately, so the base is destroyed even if unbinding throws; the error is
    // passed on at the end. Unbinding comes first, which keeps CTE events from reaching a
    // half-destroyed object.
    TqvFirstError errors;
    errors.Run([this] { UnbindCTE(); });
    errors.Run([this] { TqvDatasource::Destroy(); });
    errors.Rethrow();
}

// ---- names ----

QString TqvDataSourceObject::GetObjectNameInQuery() {
    if (fSubQueryCTE && fSubQueryCTE->SubQueryCTEItemAST()->Name())
        return fSubQueryCTE->SubQueryCTEItemAST()->Name()->SimpleSQL(
            SQLContext()->SQLBuilderExpression());
    return TqvDatasource::GetObjectNameInQuery();
}

namespace {

// The text of ANode written by a builder with AModel's settings.
QString TextByCopyOf(TastNode* ANode, const TSQLBuilderFast* AModel) {
    // AModel is const and shared, so its settings are copied to a local builder that can do the
    // writing.
    TSQLBuilderFast builder;
    builder.Assign(AModel);
    return ANode->SimpleSQL(&builder);
}

} // namespace

QString TqvDataSourceObject::GetDataSourceName() {
    TSQLDatabaseObject* name = DatabaseObject();
    if (!name)
        return TqvDatasource::GetDataSourceName();
    TqvBaseSQLContext* context = SQLContext();
    auto sourceExpression = [&] {
        TSQLBuilderFast builder;
        builder.Assign(context->SQLBuilderExpression());
        return DatasourceAST()->GetSimpleExpression(&builder);
    };
    // With alias o for orders the result is "o (orders)".
    const QString alias = Alias();
    if (!alias.isEmpty())
        return alias + QStringLiteral(" (") + sourceExpression() + QStringLiteral(")");
    const TSQLBuilderFast* nonQuoted = context->SQLBuilderExpressionNonQuoted();
    if (TqvMetadataObject* object = MetadataObject()) {
        QString text = QueryBuilder()->GetUseAltNames() && !object->AltName().isEmpty()
                           ? sourceExpression()
                           : object->NameStrNotQuoted();
        // For orders in schema sales this gives "orders (sales)"; if prefix skipping leaves
        // nothing, no brackets are added.
        if (object->Database() || object->Schema()) {
            std::unique_ptr<TSQLQualifiedName> prefix =
                object->GetNameAsObject(true, true, false, nonQuoted->ObjectPrefixSkipping());
            if (prefix && prefix->Count() > 0)
                text += QStringLiteral(" (") + TextByCopyOf(prefix.get(), nonQuoted) +
                        QStringLiteral(")");
        }
        return text;
    }
    // Without a metadata object the name as written is used: item 0 comes first and the remaining
    // parts follow in brackets, while a single part stands alone.
    if (name->Count() >= 2) {
        std::unique_ptr<TSQLQualifiedName> prefix = name->GetNameWithoutNames(1);
        return name->GetItems(0)->Token() + QStringLiteral(" (") +
               TextByCopyOf(prefix.get(), nonQuoted) + QStringLiteral(")");
    }
    return name->Count() == 1 ? name->GetItems(0)->Token() : QString();
}
