/*
 * Turns the SQL Server parts of a syntax tree back into SQL text. The dialect's own nodes write
 * themselves, while an extender takes over the output of the core node it is bound to and fits its
 * extra children in where T-SQL expects them. The select and statement extenders call the core
 * node's part writers one by one; the expression and source extenders let the base write the node
 * and then append to it. The order of the calls is the order of the text, and an indent opened on
 * the shared builder has to be closed again.
 */
#include "dialects/mssql/mssql_nodes.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"

QV_AST_CLASS_IMPL(TMSSQLCollate, TastNode)
QV_AST_CLASS_IMPL(TSQLFromFullTextQuery, TSQLFromObject)
QV_AST_CLASS_IMPL(TSQLComputeItem, TastNode)
QV_AST_CLASS_IMPL(TSQLComputeClause, TastNodeWithList)
QV_AST_CLASS_IMPL(TSQLExpressionLocalVarOperation, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TMSSQLExpressionItemExtender, TastExtender)
QV_AST_CLASS_IMPL(TMSSQLSubQuerySelectExpressionExtender, TastExtender)
QV_AST_CLASS_IMPL(TMSSQLGroupByListExtender, TastExtender)
QV_AST_CLASS_IMPL(TMSSQLSubSelectStatementExtender, TastExtender)
QV_AST_CLASS_IMPL(TMSSQLSelectStatementExtender, TMSSQLSubSelectStatementExtender)
QV_AST_CLASS_IMPL(TMSSQLFromSourceExtender, TastExtender)

namespace {

void WriteComma(TSQLBuilder* ABuilder) {
    ABuilder->WriteSymbol(QStringLiteral(","));
    ABuilder->Space(kqvBreakInPart);
}

// A clause of a statement written after its main parts, on a line of its own when the
// format starts main parts there.
void BuildTrailingClause(TastNode* AClause, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) {
    // An absent clause returns before the separator is written, so it leaves no blank line or
    // stray space behind.
    if (!AClause)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), 1);
    AClause->BuildSQL(ABuilder, AFormat);
}

} // namespace

// ---- nodes ----

void TMSSQLCollate::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Collate"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(Collation(), ABuilder, AFormat, false);
}

void TSQLFromFullTextQuery::BuildExpression(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(FuncName(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLChild(FromObj(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(","));
    // No column node stands for a search in every column: table Docs with the text 'x' and no
    // count gives (Docs,*,'x') after the function name.
    if (FromCol())
        FromCol()->BuildSQL(ABuilder, AFormat);
    else
        ABuilder->WriteSymbol(QStringLiteral("*"));
    ABuilder->WriteSymbol(QStringLiteral(","));
    BuildSQLChild(What(), ABuilder, AFormat, false);
    // The count is optional and brings its own comma, which must stay inside this test, or a call
    // without a count would end in ",)".
    if (Count()) {
        ABuilder->WriteSymbol(QStringLiteral(","));
        Count()->BuildSQL(ABuilder, AFormat);
    }
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TSQLComputeItem::BuildSQLDirect(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    if (TSQLQualifiedName* name = FuncName()) {
        // Normalising has to come before the write, since the text is taken from the same name
        // node on the next line.
        SQLContext()->AggregateNormalize(name);
        name->BuildSQL(ABuilder, AFormat);
    }
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLChild(Expression(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// The items are written with a comma between two of them: without it the text would
// not read back as the same clause.
void TSQLComputeClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Compute"));
    ABuilder->Space(kqvBreakInPart);
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            WriteComma(ABuilder);
        GetItems(i)->BuildSQL(ABuilder, AFormat);
    }
    // BY follows the last item without a comma and stays inside the indent of the items, so a
    // clause broken over lines keeps its grouping expressions aligned with them.
    if (ByPart()) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("By"));
        ABuilder->Space(kqvBreakInPart);
        ByPart()->BuildSQL(ABuilder, AFormat);
    }
    ABuilder->EndIndent();
}

void TSQLExpressionLocalVarOperation::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(LocalVariableName(), ABuilder, AFormat, true);
    BuildSQLChild(Operation(), ABuilder, AFormat, true);
    BuildSQLChild(Expression(), ABuilder, AFormat, false);
}

// ---- extenders ----

void TMSSQLExpressionItemExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
    // Without a collation nothing is added to the base's output. WritesTheNodeAlone reports
    // exactly that case, so whatever else is written here must be reflected there too.
    if (Collate()) {
        ABuilder->Space(kqvBreakInPart);
        Collate()->BuildSQL(ABuilder, AFormat);
    }
}

void TMSSQLSubQuerySelectExpressionExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // The cast is unchecked: this extender may only be bound to a TSQLSubQuerySelectExpression.
    auto* select = static_cast<TSQLSubQuerySelectExpression*>(ANode);
    ABuilder->WriteKeyword(QStringLiteral("Select"));
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    // The select mode goes before TOP because T-SQL reads Select Distinct Top 10, not Select Top
    // 10 Distinct.
    select->BuildSelectMode(ABuilder, AFormat);
    if (Top()) {
        ABuilder->Space(kqvBreakInPart);
        Top()->BuildSQL(ABuilder, AFormat);
    }
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    select->BuildSelectListItems(ABuilder, AFormat);
    ABuilder->EndIndent();
    // INTO belongs between the select list and FROM. The indent of the list is already closed
    // here, so the keyword lines up with the other main parts and only the target name is
    // indented.
    if (Into()) {
        ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), 0);
        ABuilder->WriteKeyword(QStringLiteral("Into"));
        ABuilder->AddIndent(AFormat->IndentInPart(), -1);
        ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), 1);
        Into()->BuildSQL(ABuilder, AFormat);
        ABuilder->EndIndent();
    }
    // The remaining parts come in T-SQL's clause order, with OFFSET and FETCH after the ORDER BY
    // they depend on. There is no test for a missing clause here; that is left to each writer.
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    select->BuildOrderByClause(ABuilder, AFormat);
    select->BuildResultOffsetClause(ABuilder, AFormat);
    select->BuildFetchFirstClause(ABuilder, AFormat);
}

void TMSSQLGroupByListExtender::ConditionalAssign(const TastNodeBase* ASource,
                                                  const TastCloneFilter& AFilter,
                                                  const TastCloneMapping& AMapping) {
    TastExtender::ConditionalAssign(ASource, AFilter, AMapping);
    // All and GroupWith are plain fields, not declared children, so they are copied by hand;
    // without this a cloned GROUP BY would lose its ALL or WITH part. A new field needs a line
    // here too. A source of another type leaves both as they are.
    if (const auto* source = qvAstCast<TMSSQLGroupByListExtender>(ASource)) {
        All = source->All;
        GroupWith = source->GroupWith;
    }
}

void TMSSQLGroupByListExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    if (All) {
        ABuilder->WriteKeyword(QStringLiteral("All"));
        ABuilder->Space(kqvBreakInPart);
    }
    // The list itself is written between the two additions: items a, b with All set and gwCube
    // give All a, b With Cube.
    ANode->BuildSQLDirect(ABuilder, AFormat);
    if (GroupWith == gwNone)
        return;
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("With"));
    ABuilder->Space(kqvBreakInPart);
    // gwNone has already returned, so whatever is not gwCube is written as Rollup. A new value of
    // the enum would need its own branch.
    ABuilder->WriteKeyword(GroupWith == gwCube ? QStringLiteral("Cube") : QStringLiteral("Rollup"));
}

void TMSSQLSubSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                       const TSQLBuilderSelectFormat* AFormat) {
    // Also reached from TMSSQLSelectStatementExtender, so the node of either extender must be a
    // TSQLSubSelectStatement or derive from it.
    auto* statement = static_cast<TSQLSubSelectStatement*>(ANode);
    statement->BuildWithClause(ABuilder, AFormat);
    statement->BuildSelects(ABuilder, AFormat);
    // These are the statement's own ORDER BY, OFFSET and FETCH, written after all the selects so
    // that they apply to a whole union and not to its last block.
    statement->BuildOrderByClause(ABuilder, AFormat);
    statement->BuildResultOffsetClause(ABuilder, AFormat);
    statement->BuildFetchFirstClause(ABuilder, AFormat);
    BuildTrailingClause(Compute(), ABuilder, AFormat);
    BuildTrailingClause(ForClause(), ABuilder, AFormat);
    // OPTION has to stay last: T-SQL takes query hints only at the end of the statement.
    BuildTrailingClause(Option(), ABuilder, AFormat);
}

void TMSSQLSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    // Only a builder with dynamic indents is asked for its current position; any other gets -1,
    // the value the other indents in these writers pass.
    const int position = IsDynamicIndentsBuilder(ABuilder) ? ABuilder->SavePosition() : -1;
    ABuilder->AddIndent(AFormat->IndentGlobal(), position);
    try {
        TMSSQLSubSelectStatementExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
    } catch (...) {
        // The global indent is closed on failure too, before the exception goes on, so the caller
        // does not get the builder back with this indent still open.
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

void TMSSQLFromSourceExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
    // Table hints follow the complete source, whatever the base wrote for it, and the space is
    // added only when there are hints.
    if (ObjectJoinHint()) {
        ABuilder->Space(kqvBreakInPart);
        ObjectJoinHint()->BuildSQL(ABuilder, AFormat);
    }
}
