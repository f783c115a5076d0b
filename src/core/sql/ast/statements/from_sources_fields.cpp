// The fields each kind of FROM source offers to the columns bound to it, with the
// statistics every such field carries, and what a bound name sees of its source.

#include "core/sql/ast/statements/from_sources.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_parameter.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <QStringList>

namespace {

// The container that field loading needs; its absence is a programming error.
const TqvMetadataContainer* RequireContainer(const TqvBaseSQLContext* AContext) {
    const TqvMetadataContainer* container = AContext->MetadataContainer();
    QV_ASSERT(container != nullptr);
    return container;
}

// Server field loading: the syntax provider makes the fields query for an object
// expression (or, with AProcedureParams, for a procedure call) and the SQL context hands
// it to the metadata provider, which fills AFields. Without a metadata provider the
// syntax provider raises "Metadata provider is not specified".
void LoadFieldsFromServer(TqvBaseSQLContext* AContext, QObject* AConnection,
                          const QString& AExpression, const QString* AProcedureParams,
                          TqvMetadataFieldsList* AFields) {
    const TqvBaseSyntaxProvider* provider = AContext->SyntaxProvider();
    QV_ASSERT(provider != nullptr);
    const QString query =
        AProcedureParams
            ? provider->GetQueryToLoadFieldsForProcedure(QString(), AExpression, *AProcedureParams)
            : provider->GetQueryToLoadFieldsForObject(QString(), AExpression);
    AContext->LoadFieldsForQuery(AConnection, query, AFields);
}

// Gives every field of AFields fresh statistics of one object and one column: the
// schema object AObject with its full name and its own field at the same index, or,
// without an object, the name AName.
void SetFieldStatistics(TqvMetadataFieldsList* AFields, TqvMetadataObject* AObject,
                        const TSQLQualifiedName* AName) {
    const TSQLQualifiedName* objectName = AObject ? AObject->FullName() : AName;
    if (!objectName)
        return;
    for (int i = 0; i < AFields->Count(); ++i) {
        TqvMetadataField* field = AFields->GetItems(i);
        field->PrepareStatsCollections();
        field->UsedDatabaseObjects()->Clear();
        field->UsedDatabaseObjectColumns()->Clear();
        field->UsedDatabaseObjects()->AddObject(AObject, objectName);
        TqvMetadataField* own = AObject ? AObject->GetFields()->GetItems(i) : nullptr;
        field->UsedDatabaseObjectColumns()->AddColumn(AObject, objectName, own, field->Name());
    }
}

// The fields a source bound to the schema object AObject offers: copies of its fields
// with their statistics, made once and shared by all such sources while the object's
// fields and names stay as they were.
std::shared_ptr<TqvMetadataFieldsList> ObjectSourceFields(TqvMetadataObject* AObject) {
    if (std::shared_ptr<TqvMetadataFieldsList> kept = AObject->KeptSourceFields())
        return kept;
    std::shared_ptr<TqvMetadataFieldsList> fields =
        TqvMetadataFieldsList::Create(nullptr, AObject->SQLContext());
    fields->Assign(AObject->GetFields());
    SetFieldStatistics(fields.get(), AObject, nullptr);
    AObject->KeepSourceFields(fields);
    return fields;
}

// Loads the fields of a bound schema object that are not loaded yet. A container that
// works offline asks no server; a virtual object gets its fields from its expression.
void LoadObjectFields(TqvMetadataObject* AObject, QObject* AConnection) {
    if (!AObject->GetFields()->Loaded())
        AObject->LoadFieldsUnlessOffline(AConnection);
}

} // namespace

// ---- what bound names see of their source ----

TastTokenIdentifier* TSQLFromSource::AliasToken() const {
    return fAlias ? fAlias->Alias() : nullptr;
}

int TSQLFromSource::AddUsedObjectTo(TqvStatsObjects*) const {
    return 0;
}

void TSQLFromSource::AddPrefixTo(TSQLQualifiedName* AName) const {
    TqvBaseSQLContext* context = AName->SQLContext();
    if (TastTokenIdentifier* alias = AliasToken()) {
        AName->AddPrefix(alias->Clone(context));
        return;
    }
    const TSQLDatabaseObject* name = SourceName();
    if (!qvAstCast<TSQLFromObject>(this) || !name)
        return;
    QV_ASSERT(AName->DBLink() == nullptr);
    // Empty parts written first (".t", the default schema) are not written before the
    // column: ".t.c" reads as another expression in some dialects, and each pass would
    // add a dot.
    int parts = name->Count();
    while (parts > 1 && name->GetItems(parts - 1)->Token().isEmpty())
        --parts;
    for (int i = 0; i < parts; ++i)
        AName->AddPrefix(name->GetItems(i)->Clone(context));
    if (name->DBLink())
        AName->SetDBLink(name->DBLink()->Clone(context));
}

void TSQLFromSource::GetPrefixTokensToCompare(std::vector<TastToken*>& AList) const {
    if (TastTokenIdentifier* alias = AliasToken())
        AList.push_back(alias);
    else if (const TSQLDatabaseObject* name = SourceName(); name && qvAstCast<TSQLFromObject>(this))
        name->GetAllTokensToCompare(AList);
}

const TSQLDatabaseObject* TSQLFromObject::SourceName() const {
    return fFromObj.get();
}

const TSQLDatabaseObject* TSQLFromFunction::SourceName() const {
    return fName.get();
}

int TSQLFromObject::AddUsedObjectTo(TqvStatsObjects* AStats) const {
    if (fCTEObject)
        return AStats->AddObjects(fCTEObject->UsedDatabaseObjects());
    if (TqvMetadataObject* object = MetadataObject())
        return AStats->AddObjectIfNotExists(object, object->FullName(), Alias()) ? 1 : 0;
    if (!fFromObj)
        return 0;
    return AStats->AddObjectIfNotExists(nullptr, fFromObj.get(), Alias()) ? 1 : 0;
}

int TSQLFromFunction::AddUsedObjectTo(TqvStatsObjects* AStats) const {
    if (!fName)
        return 0;
    return AStats->AddObjectIfNotExists(nullptr, fName.get(), Alias()) ? 1 : 0;
}

// ---- field lists ----

void TSQLFromSource::CalcFieldsList(const TSQLWithClauseItemsList&, const TSQLFromSourcesList&,
                                    QObject* AConnection) {
    ClearFieldsList();
    TqvBaseSQLContext* context = SQLContext();
    if (RequireContainer(context)->WorkOffline())
        return;
    QV_ASSERT(context->SyntaxProvider() != nullptr);
    const QString expression = GetSimpleExpression(context->SQLBuilderExpressionForServer());
    if (!expression.isEmpty())
        LoadFieldsFromServer(context, AConnection, expression, nullptr, FieldsList());
}

void TSQLFromGroup::CalcFieldsList(const TSQLWithClauseItemsList&, const TSQLFromSourcesList&,
                                   QObject*) {
    ClearFieldsList();
}

void TSQLFromObject::CalcFieldsList(const TSQLWithClauseItemsList& ACTEList,
                                    const TSQLFromSourcesList& AFromSourcesList,
                                    QObject* AConnection) {
    if (TqvMetadataObject* object = fCTEObject ? nullptr : MetadataObject()) {
        RequireContainer(SQLContext());
        LoadObjectFields(object, AConnection);
        ShareFieldsList(ObjectSourceFields(object));
        return;
    }
    ClearFieldsList();
    if (fCTEObject) {
        SetFieldsList(fCTEObject->FieldsList());
        return;
    }
    // A table the schema does not know: whatever the server says, and nothing when it
    // cannot say.
    try {
        TSQLFromSource::CalcFieldsList(ACTEList, AFromSourcesList, AConnection);
        SetFieldStatistics(FieldsList(), nullptr, fFromObj.get());
    } catch (const std::exception& E) {
        SQLContext()->Log().Exception(QStringLiteral("TSQLFromObject.CalcFieldsList"), E);
        ClearFieldsList();
    }
}

void TSQLFromFunction::TakeFieldsInto(TqvMetadataObject* AObject) const {
    AObject->SetFields(FieldsList());
    auto* procedure = dynamic_cast<TqvMetadataProcedure*>(AObject);
    if (!procedure || !fParams || fParams->Count() == 0)
        return;
    for (int i = 0; i < fParams->Count(); ++i)
        procedure->Parameters()->Add();
    procedure->Parameters()->SetLoaded(true);
}

QString TSQLFromFunction::NullParamsText() const {
    QStringList nulls;
    for (int i = 0; fParams && i < fParams->Count(); ++i)
        nulls << QStringLiteral("null");
    return nulls.join(QLatin1Char(','));
}

void TSQLFromFunction::CalcFieldsList(const TSQLWithClauseItemsList&, const TSQLFromSourcesList&,
                                      QObject* AConnection) {
    TqvBaseSQLContext* context = SQLContext();
    TqvMetadataObject* object = MetadataObject();
    if (object)
        LoadObjectFields(object, AConnection);
    if (object && object->GetFields()->Loaded()) {
        ShareFieldsList(ObjectSourceFields(object));
        return;
    }
    ClearFieldsList();
    if (!RequireContainer(context)->WorkOffline()) {
        const QString params = NullParamsText();
        LoadFieldsFromServer(context, AConnection,
                             GetFunctionNameExpression(context->SQLBuilderExpressionForServer()),
                             &params, FieldsList());
        if (object && FieldsList()->Loaded())
            TakeFieldsInto(object);
    }
    const bool withObject = object && object->GetFields()->Loaded();
    SetFieldStatistics(FieldsList(), withObject ? object : nullptr, fName.get());
}

void TSQLFromQuery::CalcFieldsList(const TSQLWithClauseItemsList&, const TSQLFromSourcesList&,
                                   QObject*) {
    ClearFieldsList();
    TSQLSubQuerySelectExpression* first = fSubQuery ? fSubQuery->FirstUnionSubQuery() : nullptr;
    if (first)
        SetFieldsList(first->FieldsList());
}
