/*
 * Writes the entries of a select list, and the mode keyword that can precede them, back to SQL
 * text. The list separates its items with commas, and each kind of item supplies its own form: a
 * bare star, the star of one source, or an expression with its alias. The expression item also
 * finds the token that names its output column, and supplies an alias itself when the builder
 * expands a virtual field that has none. Both of these look through brackets for a plain column.
 */
#include "core/sql/ast/statements/select_items.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/sql_builder.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TSQLSelectItem, TastNode)
QV_AST_CLASS_IMPL(TSQLSelectItemAllColumns, TSQLSelectItem)
QV_AST_CLASS_IMPL(TSQLSelectItemAllTableColumns, TSQLSelectItem)
QV_AST_CLASS_IMPL(TSQLSelectItemExpression, TSQLSelectItem)
QV_AST_CLASS_IMPL(TSQLSelectItems, TastNodeWithList)
QV_AST_CLASS_IMPL(TSQLSubQuerySelectMode, TastNode)
QV_AST_CLASS_IMPL(TSQLSubQuerySelectModeAll, TSQLSubQuerySelectMode)
QV_AST_CLASS_IMPL(TSQLSubQuerySelectModeDistinct, TSQLSubQuerySelectMode)
QV_AST_CLASS_IMPL(TSQLSubQuerySelectModeUnique, TSQLSubQuerySelectMode)
QV_AST_CLASS_IMPL(TSQLSubQuerySelectModeDistinctRow, TSQLSubQuerySelectMode)

void TSQLSelectItemAllColumns::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat*) {
    ABuilder->WriteSymbol(QStringLiteral("*"));
}

void TSQLSelectItemAllTableColumns::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    // With no database object the item writes nothing, not even a star.
    if (fDatabaseObject)
        qvBuildAllColumnsOf(fDatabaseObject.get(), ABuilder, AFormat);
}

void TSQLSelectItemExpression::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    // The alias stands on one side of the expression or the other: "a = x" writes it first, "x As
    // a" last. The flag picks the side and keeps the alias from being written twice.
    const bool equalsForm = qvAstCast<TSQLAliasEqualsExpression>(fAlias.get()) != nullptr;
    if (equalsForm) {
        fAlias->BuildSQL(ABuilder, AFormat);
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteSymbol(QStringLiteral("="));
        ABuilder->Space(kqvBreakInPart);
    }
    BuildSQLChild(qvFieldNode(fExpression), ABuilder, AFormat, false);
    if (fAlias && !equalsForm) {
        ABuilder->Space(kqvBreakInPart);
        fAlias->BuildSQL(ABuilder, AFormat);
    } else if (!fAlias && fExpression && ABuilder->ExpandVirtualFields()) {
        // Reached only without an alias node, so a name given in the query is not overridden.
        BuildVirtualFieldAlias(ABuilder, AFormat);
    }
}

const TastToken* TSQLSelectItemExpression::NameToken() const {
    // An alias node that carries no token falls through to the column.
    if (fAlias && fAlias->Alias())
        return fAlias->Alias();
    const auto* column = qvAstCast<TSQLExpressionColumn>(StripBrackets(fExpression.get()));
    const TSQLObjectColumn* reference = column ? column->Column() : nullptr;
    // Item 0 is the name part, so "(t.Price)" answers Price. The token stays owned by the tree,
    // and an empty reference gives null.
    return reference && reference->Count() > 0 ? reference->GetItems(0) : nullptr;
}

void TSQLSelectItemExpression::BuildVirtualFieldAlias(TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    const auto* column = qvAstCast<TSQLExpressionColumn>(StripBrackets(fExpression.get()));
    const TSQLObjectColumn* reference = column ? column->Column() : nullptr;
    // The field is asked for only when the reference is bound to a datasource; otherwise no alias
    // is added.
    const TqvMetadataField* field =
        reference && reference->Datasource() ? reference->MetadataField() : nullptr;
    if (!field || !field->IsVirtualCalculatedField())
        return;
    // The expansion replaces the column; the alias keeps the output column's name.
    const TSQLQualifiedName* name = field->Name();
    // Item 0 is read below, so the field's name must have at least one part.
    QV_ASSERT(name->Count() > 0);
    std::unique_ptr<TSQLAliasExpressionAlias> alias =
        TSQLAliasExpressionAlias::Create(SQLContext());
    alias->AsKeyword = true;
    // The alias owns its token, so the field's identifier is cloned into this item's context, not
    // shared. If the part is not an identifier, one is made from the unquoted name.
    if (const auto* identifier = qvAstCast<TastTokenIdentifier>(name->GetItems(0)))
        alias->SetAlias(identifier->Clone(SQLContext()));
    else
        alias->SetAlias(TastTokenIdentifier::Create(SQLContext(), field->NameStrNotQuoted()));
    // The alias is temporary: it is written and then freed on return, and never attached to the
    // item, so fAlias stays null and the next write decides afresh.
    ABuilder->Space(kqvBreakInPart);
    alias->BuildSQL(ABuilder, AFormat);
}

TSQLSelectItems::TSQLSelectItems(TqvBaseSQLContext* ASQLContext)
    : TastNodeWithList(ASQLContext) {}

const TastClassInfo* TSQLSelectItems::MinNodeClass() const {
    return TSQLSelectItem::StaticClassInfo();
}

int TSQLSelectItems::Add(std::unique_ptr<TSQLSelectItem> AItem) {
    QV_ASSERT(AItem != nullptr);
    // Reads the item, so the null check has to come first.
    QV_ASSERT(AItem->SQLContext() == SQLContext());
    return TastNodeWithList::Add(std::move(AItem));
}

void TSQLSelectItems::BuildSQLDirect(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    qvBuildCommaList(this, ABuilder, AFormat);
}

void TSQLSubQuerySelectMode::BuildModeKeyword(TSQLBuilder* ABuilder, const QString& AKeyword) {
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(AKeyword);
}

void TSQLSubQuerySelectModeAll::BuildSQLDirect(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat*) {
    BuildModeKeyword(ABuilder, QStringLiteral("All"));
}

void TSQLSubQuerySelectModeDistinct::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat*) {
    BuildModeKeyword(ABuilder, QStringLiteral("Distinct"));
}

void TSQLSubQuerySelectModeUnique::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat*) {
    BuildModeKeyword(ABuilder, QStringLiteral("Unique"));
}

void TSQLSubQuerySelectModeDistinctRow::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                       const TSQLBuilderSelectFormat*) {
    BuildModeKeyword(ABuilder, QStringLiteral("DistinctRow"));
}
