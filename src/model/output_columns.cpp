/*
 * Works out the result columns of a query. A result tree is taken from the sub-query, has its
 * prefixes restored and is fixed up; then a loader walks its first SELECT and makes one column per
 * expression and one per field behind a star. Columns keep raw pointers into that tree, so the
 * list takes the tree over once it is loaded. A column settles its names in its constructor, while
 * its type and metadata object are looked up on request.
 */
#include "model/output_columns.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/select_item.h"
#include "model/select_list_datasources.h"
#include "model/sub_query.h"
#include "model/tree_operations.h"

// ---- TqvStatisticsBase ----

TqvStatisticsBase::TqvStatisticsBase(IqvQueryBuilder* AQueryBuilder, TqvBaseSQLContext* ASQLContext)
    : TqvUpdatablePersistent(nullptr)
    , fSQLContext(ASQLContext)
    , fQueryBuilder(AQueryBuilder) {}

// There is no test for a flag that is already off, so a repeated call runs the hook again.
void TqvStatisticsBase::SetStatisticsInvalid() {
    fStatisticsValid = false;
    DoStatisticsInvalid();
}

// ---- TqvStatisticsOutputColumn ----

namespace {

// A node as the server builder writes it without quotes.
QString ServerTextWithoutQuotes(TastNode* ANode) {
    // The builder comes from the node's own context. This form serves names and aliases, which are
    // compared and shown bare; ServerText keeps the quotes for expression text.
    return qvNodeSQL(ANode, ANode->SQLContext()->SQLBuilderExpressionForServerWithoutQuotes());
}

QString ServerText(TastNode* ANode) {
    return qvNodeSQL(ANode, ANode->SQLContext()->SQLBuilderExpressionForServer());
}

} // namespace

TqvStatisticsOutputColumn::TqvStatisticsOutputColumn(
    IqvQueryBuilder* AQueryBuilder, TqvBaseSQLContext* ASQLContext, TqvSelectItem* ASelectItem,
    const QString& AExpression, TastToken* AExpressionAliasAst, const QString& AColumnName,
    const QString& AObjectAlias, const QString& AObjectName, TqvMetadataField* AMetadataField,
    TqvMetadataObject* AMetadataObject, TqvDatasource* ADatasource)
    : TqvStatisticsBase(AQueryBuilder, ASQLContext)
    , fSelectItem(ASelectItem)
    , fExpression(AExpression)
    , fExpressionAliasAst(AExpressionAliasAst)
    , fColumnName(AColumnName)
    , fObjectAlias(AObjectAlias)
    , fObjectName(AObjectName)
    , fMetadataField(AMetadataField)
    , fMetadataObject(AMetadataObject)
    , fDatasource(ADatasource) {
    // The alias text has to be ready first, because both the column name and the name in the query
    // fall back on it.
    if (fExpressionAliasAst)
        fExpressionAlias = ServerTextWithoutQuotes(fExpressionAliasAst);
    // A computed item arrives without a column name and takes its alias: SUM(Price) AS Total gets
    // Total. Without an alias the name stays empty.
    if (fColumnName.isEmpty())
        fColumnName = fExpressionAlias;
    // With no datasource to ask, the alias hides the object name, as it does in SQL: Orders o
    // gives o, plain Orders gives Orders.
    if (fDatasource)
        fObjectNameInQuery = qvDatasourceNameInQuery(fDatasource);
    else
        fObjectNameInQuery = fObjectAlias.isEmpty() ? fObjectName : fObjectAlias;
    const TqvMetadataField* itemField = fSelectItem ? fSelectItem->ExpressionField() : nullptr;
    // The alias wins, then the resolved field, then the field known to the row, then the bare
    // column name. Price AS P gives P; Price without an alias gives the field's own name.
    if (!fExpressionAlias.isEmpty())
        fColumnNameInQuery = fExpressionAlias;
    else if (fMetadataField)
        fColumnNameInQuery = fMetadataField->NameStr();
    else if (itemField)
        fColumnNameInQuery = itemField->NameStr();
    else
        fColumnNameInQuery = fColumnName;
}

// The metadata can change after the column was built, so the stored pointer is looked up in the
// container on each call and handed out only while it is listed there.
TqvMetadataObject* TqvStatisticsOutputColumn::MetadataObject() const {
    const TqvMetadataContainer* container = SQLContext()->MetadataContainer();
    if (!fMetadataObject || !container || container->IndexOf(fMetadataObject) < 0)
        return nullptr;
    return fMetadataObject;
}

const TSQLExpressionItem* TqvStatisticsOutputColumn::SelectItemExpression() const {
    return fSelectItem ? qvAstCast<TSQLExpressionItem>(fSelectItem->Expression()) : nullptr;
}

// A column expanded from a star has a metadata field, so the row's expression, which would be the
// star itself, is not asked for its type.
TFieldType TqvStatisticsOutputColumn::FieldType() const {
    if (fMetadataField)
        return fMetadataField->FieldType();
    const TSQLExpressionItem* expression = SelectItemExpression();
    return expression ? expression->DataType() : ftUnknown;
}

// Chooses its source in the same order as FieldType, so the type and its name describe the same
// thing; with neither source the text is empty.
QString TqvStatisticsOutputColumn::FieldTypeName() const {
    if (fMetadataField)
        return fMetadataField->FieldTypeName();
    const TSQLExpressionItem* expression = SelectItemExpression();
    return expression ? expression->DataTypeName() : QString();
}

// ---- TqvStatisticsOutputColumnsList ----

// Turns the select items of one SELECT into output columns.
class TqvStatisticsOutputColumnsList::TLoader {
public:
    TLoader(TqvStatisticsOutputColumnsList* AList, TSQLSubQuerySelectExpression* ASelect)
        : fList(AList)
        , fSelect(ASelect) {}

    void Run() {
        if (!fSelect->SelectItems())
            return;
        for (int i = 0; i < fSelect->SelectItems()->Count(); ++i)
            LoadItem(fSelect->SelectItems()->GetItems(i));
    }

private:
    // The cast is unchecked: whatever a select item carries in Data() has to be a TqvSelectItem or
    // null. An item adds nothing when it is a t.* whose source is not resolved or a * without a
    // FROM clause.
    void LoadItem(TSQLSelectItem* AItem) {
        auto* selectItem = static_cast<TqvSelectItem*>(AItem->Data());
        if (auto* expression = qvAstCast<TSQLSelectItemExpression>(AItem))
            LoadExpression(expression, selectItem);
        else if (auto* table = qvAstCast<TSQLSelectItemAllTableColumns>(AItem)) {
            if (table->DatabaseObject() && table->DatabaseObject()->Datasource)
                LoadSourceFields(table->DatabaseObject()->Datasource, selectItem);
        } else if (qvAstCast<TSQLSelectItemAllColumns>(AItem) && fSelect->From()) {
            LoadGroupFields(fSelect->From(), selectItem);
        }
    }

    // Adds one column even when nothing about the name resolves; the unknown parts then stay empty
    // or null.
    void LoadExpression(TSQLSelectItemExpression* AItem, TqvSelectItem* ASelectItem) {
        if (!AItem->Expression())
            return;
        TastToken* alias = AItem->Alias() ? AItem->Alias()->Alias() : nullptr;
        QString columnName, objectAlias, objectName;
        TqvMetadataField* field = nullptr;
        TqvMetadataObject* object = nullptr;
        TqvDatasource* datasource = nullptr;
        // Brackets are looked through only to recognise a column: (o.Price) is still traced to
        // Price, while the expression text below is written from the item as it stands, brackets
        // included.
        auto* column = qvAstCast<TSQLExpressionColumn>(StripBrackets(AItem->Expression()));
        TSQLObjectColumn* name = column ? column->Column() : nullptr;
        if (name && name->Count() > 0) {
            // Item 0 is read as the column's own name, so the parts of o.Price count from the
            // right.
            columnName = ServerTextWithoutQuotes(name->GetItems(0));
            if (TSQLFromSource* source = name->Datasource()) {
                datasource = qvDatasourceOfFromSource(source);
                objectAlias = AliasOf(source);
                object = source->MetadataObject();
                if (object)
                    objectName = object->FullNameStr();
                if (TqvMetadataFieldsList* fields = source->FieldsList()) {
                    // A negative index means the source does not list this name; the column is
                    // kept without a field.
                    const int index = fields->FindFieldByName(name);
                    field = index >= 0 ? fields->GetItems(index) : nullptr;
                }
            }
        }
        Add(ASelectItem, ServerText(AItem->Expression()), alias, columnName, objectAlias,
            objectName, field, object, datasource);
    }

    // Goes depth first, so nested joins come out flat and in FROM order: A, (B, C) yields the
    // fields of A, then B, then C.
    void LoadGroupFields(TSQLFromGroup* AGroup, TqvSelectItem* ASelectItem) {
        for (int i = 0; i < AGroup->Count(); ++i) {
            TSQLFromSource* source = AGroup->GetItems(i);
            if (auto* group = qvAstCast<TSQLFromGroup>(source))
                LoadGroupFields(group, ASelectItem);
            else
                LoadSourceFields(source, ASelectItem);
        }
    }

    void LoadSourceFields(TSQLFromSource* ASource, TqvSelectItem* ASelectItem) {
        TqvDatasource* datasource = qvDatasourceOfFromSource(ASource);
        const QString objectAlias = AliasOf(ASource);
        // A source that is no database object keeps object null. Its fields then come from the
        // source's own list, and only an alias can qualify them.
        TqvMetadataObject* object =
            qvAstCast<TSQLFromObject>(ASource) ? ASource->MetadataObject() : nullptr;
        const QString objectName = object ? object->FullNameStr() : QString();
        TqvMetadataFieldsList* fields = object ? object->Fields() : ASource->FieldsList();
        if (!fields)
            return;
        for (int i = 0; i < fields->Count(); ++i) {
            TqvMetadataField* field = fields->GetItems(i);
            const QString fieldName =
                field->Name() ? ServerTextWithoutQuotes(field->Name()) : QString();
            // Writes the reference the star stands for: field Price becomes o.Price under alias o,
            // Orders.Price when only the object name is known, and plain Price with neither.
            QString expression = fieldName;
            if (!objectAlias.isEmpty())
                expression = objectAlias + QLatin1Char('.') + fieldName;
            else if (!objectName.isEmpty())
                expression = objectName + QLatin1Char('.') + fieldName;
            // A star gives its fields no alias, hence the null token; the columns are named after
            // their fields and share the star's select item.
            Add(ASelectItem, expression, nullptr, fieldName, objectAlias, objectName, field, object,
                datasource);
        }
    }

    static QString AliasOf(TSQLFromSource* ASource) {
        if (!ASource->Alias() || !ASource->Alias()->Alias())
            return QString();
        return ServerTextWithoutQuotes(ASource->Alias()->Alias());
    }

    void Add(TqvSelectItem* ASelectItem, const QString& AExpression, TastToken* AAlias,
             const QString& AColumnName, const QString& AObjectAlias, const QString& AObjectName,
             TqvMetadataField* AField, TqvMetadataObject* AObject, TqvDatasource* ADatasource) {
        fList->fItems.push_back(std::make_unique<TqvStatisticsOutputColumn>(
            fList->QueryBuilder(), fList->SQLContext(), ASelectItem, AExpression, AAlias,
            AColumnName, AObjectAlias, AObjectName, AField, AObject, ADatasource));
    }

    TqvStatisticsOutputColumnsList* fList;
    TSQLSubQuerySelectExpression* fSelect;
};

// Defined here because the header only declares TastNode, and unique_ptr needs the complete type
// to free it.
TqvStatisticsOutputColumnsList::~TqvStatisticsOutputColumnsList() = default;

// The check comes first because the vector's operator[] does no range check of its own.
TqvStatisticsOutputColumn* TqvStatisticsOutputColumnsList::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[std::size_t(AIndex)].get();
}

// The assignment frees a statement kept earlier, so columns pointing into that one must already
// have been replaced.
void TqvStatisticsOutputColumnsList::KeepStatement(std::unique_ptr<TastNode> AStatement) {
    fStatement = std::move(AStatement);
}

// Reads the first SELECT alone, since in SQL it names the columns of a whole UNION. A null
// statement gives an empty list that still counts as valid. The statement is only borrowed: the
// caller must keep it alive, or pass it to KeepStatement.
void TqvStatisticsOutputColumnsList::LoadFromStatement(TSQLSubSelectStatement* AStatement) {
    fItems.clear();
    if (TSQLSubQuerySelectExpression* first =
            AStatement ? AStatement->FirstUnionSubQuery() : nullptr)
        TLoader(this, first).Run();
    SetStatisticsValid();
}

std::unique_ptr<TqvStatisticsOutputColumnsList> qvLoadOutputColumns(IqvQueryBuilder* AQueryBuilder,
                                                                    TqvSubQuery* ASubQuery) {
    std::unique_ptr<TastNode> tree = ASubQuery->ResultAST();
    // Borrowed from tree, which stays the owner until KeepStatement below.
    auto* statement = qvAstCast<TSQLSubSelectStatement>(tree.get());
    if (!statement)
        return nullptr;
    qvRestorePrefixesForFixup(statement);
    TqvCteItemsList ctes;
    TqvFromSourcesList sources;
    // The fixup gets the CTEs and sources visible where the sub-query stands; without an owner
    // both lists stay empty.
    if (TqvQueryBuilderControlOwner* owner = ASubQuery->Owner())
        owner->GatherPrepareAndFixupContext(ctes, sources, true);
    qvFixupRestored(statement, ctes, sources);
    auto columns =
        std::make_unique<TqvStatisticsOutputColumnsList>(AQueryBuilder, ASubQuery->SQLContext());
    columns->LoadFromStatement(statement);
    // Moving the unique_ptr does not move the nodes, so the columns' pointers stay good. Left in
    // the local variable, the tree would be freed on return and the alias tokens would dangle.
    columns->KeepStatement(std::move(tree));
    return columns;
}
