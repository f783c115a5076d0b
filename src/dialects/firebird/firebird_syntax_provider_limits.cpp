// Row limits of Firebird: FIRST (the count) and SKIP (the offset) of the statement's one query
// block. The server refuses FIRST and SKIP beside ROWS, so a ROWS clause of the statement goes
// when they are set. The limit texts are parsed before anything is built, so that a text that
// does not parse raises its parse error instead of leaving an incomplete clause.

#include "dialects/firebird/firebird_syntax_provider.h"

#include "core/metadata/metadata_field.h" // completes the column nodes
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/firebird/firebird_nodes_extenders.h"

namespace {

// The statement's one plain SELECT, or null.
TSQLSubQuerySelectExpression* OnlySelectOf(TSQLSubSelectStatement* AQuery) {
    if (AQuery == nullptr || AQuery->Count() != 1)
        return nullptr;
    return qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0));
}

TFirebirdSQLSubQuerySelectExpressionExtender*
BlockClausesOf(TSQLSubQuerySelectExpression* ASelect) {
    return ASelect ? ASelect->ExtenderAs<TFirebirdSQLSubQuerySelectExpressionExtender>() : nullptr;
}

// The SQL of AValue, empty without one.
QString TextOf(TqvBaseSQLContext* AContext, TSQLExpressionItem* AValue) {
    return AValue ? qvNodeSQL(AValue, AContext->SQLBuilderExpressionForServer()) : QString();
}

// The limit text as an expression; none for an empty text. A text that does not parse raises
// its parse error.
std::unique_ptr<TSQLExpressionItem> ParsedLimit(TqvBaseSQLContext* AContext, const QString& AText) {
    if (AText.trimmed().isEmpty())
        return nullptr;
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> limit = AContext->ParseExpression(AText, &errors);
    if (!limit)
        throw EqvSQLError(errors.isEmpty() ? QStringLiteral("Invalid row limit")
                                           : errors.join(QLatin1Char('\n')),
                          AText);
    return limit;
}

} // namespace

bool TqvFirebirdSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery,
                                               QString& ALimitOffset, QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    TFirebirdSQLSubQuerySelectExpressionExtender* clauses = BlockClausesOf(OnlySelectOf(AQuery));
    TSQLSubQueryFirstSkipClause* first = clauses ? clauses->First() : nullptr;
    if (first == nullptr)
        return false;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    ALimitCount = TextOf(context, first->Count());
    ALimitOffset = TextOf(context, first->Skip());
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvFirebirdSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    if (AQuery == nullptr)
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    std::unique_ptr<TSQLExpressionItem> offset = ParsedLimit(context, ALimitOffset);
    std::unique_ptr<TSQLExpressionItem> count = ParsedLimit(context, ALimitCount);
    const bool wrap = OnlySelectOf(AQuery) == nullptr;
    if (wrap && !IsSupportDerivedTables())
        throw EqvSQLError(QStringLiteral("This Firebird version cannot limit the rows of a union"),
                          QString());

    std::unique_ptr<TSQLSubSelectStatement> query = AQuery->Clone(context);
    query->RestoreColumnPrefixRecursive(true);
    if (wrap)
        query = WrapQuery(std::move(query), true);
    if (TFirebirdSQLSubQuerySelectExpressionExtender* clauses =
            BlockClausesOf(OnlySelectOf(query.get()))) {
        clauses->SetFirst(nullptr);
        if (offset || count) {
            std::unique_ptr<TSQLSubQueryFirstSkipClause> first =
                TSQLSubQueryFirstSkipClause::Create(context);
            first->SetCount(qvFirebirdFirstSkipTerm(context, std::move(count)));
            first->SetSkip(qvFirebirdFirstSkipTerm(context, std::move(offset)));
            clauses->SetFirst(std::move(first));
            if (auto* statement = query->ExtenderAs<TFirebirdSQLSelectStatementExtender>())
                statement->SetRows(nullptr);
        }
    }
    query->PrepareAndFixupRecursive();
    return query;
}
