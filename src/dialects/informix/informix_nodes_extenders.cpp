/*
 * Writes the SQL text of three kinds of select node with the Informix clauses in their places.
 * Each BuildSQLForNode casts the node it is given to the generic class it serves and hands over to
 * its base class when the cast fails. Otherwise it calls the node's own clause builders in output
 * order and puts the extender's clauses between them, so the order of the calls is the order of
 * the text. The table at the end pairs node classes with extenders for the syntax provider's
 * constructor to register.
 */
#include "dialects/informix/informix_nodes_extenders.h"

#include "core/metadata/metadata_field.h" // completes the source nodes
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

#include <array>

QV_AST_CLASS_IMPL(TinfSQLSubQuerySelectExpressionExtender, TastExtender)
QV_AST_CLASS_IMPL(TinfSQLSubSelectStatementExtender, TastExtender)
QV_AST_CLASS_IMPL(TinfSQLSelectStatementExtender, TinfSQLSubSelectStatementExtender)

namespace {

// A clause of its own part: a line break or a space before it, then the clause.
void BuildPart(TastNode* AClause, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // An absent clause writes nothing, not even the break, so callers can pass an optional child
    // without testing it.
    if (AClause == nullptr)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    AClause->BuildSQL(ABuilder, AFormat);
}

// A word of the select clause and its count.
void BuildCount(TastNode* AWord, const QString& ACount, TSQLBuilder* ABuilder,
                const TSQLBuilderSelectFormat* AFormat) {
    // AWord is used without a null test, so the caller must check it first. The separators go
    // before the word and before the count; none is written after the count.
    ABuilder->Space(kqvBreakInPart);
    AWord->BuildSQL(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteNumber(ACount);
}

} // namespace

// The two counts are plain strings outside the QV_AST_CHILDREN list, so a clone gets them only
// through this method. Another plain field would need its own line here.
void TinfSQLSubQuerySelectExpressionExtender::ConditionalAssign(const TastNodeBase* ASource,
                                                                const TastCloneFilter& AFilter,
                                                                const TastCloneMapping& AMapping) {
    TastExtender::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TinfSQLSubQuerySelectExpressionExtender>(ASource)) {
        SkipCount = source->SkipCount;
        SelectCount = source->SelectCount;
    }
}

// With SkipCount "10", a First word and SelectCount "5" the text begins Select Skip 10 First 5,
// and the select mode and the list follow.
void TinfSQLSubQuerySelectExpressionExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(ANode);
    if (select == nullptr) {
        TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    ABuilder->WriteKeyword(QStringLiteral("Select"));
    // This indent covers the counts, the mode and the list. It is closed before the FROM clause,
    // so the later clauses stand at the level of the word Select.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    if (!SkipCount.isEmpty()) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Skip"));
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteNumber(SkipCount);
    }
    // The word decides: without SelectRowsType, SelectCount is not written even if it holds text.
    if (SelectRowsType() != nullptr)
        BuildCount(SelectRowsType(), SelectCount, ABuilder, AFormat);
    // The mode has to come after the row counts, since Informix expects SKIP and FIRST before
    // DISTINCT or UNIQUE.
    select->BuildSelectMode(ABuilder, AFormat);
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    select->BuildSelectListItems(ABuilder, AFormat);
    ABuilder->EndIndent();
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    select->BuildOrderByClause(ABuilder, AFormat);
}

void TinfSQLSubSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                        const TSQLBuilderSelectFormat* AFormat) {
    auto* statement = qvAstCast<TSQLSubSelectStatement>(ANode);
    if (statement == nullptr) {
        TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    statement->BuildSelects(ABuilder, AFormat);
    statement->BuildOrderByClause(ABuilder, AFormat);
    BuildLimitClause(ABuilder, AFormat);
}

void TinfSQLSubSelectStatementExtender::BuildLimitClause(TSQLBuilder* ABuilder,
                                                         const TSQLBuilderSelectFormat* AFormat) {
    BuildPart(Limit(), ABuilder, AFormat);
}

// The fallback goes to the parent extender, so a node that is only a TSQLSubSelectStatement still
// gets its ORDER BY and LIMIT.
void TinfSQLSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    auto* statement = qvAstCast<TSQLSelectStatement>(ANode);
    if (statement == nullptr) {
        TinfSQLSubSelectStatementExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    ABuilder->AddIndent(AFormat->IndentGlobal(), -1);
    // A clause builder may throw. The handler closes the indent before passing the exception on,
    // so the builder's indents stay paired; on either path EndIndent runs once for the AddIndent
    // above.
    try {
        statement->BuildWithClause(ABuilder, AFormat);
        statement->BuildSelects(ABuilder, AFormat);
        statement->BuildOrderByClause(ABuilder, AFormat);
        statement->BuildResultOffsetClause(ABuilder, AFormat);
        statement->BuildFetchFirstClause(ABuilder, AFormat);
        BuildLimitClause(ABuilder, AFormat);
        BuildForClause(ABuilder, AFormat);
    } catch (...) {
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

void TinfSQLSelectStatementExtender::BuildForClause(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    BuildPart(ForClause(), ABuilder, AFormat);
}

// The array is a function static, so the returned span stays valid after the call, and the class
// infos are asked for on the first call only.
std::span<const TInformixExtenderBinding> qvInformixExtenders() {
    static const std::array<TInformixExtenderBinding, 3> kBindings{{
        {TSQLSubQuerySelectExpression::StaticClassInfo(),
         TinfSQLSubQuerySelectExpressionExtender::StaticClassInfo()},
        {TSQLSelectStatement::StaticClassInfo(), TinfSQLSelectStatementExtender::StaticClassInfo()},
        {TSQLSubSelectStatement::StaticClassInfo(),
         TinfSQLSubSelectStatementExtender::StaticClassInfo()},
    }};
    return kBindings;
}
