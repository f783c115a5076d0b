// Date and time literals of Oracle, written and read as to_date calls.

#include "dialects/oracle/oracle_syntax_provider.h"

#include "core/foundation/helpers.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "dialects/oracle/oracle_nodes_extenders.h"
#include "dialects/oracle/oracle_parser.h"
#include "dialects/oracle/oracle_profile.h"
#include "dialects/oracle/oracle_scanner.h"

#include <QDateTime>

namespace {

// Each format exists twice, in Qt's spelling for writing the value and in Oracle's for to_date to
// read it, and the two must change together. Case matters to Qt, where MM is the month and mm the
// minutes; Oracle writes minutes as MI.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kOracleDateFormat = QStringLiteral("YYYY-MM-DD");
const QString kOracleTimeFormat = QStringLiteral("HH24:MI:SS");

QString ToDate(const QString& AValue, const QString& AFormat) {
    // Nothing is escaped here, so both texts must be free of quotes, as those made from the
    // formats above are.
    return QStringLiteral("to_date('%1', '%2')").arg(AValue, AFormat);
}

} // namespace

// ---- date and time literals ----

QString TqvOracleSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return ToDate(ADate.toString(kDateFormat), kOracleDateFormat);
}

QString TqvOracleSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    // Oracle fills in a missing date with the first day of the current month, so the literal
    // denotes the time on that day.
    return ToDate(ATime.toString(kTimeFormat), kOracleTimeFormat);
}

QString TqvOracleSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    // to_date without a time part means midnight, so the short form denotes the same value:
    // 2024-03-05 00:00 becomes to_date('2024-03-05', 'YYYY-MM-DD').
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return ToDate(ADateTime.toString(kDateFormat + QLatin1Char(' ') + kTimeFormat),
                  kOracleDateFormat + QLatin1Char(' ') + kOracleTimeFormat);
}

QString TqvOracleSyntaxProvider::ToDateString(TSQLExpressionItem* AParsedExpression) {
    // Brackets around the call, and below around its argument, do not matter. The name must have a
    // single part, so a call qualified with a schema is not recognized.
    const auto* call = qvAstCast<TSQLExpressionFunction>(StripBrackets(AParsedExpression));
    if (!call || !call->Name() || call->Name()->Count() != 1 || !call->Params() ||
        call->Params()->Count() < 1)
        return QString();
    // compare returns 0 for equal names, so a nonzero result means another function.
    if (call->Name()->GetItems(0)->Token().compare(QStringLiteral("to_date"), Qt::CaseInsensitive))
        return QString();
    // Only the first argument is examined; a format argument is neither required nor checked.
    auto* first = qvAstCast<TSQLExpressionItem>(call->Params()->GetItems(0));
    const auto* constant = qvAstCast<TSQLExpressionConstant>(StripBrackets(first));
    if (!constant || constant->Count() != 1)
        return QString();
    const auto* text = qvAstCast<TastTokenString>(constant->GetItems(0));
    return text ? UnquoteStringLiteral(text->Token()) : QString();
}

QString TqvOracleSyntaxProvider::GetDate(TSQLExpressionItem* AParsedExpression) const {
    const QString text = ToDateString(AParsedExpression);
    // A null string is how ToDateString reports that there is no such call, so the test is isNull
    // rather than isEmpty. The text is passed on uncut: GetDate, GetTime and GetDateTime all
    // return "2024-03-05 14:30:00" for a to_date call with that string.
    return text.isNull() ? TqvBaseSyntaxProvider::GetDate(AParsedExpression) : text;
}

QString TqvOracleSyntaxProvider::GetTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = ToDateString(AParsedExpression);
    return text.isNull() ? TqvBaseSyntaxProvider::GetTime(AParsedExpression) : text;
}

QString TqvOracleSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = ToDateString(AParsedExpression);
    return text.isNull() ? TqvBaseSyntaxProvider::GetDateTime(AParsedExpression) : text;
}
