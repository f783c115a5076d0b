// The syntax provider's row limits and INTO clauses: the base dialect knows none.

#include "core/sql/provider/syntax_provider.h"

#include "platform/runtime/exceptions.h"

// Answers for a dialect without row limits: GetQueryLimits empties both outputs before it returns
// false, so text left from an earlier query can't pass for a limit, and TransformQueryLimits
// throws rather than hand back an unlimited query. IsQueryTransformable is the negation of
// IsQueryWithIntoClause, which here is false for every query.
bool TqvBaseSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* /*AQuery*/,
                                           QString& ALimitOffset, QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    return false;
}

std::unique_ptr<TSQLSubSelectStatement>
TqvBaseSyntaxProvider::TransformQueryLimits(TSQLSubSelectStatement* /*AQuery*/,
                                            const QString& /*ALimitOffset*/,
                                            const QString& /*ALimitCount*/) {
    throw EqvException(QStringLiteral("This syntax does not support TransformQueryLimits"));
}

bool TqvBaseSyntaxProvider::IsQueryWithIntoClause(TSQLSelectStatement* /*AQuery*/) const {
    return false;
}

bool TqvBaseSyntaxProvider::IsQueryTransformable(TSQLSelectStatement* AQuery) const {
    return !IsQueryWithIntoClause(AQuery);
}
