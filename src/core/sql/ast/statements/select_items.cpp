#include "core/sql/ast/statements/select_items.h"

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

void TSQLSelectItemAllTableColumns::DeclareASTFields(TastFieldsList& AList) {
    TSQLSelectItem::DeclareASTFields(AList);
    AList.Add(&DatabaseObject, StaticClassInfo());
}

void TSQLSelectItemAllTableColumns::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    if (!DatabaseObject)
        return;
    TSQLFromSource* source = DatabaseObject->Datasource;
    if (source)
        source->BuildColumnPrefix(ABuilder, AFormat);
    else
        DatabaseObject->BuildSQL(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(".*"));
    if (source)
        source->BuildColumnSuffix(ABuilder, AFormat);
}

void TSQLSelectItemExpression::DeclareASTFields(TastFieldsList& AList) {
    TSQLSelectItem::DeclareASTFields(AList);
    AList.Add(&Alias, StaticClassInfo());
    AList.Add(&Expression, StaticClassInfo());
}

void TSQLSelectItemExpression::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    const bool equalsForm = qvAstCast<TSQLAliasEqualsExpression>(Alias.get()) != nullptr;
    if (equalsForm) {
        Alias->BuildSQL(ABuilder, AFormat);
        ABuilder->Space(3);
        ABuilder->WriteSymbol(QStringLiteral("="));
        ABuilder->Space(3);
    }
    BuildSQLChild(qvFieldNode(Expression), ABuilder, AFormat, false);
    if (Alias && !equalsForm) {
        ABuilder->Space(3);
        Alias->BuildSQL(ABuilder, AFormat);
    }
}

TSQLSelectItems::TSQLSelectItems(TqvBaseSQLContext* ASQLContext)
    : TastNodeWithList(ASQLContext) {
    SetMinNodeClass(TSQLSelectItem::StaticClassInfo());
}

int TSQLSelectItems::Add(std::unique_ptr<TSQLSelectItem> AItem) {
    QV_ASSERT(AItem != nullptr);
    QV_ASSERT(AItem->SQLContext() == SQLContext());
    return TastNodeWithList::Add(std::move(AItem));
}

void TSQLSelectItems::BuildSQLDirect(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    qvBuildCommaList(this, ABuilder, AFormat);
}

void TSQLSubQuerySelectMode::BuildModeKeyword(TSQLBuilder* ABuilder, const char* AKeyword) {
    ABuilder->Space(3);
    ABuilder->WriteKeyword(QString::fromLatin1(AKeyword));
}

void TSQLSubQuerySelectModeAll::BuildSQLDirect(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat*) {
    BuildModeKeyword(ABuilder, "All");
}

void TSQLSubQuerySelectModeDistinct::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat*) {
    BuildModeKeyword(ABuilder, "Distinct");
}

void TSQLSubQuerySelectModeUnique::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat*) {
    BuildModeKeyword(ABuilder, "Unique");
}

void TSQLSubQuerySelectModeDistinctRow::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                       const TSQLBuilderSelectFormat*) {
    BuildModeKeyword(ABuilder, "DistinctRow");
}
