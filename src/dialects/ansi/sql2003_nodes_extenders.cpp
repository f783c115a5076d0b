/*
 * Writes two kinds of SQL:2003 node with additions around their usual text: a function in FROM
 * gets the provider's stored-procedure wrapper, and some select items get brackets. Each extender
 * receives a general node, checks its class through NodeAs, and then has the node's own build
 * methods write to the builder.
 */
#include "dialects/ansi/sql2003_nodes_extenders.h"

#include "core/metadata/metadata_field.h" // completes the source nodes
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

QV_AST_CLASS_IMPL(TSQL2003FromFunctionExtender, TastExtender)
QV_AST_CLASS_IMPL(TSQL2003SelectItemExtender, TastExtender)

namespace {

// The node an extender writes, of the class it was registered for.
template <class T>
T* NodeAs(TastNode* ANode) {
    // The static cast below relies on this check, which raises for a node of any other class.
    if (!qvAstIsA<T>(ANode))
        qvAstRaiseWrongClass(T::StaticClassInfo(), ANode->ClassInfo());
    return static_cast<T*>(ANode);
}

// Whether the text of AExpression, written bare, starts with a comparison by "=": a
// comparison itself, or an AND or OR whose first operand does.
bool OpensWithEquals(const TSQLExpressionItem* AExpression) {
    // For a binary operator only its own name counts; its operands are not searched.
    if (const auto* binary = qvAstCast<TSQLExpressionOperatorBinary>(AExpression)) {
        return binary->OperatorObj() &&
               binary->OperatorObj()->OperatorName() == QLatin1StringView("=");
    }
    const auto* logical = qvAstCast<TSQLExpressionItemWithExpressionList>(AExpression);
    const bool andOr =
        qvAstIsA<TSQLExpressionAnd>(AExpression) || qvAstIsA<TSQLExpressionOr>(AExpression);
    // Only the first operand is followed, since it is written first. "a = b and c > 1" gives true,
    // while "c > 1 and a = b" gives false. The andOr test comes first because logical is null for
    // other expressions.
    return andOr && logical->Count() > 0 && OpensWithEquals(logical->GetItems(0));
}

} // namespace

void TSQL2003FromFunctionExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    auto* function = NodeAs<TSQLFromFunction>(ANode);
    const TqvBaseSyntaxProvider* provider = function->SQLContext()->SyntaxProvider();
    // Begin and end depend on the same provider pointer, so the wrapper is either written in full
    // or left out.
    if (provider)
        provider->BeginBuildWrapperForStoredProc(ABuilder, AFormat);
    function->BuildExpression(ABuilder, AFormat);
    if (provider)
        provider->EndBuildWrapperForStoredProc(ABuilder, AFormat);
    // The alias and column names come after the wrapper has ended, so they stay outside it.
    function->BuildAlias(ABuilder, AFormat);
    function->BuildColumnNamesList(ABuilder, AFormat);
}

void TSQL2003SelectItemExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                 const TSQLBuilderSelectFormat* AFormat) {
    auto* item = NodeAs<TSQLSelectItemExpression>(ANode);
    // Without an alias, a = b is written as (a = b); an item with an alias is written without
    // added brackets. The flag is computed once so that the opening and closing brackets match.
    const bool bracketed = !item->Alias() && OpensWithEquals(item->Expression());
    if (bracketed)
        ABuilder->WriteSymbol(QStringLiteral("("));
    item->BuildSQLDirect(ABuilder, AFormat);
    if (bracketed)
        ABuilder->WriteSymbol(QStringLiteral(")"));
}
