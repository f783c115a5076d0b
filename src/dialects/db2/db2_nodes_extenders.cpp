/*
 * Writes generic nodes together with the DB2 clauses attached to them. The provider registers the
 * pairs from qvDB2Extenders, and BuildSQLForNode then receives the node being written. The
 * statement extender lays out the whole statement itself, part by part, while the table and
 * derived-table extenders let the base write the node and add their clauses after or before it.
 * Clauses that are null leave no trace in the text, not even a space.
 */
#include "dialects/db2/db2_nodes_extenders.h"

#include "core/metadata/metadata_field.h" // completes the source nodes
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

#include <array>

QV_AST_CLASS_IMPL(TDB2SQLSelectStatementExtender, TastExtender)
QV_AST_CLASS_IMPL(TDB2SQLFromObjectExtender, TastExtender)
QV_AST_CLASS_IMPL(TDB2SQLFromQueryExtender, TastExtender)

namespace {

// A clause written before the node's own text, followed by a space.
void WriteBefore(TastNode* AOwner, TastNode* AClause, TSQLBuilder* ABuilder,
                 const TSQLBuilderSelectFormat* AFormat) {
    // The space belongs to the clause, so a missing clause must skip both.
    if (AClause == nullptr)
        return;
    AOwner->BuildSQLChild(AClause, ABuilder, AFormat, false);
    ABuilder->Space(kqvBreakInPart);
}

} // namespace

void TDB2SQLSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    // A node of another class is written by the base alone, without the three DB2 clauses.
    auto* statement = qvAstCast<TSQLSelectStatement>(ANode);
    if (statement == nullptr) {
        TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    ABuilder->AddIndent(AFormat->IndentGlobal(), -1);
    // The indent opened above must be closed on both ways out: an exception from any part would
    // otherwise leave the builder one level too deep for whatever is written next.
    try {
        // The order of these calls is the order of the text. With all three DB2 clauses set, the
        // end may read For Read Only, Optimize For 10 Rows, With UR, after the Fetch First clause.
        statement->BuildWithClause(ABuilder, AFormat);
        statement->BuildSelects(ABuilder, AFormat);
        statement->BuildOrderByClause(ABuilder, AFormat);
        statement->BuildResultOffsetClause(ABuilder, AFormat);
        statement->BuildFetchFirstClause(ABuilder, AFormat);
        BuildForClause(ABuilder, AFormat);
        BuildOptimizeForClause(ABuilder, AFormat);
        BuildIsolationClause(ABuilder, AFormat);
    } catch (...) {
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

void TDB2SQLSelectStatementExtender::BuildForClause(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    BuildPart(ForClause(), ABuilder, AFormat);
}

void TDB2SQLSelectStatementExtender::BuildOptimizeForClause(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    BuildPart(OptimizeForClause(), ABuilder, AFormat);
}

void TDB2SQLSelectStatementExtender::BuildIsolationClause(TSQLBuilder* ABuilder,
                                                          const TSQLBuilderSelectFormat* AFormat) {
    BuildPart(IsolationClause(), ABuilder, AFormat);
}

void TDB2SQLSelectStatementExtender::BuildPart(TastNode* AClause, TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    if (AClause == nullptr)
        return;
    // The separator is written only once the clause is known to exist, and here because the clause
    // nodes start directly with their first keyword. MainPartsFromNewLine chooses between a line
    // break and a space.
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    AClause->BuildSQL(ABuilder, AFormat);
}

void TDB2SQLFromObjectExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    // The base runs first because the sample follows the complete table text. Without a sample the
    // result is exactly the base's.
    TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
    if (TableSample() == nullptr)
        return;
    ABuilder->Space(kqvBreakInPart);
    ANode->BuildSQLChild(TableSample(), ABuilder, AFormat, false);
}

void TDB2SQLFromQueryExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    // The calls run in text order: Lateral, then the continue handler, then the query itself.
    // Either may be null, and a derived table with neither starts with no stray space.
    WriteBefore(ANode, Lateral(), ABuilder, AFormat);
    WriteBefore(ANode, ContinueHandler(), ABuilder, AFormat);
    TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
}

std::span<const TDB2ExtenderBinding> qvDB2Extenders() {
    // The array is static because the returned span only points into it. Its size is written out:
    // a new row needs a larger number, and a number above the row count would leave pairs of null
    // pointers to be registered.
    static const std::array<TDB2ExtenderBinding, 3> bindings = {{
        {TSQLSelectStatement::StaticClassInfo(), TDB2SQLSelectStatementExtender::StaticClassInfo()},
        {TSQLFromObject::StaticClassInfo(), TDB2SQLFromObjectExtender::StaticClassInfo()},
        {TSQLFromQuery::StaticClassInfo(), TDB2SQLFromQueryExtender::StaticClassInfo()},
    }};
    return bindings;
}
