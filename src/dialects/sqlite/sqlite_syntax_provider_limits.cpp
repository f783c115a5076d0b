// Row limits of SQLite: LIMIT count [OFFSET offset], or LIMIT offset, count.

#include "dialects/sqlite/sqlite_syntax_provider.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/sqlite/sqlite_nodes.h"
#include "dialects/sqlite/sqlite_parser.h"
#include "dialects/sqlite/sqlite_profile.h"
#include "dialects/sqlite/sqlite_scanner.h"
#include "dialects/sqlite/sqlite_tokens.h"
#include "platform/runtime/exceptions.h"

#include <QLocale>

namespace {

// The statement's SQLite extender; null for a statement made on another provider.
TSQLtSubSelectStatementExtender* LimitExtender(const TSQLSubSelectStatement* AStatement) {
    return qvAstCast<TSQLtSubSelectStatementExtender>(AStatement->Extender());
}

// The text of a limit part as the context's expression builder writes it.
QString LimitText(TastNode* APart) {
    return APart->SimpleSQL(APart->SQLContext()->SQLBuilderExpression());
}

// The parse of a LIMIT or OFFSET text; a text that does not parse raises, so that no
// clause SQLite cannot read back ("LIMIT All", a bare "Offset") is ever written.
std::unique_ptr<TSQLExpressionItem> ParseLimitPart(TqvBaseSQLContext* AContext,
                                                   const QString& AText) {
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> value = AContext->ParseExpression(AText, &errors);
    if (!value)
        throw EqvException(QStringLiteral("Invalid LIMIT or OFFSET value \"%1\": %2")
                               .arg(AText, errors.join(QLatin1Char(' '))));
    return value;
}

} // namespace

// ---- row limits ----

bool TqvSQLiteSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                             QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    if (AQuery == nullptr)
        return false;
    const TSQLtSubSelectStatementExtender* extender = LimitExtender(AQuery);
    TSQLLimit* limit = extender != nullptr ? extender->Limit() : nullptr;
    if (limit == nullptr)
        return true;
    if (limit->Limit())
        ALimitCount = LimitText(limit->Limit());
    const auto* withOffset = qvAstCast<TSQLOffsetLimit>(limit);
    if (withOffset != nullptr && withOffset->Offset())
        ALimitOffset = LimitText(withOffset->Offset());
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvSQLiteSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    if (AQuery == nullptr)
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    std::unique_ptr<TSQLSubSelectStatement> result = AQuery->Clone(context);
    result->RestoreColumnPrefixRecursive(true);
    TSQLtSubSelectStatementExtender* extender = LimitExtender(result.get());
    if (extender == nullptr)
        throw EqvException(QStringLiteral("The statement was not made with the SQLite syntax"));
    extender->SetLimit(nullptr);
    if (!ALimitCount.isEmpty()) {
        std::unique_ptr<TSQLExpressionItem> count = ParseLimitPart(context, ALimitCount);
        if (ALimitOffset.isEmpty()) {
            std::unique_ptr<TSQLLimit> limit = TSQLLimit::Create(context);
            limit->SetLimit(std::move(count));
            extender->SetLimit(std::move(limit));
        } else {
            std::unique_ptr<TSQLLimitOffset> limit = TSQLLimitOffset::Create(context);
            limit->SetLimit(std::move(count));
            limit->SetOffset(ParseLimitPart(context, ALimitOffset));
            extender->SetLimit(std::move(limit));
        }
    }
    result->PrepareAndFixupRecursive(TSQLWithClauseItemsList(), TSQLFromSourcesList(), nullptr);
    return result;
}
