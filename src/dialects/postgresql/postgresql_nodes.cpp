/*
 * Writes PostgreSQL's own constructs back as SQL text and carries their plain fields over when a
 * node is copied. The nodes write themselves in BuildSQLDirect, while the extenders are handed a
 * core node in BuildSQLForNode and add their clause to its text. Most clauses can follow what the
 * core node writes, but INTO falls in the middle of a query block, so its extender writes the
 * block clause by clause. One builder is passed through all these calls, so the order of the calls
 * is the order of the SQL, and an indent that is opened must be closed again.
 */
#include "dialects/postgresql/postgresql_nodes.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/sql_builder.h"

// The second argument repeats the direct base class from the header. TPgSQLSelectStatementExtender
// therefore names the sub-select extender it derives from, not TastExtender.
QV_AST_CLASS_IMPL(TPgSQLSelectIntoClause, TastNode)
QV_AST_CLASS_IMPL(TPGSQLOperator, TSQLOperator)
QV_AST_CLASS_IMPL(TPGSQLPositionalParam, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TPGSQLExpressionArraySelection, TSQLExpressionExpressionItem)
QV_AST_CLASS_IMPL(TPgSQLSubQuerySelectExpressionExtender, TastExtender)
QV_AST_CLASS_IMPL(TPgSQLSubSelectStatementExtender, TastExtender)
QV_AST_CLASS_IMPL(TPgSQLSelectStatementExtender, TPgSQLSubSelectStatementExtender)
QV_AST_CLASS_IMPL(TPostgreSQLSelectModeDistinctExtender, TastExtender)

namespace {

// An optional child of an extender: nothing for none.
void BuildOptional(TastNode* AChild, TSQLBuilder* ABuilder,
                   const TSQLBuilderSelectFormat* AFormat) {
    // No separator is written here, so a caller that needs one before the child must first check
    // that the child exists, as BuildIntoClause does.
    if (AChild)
        AChild->BuildSQL(ABuilder, AFormat);
}

} // namespace

// ---- nodes ----

void TPgSQLSelectIntoClause::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    // Temporary is a plain member and not a child node, so it is copied by hand after the base
    // class has done its part. Without this a copied INTO TEMPORARY TABLE would be written as an
    // ordinary table.
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TPgSQLSelectIntoClause>(ASource))
        Temporary = source->Temporary;
}

void TPgSQLSelectIntoClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Into"));
    // Opened after the keyword, so that a name broken onto a new line stands indented under Into.
    // The -1 means that no saved position is given.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    if (Temporary)
        ABuilder->WriteKeywordAndSpace(QStringLiteral("Temporary"), kqvBreakInPart);
    ABuilder->WriteKeywordAndSpace(QStringLiteral("Table"), kqvBreakInPart);
    BuildSQLChild(TableName(), ABuilder, AFormat, false);
    ABuilder->EndIndent();
}

// Wraps what the base class writes for the operator: + with the schema pg_catalog becomes
// Operator(pg_catalog.+), and without a schema Operator(+).
void TPGSQLOperator::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Operator"));
    ABuilder->WriteSymbol(QStringLiteral("("));
    if (SchemaName()) {
        BuildSQLChild(SchemaName(), ABuilder, AFormat, false);
        ABuilder->WriteSymbol(QStringLiteral("."));
    }
    TSQLOperator::BuildSQLDirect(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TPGSQLPositionalParam::ConditionalAssign(const TastNodeBase* ASource,
                                              const TastCloneFilter& AFilter,
                                              const TastCloneMapping& AMapping) {
    // A copy that missed ParamNum would keep the default 0 and be written as $0.
    TSQLExpressionItem::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TPGSQLPositionalParam>(ASource))
        ParamNum = source->ParamNum;
}

void TPGSQLPositionalParam::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteSymbol(QStringLiteral("$"));
    ABuilder->WriteNumber(QString::number(ParamNum));
}

// Called once the operand has been written, so only the brackets are added: bounds 2 and 5 give
// [2: 5], and a lone index 2 gives [2].
void TPGSQLExpressionArraySelection::BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                                                          const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteSymbol(QStringLiteral("["));
    BuildSQLChild(BeginIndex(), ABuilder, AFormat, false);
    if (EndIndex()) {
        // A colon directly before the upper bound would read back as a colon parameter.
        ABuilder->WriteSymbol(QStringLiteral(":"));
        ABuilder->Space(kqvBreakInPart);
        BuildSQLChild(EndIndex(), ABuilder, AFormat, false);
    }
    ABuilder->WriteSymbol(QStringLiteral("]"));
}

// ---- extenders ----

void TPgSQLSubQuerySelectExpressionExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // ANode must be a query block, since the result of the cast is used without a test.
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(ANode);
    // These calls replace the block's own BuildSQLDirect, which leaves no gap for INTO before
    // FROM. A clause without a call in this list is not written, so a clause added to the core
    // block needs its line here, in SQL order.
    select->BuildSelectList(ABuilder, AFormat);
    BuildIntoClause(ABuilder, AFormat);
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    select->BuildWindowClause(ABuilder, AFormat);
    select->BuildOrderByClause(ABuilder, AFormat);
    select->BuildResultOffsetClause(ABuilder, AFormat);
    select->BuildFetchFirstClause(ABuilder, AFormat);
}

void TPgSQLSubQuerySelectExpressionExtender::BuildIntoClause(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // Leaving before the separator keeps a query without INTO free of an extra line break or
    // space.
    if (!IntoClause())
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    BuildOptional(IntoClause(), ABuilder, AFormat);
}

void TPgSQLSubSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                       const TSQLBuilderSelectFormat* AFormat) {
    auto* statement = qvAstCast<TSQLSubSelectStatement>(ANode);
    // The qualified name switches off virtual dispatch: the text comes from TSQLSubSelectStatement
    // itself even when the node is of a derived class with its own override.
    statement->TSQLSubSelectStatement::BuildSQLDirect(ABuilder, AFormat);
    BuildLimit(ABuilder, AFormat);
    BuildOffset(ABuilder, AFormat);
}

// The LIMIT and OFFSET nodes open their own line or space.
void TPgSQLSubSelectStatementExtender::BuildLimit(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat* AFormat) {
    BuildOptional(Limit(), ABuilder, AFormat);
}

void TPgSQLSubSelectStatementExtender::BuildOffset(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    BuildOptional(Offset(), ABuilder, AFormat);
}

void TPgSQLSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    // The position is taken before the indent opens and the first word is written, so it marks
    // where the statement starts. Builders without dynamic indents get -1 instead.
    const int position = IsDynamicIndentsBuilder(ABuilder) ? ABuilder->SavePosition() : -1;
    ABuilder->AddIndent(AFormat->IndentGlobal(), position);
    try {
        TPgSQLSubSelectStatementExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
    } catch (...) {
        // The indent is closed on the failing path too, so a caller that catches the exception
        // gets the builder back with its indents balanced.
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

void TPostgreSQLSelectModeDistinctExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // The node writes its own DISTINCT first and the list follows it, giving Distinct On (a, b).
    ANode->BuildSQLDirect(ABuilder, AFormat);
    BuildDistinctOn(ABuilder, AFormat);
}

void TPostgreSQLSelectModeDistinctExtender::BuildDistinctOn(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (!DistinctOn())
        return;
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("On"));
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteSymbol(QStringLiteral("("));
    // The indent covers only the list between the parentheses, so wrapped expressions line up
    // inside them.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    BuildOptional(DistinctOn(), ABuilder, AFormat);
    ABuilder->EndIndent();
    ABuilder->WriteSymbol(QStringLiteral(")"));
}
