#include "dialects/mysql/mysql_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_parser.h"
#include "dialects/mysql/mysql_nodes.h"
#include "dialects/mysql/mysql_parser.h"
#include "dialects/mysql/mysql_profile.h"
#include "dialects/mysql/mysql_scanner.h"
#include "dialects/mysql/mysql_tokens.h"
#include "dialects/mysql/mysql_version.h"

#include <QDateTime>

namespace {

// Literal formats: fixed separators, whatever the locale.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kServerDateFormat = QStringLiteral("%Y-%m-%d");
const QString kServerTimeFormat = QStringLiteral("%H:%i:%s");

QString StrToDate(const QString& AValue, const QString& AServerFormat) {
    return QStringLiteral("str_to_date('%1', '%2')").arg(AValue, AServerFormat);
}

} // namespace

TqvMYSQLSyntaxProvider::TqvMYSQLSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner)
    , fServerVersionInt(kqvMySqlDefaultVersion) {
    SetServerProfile(qvMySQLProfile());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     TMYSQLSubQuerySelectExpressionExtender::StaticClassInfo());
    RegisterExtender(TSQLGroupByList::StaticClassInfo(),
                     TMYSQLGroupByListExtender::StaticClassInfo());
    RegisterExtender(TastTokenString::StaticClassInfo(),
                     TMYSQLastTokenStringExtender::StaticClassInfo());
    SetQueryToLoadFieldsTemplateDefault(QStringLiteral("select {0} from {1} a limit 0"));
}

void TqvMYSQLSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    if (const auto* source = dynamic_cast<const TqvMYSQLSyntaxProvider*>(Source)) {
        SetServerVersionInt(source->ServerVersionInt());
        fAnsiQuotes = source->fAnsiQuotes;
    }
}

// ---- properties ----

QString TqvMYSQLSyntaxProvider::ServerVersion() const {
    return qvFormatMySqlVersion(fServerVersionInt);
}

void TqvMYSQLSyntaxProvider::SetServerVersion(const QString& Value) {
    SetServerVersionInt(qvParseMySqlVersion(Value));
}

void TqvMYSQLSyntaxProvider::SetServerVersionInt(int Value) {
    if (Value == fServerVersionInt)
        return;
    fServerVersionInt = Value;
    SendNotifications();
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvMYSQLSyntaxProvider::GetScannerClass() const {
    if (fAnsiQuotes)
        return qvScannerClass<MYSQLANSIScanner>();
    return qvScannerClass<MYSQLScanner>();
}

const TqvParserClass& TqvMYSQLSyntaxProvider::GetParserClass() const {
    return qvParserClass<MYSQLParser>();
}

void TqvMYSQLSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    AParser->ServerVersion = fServerVersionInt;
}

QList<int> TqvMYSQLSyntaxProvider::GetStringTokenIds() const {
    return {mykStringLiteral};
}

bool TqvMYSQLSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    for (const char* name : {"char", "varchar", "binary", "varbinary"})
        if (ATypeName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// ---- row limits and INTO ----

TSQLSubQuerySelectExpression*
TqvMYSQLSyntaxProvider::SingleQueryBlock(const TSQLSubSelectStatement* AQuery) {
    if (!AQuery || AQuery->Count() != 1)
        return nullptr;
    return qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0));
}

bool TqvMYSQLSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                            QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    TSQLSubQuerySelectExpression* select = SingleQueryBlock(AQuery);
    const auto* mysql =
        select ? select->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>() : nullptr;
    if (!mysql || !mysql->Limit())
        return false;
    TSQLBuilder* builder = AQuery->SQLContext()->SQLBuilderExpression();
    if (mysql->Limit()->Limit())
        ALimitCount = mysql->Limit()->Limit()->SimpleSQL(builder);
    if (const auto* offsetLimit = qvAstCast<TSQLOffsetLimit>(mysql->Limit()))
        if (offsetLimit->Offset())
            ALimitOffset = offsetLimit->Offset()->SimpleSQL(builder);
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvMYSQLSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    if (!SingleQueryBlock(AQuery))
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    std::unique_ptr<TSQLSubSelectStatement> clone(
        static_cast<TSQLSubSelectStatement*>(AQuery->Clone(context).release()));
    clone->RestoreColumnPrefixRecursive(true);
    auto& mysql =
        *SingleQueryBlock(clone.get())->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>();
    mysql.SetLimit(nullptr);
    if (!ALimitCount.isEmpty()) {
        std::unique_ptr<TSQLLimit> limit;
        if (ALimitOffset.isEmpty()) {
            limit = TSQLLimit::Create(context);
        } else {
            std::unique_ptr<TSQLLimitOffset> limitOffset = TSQLLimitOffset::Create(context);
            limitOffset->SetOffset(context->ParseExpression(ALimitOffset));
            limit = std::move(limitOffset);
        }
        limit->SetLimit(context->ParseExpression(ALimitCount));
        mysql.SetLimit(std::move(limit));
    }
    clone->PrepareAndFixupRecursive();
    return clone;
}

bool TqvMYSQLSyntaxProvider::IsUnionSubQueryWithInto(const TSQLSubQuerySelectExpression* ASelect) {
    const auto* mysql =
        ASelect ? ASelect->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>() : nullptr;
    return mysql && mysql->IntoFile();
}

bool TqvMYSQLSyntaxProvider::IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const {
    if (!AQuery)
        return false;
    return TqvBaseSyntaxProvider::IsQueryWithIntoClause(AQuery) ||
           IsUnionSubQueryWithInto(AQuery->FirstUnionSubQuery());
}

// ---- date and time literals ----

QString TqvMYSQLSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return StrToDate(ADate.toString(kDateFormat), kServerDateFormat);
}

QString TqvMYSQLSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    return StrToDate(ATime.toString(kTimeFormat), kServerTimeFormat);
}

QString TqvMYSQLSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return StrToDate(ADateTime.toString(kDateFormat + QLatin1Char(' ') + kTimeFormat),
                     kServerDateFormat + QLatin1Char(' ') + kServerTimeFormat);
}

QString TqvMYSQLSyntaxProvider::StrToDateText(TSQLExpressionItem* AParsedExpression) const {
    return GetFunctionStringLiteral(AParsedExpression, QStringLiteral("str_to_date"));
}

QString TqvMYSQLSyntaxProvider::GetDate(TSQLExpressionItem* AParsedExpression) const {
    const QString text = StrToDateText(AParsedExpression);
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetDate(AParsedExpression) : text;
}

QString TqvMYSQLSyntaxProvider::GetTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = StrToDateText(AParsedExpression);
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetTime(AParsedExpression) : text;
}

QString TqvMYSQLSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = StrToDateText(AParsedExpression);
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetDateTime(AParsedExpression) : text;
}
