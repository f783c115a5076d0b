// Row limits of Informix: SKIP (the offset) and FIRST (the count) between SELECT and the select
// mode of a statement's one SELECT. The texts are checked before anything is built: the
// grammar reads only unsigned integers there, so any other text is refused rather than written
// into the statement.

#include "dialects/informix/informix_syntax_provider.h"

#include "core/metadata/metadata_field.h" // completes the column nodes
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/informix/informix_nodes_extenders.h"

#include <algorithm>

namespace {

// The statement's one plain SELECT, or null.
TSQLSubQuerySelectExpression* OnlySelectOf(TSQLSubSelectStatement* AQuery) {
    if (AQuery->Count() != 1)
        return nullptr;
    return qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0));
}

TinfSQLSubQuerySelectExpressionExtender* RowLimitsOf(TSQLSubQuerySelectExpression* ASelect) {
    return ASelect ? ASelect->ExtenderAs<TinfSQLSubQuerySelectExpressionExtender>() : nullptr;
}

// The rows keywords after which SKIP is the offset of the rows counted.
bool CountsFromTheStart(const TastNode* ARowsType) {
    const auto* keyword = qvAstCast<TastTokenKeyword>(ARowsType);
    return keyword != nullptr && (keyword->Token() == QStringLiteral("First") ||
                                  keyword->Token() == QStringLiteral("Limit"));
}

bool IsUnsignedInteger(const QString& AText) {
    return !AText.isEmpty() && std::all_of(AText.begin(), AText.end(), [](QChar c) {
        return c.isDigit() && c.unicode() < 128;
    });
}

void RefuseUnlessCount(const QString& AText) {
    if (!AText.isEmpty() && !IsUnsignedInteger(AText))
        throw EqvSQLError(QStringLiteral("A row limit must be an unsigned integer"), AText);
}

} // namespace

bool TqvInformixSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery,
                                               QString& ALimitOffset, QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    TinfSQLSubQuerySelectExpressionExtender* limits =
        AQuery ? RowLimitsOf(OnlySelectOf(AQuery)) : nullptr;
    if (limits == nullptr || (limits->SkipCount.isEmpty() && limits->SelectRowsType() == nullptr))
        return false;
    if (limits->SelectRowsType() != nullptr && !CountsFromTheStart(limits->SelectRowsType()))
        return false;
    ALimitOffset = limits->SkipCount;
    ALimitCount = limits->SelectCount;
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvInformixSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    if (AQuery == nullptr)
        return nullptr;
    RefuseUnlessCount(ALimitOffset);
    RefuseUnlessCount(ALimitCount);
    TqvBaseSQLContext* context = AQuery->SQLContext();
    std::unique_ptr<TSQLSubSelectStatement> query = AQuery->Clone(context);
    query->RestoreColumnPrefixRecursive(true);
    if (OnlySelectOf(query.get()) == nullptr)
        query = WrapQuery(std::move(query), true);
    if (TinfSQLSubQuerySelectExpressionExtender* limits = RowLimitsOf(OnlySelectOf(query.get()))) {
        limits->SkipCount = ALimitOffset;
        limits->SetSelectRowsType(ALimitCount.isEmpty()
                                      ? nullptr
                                      : TastTokenKeyword::Create(context, QStringLiteral("First")));
        limits->SelectCount = ALimitCount;
    }
    query->PrepareAndFixupRecursive();
    return query;
}
