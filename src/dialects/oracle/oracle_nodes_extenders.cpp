/*
 * Writes generic query nodes together with the Oracle clauses held in their extenders. Each
 * BuildSQLForNode receives the generic node, calls that node's own partial writers in SQL order
 * and puts the extender's clauses between or after them. WritePart and WriteInPart add the
 * separator and skip a clause that is not there, so a node without Oracle clauses gets no stray
 * breaks from them. The order of the calls is the order of the SQL text.
 */
#include "dialects/oracle/oracle_nodes_extenders.h"

#include "core/metadata/metadata_field.h" // completes the source nodes
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(ToraSQLSelectStatementExtender, TastExtender)
QV_AST_CLASS_IMPL(ToraSQLSubQueryExtender, TastExtender)
QV_AST_CLASS_IMPL(ToraWithClauseItemExtender, TastExtender)
QV_AST_CLASS_IMPL(ToraSQLFromSourceExtender, TastExtender)
QV_AST_CLASS_IMPL(ToraSQLFromQueryExtender, TastExtender)

namespace {

// The node an extender writes, of the class it was registered for.
template <class T>
T* NodeAs(TastNode* ANode) {
    // The class is checked before the static_cast, which makes no check itself. An extender bound
    // to the wrong node class therefore raises an error here and does not go on with a bad
    // pointer.
    if (!qvAstIsA<T>(ANode))
        qvAstRaiseWrongClass(T::StaticClassInfo(), ANode->ClassInfo());
    return static_cast<T*>(ANode);
}

// A clause of its own part: a line break or a space before it, then the clause.
void WritePart(TastNode* AOwner, TastNode* AClause, TSQLBuilder* ABuilder,
               const TSQLBuilderSelectFormat* AFormat) {
    // The test comes before the separator, so an absent clause leaves no empty line or double
    // space and the callers can pass their fields unchecked.
    if (!AClause)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    // The clause is written as a child of the node, not of the extender that holds it.
    AOwner->BuildSQLChild(AClause, ABuilder, AFormat, false);
}

// A clause within the part: a space before it, then the clause.
void WriteInPart(TastNode* AOwner, TastNode* AClause, TSQLBuilder* ABuilder,
                 const TSQLBuilderSelectFormat* AFormat) {
    if (!AClause)
        return;
    ABuilder->Space(kqvBreakInPart);
    AOwner->BuildSQLChild(AClause, ABuilder, AFormat, false);
}

} // namespace

void ToraSQLSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    auto* statement = NodeAs<TSQLSelectStatement>(ANode);
    ABuilder->AddIndent(AFormat->IndentGlobal(), -1);
    // The indent must come off on both ways out. The handler removes it and rethrows, so the
    // builder does not keep one level too many after a failure.
    try {
        statement->BuildWithClause(ABuilder, AFormat);
        statement->BuildSelects(ABuilder, AFormat);
        statement->BuildOrderByClause(ABuilder, AFormat);
        statement->BuildResultOffsetClause(ABuilder, AFormat);
        statement->BuildFetchFirstClause(ABuilder, AFormat);
        // These two clauses belong to the whole statement, so they follow the calls for ORDER BY,
        // offset and fetch, with the lock before the restriction.
        WritePart(statement, ForUpdate(), ABuilder, AFormat);
        WritePart(statement, SubQueryRestriction(), ABuilder, AFormat);
    } catch (...) {
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

void ToraSQLSubQueryExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    auto* select = NodeAs<TSQLSubQuerySelectExpression>(ANode);
    select->BuildSelectList(ABuilder, AFormat);
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    // Here the clause gets its own part break, while the pieces inside it are separated by the
    // clause node itself.
    WritePart(select, HierarchicalQueryClause(), ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    WritePart(select, ModelClause(), ABuilder, AFormat);
    // ORDER BY comes after the MODEL clause, so moving this call up next to HAVING would put the
    // two in the wrong order.
    select->BuildOrderByClause(ABuilder, AFormat);
}

void ToraWithClauseItemExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                 const TSQLBuilderSelectFormat* AFormat) {
    // The node writes its own text first and the two clauses are appended. Since nothing specific
    // to a class is called on it, no NodeAs check is made here.
    ANode->BuildSQLDirect(ABuilder, AFormat);
    WritePart(ANode, SearchClause(), ABuilder, AFormat);
    WritePart(ANode, CycleClause(), ABuilder, AFormat);
}

void ToraSQLFromSourceExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    auto* source = NodeAs<TSQLFromSource>(ANode);
    source->BuildSourceText(ABuilder, AFormat);
    // Partition and sample belong to the table and must stand before its alias. For partition p1
    // and a sample of 10 this gives "Partition(p1) Sample (10)", then the alias.
    WriteInPart(source, Partition(), ABuilder, AFormat);
    WriteInPart(source, Sample(), ABuilder, AFormat);
    source->BuildAlias(ABuilder, AFormat);
    WriteInPart(source, QueryPartition(), ABuilder, AFormat);
}

void ToraSQLFromQueryExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    auto* derived = NodeAs<TSQLFromQuery>(ANode);
    // The nested query is written with its own format, while the restriction, alias and partition
    // around it use the format of the outer query.
    const TSQLBuilderSelectFormat* inner = ABuilder->FromSubQueryFormat();
    BeginBuildSQLSubQuery(ABuilder, AFormat, inner);
    try {
        derived->BuildSQLChild(derived->SubQuery(), ABuilder, inner, false);
        // This must come before EndBuildSQLSubQuery, or the restriction would land after the
        // derived table instead of inside it.
        WriteInPart(derived, SubQueryRestriction(), ABuilder, AFormat);
    } catch (...) {
        // The sub-query opened above is closed on failure too, so Begin and End stay paired before
        // the exception goes on.
        EndBuildSQLSubQuery(ABuilder, inner);
        throw;
    }
    EndBuildSQLSubQuery(ABuilder, inner);
    derived->BuildAlias(ABuilder, AFormat);
    WriteInPart(derived, QueryPartition(), ABuilder, AFormat);
}
