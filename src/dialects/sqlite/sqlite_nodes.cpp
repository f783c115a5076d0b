/*
 * Writes parsed SQLite statements back as SQL text. An extender writes on behalf of the node
 * passed as ANode: it calls that node's own clause writers in the order the text needs and adds
 * the child that the extender itself holds. The two node classes write themselves through
 * BuildSQLDirect. Limit, Collate and Table may be null, and each is tested before its separator is
 * written, so an absent one leaves no stray space or line break.
 */
#include "dialects/sqlite/sqlite_nodes.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TSQLtSubSelectStatementExtender, TastExtender)
QV_AST_CLASS_IMPL(TSQLtSelectStatementExtender, TSQLtSubSelectStatementExtender)
QV_AST_CLASS_IMPL(TSQLiteCollate, TastNode)
QV_AST_CLASS_IMPL(TSQLOrderByItemExtender, TastExtender)
QV_AST_CLASS_IMPL(TSQLiteExpressionInTable, TSQLExpressionIn)

void TSQLtSubSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    // The cast is unchecked; it holds because the provider registers this extender and its
    // subclass for select statement classes only.
    auto* statement = static_cast<TSQLSubSelectStatement*>(ANode);
    statement->BuildWithClause(ABuilder, AFormat);
    statement->BuildSelects(ABuilder, AFormat);
    statement->BuildOrderByClause(ABuilder, AFormat);
    statement->BuildResultOffsetClause(ABuilder, AFormat);
    statement->BuildFetchFirstClause(ABuilder, AFormat);
    if (!Limit())
        return;
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    Limit()->BuildSQL(ABuilder, AFormat);
}

void TSQLtSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    // The position is taken before the indent opens; -1 stands for a builder without dynamic
    // indents.
    const int position = IsDynamicIndentsBuilder(ABuilder) ? ABuilder->SavePosition() : -1;
    ABuilder->AddIndent(AFormat->IndentGlobal(), position);
    try {
        TSQLtSubSelectStatementExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
    } catch (...) {
        // The indent is closed on failure too, so the builder's indents stay balanced when the
        // exception travels on.
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

void TSQLiteCollate::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Collate"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(Collation(), ABuilder, AFormat, false);
}

void TSQLOrderByItemExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    auto* item = static_cast<TSQLOrderByItem*>(ANode);
    item->BuildSQLChild(item->Expression(), ABuilder, AFormat, false);
    // COLLATE belongs to the expression and must precede the sort order, as in "Name Collate
    // NoCase Desc".
    if (Collate()) {
        ABuilder->Space(kqvBreakInPart);
        Collate()->BuildSQL(ABuilder, AFormat);
    }
    item->BuildSortOrder(ABuilder, AFormat);
}

void TSQLiteExpressionInTable::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    // The inherited part comes first, and the table name follows it.
    TSQLExpressionIn::BuildSQLDirect(ABuilder, AFormat);
    if (!Table())
        return;
    ABuilder->Space(kqvBreakInPart);
    Table()->BuildSQL(ABuilder, AFormat);
}
