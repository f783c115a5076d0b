// Row limits of Sybase: TOP n after the select mode. The count is checked before anything is
// built, so that a text that does not parse raises its parse error instead of leaving a
// statement without its limit. A compound statement is wrapped into a derived table first.

#include "dialects/sybase/sybase_syntax_provider.h"

#include "core/metadata/metadata_field.h" // completes the column nodes
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/sybase/sybase_nodes.h"
#include "platform/runtime/exceptions.h"

namespace {

// The count a FIRST stands for.
const QString kFirstRowCount = QStringLiteral("1");

// The statement's one plain SELECT, or null.
TSQLSubQuerySelectExpression* OnlySelectOf(TSQLSubSelectStatement* AQuery) {
    if (AQuery->Count() != 1)
        return nullptr;
    return qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0));
}

TSybaseSubQuerySelectExpressionExtender* ExtenderOf(TSQLSubQuerySelectExpression* ASelect) {
    return ASelect ? ASelect->ExtenderAs<TSybaseSubQuerySelectExpressionExtender>() : nullptr;
}

// The count as an expression; none for an empty text, and the parse error for a text that
// does not parse.
std::unique_ptr<TSQLExpressionItem> ParsedCount(TqvBaseSQLContext* AContext, const QString& AText) {
    if (AText.isEmpty())
        return nullptr;
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> count = AContext->ParseExpression(AText, &errors);
    if (!count)
        throw EqvSQLError(errors.isEmpty() ? QStringLiteral("Invalid row limit")
                                           : errors.join(QLatin1Char('\n')),
                          AText);
    return count;
}

} // namespace

bool TqvSybaseSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                             QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    TSybaseSubQuerySelectExpressionExtender* extender =
        AQuery ? ExtenderOf(OnlySelectOf(AQuery)) : nullptr;
    TSQLSubQueryTopPart* top = extender ? extender->Top() : nullptr;
    if (top == nullptr)
        return false;
    if (const auto* rows = qvAstCast<TSQLSubQueryTopRows>(top)) {
        if (rows->Count())
            ALimitCount =
                qvNodeSQL(rows->Count(), AQuery->SQLContext()->SQLBuilderExpressionForServer());
    } else if (qvAstIsA<TSQLSubQueryFirstSkipClause>(top)) {
        ALimitCount = kFirstRowCount;
    }
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvSybaseSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& /*ALimitOffset*/, const QString& ALimitCount) {
    if (AQuery == nullptr)
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    std::unique_ptr<TSQLExpressionItem> count = ParsedCount(context, ALimitCount);

    std::unique_ptr<TSQLSubSelectStatement> query = AQuery->Clone(context);
    query->RestoreColumnPrefixRecursive(true);
    if (OnlySelectOf(query.get()) == nullptr)
        query = WrapQuery(std::move(query), true);
    TSybaseSubQuerySelectExpressionExtender* extender = ExtenderOf(OnlySelectOf(query.get()));
    QV_ASSERT_MSG(extender != nullptr, "a Sybase select carries its extender");
    extender->SetTop(nullptr);
    if (count) {
        std::unique_ptr<TSQLSubQueryTopRows> top = TSQLSubQueryTopRows::Create(context);
        top->SetCount(std::move(count));
        extender->SetTop(std::move(top));
    }
    query->PrepareAndFixupRecursive();
    return query;
}
