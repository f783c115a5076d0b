/*
 * Writes the Firebird-only nodes back as SQL text and copies their flags when a tree is cloned.
 * Both comparisons go through one shared writer, which differs between them only in the keywords
 * it is given. The helpers put the blank before a keyword, not after it, so whatever follows a
 * keyword has to write its own blank first.
 */
#include "dialects/firebird/firebird_nodes.h"

#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/sql_builder.h"

#include <initializer_list>

QV_AST_CLASS_IMPL(TFirebirdSQLForUpdateClause, TastNodeWithList)

namespace qvfirebird {

QV_AST_CLASS_IMPL(TSQLExpressionContaining, TSQLExpressionOperationExpression)
QV_AST_CLASS_IMPL(TSQLExpressionStarting, TSQLExpressionOperationExpression)

} // namespace qvfirebird

namespace {

// A blank, then AKeyword.
void WriteSpacedKeyword(TSQLBuilder* ABuilder, const QString& AKeyword) {
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(AKeyword);
}

// The left operand, [Not], the words of the comparison, a blank and the right operand.
void WriteComparison(TSQLExpressionOperationExpression* ANode, bool ANot,
                     std::initializer_list<QString> AWords, TSQLBuilder* ABuilder,
                     const TSQLBuilderSelectFormat* AFormat) {
    // Writes the left operand through the node's inherited method, then the rest in reading order:
    // with ANot set and the words Starting and With, the result reads like NAME Not Starting With
    // 'A'.
    ANode->BuildSQLExpression(ABuilder, AFormat);
    if (ANot)
        WriteSpacedKeyword(ABuilder, QStringLiteral("Not"));
    for (const QString& word : AWords)
        WriteSpacedKeyword(ABuilder, word);
    ABuilder->Space(kqvBreakInPart);
    // A comparison without a right operand ends after its keywords instead of failing.
    if (ANode->RExpression() != nullptr)
        ANode->RExpression()->BuildSQL(ABuilder, AFormat);
}

} // namespace

// ---- FOR UPDATE ----

void TFirebirdSQLForUpdateClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                 const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("For"));
    WriteSpacedKeyword(ABuilder, QStringLiteral("Update"));
    // Without columns the clause is just For Update; an Of with nothing behind it would not be
    // valid SQL.
    if (Count() == 0)
        return;
    WriteSpacedKeyword(ABuilder, QStringLiteral("Of"));
    ABuilder->Space(kqvBreakInPart);
    // The separator goes before each item but the first, so columns A and B give For Update Of A,
    // B with no trailing comma.
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) {
            ABuilder->WriteSymbol(QStringLiteral(","));
            ABuilder->Space(kqvBreakInPart);
        }
        BuildSQLChild(GetItems(i), ABuilder, AFormat, false);
    }
}

// ---- CONTAINING and STARTING ----

namespace qvfirebird {

std::unique_ptr<TSQLExpressionContaining>
TSQLExpressionContaining::Create(TqvBaseSQLContext* ASQLContext,
                                 std::unique_ptr<TSQLExpressionItem> ALExpression) {
    // The node takes ownership of the left operand; the right one is left for the caller to set.
    std::unique_ptr<TSQLExpressionContaining> node = Create(ASQLContext);
    node->SetLExpression(std::move(ALExpression));
    return node;
}

// A Containing node of another dialect is a foreign class: only the operands are copied.
void TSQLExpressionContaining::ConditionalAssign(const TastNodeBase* ASource,
                                                 const TastCloneFilter& AFilter,
                                                 const TastCloneMapping& AMapping) {
    TSQLExpressionOperationExpression::ConditionalAssign(ASource, AFilter, AMapping);
    // The inherited copy does not know the Not flag of this class, so it is carried over here.
    // Without this a cloned Not Containing would turn into its opposite.
    if (const auto* source = qvAstCast<TSQLExpressionContaining>(ASource))
        SetHaveNot(source->HaveNot());
}

void TSQLExpressionContaining::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    WriteComparison(this, HaveNot(), {QStringLiteral("Containing")}, ABuilder, AFormat);
}

std::unique_ptr<TSQLExpressionStarting>
TSQLExpressionStarting::Create(TqvBaseSQLContext* ASQLContext,
                               std::unique_ptr<TSQLExpressionItem> ALExpression) {
    std::unique_ptr<TSQLExpressionStarting> node = Create(ASQLContext);
    node->SetLExpression(std::move(ALExpression));
    return node;
}

// Copies the operands through the inherited method, then the two flags, but only from a node of
// this very class. For another source class the target's flags stay as they were.
void TSQLExpressionStarting::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    TSQLExpressionOperationExpression::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLExpressionStarting>(ASource)) {
        SetHaveNot(source->HaveNot());
        // Keeps the spelling of the source, so that a cloned Starting With is not written as a
        // bare Starting.
        HaveWith = source->HaveWith;
    }
}

void TSQLExpressionStarting::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    // With is an optional word that does not change the comparison; it is written only when the
    // node has it.
    if (HaveWith)
        WriteComparison(this, HaveNot(), {QStringLiteral("Starting"), QStringLiteral("With")},
                        ABuilder, AFormat);
    else
        WriteComparison(this, HaveNot(), {QStringLiteral("Starting")}, ABuilder, AFormat);
}

} // namespace qvfirebird
