// Date and time literals of MySQL, written and read through str_to_date.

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
// HH is the 24-hour clock and mm the minutes, while the MM of the date format is the month, so the
// case of the letters matters.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kServerDateFormat = QStringLiteral("%Y-%m-%d");
// The MySQL counterpart of kTimeFormat, where %i is the minutes because %m is the month. A change
// to one format needs the same change in the other, or the server misreads the text.
const QString kServerTimeFormat = QStringLiteral("%H:%i:%s");

QString StrToDate(const QString& AValue, const QString& AServerFormat) {
    // The two-argument arg() fills both places in one pass, so the % signs of the server format
    // are not taken for place markers.
    return QStringLiteral("str_to_date('%1', '%2')").arg(AValue, AServerFormat);
}

} // namespace

// ---- date and time literals ----

QString TqvMYSQLSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return StrToDate(ADate.toString(kDateFormat), kServerDateFormat);
}

QString TqvMYSQLSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    return StrToDate(ATime.toString(kTimeFormat), kServerTimeFormat);
}

QString TqvMYSQLSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    // Midnight is written as a date alone: 2024-03-05 00:00 gives str_to_date('2024-03-05',
    // '%Y-%m-%d'), while 14:30 gives str_to_date('2024-03-05 14:30:00', '%Y-%m-%d %H:%i:%s'). The
    // comparison includes milliseconds, so 00:00:00.500 still takes the longer form.
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return StrToDate(ADateTime.toString(kDateFormat + QLatin1Char(' ') + kTimeFormat),
                     kServerDateFormat + QLatin1Char(' ') + kServerTimeFormat);
}

// Shared by the three readers below, which take an empty result as "not a str_to_date literal" and
// fall back on the base provider. They pass nothing but the expression, so a date is not told from
// a time here.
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
