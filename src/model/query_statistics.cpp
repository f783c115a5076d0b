/*
 * Gathers what a query uses and produces: referenced database objects, referenced columns and
 * output columns. A change notice from the component only marks the statistics out of date; the
 * first read afterwards goes through Refresh, which binds the component's result statement to the
 * schema, runs the counting passes and refills the lists from the statement's records. The object
 * and column lists call back into their owner when read, so a list pointer kept by a caller shows
 * current data, while item pointers last at most until the next reload.
 */
#include "model/query_statistics.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/query_builder_intf.h"
#include "model/query_structure_xml.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <set>

namespace {

// Clones the node into the given context, or creates an empty one there for null, so the name
// getters can be used without a null check.
template <class T>
std::unique_ptr<T> CopyOrEmpty(TqvBaseSQLContext* AContext, const T* ANode) {
    return ANode ? ANode->Clone(AContext) : T::Create(AContext);
}

template <class TItem>
TItem* ItemAt(const std::vector<std::unique_ptr<TItem>>& AItems, int AIndex) {
    if (AIndex < 0 || AIndex >= int(AItems.size()))
        throw EqvListError(qvFormat(QStringLiteral("List index out of bounds (%d)"), {AIndex}));
    return AItems[std::size_t(AIndex)].get();
}

// An object name split into object, schema and database, as the query wrote it.
struct TSplitName {
    std::unique_ptr<TastTokenIdentifier> Name;
    // Empty, not null, after a successful split when no schema was recognised.
    std::unique_ptr<TastTokenIdentifier> Schema;
    // What remains to the left of the object and schema names.
    std::unique_ptr<TSQLQualifiedName> Database;
};

// False when the name has no identifier as its own (rightmost) part.
bool SplitObjectName(TqvBaseSQLContext* AContext, const TSQLQualifiedName* AName,
                     TSplitName& AResult) {
    if (!AName || AName->Count() == 0)
        return false;
    // Parts are numbered from the right. With schema support, main.sales.orders gives orders as
    // item 0 and sales as item 1, so two parts are used and main remains as the database; without
    // it only one part is used and main.sales remains.
    auto* name = qvAstCast<TastTokenIdentifier>(AName->GetItems(0));
    if (!name)
        return false;
    AResult.Name = name->Clone(AContext);
    int used = 1;
    const TqvBaseSyntaxProvider* provider = AContext->SyntaxProvider();
    auto* schema =
        AName->Count() > 1 ? qvAstCast<TastTokenIdentifier>(AName->GetItems(1)) : nullptr;
    if (schema && provider && provider->IsSupportSchemas()) {
        AResult.Schema = schema->Clone(AContext);
        ++used;
    } else {
        AResult.Schema = TastTokenIdentifier::Create(AContext);
    }
    AResult.Database = AName->GetNameWithoutNames(used);
    return true;
}

// The query blocks of the union tree, nested groups included (not sub-queries).
void CollectSelects(TSQLSubQueryExpression* APart,
                    std::vector<TSQLSubQuerySelectExpression*>& AResult) {
    // A select block ends the descent and only groups are followed, so for A UNION (B UNION C) the
    // result is A, B, C in that order.
    if (auto* select = qvAstCast<TSQLSubQuerySelectExpression>(APart)) {
        AResult.push_back(select);
    } else if (auto* group = qvAstCast<TSQLSubQueryExpressions>(APart)) {
        for (int i = 0; i < group->Count(); ++i)
            CollectSelects(group->GetItems(i), AResult);
    }
}

// The statement's own column records that a select item of a top-level SELECT uses.
std::set<const TqvStatsColumn*> SelectedColumns(TSQLSelectStatement* AStatement,
                                                const TqvStatsColumns* AColumns) {
    // A select item keeps its own list of records, so each is looked up by object, object name,
    // field and column name to get the statement's record. The set then holds addresses that can
    // be compared with the statement's list directly. A column used only in WHERE stays out.
    std::set<const TqvStatsColumn*> result;
    std::vector<TSQLSubQuerySelectExpression*> selects;
    CollectSelects(AStatement, selects);
    for (TSQLSubQuerySelectExpression* select : selects) {
        TSQLSelectItems* items = select->SelectItems();
        for (int i = 0; items && i < items->Count(); ++i) {
            const TqvStatsColumns* used = items->GetItems(i)->UsedDatabaseObjectColumns();
            for (int j = 0; used && j < used->Count(); ++j) {
                const TqvStatsColumn* column = used->GetItems(j);
                if (const TqvStatsColumn* own =
                        AColumns->FindColumn(column->MetadataObject(), column->ObjectName(),
                                             column->MetadataField(), column->Name()))
                    result.insert(own);
            }
        }
    }
    return result;
}

} // namespace

// ---- one object ----

TqvStatisticsDatabaseObject::TqvStatisticsDatabaseObject(IqvQueryBuilder* AQueryBuilder,
                                                         TqvBaseSQLContext* ASQLContext,
                                                         TqvMetadataObject* AMetadataObject,
                                                         const TastTokenIdentifier* ASchema,
                                                         const TastTokenIdentifier* AName,
                                                         const TSQLQualifiedName* ADatabase,
                                                         const TSQLQualifiedName* AFullName)
    : TqvStatisticsBase(AQueryBuilder, ASQLContext)
    , fSchema(CopyOrEmpty(ASQLContext, ASchema))
    , fName(CopyOrEmpty(ASQLContext, AName))
    , fDatabase(CopyOrEmpty(ASQLContext, ADatabase))
    , fFullName(CopyOrEmpty(ASQLContext, AFullName))
    , fMetadataObject(AMetadataObject)
    , fAliases(TastIdentifiersList::Create(ASQLContext)) {}

TqvStatisticsDatabaseObject::~TqvStatisticsDatabaseObject() = default;

void TqvStatisticsDatabaseObject::SetAliases(const TastIdentifiersList* AAliases) {
    fAliases = CopyOrEmpty(SQLContext(), AAliases);
}

// ---- one column ----

TqvStatisticsColumn::TqvStatisticsColumn(
    IqvQueryBuilder* AQueryBuilder, TqvBaseSQLContext* ASQLContext,
    TqvMetadataField* AMetadataField, const TSQLQualifiedName* AName,
    TqvMetadataObject* AMetadataObject, const TastTokenIdentifier* ASchema,
    const TastTokenIdentifier* AObjectName, const TSQLQualifiedName* ADatabase, bool ASelected,
    bool AUsedInQueryText)
    : TqvStatisticsBase(AQueryBuilder, ASQLContext)
    , fName(CopyOrEmpty(ASQLContext, AName))
    , fSchema(CopyOrEmpty(ASQLContext, ASchema))
    , fObjectName(CopyOrEmpty(ASQLContext, AObjectName))
    , fDatabase(CopyOrEmpty(ASQLContext, ADatabase))
    , fFullName(fName->Clone(ASQLContext))
    , fUsedInQueryText(AUsedInQueryText)
    , fSelected(ASelected)
    , fMetadataField(AMetadataField)
    , fMetadataObject(AMetadataObject) {
    // Each prefix goes to the front, so the parts are added from the inside out: id becomes
    // orders.id, then sales.orders.id, then main.sales.orders.id. Empty parts are skipped so that
    // the name gets no blank segments. fFullName starts as a clone, which leaves fName without
    // prefixes.
    if (!fObjectName->IsEmpty())
        fFullName->AddPrefix(fObjectName->Clone(ASQLContext));
    if (!fSchema->IsEmpty())
        fFullName->AddPrefix(fSchema->Clone(ASQLContext));
    if (fDatabase->Count() > 0)
        fFullName->AddPrefix(fDatabase.get());
}

TqvStatisticsColumn::~TqvStatisticsColumn() = default;

TFieldType TqvStatisticsColumn::FieldType() const {
    return fMetadataField ? fMetadataField->FieldType() : ftUnknown;
}

QString TqvStatisticsColumn::FieldTypeName() const {
    return fMetadataField ? fMetadataField->FieldTypeName() : QString();
}

// ---- the objects ----

TqvStatisticsDatabaseObjectsList::~TqvStatisticsDatabaseObjectsList() = default;

int TqvStatisticsDatabaseObjectsList::Count() const {
    // Refresh may refill this very list through the owner, although the method is const, so the
    // size is read afterwards. A list without an owner just returns what was last loaded into it.
    if (fOwner)
        fOwner->Refresh();
    return int(fDatabaseObjects.size());
}

TqvStatisticsDatabaseObject* TqvStatisticsDatabaseObjectsList::GetItems(int AIndex) const {
    if (fOwner)
        fOwner->Refresh();
    return ItemAt(fDatabaseObjects, AIndex);
}

void TqvStatisticsDatabaseObjectsList::DoStatisticsInvalid() {
    TqvStatisticsBase::DoStatisticsInvalid();
    fDatabaseObjects.clear();
}

void TqvStatisticsDatabaseObjectsList::LoadFromStatement(TSQLSelectStatement*,
                                                         const TqvStatsObjects* AObjects) {
    fDatabaseObjects.clear();
    TqvBaseSQLContext* context = SQLContext();
    for (int i = 0; AObjects && i < AObjects->Count(); ++i) {
        const TqvStatsObject* record = AObjects->GetItems(i);
        std::unique_ptr<TqvStatisticsDatabaseObject> item;
        // An object found in the schema is listed under its metadata names, not as the query wrote
        // it; the written name serves only objects that the schema does not know.
        if (TqvMetadataObject* object = record->MetadataObject()) {
            item = std::make_unique<TqvStatisticsDatabaseObject>(
                QueryBuilder(), context, object, object->Schema(), object->Name(),
                object->Database(), object->FullName());
        } else {
            TSplitName name;
            if (!SplitObjectName(context, record->Name(), name))
                continue;
            item = std::make_unique<TqvStatisticsDatabaseObject>(
                QueryBuilder(), context, nullptr, name.Schema.get(), name.Name.get(),
                name.Database.get(), record->Name());
        }
        item->SetAliases(record->Aliases());
        fDatabaseObjects.push_back(std::move(item));
    }
    SetStatisticsValid();
}

// ---- the columns ----

TqvStatisticsColumnsList::~TqvStatisticsColumnsList() = default;

int TqvStatisticsColumnsList::Count() const {
    if (fOwner)
        fOwner->Refresh();
    return int(fDatabaseObjectColumns.size());
}

TqvStatisticsColumn* TqvStatisticsColumnsList::GetItems(int AIndex) const {
    if (fOwner)
        fOwner->Refresh();
    return ItemAt(fDatabaseObjectColumns, AIndex);
}

void TqvStatisticsColumnsList::LoadFromStatement(TSQLSelectStatement* AStatement,
                                                 const TqvStatsColumns* AColumns) {
    // Worked out once for the whole statement, then looked up by record address for each column.
    // Without a statement no column counts as selected.
    const std::set<const TqvStatsColumn*> selected = AStatement && AColumns
                                                         ? SelectedColumns(AStatement, AColumns)
                                                         : std::set<const TqvStatsColumn*>();
    fDatabaseObjectColumns.clear();
    TqvBaseSQLContext* context = SQLContext();
    for (int i = 0; AColumns && i < AColumns->Count(); ++i) {
        const TqvStatsColumn* record = AColumns->GetItems(i);
        const bool isSelected = selected.count(record) > 0;
        if (TqvMetadataObject* object = record->MetadataObject()) {
            // The object can be known while the field is not; the column name then comes from the
            // query.
            TqvMetadataField* field = record->MetadataField();
            fDatabaseObjectColumns.push_back(std::make_unique<TqvStatisticsColumn>(
                QueryBuilder(), context, field, field ? field->Name() : record->Name(), object,
                object->Schema(), object->Name(), object->Database(), isSelected, false));
            continue;
        }
        // Columns of objects the schema does not know are listed only when qualified.
        TSplitName name;
        // A missing object name can show up as a failed split or as an empty identifier, so both
        // are tested.
        if (!SplitObjectName(context, record->ObjectName(), name) || name.Name->IsEmpty())
            continue;
        fDatabaseObjectColumns.push_back(std::make_unique<TqvStatisticsColumn>(
            QueryBuilder(), context, record->MetadataField(), record->Name(), nullptr,
            name.Schema.get(), name.Name.get(), name.Database.get(), isSelected, false));
    }
    SetStatisticsValid();
}

// ---- the statistics ----

TqvQueryStatistics::TqvQueryStatistics(IqvQueryBuilder* AQueryBuilder,
                                       TqvBaseSQLContext* ASQLContext)
    : TqvStatisticsBase(AQueryBuilder, ASQLContext)
    , fUsedDatabaseObjects(
          std::make_unique<TqvStatisticsDatabaseObjectsList>(AQueryBuilder, ASQLContext))
    , fUsedDatabaseObjectColumns(
          std::make_unique<TqvStatisticsColumnsList>(AQueryBuilder, ASQLContext))
    , fOutputColumnsList(
          std::make_unique<TqvStatisticsOutputColumnsList>(AQueryBuilder, ASQLContext)) {
    // The two lists reach back to this object so that their Count and GetItems refresh first. Code
    // that loads them must not read through those methods, as Refresh would start again before the
    // statistics are marked valid.
    fUsedDatabaseObjects->fOwner = this;
    fUsedDatabaseObjectColumns->fOwner = this;
    if (AQueryBuilder) {
        AQueryBuilder->OnSqlUpdatedEvent().AddHandler(
            TNotifyEvent(this, &TqvQueryStatistics::QueryChanged));
        // Nothing has been taken from the component yet.
        SetStatisticsInvalid();
    }
}

TqvQueryStatistics::~TqvQueryStatistics() {
    if (QueryBuilder())
        QueryBuilder()->OnSqlUpdatedEvent().RemoveHandler(
            TNotifyEvent(this, &TqvQueryStatistics::QueryChanged));
}

void TqvQueryStatistics::QueryChanged(TqvObject*) {
    SetStatisticsInvalid();
}

void TqvQueryStatistics::DoStatisticsInvalid() {
    TqvStatisticsBase::DoStatisticsInvalid();
    // The statement belongs to the component, which may replace it on a change, so the pointer is
    // dropped when the lists are marked out of date.
    fResultQueryAST = nullptr;
    fUsedDatabaseObjects->SetStatisticsInvalid();
    fUsedDatabaseObjectColumns->SetStatisticsInvalid();
    fOutputColumnsList->SetStatisticsInvalid();
}

void TqvQueryStatistics::Refresh() {
    if (StatisticsValid() || !QueryBuilder())
        return;
    TSQLSelectStatement* statement = QueryBuilder()->GetResultQueryAST();
    // Returning without marking the statistics valid makes the next read try again.
    if (!statement)
        return;
    // The statement is bound to the schema where it stands, then counted.
    qvRestorePrefixesForFixup(statement);
    // The empty lists stand for the outer scope: a top-level statement has no enclosing CTEs or
    // FROM sources to resolve names against.
    qvFixupRestored(statement, TqvCteItemsList(), TqvFromSourcesList());
    // Preparation runs once, before the repeated passes below, whose results build on one another;
    // the records are read only after a pass returns zero.
    statement->PrepareCalcStatisticsRecursive();
    // Counting repeats until no node learns anything new.
    while (statement->CalcStatisticsRecursive() > 0) {
    }
    LoadFromStatement(statement);
}

void TqvQueryStatistics::LoadFromStatement(TSQLSelectStatement* AStatement) {
    // AStatement must not be null. The pointer is kept without ownership, and QueryStructureXML
    // writes from it.
    fResultQueryAST = AStatement;
    fUsedDatabaseObjects->LoadFromStatement(AStatement, AStatement->UsedDatabaseObjects());
    fUsedDatabaseObjectColumns->LoadFromStatement(AStatement,
                                                  AStatement->UsedDatabaseObjectColumns());
    fOutputColumnsList->LoadFromStatement(AStatement);
    // Marked valid last, after the lists are filled, so that an exception during a refresh leaves
    // the statistics out of date and the next read takes them again.
    SetStatisticsValid();
}

TqvStatisticsDatabaseObjectsList* TqvQueryStatistics::UsedDatabaseObjects() {
    Refresh();
    // The lists are refilled in place and never replaced, so the returned pointer stays good for
    // the lifetime of this object.
    return fUsedDatabaseObjects.get();
}

TqvStatisticsColumnsList* TqvQueryStatistics::UsedDatabaseObjectColumns() {
    Refresh();
    return fUsedDatabaseObjectColumns.get();
}

TqvStatisticsOutputColumnsList* TqvQueryStatistics::OutputColumns() {
    Refresh();
    return fOutputColumnsList.get();
}

QString TqvQueryStatistics::QueryStructureXML() {
    Refresh();
    IqvXMLDOMDocument document;
    // Without a statement the result is still the text of a document, with nothing written to it.
    if (!fResultQueryAST)
        return XMLDocumentText(document);
    const TSQLBuilderFast* server = SQLContext()->SQLBuilderExpressionForServer();
    // A local copy, so that the changes below do not reach the context's own server builder. The
    // settings after Assign are carried over one by one to make the copy write SQL the way that
    // builder does.
    TSQLBuilderFast builder;
    builder.Assign(server);
    builder.SetBuiltinFormat(server->BuiltinFormat());
    builder.SetOuterKeywordInLinks(server->OuterKeywordInLinks());
    builder.SetInnerKeywordInLinks(server->InnerKeywordInLinks());
    builder.SetAsKeywordInExpressionAlias(server->AsKeywordInExpressionAlias());
    builder.SetAsKeywordInObjectAlias(server->AsKeywordInObjectAlias());
    builder.SetMetadataContainer(server->MetadataContainer());
    // Virtual fields and objects stay as they are named in the query instead of being replaced by
    // the SQL behind them; only this copy is affected.
    builder.SetExpandVirtualFields(false);
    builder.SetExpandVirtualObjects(false);
    WriteQueryStructureXML(fResultQueryAST, &builder, document);
    return XMLDocumentText(document);
}
