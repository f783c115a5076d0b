// Row limits of PostgreSQL (LIMIT and OFFSET), and whether a query has an INTO clause.

#include "dialects/postgresql/postgresql_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/postgresql/postgresql_nodes.h"
#include "dialects/postgresql/postgresql_parser.h"
#include "dialects/postgresql/postgresql_profile.h"
#include "dialects/postgresql/postgresql_scanner.h"
#include "platform/runtime/exceptions.h"

namespace {

// The statement's LIMIT and OFFSET; null for a statement made without this provider.
TPgSQLSubSelectStatementExtender* LimitsOf(const TSQLSubSelectStatement* AQuery) {
    return qvAstCast<TPgSQLSubSelectStatementExtender>(AQuery->Extender());
}

QString ExpressionText(TSQLExpressionItem* AExpression) {
    return AExpression->SimpleSQL(AExpression->SQLContext()->SQLBuilderExpression());
}

// The text parsed as an expression by the context; an empty text gives none. The
// context's expression parse raises nothing: a text that does not parse is refused here
// with the error it reported, never taken as an empty limit.
std::unique_ptr<TSQLExpressionItem> LimitExpression(TqvBaseSQLContext* AContext,
                                                    const QString& AText) {
    if (AText.isEmpty())
        return nullptr;
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> expression = AContext->ParseExpression(AText, &errors);
    if (!expression)
        throw EqvException(errors.isEmpty() ? QStringLiteral("Invalid expression: ") + AText
                                            : errors.join(QLatin1Char('\n')));
    return expression;
}

} // namespace

// ---- row limits and INTO ----

bool TqvPGSQLSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                            QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    if (AQuery == nullptr)
        return false;
    const TPgSQLSubSelectStatementExtender* limits = LimitsOf(AQuery);
    if (limits == nullptr)
        return true;
    if (limits->Offset() && limits->Offset()->Offset())
        ALimitOffset = ExpressionText(limits->Offset()->Offset());
    if (limits->Limit() && limits->Limit()->Limit())
        ALimitCount = ExpressionText(limits->Limit()->Limit());
    if (const auto* offsetLimit = qvAstCast<TSQLOffsetLimit>(limits->Limit());
        offsetLimit != nullptr && offsetLimit->Offset())
        ALimitOffset = ExpressionText(offsetLimit->Offset());
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvPGSQLSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    if (AQuery == nullptr)
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    // Both texts are parsed before the copy is made: a text that does not parse
    // raises and leaves nothing half made.
    std::unique_ptr<TSQLExpressionItem> count = LimitExpression(context, ALimitCount);
    std::unique_ptr<TSQLExpressionItem> offset = LimitExpression(context, ALimitOffset);
    std::unique_ptr<TSQLSubSelectStatement> copy = AQuery->Clone(context);
    copy->RestoreColumnPrefixRecursive(true);
    TPgSQLSubSelectStatementExtender* limits = LimitsOf(copy.get());
    if (limits != nullptr) {
        limits->SetLimit(nullptr);
        if (count) {
            std::unique_ptr<TSQLLimit> limit = TSQLLimit::Create(context);
            limit->SetLimit(std::move(count));
            limits->SetLimit(std::move(limit));
        }
        limits->SetOffset(nullptr);
        if (offset) {
            std::unique_ptr<TSQLOffset> node = TSQLOffset::Create(context);
            node->SetOffset(std::move(offset));
            limits->SetOffset(std::move(node));
        }
    }
    copy->PrepareAndFixupRecursive();
    return copy;
}

bool TqvPGSQLSyntaxProvider::IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const {
    if (AQuery == nullptr)
        return false;
    return TqvBaseSyntaxProvider::IsQueryWithIntoClause(AQuery) ||
           IsUnionSubQueryWithInto(AQuery->FirstUnionSubQuery());
}

bool TqvPGSQLSyntaxProvider::IsUnionSubQueryWithInto(
    const TSQLSubQuerySelectExpression* AUnionSubQuery) {
    if (AUnionSubQuery == nullptr)
        return false;
    const auto* into =
        qvAstCast<TPgSQLSubQuerySelectExpressionExtender>(AUnionSubQuery->Extender());
    return into != nullptr && into->IntoClause() != nullptr;
}
