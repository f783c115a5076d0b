// The fields the fix-up gives FROM sources, CTEs and query blocks.

#include "core/sql/ast/fixup/query_fixup.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

#include <algorithm>

namespace {

// The output field of a select item that is a column: a copy of the source field of
// that name when the column is bound and its source has one, else a new field named
// after the column; never with an expression of its own.
void AddColumnField(TqvMetadataFieldsList* AOutput, const TSQLObjectColumn* AColumn) {
    const TqvMetadataField* sourceField = nullptr;
    if (const TSQLFromSource* source = AColumn->Datasource()) {
        const int index = source->ReadFieldsList()->FindFieldByName(
            static_cast<const TSQLQualifiedName*>(AColumn));
        if (index >= 0)
            sourceField = source->ReadFieldsList()->GetItems(index);
    }
    TqvMetadataField* field = AOutput->Add();
    if (sourceField)
        field->Assign(sourceField);
    else if (AColumn->Count() > 0)
        field->SetNameToken(AColumn->GetItems(0));
    field->SetExpression(QString());
}

// The name a field takes from the i-th name of a column-name list.
void RenameFields(TqvMetadataFieldsList* AFields, const TastAliasExpressionsList* ANames,
                  int ACount) {
    for (int i = 0; i < ACount; ++i) {
        if (i >= AFields->Count())
            AFields->Add();
        AFields->GetItems(i)->SetNameAlias(ANames->GetItems(i));
    }
}

// A new column name holding the field's own name.
std::unique_ptr<TSQLAliasExpression> NameOfField(TqvBaseSQLContext* AContext,
                                                 const TqvMetadataField* AField) {
    std::unique_ptr<TSQLAliasExpression> name = TSQLAliasExpression::Create(AContext);
    const TSQLQualifiedName* fieldName = AField->Name();
    const auto* part =
        fieldName->Count() == 1 ? qvAstCast<TastTokenIdentifier>(fieldName->GetItems(0)) : nullptr;
    if (part)
        name->SetAlias(part->Clone(AContext));
    else
        name->SetAlias(TastTokenIdentifier::Create(AContext, AField->NameStrNotQuoted(), false));
    return name;
}

// True when every field from AFirst on has a name: a field without one (an expression
// without alias) cannot be given a column name of its own.
bool AllNamed(const TqvMetadataFieldsList* AFields, int AFirst) {
    for (int i = AFirst; i < AFields->Count(); ++i)
        if (AFields->GetItems(i)->NameStrNotQuoted().isEmpty())
            return false;
    return true;
}

} // namespace

void TqvPrepareAndFixupVisitor::CalcSourceFields(TSQLFromSource* ASource,
                                                 const TqvPrepareAndFixupParam* AParam) {
    ASource->CalcFieldsList(AParam->CTEItems(), AParam->FROMItems(), fConnection);
    if (const TastAliasExpressionsList* names = ASource->ColumnNamesList())
        RenameFields(ASource->FieldsList(), names, names->Count());
}

void TqvPrepareAndFixupVisitor::CalcCTEFields(TSQLWithClauseItem* AItem) {
    TqvMetadataFieldsList* fields = AItem->FieldsList();
    fields->Clear();
    if (TSQLSubQuerySelectExpression* first =
            AItem->SubQuery() ? AItem->SubQuery()->FirstUnionSubQuery() : nullptr)
        fields->Assign(first->FieldsList());
    // The names written are kept, also beyond the fields known: the body's fields are
    // not all known where it selects * from a source the schema does not know, and
    // dropping or cutting the names would change the columns the query outputs.
    TastAliasExpressionsList* names = AItem->ColumnNamesList();
    if (fields->Count() == 0) {
        if (names)
            RenameFields(fields, names, names->Count());
        return;
    }
    TqvBaseSQLContext* context = AItem->SQLContext();
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    if (!names && provider && provider->IsCTEColumnNamesMandatory()) {
        AItem->SetColumnNamesList(TastAliasExpressionsList::Create(context));
        names = AItem->ColumnNamesList();
    }
    if (!names)
        return;
    const int given = names->Count();
    if (AllNamed(fields, given))
        for (int i = given; i < fields->Count(); ++i)
            names->Add(NameOfField(context, fields->GetItems(i)));
    if (names->Count() == 0)
        AItem->SetColumnNamesList(nullptr);
    else
        RenameFields(fields, names, given);
}

void TqvPrepareAndFixupVisitor::CalcBlockFields(TSQLSubQuerySelectExpression* ABlock) {
    TqvMetadataFieldsList* output = ABlock->FieldsList();
    output->Clear();
    if (!ABlock->SelectItems())
        return;
    TqvBaseSyntaxProvider* provider = ABlock->SQLContext()->SyntaxProvider();
    for (int i = 0; i < ABlock->SelectItems()->Count(); ++i) {
        TSQLSelectItem* item = ABlock->SelectItems()->GetItems(i);
        auto* expression = qvAstCast<TSQLSelectItemExpression>(item);
        if (!expression) {
            // Star items: the visible fields of their sources, virtual ones left out.
            for (const TSQLFromSource* source : ABlock->GetStarItemSources(item))
                for (int f = 0; f < source->ReadFieldsList()->Count(); ++f)
                    if (const TqvMetadataField* field = source->ReadFieldsList()->GetItems(f);
                        !field->IsVirtualCalculatedField())
                        output->Add()->Assign(field);
            continue;
        }
        const TastToken* alias = expression->Alias() ? expression->Alias()->Alias() : nullptr;
        const auto* column =
            qvAstCast<TSQLExpressionColumn>(StripBrackets(expression->Expression()));
        if (column && column->Column()) {
            AddColumnField(output, column->Column());
        } else {
            TqvMetadataField* field = output->Add();
            TSQLExpressionItem* value = expression->Expression();
            if (value && provider && provider->CalcExpressionType(value)) {
                field->SetFieldType(value->DataType());
                field->SetFieldTypeName(value->DataTypeName());
            }
        }
        if (alias)
            output->GetItems(output->Count() - 1)->SetNameToken(alias);
    }
}
