// What a select item's expression allows, and the output names it produces.

#include "model/select_item.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/select_list.h"
#include "model/select_list_datasources.h"
#include "model/sub_query_proxy.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"

namespace {

// An identifier for a name part: an identifier is copied, another token gives a new
// identifier of its text.
std::unique_ptr<TastTokenIdentifier> IdentifierOf(const TastToken* AToken) {
    TqvBaseSQLContext* context = AToken->SQLContext();
    if (auto* identifier = qvAstCast<TastTokenIdentifier>(AToken))
        return identifier->Clone(context);
    // The new identifier is created in the token's own SQL context, with the quoted flag off.
    return TastTokenIdentifier::Create(context, AToken->Token(), false);
}

// The one-part names of the fields, as identifiers appended to AList.
void AddFieldNames(const TqvMetadataFieldsList* AFields, TastIdentifiersList* AList) {
    // A null field list adds nothing, so a source whose fields are not available contributes no
    // names and is no error.
    if (!AFields)
        return;
    for (int i = 0; i < AFields->Count(); ++i) {
        // A field without a name is skipped, and so is one whose name has several parts, because
        // only a single part can stand as an output column name.
        const TSQLQualifiedName* name = AFields->GetItems(i)->Name();
        if (name && name->Count() == 1)
            AList->Add(IdentifierOf(name->GetItems(0)));
    }
}

// Walks the whole tree under the node; a null node gives an empty list, which SingleColumnName
// reads as no column.
TqvColumnsList ReferencedColumns(TastNode* ANode) {
    TqvColumnsList columns;
    if (ANode)
        qvGetReferencedColumnsRecursive(ANode, columns);
    return columns;
}

// The name of the one column the expression references; empty when there is not
// exactly one or it has no name.
QString SingleColumnName(TastNode* ANode) {
    // An expression such as a + b references two columns and gives an empty string, as does a
    // constant. The size test also guards the access to the first entry, and the Count test guards
    // its first name part.
    const TqvColumnsList columns = ReferencedColumns(ANode);
    if (columns.size() != 1 || columns[0]->Count() == 0)
        return QString();
    return columns[0]->GetItems(0)->Token();
}

// True only for a constant of exactly one token that is a number and converts to a 64-bit integer:
// 2 passes, while 1.5 and a number too large for 64 bits fail the conversion.
bool IsIntegerConstant(const TSQLExpressionItem* AItem) {
    auto* constant = qvAstCast<TSQLExpressionConstant>(AItem);
    if (!constant || constant->Count() != 1)
        return false;
    auto* number = qvAstCast<TastTokenNumber>(constant->GetItems(0));
    bool isInteger = false;
    if (number)
        number->Token().toLongLong(&isInteger);
    return isInteger;
}

} // namespace

// ---- tests ----

bool TqvSelectItem::IsLogicalExpression() const {
    const TSQLExpressionItem* item = ExpressionItem();
    return item && item->IsLogical();
}

// A context without a syntax provider counts as not universal, so logical expressions then can be
// neither selected nor sorted.
bool TqvSelectItem::IsUniversalProvider() const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    return provider && provider->IsUniversalExpressions();
}

// Looks only at the top node of the written expression. The aggregate set on the row itself is
// astAggregate, and IsAggregatedExpression covers both, along with nested calls.
bool TqvSelectItem::IsAggregateCall() const {
    return qvAstCast<TSQLExpressionAggregate>(astExpression.get()) != nullptr;
}

bool TqvSelectItem::IsCanSelect() const {
    // A logical expression can be output only where the syntax treats all expressions alike. A row
    // that holds no expression item must hold some other select item node, such as a star; an
    // empty row fails both tests.
    if (ExpressionItem())
        return IsUniversalProvider() || !IsLogicalExpression();
    return qvAstCast<TSQLSelectItem>(astExpression.get()) != nullptr;
}

bool TqvSelectItem::IsCanSort() const {
    if (ExpressionItem())
        return IsUniversalProvider() || !IsLogicalExpression();
    // A star can be selected but not sorted by; with an aggregate set, as in COUNT(*), it yields
    // one value and can be.
    return qvAstCast<TSQLSelectItem>(astExpression.get()) && astAggregate;
}

bool TqvSelectItem::IsSupportsAlias() const {
    // An alias needs the same single value that sorting needs, so a bare star supports none. The
    // alias name methods below assert this condition.
    return IsCanSort();
}

bool TqvSelectItem::IsSupportConditions() const {
    // Unlike sorting, conditions accept a logical expression under every syntax.
    if (ExpressionItem())
        return true;
    return qvAstCast<TSQLSelectItem>(astExpression.get()) && astAggregate;
}

// Tries three grounds in turn: an integer constant, a column in the row's own tree, and a column
// somewhere in its sub-queries. Any other expression, such as a string constant, cannot be grouped
// by.
bool TqvSelectItem::IsCanGrouping() const {
    TSQLExpressionItem* item = ExpressionItem();
    if (!item)
        return false;
    if (IsIntegerConstant(item))
        return true;
    if (qvReferencesAnyColumn(item))
        return true;
    // Columns inside sub-queries stand in the trees of their model objects; a copy of
    // the expression would copy every nested level again at each level of a nesting.
    TqvSubQueryProxiesList proxies;
    CollectSubQueryProxies(proxies, item);
    for (const TqvSubSelectStatementProxy* proxy : std::as_const(proxies))
        if (proxy->SubQuery() && proxy->SubQuery()->ReferencesColumnsBelow())
            return true;
    return false;
}

bool TqvSelectItem::IsAggregatedExpression() const {
    if (astAggregate || IsAggregateCall())
        return true;
    if (!astExpression)
        return false;
    // Searches below the top node for calls nested in a larger expression, as in Sum(a) + 1, which
    // IsAggregateCall does not see.
    TastNodeBaseList descendants;
    qvGetMyChildrenRecursive(astExpression.get(), descendants, false);
    for (TastNodeBase* node : descendants)
        if (qvAstCast<TSQLExpressionAggregate>(node))
            return true;
    return false;
}

bool TqvSelectItem::IsExpressionOnly() {
    // Trimming comes before the test, so this query is not const and may change the row.
    TrimConditions();
    return astConditions.empty();
}

bool TqvSelectItem::IsExpressionEqual(const TastNode* ANode) const {
    if (!ANode)
        return false;
    // The null test is needed because a null QString compares equal to an empty one: without it a
    // row with no expression would match a node whose text is empty.
    const QString key = ExpressionKey();
    return !key.isNull() && key == qvExpressionKey(SQLContext(), ANode);
}

// Null for an empty row and for a star. The key is the text of the expression built by
// GetExpression, written by the same builder that IsExpressionEqual uses for the other node, so
// the two texts can be compared.
QString TqvSelectItem::ExpressionKey() const {
    if (!astExpression || !ExpressionItem())
        return QString();
    const std::unique_ptr<TSQLExpressionItem> expression = GetExpression(true);
    return qvExpressionKey(SQLContext(), expression.get());
}

QString qvExpressionKey(TqvBaseSQLContext* AContext, const TastNode* ANode) {
    TSQLBuilderFast* builder = AContext->SQLBuilderExpressionForServer();
    // A written text is never null, so a null key matches nothing.
    QString key = qvNodeSQL(const_cast<TastNode*>(ANode), builder);
    return key.isNull() ? QStringLiteral("") : key;
}

// ---- output names ----

std::unique_ptr<TastIdentifiersList> TqvSelectItem::GetOccupiedColumnNames() const {
    // The sources of a name are tried in order of precedence, and the first that applies ends the
    // search: alias, metadata field, then column or star. The caller owns the list, which is never
    // null but may be empty.
    std::unique_ptr<TastIdentifiersList> names = TastIdentifiersList::Create(SQLContext());
    if (!astExpression)
        return names;
    if (astAlias) {
        if (auto* alias = qvAstCast<TastTokenIdentifier>(astAlias->Alias())) {
            names->Add(alias->Clone(SQLContext()));
            return names;
        }
    }
    const TqvMetadataField* field = ExpressionField();
    // A field with a name of several parts still returns here, with an empty list.
    if (field && !astAggregate) {
        if (field->Name() && field->Name()->Count() == 1)
            names->Add(IdentifierOf(field->Name()->GetItems(0)));
        return names;
    }
    // An aggregate without an alias has no output name, even over a named field.
    if (astAggregate)
        return names;
    // The expression is a column with no metadata field behind it, so its own first name part is
    // used.
    if (fExpressionColumnAST) {
        if (fExpressionColumnAST->Count() > 0)
            names->Add(IdentifierOf(fExpressionColumnAST->GetItems(0)));
    } else if (qvAstCast<TSQLSelectItemAllTableColumns>(astExpression.get())) {
        // A star over one table outputs the fields of that datasource alone; the unqualified star
        // below gathers them from all datasources of the union sub-query.
        if (fExpressionDatasourceAST)
            AddFieldNames(fExpressionDatasourceAST->FieldsList(), names.get());
    } else if (qvAstCast<TSQLSelectItemAllColumns>(astExpression.get())) {
        for (TqvDatasource* datasource : qvUnionSubQueryDatasources(fSelectList->UnionSubQuery()))
            if (TSQLFromSource* source = qvDatasourceFromSource(datasource))
                AddFieldNames(source->FieldsList(), names.get());
    }
    return names;
}

bool TqvSelectItem::IsUnnamedColumn() const {
    // A star whose fields are not known counts as unnamed too.
    return GetOccupiedColumnNames()->Count() == 0;
}

bool TqvSelectItem::IsColumnNamesConflict() const {
    if (!astExpression)
        return false;
    const std::unique_ptr<TastIdentifiersList> names = GetOccupiedColumnNames();
    for (int i = 0; i < names->Count(); ++i)
        if (!fSelectList->IsUniqueColumnName(names->GetItems(i), this))
            return true;
    return false;
}

QString TqvSelectItem::GetAliasBaseName() const {
    QV_ASSERT(IsSupportsAlias());
    if (!astExpression)
        return QString();
    const TqvMetadataField* field = ExpressionField();
    QString base;
    // With an aggregate set the name comes from the referenced column instead of the field. Sum
    // over Price gives Price here and Sum_Price at the end; Count over an expression with two
    // columns gives Count_Column.
    if (field && field->Name() && field->Name()->Count() > 0 && !astAggregate)
        base = field->Name()->GetItems(0)->Token();
    else
        base = SingleColumnName(astExpression.get());
    if (base.isEmpty())
        base = QStringLiteral("Column");
    if (astAggregate && astAggregate->Name())
        base = astAggregate->Name()->QualifiedNameWithoutQuotes() + QLatin1Char('_') + base;
    return base;
}

int TqvSelectItem::GetAliasStartIndex() const {
    QV_ASSERT(IsSupportsAlias());
    if (!astExpression)
        return 0;
    const TqvMetadataField* field = ExpressionField();
    if (field && field->Name() && field->Name()->Count() > 0)
        return 0;
    // Index 1 goes with the fallback base name Column, and 0 with a base taken from a real field
    // or column. The aggregate prefix plays no part in the choice.
    return SingleColumnName(astExpression.get()).isEmpty() ? 1 : 0;
}

void TqvSelectItem::CreateUniqueAlias() {
    // The row must support an alias, as both helpers assert it. Only the text of the generated
    // identifier is passed on; SetAliasString builds its own token and decides on the quotes.
    const std::unique_ptr<TastTokenIdentifier> alias =
        fSelectList->CreateUniqueAlias(GetAliasBaseName(), GetAliasStartIndex());
    SetAliasString(alias->Token());
}

// Does nothing for a row without a named field. Unlike CreateUniqueAlias it uses the full
// qualified name and leaves the aggregate out.
void TqvSelectItem::CreateAliasFromFieldName() {
    const TqvMetadataField* field = ExpressionField();
    if (!field || !field->Name())
        return;
    const std::unique_ptr<TastTokenIdentifier> alias =
        fSelectList->CreateUniqueAlias(field->Name()->QualifiedNameWithoutQuotes(), 0);
    SetAliasString(alias->Token());
}
