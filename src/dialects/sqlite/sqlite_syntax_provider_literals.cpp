// Date and time literals of SQLite: date(), time() and datetime() calls.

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

// Qt patterns are case-sensitive: "MM" is the month and "mm" the minutes, so the two constants
// can't share letters. Both pad with zeros, as SQLite's date functions expect: 5 March 2024 gives
// 2024-03-05.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// Hours, minutes and seconds always with ":", whatever the locale: SQLite reads only it.
const QString kTimeFormat = QStringLiteral("hh:mm:ss");

// The two-argument arg() fills both places in one pass, so a "%" in the value is not taken for a
// marker. The C locale keeps the digits ASCII.
QString FunctionLiteral(const char* AFunction, const QDateTime& AValue, const QString& AFormat) {
    return QStringLiteral("%1('%2')")
        .arg(QLatin1String(AFunction), QLocale::c().toString(AValue, AFormat));
}

} // namespace

// ---- date and time literals ----

QString TqvSQLiteSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return FunctionLiteral("date", ADate, kDateFormat);
}

QString TqvSQLiteSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    // "hh" without an AM/PM mark counts to 23, and milliseconds are dropped: 14:05:09.700 gives
    // time('14:05:09').
    return FunctionLiteral("time", ATime, kTimeFormat);
}

QString TqvSQLiteSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    // Exact midnight is written as a plain date: date('2024-03-05'). The comparison includes
    // milliseconds, so half a second past midnight still gives a datetime() call.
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
    // The date form is tried first because GetDateTimeString writes midnight values that way; an
    // empty result moves on to the datetime form.
    const QString date = GetFunctionStringLiteral(AParsedExpression, QStringLiteral("Date"));
    if (!date.isEmpty())
        return date;
    return GetFunctionStringLiteral(AParsedExpression, QStringLiteral("DateTime"));
}
