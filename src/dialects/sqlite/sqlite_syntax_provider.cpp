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

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// Hours, minutes and seconds always with ":", whatever the locale: SQLite reads only it.
const QString kTimeFormat = QStringLiteral("hh:mm:ss");

QString FunctionLiteral(const char* AFunction, const QDateTime& AValue, const QString& AFormat) {
    return QStringLiteral("%1('%2')")
        .arg(QLatin1String(AFunction), QLocale::c().toString(AValue, AFormat));
}

} // namespace

TqvSQLiteSyntaxProvider::TqvSQLiteSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvSQLiteProfile());
    RegisterExtender(TSQLSubSelectStatement::StaticClassInfo(),
                     TSQLtSubSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLSelectStatement::StaticClassInfo(),
                     TSQLtSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLOrderByItem::StaticClassInfo(),
                     TSQLOrderByItemExtender::StaticClassInfo());
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvSQLiteSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<SQLiteScanner>();
}

const TqvParserClass& TqvSQLiteSyntaxProvider::GetParserClass() const {
    return qvParserClass<SQLiteParser>();
}

QList<int> TqvSQLiteSyntaxProvider::GetStringTokenIds() const {
    return {skString};
}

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

// ---- date and time literals ----

QString TqvSQLiteSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return FunctionLiteral("date", ADate, kDateFormat);
}

QString TqvSQLiteSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    return FunctionLiteral("time", ATime, kTimeFormat);
}

QString TqvSQLiteSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return FunctionLiteral("datetime", ADateTime, kDateFormat + QLatin1Char(' ') + kTimeFormat);
}

QString TqvSQLiteSyntaxProvider::GetDate(TSQLExpressionItem* AParsedExpression) const {
    return GetFunctionStringLiteral(AParsedExpression, QStringLiteral("date"));
}

QString TqvSQLiteSyntaxProvider::GetTime(TSQLExpressionItem* AParsedExpression) const {
    return GetFunctionStringLiteral(AParsedExpression, QStringLiteral("time"));
}

QString TqvSQLiteSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    const QString date = GetFunctionStringLiteral(AParsedExpression, QStringLiteral("Date"));
    if (!date.isEmpty())
        return date;
    return GetFunctionStringLiteral(AParsedExpression, QStringLiteral("DateTime"));
}
